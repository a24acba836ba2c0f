#pragma once
#include "engine/core/Ref.h"
#include "game/base/VXBehaviour.h"
#include "game/core/Game.h"

#include <array>
#include <string_view>

namespace Kestrune {

class PlayerGhost;

/// Keeps the counters the challenges read, in the game store under their own keys, as the events happen:
/// levels started and won, boss levels won, rivals defeated and monsters taken during play. Evolutions are
/// counted by the roster when a monster's form is raised. Counters hold at the largest int.
class ChallengeCounters : public VXBehaviour {
    ASH_COMPONENT(ChallengeCounters)

    static constexpr const char* LEVELS_PLAYED = "LEVELSPLAYED";
    static constexpr const char* WINS = "WINS";
    static constexpr const char* BOSS_WINS = "BOSSWINS";
    static constexpr const char* RIVALS_KILLED = "RIVALSKILLED";
    static constexpr const char* POSSESSIONS = "POSSESSIONS";
    static constexpr const char* EVOLUTIONS = "EVOLUTIONS";
    /// Every counter kept; the only keys a challenge may read.
    static constexpr std::array<std::string_view, 6> KEYS{LEVELS_PLAYED, WINS,        BOSS_WINS,
                                                          RIVALS_KILLED, POSSESSIONS, EVOLUTIONS};
    static bool IsKept(std::string_view key);

protected:
    void OnCreate() override;

private:
    void OnStateChanged(Game::States state);
    void Count(const char* key);

    ash::Ref<PlayerGhost> _followed;
};

}  // namespace Kestrune
