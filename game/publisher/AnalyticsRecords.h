#pragma once
#include "game/base/JsonRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Kestrune::GameUtils {

/// One level of a session: "START" while played, then "WIN" or "LOSE".
struct GameData {
    int32_t level = 0;
    float score = 0.f;
    std::string status = "START";
    /// Milliseconds of game clock; 0 while the level runs.
    int32_t playtime = 0;
    ASH_RECORD(GameData, level, score, status, playtime)
};

/// One ad revenue report.
struct AdData {
    float revenue = 0.f;
    std::optional<std::string> country_code;
    std::optional<std::string> network_name;
    std::optional<std::string> ad_unit_id;
    std::optional<std::string> network_placement;
    std::optional<std::string> placement;
    std::optional<std::string> creative_id;
    ASH_RECORD(AdData, revenue, country_code, network_name, ad_unit_id, network_placement, placement, creative_id)
};

/// What the attribution service knows of this install; filled by its deferred deep-link answer.
struct AttributionData {
    bool is_init = false;
    std::optional<std::string> advertising_id;
    std::optional<std::string> ad_network;
    std::optional<std::string> campaign_id;
    std::optional<std::string> campaign_name;
    std::optional<std::string> site_id;
    std::optional<std::string> referrer;
    std::optional<std::string> deferred_deeplink_url;
    bool clicked_link = false;
    bool is_first_session = false;
    ASH_RECORD(AttributionData, is_init, advertising_id, ad_network, campaign_id, campaign_name, site_id, referrer,
               deferred_deeplink_url, clicked_link, is_first_session)
};

/// One stretch of foreground use: the levels played, the event counters, the ad reports and the frame
/// figures. Times: playtime in game-clock milliseconds, time_* in real seconds.
struct SessionData {
    std::optional<std::string> key;
    bool is_first = false;
    bool is_consent_flow_shown = false;
    int32_t consent_flow_status = 0;
    int32_t nb_start = 0;
    int32_t nb_win = 0;
    int32_t nb_lose = 0;
    int32_t playtime = 0;
    int32_t time_load = 0;
    int32_t time_no_ads = 0;
    int32_t time_ads = 0;
    int32_t fps = 0;
    int32_t fps_no_ads = 0;
    int32_t fps_ads = 0;
    std::optional<std::string> app_tracking_status;
    std::optional<std::string> push_notif_status;
    AttributionData attribution;
    std::optional<std::string> bundleID;
    std::optional<std::string> mmp;
    std::optional<std::string> mediation;
    std::optional<std::string> installerName;
    std::map<std::string, int32_t> events;
    std::vector<GameData> games;
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;
    ASH_RECORD(SessionData, key, is_first, is_consent_flow_shown, consent_flow_status, nb_start, nb_win, nb_lose,
               playtime, time_load, time_no_ads, time_ads, fps, fps_no_ads, fps_ads, app_tracking_status,
               push_notif_status, attribution, bundleID, mmp, mediation, installerName, events, games,
               ads_interstitial, ads_rewarded, ads_banner)
};

/// The document sent at the end of a session: the device and game facts around the session.
struct AppData {
    std::optional<std::string> device_key;
    int32_t device_platform = 2;
    std::optional<std::string> device_advertising_id;
    std::optional<std::string> device_model;
    std::optional<std::string> device_os_version;
    int32_t device_memory_size = 0;
    int32_t device_processor_count = 0;
    int32_t device_processor_frequency = 0;
    std::optional<std::string> device_processor_type;
    std::optional<std::string> game_key;
    std::optional<std::string> game_version;
    std::optional<std::string> game_ab_testing;
    std::optional<std::string> sdk_version;
    std::optional<SessionData> session;
    ASH_RECORD(AppData, device_key, device_platform, device_advertising_id, device_model, device_os_version,
               device_memory_size, device_processor_count, device_processor_frequency, device_processor_type,
               game_key, game_version, game_ab_testing, sdk_version, session)
};

}  // namespace Kestrune::GameUtils
