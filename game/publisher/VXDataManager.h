#pragma once
#include "game/base/ADataManager.h"

#include <map>
#include <string>
#include <vector>

namespace Kestrune::GameUtils {

/// The publisher layer's persistent store: launch, game, ad and level counters, the player's settings
/// switches, the privacy choices, the A/B sample, the advertising id, small unreported ad revenues and the
/// milestone events already sent. Same key scheme as the game's store (key text + "1"); no key text
/// collides with the game's. Milestone events are sent once per installation, when a counter reaches them.
class VXDataManager : public ADataManager {
    ASH_COMPONENT(VXDataManager)

    static constexpr int kExecutionOrder = -15;

    static constexpr const char* PLAYER_LAUNCH_COUNT = "VX_PLAYER_LAUNCH_COUNT";
    static constexpr const char* PLAYER_GAME_COUNT = "VX_PLAYER_GAME_COUNT";
    static constexpr const char* ADVERTISING_ID = "ADVERTISING_ID";
    static constexpr const char* IOS_CONSENT_SHOWN = "IOS_CONSENT_SHOWN";
    static constexpr const char* VIBRATION = "VIBRATION";
    static constexpr const char* SOUNDEFFECT = "SOUNDEFFECT";
    static constexpr const char* SOUNDMUSIC = "SOUNDMUSIC";
    static constexpr const char* AB_PLAYER_SAMPLE = "VX_PLAYER_SAMPLE";
    static constexpr const char* QUILLMERE_REVENUE = "QUILLMERE_REVENUE";
    static constexpr const char* LANGUAGE = "LANGUAGE";
    static constexpr const char* GDPR_ADS = "GDPR_ADS";
    static constexpr const char* GDPR_ANALYTICS = "GDPR_ANALYTICS";
    static constexpr const char* INTERSTITIALS_NB = "INTERSTITIALS_NB";
    static constexpr const char* REWARDEDS_NB = "REWARDEDS_NB";
    static constexpr const char* TIMESTAMP = "TIMESTAMP";
    static constexpr const char* LEVEL_PLAYED = "LEVEL_PLAYED";
    static constexpr const char* LEVEL_WON = "LEVEL_WON";
    static constexpr const char* MMP_EVENT = "MMP_EVENT_";

    static constexpr int DEFAULT_VIBRATION = 1;
    static constexpr int DEFAULT_SOUNDEFFECT = 1;
    static constexpr int DEFAULT_SOUNDMUSIC = 1;

    VXDataManager();

    void SetPlayerLaunchCount(int amount);
    void IncrementPlayerLaunchCount();
    int GetPlayerLaunchCount() const;
    void SetPlayerGameCount(int amount);
    void IncrementPlayerGameCount();
    int GetPlayerGameCount() const;

    std::string GetAdvertisingId() const;
    void SetAdvertisingId(const std::string& id);
    bool GetIosConsentFlowShown() const;
    void SetIosConsentFlowShown();

    bool GetVibration() const;
    void ToggleVibration();
    void SetVibration(bool enable);
    bool GetSoundEffect() const;
    void ToggleSoundEffect();
    void SetSoundEffect(bool enable);
    bool GetSoundMusic() const;
    void ToggleSoundMusic();
    void SetSoundMusic(bool enable);

    void SetPlayerSample(const std::string& sample);
    std::string GetPlayerSample() const;
    bool HasPlayerSample() const;
    void DeletePlayerSample();

    /// Unreported revenues by ad format, network and country (US dollars).
    std::map<std::string, double> GetQuillmereRevenue() const;
    void SetQuillmereRevenue(const std::map<std::string, double>& dict);

    void SetLanguage(const std::string& lang);
    std::string GetLanguage() const;
    bool HasLanguage() const;

    void SetGdprAds(bool consent);
    bool GetGdprAds() const;
    void SetGdprAnalytics(bool analytics);
    bool GetGdprAnalytics() const;

    int GetInterstitialsNb() const;
    void IncrementInterstitialsNb();
    int GetRewardedsNb() const;
    void IncrementRewardedsNb();

    /// Seconds since 1970-01-01 UTC, truncated.
    static int GetTimestamp();
    /// Seconds since the first run.
    int GetDiffTimestamp() const;

    int GetLevelPlayed() const;
    int GetLevelWon() const;
    /// Counts a finished level (and a won one when `win`), sends their milestones, logs "vx_level_finished".
    void IncrementLevelPlayed(bool win);

    bool IsMmpEventSent(const std::string& name) const;
    void SetMmpEventSent(const std::string& name, bool value = true);
    /// When `value` is one of `milestones` and its event (value + endString) was never sent: sends it to the
    /// attribution services, stores the sent flag and logs "vx_" + the event to app analytics.
    void CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& endString);

protected:
    void OnCreate() override;

private:
    int Toggle(const char* key, int defaultValue);

    std::vector<int> _interstitialsWatchedMilestones;
    std::vector<int> _rewardedsWatchedMilestones;
    std::vector<int> _levelPlayedMilestones;
    std::vector<int> _levelsReachedMilestones;
};

}  // namespace Kestrune::GameUtils
