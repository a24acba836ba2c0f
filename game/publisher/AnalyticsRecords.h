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

/// One stretch of foreground use: the levels played, the event counters and the ad reports.
struct SessionData {
    std::optional<std::string> key;
    bool is_first = false;
    int32_t nb_start = 0;
    int32_t nb_win = 0;
    int32_t nb_lose = 0;
    int32_t playtime = 0;
    std::map<std::string, int32_t> events;
    std::vector<GameData> games;
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;
    ASH_RECORD(SessionData, key, is_first, nb_start, nb_win, nb_lose, playtime, events, games, ads_interstitial,
               ads_rewarded, ads_banner)
};

}  // namespace Kestrune::GameUtils
