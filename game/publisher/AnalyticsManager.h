#pragma once
#include "game/publisher/AnalyticsRecords.h"
#include "game/publisher/BaseManager.h"
#include "game/publisher/HttpTransport.h"
#include "game/publisher/RunOnly.h"
#include "game/publisher/SessionOutbox.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace Kestrune::GameUtils {



/// Keeps the analytics session of each stretch of foreground use (start or resume to pause or quit):
/// levels, event counters, ad reports and frame figures. A finished session goes into the outbox first and
/// is sent from there until the games server acknowledges it, on later frames or later runs. Nothing is
/// kept or sent while the player refuses analytics.
class AnalyticsManager : public BaseManager {
    ASH_COMPONENT(AnalyticsManager)

    static constexpr int kExecutionOrder = -15;
    static inline bool SHOW_DEBUG = false;
    /// Frames of the run counted into the load time.
    static constexpr int32_t TIME_LOAD_NB = 10;
    static constexpr const char* MEDIATION_NAME = "MEDIATION";
    static constexpr const char* MMP_NAME = "ATTRIBUTION";
    /// File of the outbox in the game's data folder.
    static constexpr const char* OUTBOX_FILE = "analytics-outbox.db";
    /// Retry delays after a failed send, real seconds: doubled per failure up to the maximum.
    static constexpr double RETRY_FIRST = 2.0;
    static constexpr double RETRY_MAX = 300.0;
    /// Server errors (5xx other than 502 to 504) after which one document is given up, logged: a document
    /// the server cannot take must not be resent for ever. Counted across runs.
    static constexpr int MAX_SERVER_ERRORS = 5;
    /// How long the quit may wait for the server to acknowledge what is in the outbox.
    static constexpr std::chrono::milliseconds QUIT_SEND_BUDGET{2000};

    AnalyticsManager();
    ~AnalyticsManager() override;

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
    bool HasSession() const { return _appData.session.has_value(); }
    std::string GetAppJson() const;
    std::string GetSessionJson();
    /// Frames per second over the current session (the run's first frames, counted into the load time,
    /// left out), halves to even; 0 before any frame was counted.
    int GetFps() const;
    int GetFpsNoAds() const;
    int GetFpsAds() const;
    /// (game clock - t) in whole milliseconds.
    int GetPlaytime(double t) const;
    std::string GetUrlEmpty(const std::string& action) const;
    /// A random (version 4) UUID, 36 lower-case characters.
    std::string CreateGUIDV4() const;

    /// Sessions waiting for the server's acknowledgement.
    size_t OutboxSize();
    /// Whether a send from the outbox is waiting for its answer.
    bool IsSending() const { return _sending; }
    /// The player's stored analytics consent (given unless refused). Without it a finished session is
    /// neither kept nor sent, and nothing already in the outbox is sent.
    bool HasAnalyticsConsent() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    void SessionStart();
    void SessionEnd();
    void DebugSession();
    void CountFrame();
    void PumpOutbox();
    void SendOutboxBeforeQuit();
    void OnSent(const std::string& key, const HttpResponse& response);
    SessionOutbox& Outbox();

    bool _onStart = false;
    AppData _appData;
    std::optional<size_t> _gameD;
    double _gamePlaytime = 0.0;
    double _sessionPlaytime = 0.0;
    double _timeLoad = 0.0;
    int32_t _timeNb = 0;
    double _fpsNoAdsTime = 0.0;
    int32_t _fpsNoAdsNb = 0;
    double _fpsAdsTime = 0.0;
    int32_t _fpsAdsNb = 0;
    /// The first frame after a resume carries the whole pause: it is left out of the frame figures.
    bool _skipNextFrame = false;
    std::chrono::system_clock::time_point pauseTime;

    RunOnly<SessionOutbox> _outbox;
    bool _sending = false;
    int _failures = 0;
    double _nextSendTime = 0.0;
};

}  // namespace Kestrune::GameUtils
