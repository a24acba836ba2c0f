#pragma once
// What the store keeps of one posted session document: the figures the dashboard groups and sums, and
// the document itself as received, so nothing the game sent is lost even where no figure reads it.
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrune::Server {

struct LevelRecord {
    int32_t level = 0;
    /// "START" (left open when the session ended), "WIN" or "LOSE".
    std::string status;
    int32_t playtimeMs = 0;
    double score = 0.0;
};

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* AdFormatName(AdFormat format);

struct AdRecord {
    AdFormat format = AdFormat::Interstitial;
    double revenue = 0.0;
    std::string countryCode;
    std::string networkName;
    std::string adUnitId;
    std::string placement;
};

struct SessionRecord {
    std::string sessionKey;
    std::string gameKey;
    std::string deviceKey;
    std::string gameVersion;
    std::string abSample;
    bool isFirst = false;
    int32_t playtimeMs = 0;
    int32_t nbStart = 0, nbWin = 0, nbLose = 0;
    int32_t timeAds = 0, timeNoAds = 0;
    int32_t fps = 0, fpsAds = 0, fpsNoAds = 0;
    std::vector<LevelRecord> levels;
    std::vector<AdRecord> ads;
    /// Compact JSON of the whole document as posted.
    std::string document;
};

}  // namespace Kestrune::Server
