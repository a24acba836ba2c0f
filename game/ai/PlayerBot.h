#pragma once
#include "engine/core/Ref.h"
#include "game/ai/BotUnstick.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace ash {
class Collider;
class Input;
class Node;
class Scene;
}  // namespace ash

namespace Kestrune {

class AbilityHolder;
class Boss;
class Map;
class Monster;

/// Plays the player's side through the same stick and buttons a person uses: the free ghost floats to the
/// nearest free monster, a possessed monster walks to the nearest rival, uses both abilities when they are
/// ready and the rival is within reach, and backs away while its health is low and its abilities cool.
class PlayerBot {
public:
    static constexpr float SIGHT = 60.f;
    static constexpr float RETREAT_HEALTH = 0.3f;
    /// How far beyond its reach a low bot backs away from a rival, metres.
    static constexpr float RETREAT_MARGIN = 3.f;
    /// The farthest the bot stands from the rival it fights, metres, however far its shots reach.
    static constexpr float CLOSE_IN_MAX = 6.f;
    static constexpr float REPLAN_INTERVAL = 0.5f;
    static constexpr int MAX_CANDIDATES = 32;
    static constexpr double STALL_SECONDS = 3.0;
    /// How far ahead a walking body checks for floor, metres.
    static constexpr float LOOK_AHEAD = 1.5f;
    /// How far below that point floor still counts as ground ahead, metres (from a metre above the body).
    static constexpr float DROP_PROBE = 5.f;
    static constexpr double BACK_OFF_SECONDS = 0.8;
    /// How long, low on health, the bot keeps out of an armed rival's reach before it goes in anyway, seconds.
    static constexpr double KEEP_AWAY_SECONDS = 6.0;
    /// With no body left to take, how far in front of a rival the ghost goes to meet it, metres.
    static constexpr float MEET_DISTANCE = 1.2f;
    /// A rival more than this far above or below the bot's body is out of its blows however near across the
    /// ground (on a ramp beside it, a deck over it): the bot walks the path up or down to it, metres.
    static constexpr float STRIKE_RISE = 1.f;

    /// Feeds `input` for the coming frame. Call once per frame before the frame runs.
    void Tick(ash::Scene& scene, ash::Input& input);
    /// Releases the stick and the buttons (between levels).
    void Release(ash::Input& input);

    // The screens between levels, pressed through the interface like a finger (see TapButton).
    /// The home screen's play button; false when it is not there to press (hidden, covered, not home).
    static bool PressPlay(ash::Scene& scene);
    /// The win screen's next button; false until it popped in (the experience panel closed).
    static bool PressNext(ash::Scene& scene);
    /// The lose screen's retry button.
    static bool PressRetry(ash::Scene& scene);
    /// The close button of the advert on screen, once it shows (a window has no simulated viewer to do it); a
    /// rewarded video only once it has played to its end.
    static bool PressAdvertClose(ash::Scene& scene);

    /// Ability uses the game accepted since the last reset.
    int AbilitiesUsed() const { return _abilitiesUsed; }
    void ResetCounters() { _abilitiesUsed = 0; }

    /// The stick deflection that the player's steering turns into world direction `wanted`, for a camera
    /// with this forward and right (inverse of the steering on the ground plane).
    static glm::vec2 StickFor(glm::vec3 wanted, glm::vec3 cameraForward, glm::vec3 cameraRight);
    /// The path corner to steer for from `from`: `corner`, or a later one past each corner already within
    /// reach across the ground; never past the last.
    static size_t NextCorner(const std::vector<glm::vec3>& corners, size_t corner, glm::vec3 from);
    static constexpr float CORNER_REACH = 0.6f;

private:
    ash::Node* NearestFreeMonster(ash::Scene& scene, glm::vec3 from);
    /// The nearest living rival (a rival's monster or a free rival ghost), other than `own`.
    ash::Node* NearestRival(ash::Scene& scene, const Monster* own, glm::vec3 from);
    /// The living boss of the level being played, or nullptr.
    const Boss* LevelBoss(ash::Scene& scene);
    glm::vec3 SteerTo(ash::Scene& scene, glm::vec3 from, glm::vec3 to);
    static bool GroundAhead(ash::Scene& scene, glm::vec3 from, glm::vec3 direction);
    void Press(ash::Input& input, int button, AbilityHolder* slot, bool wanted);

    std::array<ash::Collider*, MAX_CANDIDATES> _found{};
    std::vector<glm::vec3> _corners;
    size_t _corner = 0;
    double _pathTime = -1e9;
    glm::vec3 _pathGoal{0.f};
    std::array<bool, 2> _held{};
    std::array<ash::Ref<AbilityHolder>, 2> _pressedSlot;
    int _abilitiesUsed = 0;
    ash::Ref<ash::Node> _lastRival;
    float _lastRivalHps = 0.f;
    double _lastProgress = 0.0;
    double _backOffUntil = -1.0;
    /// Game time since which the bot has been low on health facing the same armed rival.
    double _warySince = 0.0;
    ash::Ref<Map> _searchedLevel;
    ash::Ref<Boss> _boss;
    BotUnstick _unstick;
};

}  // namespace Kestrune
#include "game/combat/AbilityHolder.h"
#include "game/combat/Boss.h"
#include "game/core/Map.h"
#include "engine/scene/Node.h"
