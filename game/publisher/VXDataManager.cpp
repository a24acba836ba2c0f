/*
 * Keeps the player's persistent values: counters, switches, language, consent and the A/B sample,
 * each a thin wrapper over the keyed storage of ADataManager. The counters for ads and levels do
 * more: each increment passes its new total to CheckMmpEvent, which reports chosen totals once to
 * the MmpManager and to analytics. OnCreate registers the store with the root, which is how
 * SoundManager reaches the sound switches.
 */
#include "game/publisher/VXDataManager.h"

#include "game/publisher/AppAnalyticsManager.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/VXManager.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace Kestrune::GameUtils {

// The lists hold exact totals, not thresholds: CheckMmpEvent reacts only when a counter equals one
// of them.
VXDataManager::VXDataManager()
    : ADataManager("", 1),
      _interstitialsWatchedMilestones{10, 15, 20},
      _rewardedsWatchedMilestones{2, 5, 7},
      _levelPlayedMilestones{1, 5, 10, 20, 50},
      _levelsReachedMilestones{3, 5, 7, 10, 15, 20, 25, 30, 40, 50, 100, 150, 200, 250, 300, 400, 500} {}

void VXDataManager::OnCreate() {
    ADataManager::OnCreate();
    VXManager* root = VXManager::RootOf(*this);
    if (!root) return;
    root->SetDataManager(this);
    // Written only when absent, so it keeps the time of the first run that had a root;
    // GetDiffTimestamp measures from it.
    if (!HasKey(TIMESTAMP)) SetInt(TIMESTAMP, GetTimestamp());
}

void VXDataManager::SetPlayerLaunchCount(int amount) { SetInt(PLAYER_LAUNCH_COUNT, amount); }
void VXDataManager::IncrementPlayerLaunchCount() { AddInt(PLAYER_LAUNCH_COUNT, 1, 0, 0, INT_MAX); }
int VXDataManager::GetPlayerLaunchCount() const { return GetIntInRange(PLAYER_LAUNCH_COUNT, 0, 0, INT_MAX); }
void VXDataManager::SetPlayerGameCount(int amount) { SetInt(PLAYER_GAME_COUNT, amount); }
void VXDataManager::IncrementPlayerGameCount() { AddInt(PLAYER_GAME_COUNT, 1, 0, 0, INT_MAX); }
int VXDataManager::GetPlayerGameCount() const { return GetIntInRange(PLAYER_GAME_COUNT, 0, 0, INT_MAX); }

std::string VXDataManager::GetAdvertisingId() const { return GetString(ADVERTISING_ID, ""); }
void VXDataManager::SetAdvertisingId(const std::string& id) { SetString(ADVERTISING_ID, id); }
bool VXDataManager::GetIosConsentFlowShown() const { return GetBool(IOS_CONSENT_SHOWN, false); }
void VXDataManager::SetIosConsentFlowShown() { SetBool(IOS_CONSENT_SHOWN, true); }

// Only a stored 1 counts as on, so any other value flips to 1. With no stored value the default is
// flipped: a default of 1 makes the first toggle store 0. Returns the new value.
int VXDataManager::Toggle(const char* key, int defaultValue) {
    const int value = GetInt(key, defaultValue) == 1 ? 0 : 1;
    SetInt(key, value);
    return value;
}

bool VXDataManager::GetVibration() const { return GetInt(VIBRATION, DEFAULT_VIBRATION) == 1; }
void VXDataManager::ToggleVibration() { Toggle(VIBRATION, DEFAULT_VIBRATION); }
void VXDataManager::SetVibration(bool enable) { SetInt(VIBRATION, enable ? 1 : 0); }
bool VXDataManager::GetSoundEffect() const { return GetInt(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) == 1; }
// SoundManager reads this switch at each request, so a change affects the next effect and not
// those already sounding.
void VXDataManager::ToggleSoundEffect() { Toggle(SOUNDEFFECT, DEFAULT_SOUNDEFFECT); }
void VXDataManager::SetSoundEffect(bool enable) { SetInt(SOUNDEFFECT, enable ? 1 : 0); }
bool VXDataManager::GetSoundMusic() const { return GetInt(SOUNDMUSIC, DEFAULT_SOUNDMUSIC) == 1; }
// Only stores the value; music already playing follows once SoundManager::CheckStartStopMusic is
// called.
void VXDataManager::ToggleSoundMusic() { Toggle(SOUNDMUSIC, DEFAULT_SOUNDMUSIC); }
void VXDataManager::SetSoundMusic(bool enable) { SetInt(SOUNDMUSIC, enable ? 1 : 0); }

void VXDataManager::SetPlayerSample(const std::string& sample) { SetString(AB_PLAYER_SAMPLE, sample); }
std::string VXDataManager::GetPlayerSample() const { return GetString(AB_PLAYER_SAMPLE, ""); }
// Tells a player without a sample from one whose stored sample is "", which GetPlayerSample
// cannot.
bool VXDataManager::HasPlayerSample() const { return HasKey(AB_PLAYER_SAMPLE); }
void VXDataManager::DeletePlayerSample() { DeleteKey(AB_PLAYER_SAMPLE); }

std::map<std::string, double> VXDataManager::GetQuillmereRevenue() const {
    // The "{}" fallback yields an empty map when nothing has been stored.
    return GetObject<std::map<std::string, double>>(QUILLMERE_REVENUE, "{}");
}
void VXDataManager::SetQuillmereRevenue(const std::map<std::string, double>& dict) {
    SetObject(QUILLMERE_REVENUE, dict);
}

void VXDataManager::SetLanguage(const std::string& lang) { SetString(LANGUAGE, lang); }
// Reads "EN" until a language is stored; use HasLanguage to tell that fallback from a real choice.
std::string VXDataManager::GetLanguage() const { return GetString(LANGUAGE, "EN"); }
bool VXDataManager::HasLanguage() const { return HasKey(LANGUAGE); }

void VXDataManager::SetGdprAds(bool consent) { SetBool(GDPR_ADS, consent); }
// Reads true until an answer is stored, as does GetGdprAnalytics.
bool VXDataManager::GetGdprAds() const { return GetBool(GDPR_ADS, true); }
void VXDataManager::SetGdprAnalytics(bool analytics) { SetBool(GDPR_ANALYTICS, analytics); }
bool VXDataManager::GetGdprAnalytics() const { return GetBool(GDPR_ANALYTICS, true); }

int VXDataManager::GetInterstitialsNb() const { return GetIntInRange(INTERSTITIALS_NB, 0, 0, INT_MAX); }
void VXDataManager::IncrementInterstitialsNb() {
    const int value = AddInt(INTERSTITIALS_NB, 1, 0, 0, INT_MAX);
    // The tenth interstitial, for example, is reported as "10_interstitials_watched".
    CheckMmpEvent(value, _interstitialsWatchedMilestones, "_interstitials_watched");
}
int VXDataManager::GetRewardedsNb() const { return GetIntInRange(REWARDEDS_NB, 0, 0, INT_MAX); }
void VXDataManager::IncrementRewardedsNb() {
    const int value = AddInt(REWARDEDS_NB, 1, 0, 0, INT_MAX);
    CheckMmpEvent(value, _rewardedsWatchedMilestones, "_rewardeds_watched");
}

int VXDataManager::GetTimestamp() {
    using namespace std::chrono;
    // Whole seconds of the wall clock, with the fraction cut off: 1999 ms gives 1.
    return int(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000);
}
// Follows the device clock, so setting that clock back shrinks the result and can make it
// negative. With no stored start it is the full time since the epoch.
int VXDataManager::GetDiffTimestamp() const { return GetTimestamp() - GetIntInRange(TIMESTAMP, 0, 0, INT_MAX); }

int VXDataManager::GetLevelPlayed() const { return GetIntInRange(LEVEL_PLAYED, 0, 0, INT_MAX); }
int VXDataManager::GetLevelWon() const { return GetIntInRange(LEVEL_WON, 0, 0, INT_MAX); }

// Each finished level counts as played, but only wins advance the second counter. If the fifth
// level played is the third win, "5_level_played" and "3_level_reached" are both reported. The
// analytics event at the end is logged for wins and losses alike.
void VXDataManager::IncrementLevelPlayed(bool win) {
    const int played = AddInt(LEVEL_PLAYED, 1, 0, 0, INT_MAX);
    CheckMmpEvent(played, _levelPlayedMilestones, "_level_played");
    if (win) {
        const int won = AddInt(LEVEL_WON, 1, 0, 0, INT_MAX);
        CheckMmpEvent(won, _levelsReachedMilestones, "_level_reached");
    }
    if (VXManager* root = VXMANAGER().Get())
        if (AppAnalyticsManager* analytics = root->appAnalyticsManager().Get()) analytics->LogEvent("vx_level_finished");
}

bool VXDataManager::IsMmpEventSent(const std::string& name) const { return GetBool(MMP_EVENT + name, false); }
void VXDataManager::SetMmpEventSent(const std::string& name, bool value) { SetBool(MMP_EVENT + name, value); }

// The stored flag per name makes each milestone a one-time report, even across runs or if a
// counter returns to the same total.
void VXDataManager::CheckMmpEvent(int value, const std::vector<int>& milestones, const std::string& endString) {
    const std::string name = std::to_string(value) + endString;
    if (std::find(milestones.begin(), milestones.end(), value) == milestones.end() || IsMmpEventSent(name)) return;
    VXManager* root = VXMANAGER().Get();
    if (root)
        if (MmpManager* mmp = root->mmpManager().Get()) mmp->SendEvent(name);
    // Set whether or not an MmpManager was there to receive the event; the analytics copy below
    // goes out under the same guard, with the prefix "vx_".
    SetMmpEventSent(name, true);
    if (root)
        if (AppAnalyticsManager* analytics = root->appAnalyticsManager().Get()) analytics->LogEvent("vx_" + name);
}

}  // namespace Kestrune::GameUtils
