#pragma once
// A whole game on the repository's resources, with the simulated ad service tuned so that ads always load,
// play briefly, and rewarded videos are watched to their end (or closed early, or never loaded, as a test
// asks).
#include "tests/game/core/GameTestSupport.h"

#include "engine/scene/Application.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/publisher/VXManager.h"
#include "game/publisher/sim/SimulatedAdService.h"

#include <functional>

namespace Kestrune::test {

enum class Viewer { WatchesToTheEnd, ClosesEarly, NoVideoLoaded };

class ProgressionSession {
public:
    explicit ProgressionSession(Viewer viewer = Viewer::WatchesToTheEnd,
                                const std::function<void(ash::PrefStore&)>& seed = {}) {
        if (seed) seed(session.Prefs());
        started = session.Start();
        if (!started) return;
        game = session.Context().services.game.Get();
        ads = session.Context().services.vxManager->GetNode().GetComponent<GameUtils::SimulatedAdService>();
        if (ads) {
            GameUtils::AdSimulationSettings& s = ads->settings;
            s.fillRate = viewer == Viewer::NoVideoLoaded ? 0.f : 1.f;
            s.skipRate = viewer == Viewer::ClosesEarly ? 1.f : 0.f;
            s.clickRate = 0.f;
            s.displayFailureRate = 0.f;
            s.rewardedSeconds = 1.f;
            s.interstitialSeconds = 1.f;
            s.closeButtonSeconds = 0.5f;
        }
        Seconds(3.f);  // the ad layer starts and its first ads load
    }

    void Seconds(float s) { session.RunFrames(int(s * 60.f + 0.5f)); }
    DataManager& Data() { return *session.Context().services.dataManager; }
    /// Plays a level and wins it, then comes back home (the next level is built).
    void WinLevel() {
        game->SetState(Game::States::Playing);
        Seconds(0.1f);
        game->Win();
        Seconds(0.1f);
        game->SetState(Game::States::Home);
        Seconds(0.1f);
    }

    TempDir dir;
    GameSession session{GameSessionOptions{.dataDir = dir.Path()}};
    bool started = false;
    Game* game = nullptr;
    GameUtils::SimulatedAdService* ads = nullptr;
};

}  // namespace Kestrune::test
