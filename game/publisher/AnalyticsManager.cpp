/*
 * Collects what happens in a play session (games, events, ad revenue, frame rates) and delivers it
 * to the games server as JSON. A session opens at start or on the first counter, closes on pause
 * or quit, and a new one opens on return. SessionEnd fills in the totals and, with consent, puts
 * the document in the outbox. PumpOutbox sends one document at a time, and OnSent removes it,
 * moves it behind the others or sets a retry time.
 */
#include "game/publisher/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "game/base/GamePlatform.h"
#include "game/publisher/ABTestingManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/AttributionConnector.h"
#include "game/publisher/DeviceFacts.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/RequestManager.h"
#include "game/publisher/ServiceManagers.h"
#include "game/publisher/SessionOutbox.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Kestrune::GameUtils {
namespace {

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4.
int32_t RoundHalfEven(double value) { return int32_t(std::nearbyint(value)); }

int Fps(int32_t frames, double seconds) {
    // No frames or no time gives 0 instead of a division by zero. 120 frames in 2 seconds give 60.
    if (frames <= 0 || seconds <= 0.0) return 0;
    return RoundHalfEven(double(frames) / seconds);
}

}  // namespace

AnalyticsManager::AnalyticsManager() = default;
// Defined here, where SessionOutbox is a complete type, as the owning pointer needs to destroy it.
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetAnalyticsManager(this);
}

// Created on first use. When the platform has preferences, the outbox file lies in the same folder
// as theirs.
SessionOutbox& AnalyticsManager::Outbox() {
    if (!_outbox) {
        if (Platform().HasPrefs()) {
            _outbox = std::make_unique<SessionOutbox>(Platform().Prefs().Path().parent_path() / OUTBOX_FILE);
        } else {
            _outbox = std::make_unique<SessionOutbox>();
        }
    }
    return *_outbox;
}

size_t AnalyticsManager::OutboxSize() { return Outbox().Size(); }

void AnalyticsManager::OnStart() {
    const VXManager* root = VXMANAGER().Get();
    const DeviceFacts& device = DeviceFacts::Current();
    // A counter added by another manager's start handler may have opened the session already.
    std::optional<SessionData> opened = std::move(_appData.session);
    // Clears everything but the session saved above, then fills the device and game fields that go
    // out with every session.
    _appData = AppData{};
    _appData.session = std::move(opened);
    _appData.device_key = root ? root->vxConfig.deviceKey(Platform().App()) : "";
    _appData.device_platform = RequestManager::PLATFORM;
    if (root && root->dataManager() != nullptr) _appData.device_advertising_id = root->dataManager()->GetAdvertisingId();
    _appData.device_model = device.model;
    _appData.device_os_version = device.osVersion;
    _appData.device_memory_size = device.memoryMb;
    _appData.device_processor_count = device.processorCount;
    _appData.device_processor_frequency = device.processorMhz;
    _appData.device_processor_type = device.processorType;
    if (root) _appData.game_key = root->vxConfig.gameVxId;
    _appData.game_version = Platform().App().version;
    if (root && root->abTestingManager() != nullptr) _appData.game_ab_testing = root->abTestingManager()->GetPlayerSample();
    _appData.sdk_version = VXConfig::VERSION;
    SessionStart();
    // From here on pause and quit act; before this they would close a session whose device fields
    // are not filled in.
    _onStart = true;
    // Sessions left from an earlier run (unsent, or sent and killed before the answer) go first.
    PumpOutbox();
}

void AnalyticsManager::SessionStart() {
    if (_appData.session) return;
    GetSession();
    DebugSession();
}

// Returns the open session, opening one if needed, so counters may be added at any time without a
// check by the caller. Opening also restarts the play time and the frame figures.
SessionData& AnalyticsManager::GetSession() {
    if (!_appData.session) {
        SessionData& session = _appData.session.emplace();
        _sessionPlaytime = GetTime().GameTime();
        // The frame figures are the session's own: the server adds the sessions' times up.
        _fpsNoAdsTime = _fpsAdsTime = 0.0;
        _fpsNoAdsNb = _fpsAdsNb = 0;
        session.key = CreateGUIDV4();
        session.bundleID = Platform().App().bundleId;
        const VXManager* root = VXMANAGER().Get();
        session.mmp = (root && root->vxConfig.MmpAttribution) ? MMP_NAME : "";
        session.mediation = MEDIATION_NAME;
        // A desktop build is installed by hand, not by a store.
        session.installerName = "";
    }
    SessionData& session = *_appData.session;
    // Copied on every call, not only at the opening, because attribution data may arrive after the
    // session began.
    if (const VXManager* root = VXMANAGER().Get())
        if (const MmpManager* mmp = root->mmpManager().Get())
            if (const AttributionConnector* connector = mmp->attributionConnector().Get())
                session.attribution = connector->attributionData;
    return session;
}

std::string AnalyticsManager::GetAppJson() const { return ash::json::ToJson(_appData); }
std::string AnalyticsManager::GetSessionJson() { return ash::json::ToJson(GetSession()); }

void AnalyticsManager::DebugSession() {
    if (SHOW_DEBUG) ASH_LOG_INFO("GameUtils", "DebugSession {}", GetSessionJson());
}

// Game-clock seconds since `t`, as whole milliseconds: 12.5 seconds give 12500.
int AnalyticsManager::GetPlaytime(double t) const { return int((GetTime().GameTime() - t) * 1000.0); }

std::string AnalyticsManager::GetUrlEmpty(const std::string& action) const {
    return RequestManager::GetUrlEmptyStatic(VXMANAGER().Get(), "analytics/" + action);
}

// Divides all frames by all time instead of averaging the two rates. 600 frames in 10 seconds
// without ads and 30 in 1 second with them give 630 / 11, rounded to 57, where the average of 60
// and 30 would be 45.
int AnalyticsManager::GetFps() const { return Fps(_fpsNoAdsNb + _fpsAdsNb, _fpsNoAdsTime + _fpsAdsTime); }
int AnalyticsManager::GetFpsNoAds() const { return Fps(_fpsNoAdsNb, _fpsNoAdsTime); }
int AnalyticsManager::GetFpsAds() const { return Fps(_fpsAdsNb, _fpsAdsTime); }

void AnalyticsManager::OnUpdate() {
    CountFrame();
    // Tried every frame, because nothing else wakes the outbox when a retry time comes due.
    PumpOutbox();
}

void AnalyticsManager::CountFrame() {
    const double dt = GetTime().UnscaledDelta();
    // The first frame after a pause is left out, since its delta may span the pause and would
    // spoil the frame rate.
    if (_skipNextFrame) {
        _skipNextFrame = false;
        return;
    }
    // The first TIME_LOAD_NB frames count as loading and stay out of the frame rates. Neither
    // value is reset with a session, so later sessions of the run report the same loading time.
    if (_timeNb < TIME_LOAD_NB) {
        _timeLoad += dt;
        ++_timeNb;
        return;
    }
    const VXManager* root = VXMANAGER().Get();
    const AdsManager* ads = root ? root->adsManager().Get() : nullptr;
    if (ads && ads->IsInterstitialOrRewardedVisible()) {
        _fpsAdsTime += dt;
        ++_fpsAdsNb;
    } else {
        _fpsNoAdsTime += dt;
        ++_fpsNoAdsNb;
    }
}

void AnalyticsManager::OnGameStarted(int level) {
    SessionData& session = GetSession();
    // A game still open when the next one starts keeps its playtime up to now but gets no result.
    if (_gameD) session.games[*_gameD].playtime = GetPlaytime(_gamePlaytime);
    GameData game;
    game.level = level;
    _gamePlaytime = GetTime().GameTime();
    session.games.push_back(game);
    // An index rather than a pointer, because a later push_back may move the games in memory.
    _gameD = session.games.size() - 1;
    // OnGameFinished takes this back, so nb_start ends as the number of games without a result:
    // three started and two finished leave 1.
    ++session.nb_start;
    DebugSession();
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
    // SessionEnd clears the index, so a result that comes after a pause has no open game and is
    // ignored.
    if (!_gameD) return;
    SessionData& session = GetSession();
    GameData& game = session.games[*_gameD];
    game.score = score;
    game.playtime = GetPlaytime(_gamePlaytime);
    --session.nb_start;
    if (win) {
        game.status = "WIN";
        ++session.nb_win;
    } else {
        game.status = "LOSE";
        ++session.nb_lose;
    }
    _gameD.reset();
    DebugSession();
}

void AnalyticsManager::AddEvent(const std::string& key, int amount) {
    GetSession().events[key] += amount;
    DebugSession();
}

void AnalyticsManager::AddCustomEvent(int key, int amount) {
    // Only keys 0 to 15 exist; others are ignored without a message.
    if (key < 0 || key > 15) return;
    AddEvent("custom_event_" + std::to_string(key), amount);
}

void AnalyticsManager::OnPause(bool paused) {
    if (!_onStart) return;
    if (paused) {
        SessionEnd();
        pauseTime = std::chrono::system_clock::now();
    } else {
        SessionStart();
        _skipNextFrame = true;
    }
}

void AnalyticsManager::OnQuit() {
    BaseManager::OnQuit();
    if (!_onStart) return;
    SessionEnd();
    SendOutboxBeforeQuit();
}

void AnalyticsManager::SendOutboxBeforeQuit() {
    const VXManager* root = VXMANAGER().Get();
    RequestManager* requests = root ? root->requestManager().Get() : nullptr;
    if (!requests) return;
    // Whatever is not acknowledged in time stays in the outbox for the next run.
    const auto end = std::chrono::steady_clock::now() + QUIT_SEND_BUDGET;
    // An answer reaches OnSent, which clears _sending, and PumpOutbox sets it again only if
    // another document may go now. The loop thus ends when the outbox is empty, when a failure has
    // set a later retry time, or when the budget is used up.
    while (_sending) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !requests->WaitForAnswers(left)) return;
        PumpOutbox();
    }
}

// Fills in the totals while the session and its counters still exist, then stores the document and
// drops the session. A second call without a new session does nothing.
void AnalyticsManager::SessionEnd() {
    if (!_appData.session) return;
    SessionData& session = GetSession();
    const VXManager* root = VXMANAGER().Get();
    if (root && root->dataManager() != nullptr) _appData.device_advertising_id = root->dataManager()->GetAdvertisingId();
    const AdsManager* ads = root ? root->adsManager().Get() : nullptr;
    session.is_first = root && root->IsFirstTimeAppLaunched();
    session.is_consent_flow_shown = ads && ads->isConsentFlowShown;
    session.consent_flow_status = ads ? ads->consentFlowStatus : 0;
    session.playtime = GetPlaytime(_sessionPlaytime);
    session.time_load = RoundHalfEven(_timeLoad);
    session.time_ads = RoundHalfEven(_fpsAdsTime);
    session.time_no_ads = RoundHalfEven(_fpsNoAdsTime);
    session.fps = GetFps();
    session.fps_ads = GetFpsAds();
    session.fps_no_ads = GetFpsNoAds();
    session.app_tracking_status = AdsManager::GetAppTrackingStatus();
    session.push_notif_status = PushNotificationManager::GetStatus();
    // A zero playtime marks a last game that is still running, so it is given the time up to now.
    if (!session.games.empty() && session.games.back().playtime == 0)
        session.games.back().playtime = GetPlaytime(_gamePlaytime);

    if (HasAnalyticsConsent()) {
        // Kept before anything is sent: from here on the session survives a failed send and a killed process.
        Outbox().Add(session.key.value_or(""), GetAppJson());
    } else {
        ASH_LOG_INFO("GameUtils", "[GameUtils] analytics consent refused: session {} is not recorded",
                     session.key.value_or(""));
    }
    DebugSession();
    // The index points into the session's games and must go together with it.
    _gameD.reset();
    _appData.session.reset();
    // A send that failed a moment ago waits for its retry time; the new session waits with it.
    PumpOutbox();
}

bool AnalyticsManager::HasAnalyticsConsent() const {
    const VXManager* root = VXMANAGER().Get();
    const VXDataManager* data = root ? root->dataManager().Get() : nullptr;
    // A missing data manager counts as consent; a refusal can only come from a stored choice.
    return data == nullptr || data->GetGdprAnalytics();
}

void AnalyticsManager::PumpOutbox() {
    if (_sending) return;
    // Sessions kept before a refusal wait, unsent, until the player consents again.
    if (!HasAnalyticsConsent()) return;
    // The wait applies only after a failure. A success sets _failures to 0, so the next document
    // goes out on the next frame.
    if (_failures > 0 && GetTime().RealTime() < _nextSendTime) return;
    const VXManager* root = VXMANAGER().Get();
    RequestManager* requests = root ? root->requestManager().Get() : nullptr;
    if (!requests) return;
    std::optional<SessionOutbox::Entry> entry = Outbox().Oldest();
    if (!entry) return;
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = GetUrlEmpty("session");
    request.body = entry->document;
    request.contentType = "application/json";
    requests->DebugLog("[POST] " + RequestManager::MaskUrl(request.url) + " = " + request.body);
    // Set before Send, so that an answer arriving during the call is not overwritten and the
    // outbox left blocked.
    _sending = true;
    const std::string key = entry->key;
    ash::Ref<AnalyticsManager> self = this;
    requests->Send(request, [self, key](const HttpResponse& response) {
        if (AnalyticsManager* analytics = self.Get()) analytics->OnSent(key, response);
    });
}

void AnalyticsManager::OnSent(const std::string& key, const HttpResponse& response) {
    _sending = false;
    // 0 stands for a request that got no answer. Like 408 and 429 it passes both branches below,
    // so the document keeps its place and is only tried later.
    const long status = response.delivered ? response.status : 0;
    // A refusal for good (malformed, unknown game, too large) would be refused again on every resend.
    const bool refused = status >= 400 && status < 500 && status != 408 && status != 429;
    if (response.Ok() || refused) {
        if (refused) ASH_LOG_ERROR("GameUtils", "[GameUtils] the games server refused session {}: dropped", key);
        Outbox().Remove(key);
        _failures = 0;
        return;
    }
    if (status >= 500) {
        // The server failed on this document: the later ones go first. Only failures that may be the
        // document's count towards giving it up; 502 to 504 speak of the server as a whole (down, overloaded,
        // behind a gateway), and an outage must not cost the documents waiting it out.
        const bool documentMayBeAtFault = status != 502 && status != 503 && status != 504;
        // A 500 counts against this document and a 503 does not, but both move it behind the
        // others.
        const std::optional<int> attempts = Outbox().MoveBehind(key, documentMayBeAtFault);
        if (attempts && *attempts >= MAX_SERVER_ERRORS) {
            ASH_LOG_ERROR("GameUtils",
                          "[GameUtils] the games server failed on session {} {} times (last: HTTP {}): dropped", key,
                          *attempts, status);
            Outbox().Remove(key);
        }
    }
    ++_failures;
    // The wait doubles with each failure in a row: RETRY_FIRST times 1, 2, 4, 8, up to RETRY_MAX.
    // The exponent stops at 16 so that the power stays bounded however long an outage lasts.
    const double delay = std::min(RETRY_MAX, RETRY_FIRST * std::pow(2.0, std::min(_failures - 1, 16)));
    _nextSendTime = GetTime().RealTime() + delay;
}

std::string AnalyticsManager::CreateGUIDV4() const {
    // Not the game's seeded source: a replayed seed must never give two sessions the same key.
    static std::mt19937_64 random{(uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()};
    const uint64_t high = random();
    const uint64_t low = random();
    unsigned char bytes[16];
    for (int i = 0; i < 8; ++i) {
        // Takes the highest byte first: i = 0 shifts by 56 and i = 7 by 0.
        bytes[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
    }
    // Keeps the low four bits and sets the high ones, so 0xAB becomes 0x4B. The next line keeps
    // six bits, so 0xFF becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits: 32 digits
        // and 4 dashes fill the 36 characters reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace Kestrune::GameUtils
