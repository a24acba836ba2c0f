#pragma once
#include "game/publisher/AnalyticsRecords.h"
#include "game/publisher/BaseManager.h"

#include <optional>
#include <string>

namespace Kestrune::GameUtils {

/// Keeps the analytics session of the run: levels started and finished, event counters and ad reports.
/// The session document is built here; sending it to the games server belongs to the request layer.
class AnalyticsManager : public BaseManager {
    ASH_COMPONENT(AnalyticsManager)

    static constexpr int kExecutionOrder = -15;

    /// Called only by the publisher root.
    void OnGameStarted(int level = 1);
    void OnGameFinished(bool win, float score = 0.f);

    /// Adds `amount` to the session's counter `key` (created at `amount`).
    void AddEvent(const std::string& key, int amount = 1);
    /// "custom_event_" + key for keys 0 to 15; other keys are ignored.
    void AddCustomEvent(int key, int amount = 1);
    void InterstitialShow() { AddEvent("interstitial_show"); }
    void InterstitialClick() { AddEvent("interstitial_click"); }
    void RewardedShow() { AddEvent("rewarded_show"); }
    void RewardedClick() { AddEvent("rewarded_click"); }
    void BannerShow() { AddEvent("banner_show"); }
    void BannerClick() { AddEvent("banner_click"); }

    /// The current session, created on first use.
    SessionData& GetSession();
    std::string GetSessionJson();
    /// (game clock - t) in whole milliseconds.
    int GetPlaytime(double t) const;
    /// A random (version 4) UUID, 36 lower-case characters.
    std::string CreateGUIDV4() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    std::optional<SessionData> _session;
    /// Index in the session's games of the level in progress.
    std::optional<size_t> _gameD;
    double _gamePlaytime = 0.0;
    double _sessionPlaytime = 0.0;
};

}  // namespace Kestrune::GameUtils
