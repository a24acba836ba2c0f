/*
 * Checks the player data kept in the preference store: switches, counters, revenues, the player
 * sample and the milestone events that counters trigger. The fixture boots the publisher and
 * registers a recording attribution service, so an event can be followed from a counter step to
 * the service, the analytics log and a stored flag. Tests also write raw values into the store
 * under keys ending in 1, to see how the getters treat damaged or extreme data.
 */
#include "tests/game/publisher/PublisherHarness.h"

#include "game/publisher/AppAnalyticsManager.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/VXDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using GameUtils::VXDataManager;

// Keeps names in arrival order, so a test can compare the whole sequence and catch duplicates as
// well as gaps.
class RecordingService : public GameUtils::MmpBaseManager {
    ASH_COMPONENT(RecordingService)
    std::vector<std::string> events;
    void SendEvent(const std::string& name) override { events.push_back(name); }
};

class VXDataManagerTest : public ::testing::Test {
protected:
    // Boot comes first because the managers are taken from the root it returns. The service
    // receives events only after AddService, and all these raw pointers depend on the harness
    // staying alive.
    void SetUp() override {
        GameUtils::VXManager& root = h.Boot();
        data = root.dataManager().Get();
        analytics = root.appAnalyticsManager().Get();
        service = h.app.GetScene().CreateNode("Attribution")->AddComponent<RecordingService>();
        root.mmpManager()->AddService(service);
    }

    PublisherHarness h;
    VXDataManager* data = nullptr;
    GameUtils::AppAnalyticsManager* analytics = nullptr;
    RecordingService* service = nullptr;
};

TEST_F(VXDataManagerTest, ANewPlayerHasEverythingSwitchedOnAndNoCounts) {
    EXPECT_TRUE(data->GetSoundEffect());
    EXPECT_TRUE(data->GetSoundMusic());
    EXPECT_TRUE(data->GetVibration());
    EXPECT_EQ(data->GetLanguage(), "EN");
    EXPECT_TRUE(data->GetGdprAds());
    EXPECT_TRUE(data->GetGdprAnalytics());
    EXPECT_EQ(data->GetPlayerLaunchCount(), 0);
    EXPECT_EQ(data->GetPlayerGameCount(), 0);
    EXPECT_EQ(data->GetInterstitialsNb(), 0);
    EXPECT_EQ(data->GetRewardedsNb(), 0);
    EXPECT_EQ(data->GetLevelPlayed(), 0);
    EXPECT_TRUE(data->GetQuillmereRevenue().empty());
    EXPECT_GE(data->GetDiffTimestamp(), 0);
    // The upper bound leaves room for a slow start instead of demanding exactly 0.
    EXPECT_LT(data->GetDiffTimestamp(), 60);
}

// Each counter sends its milestone events once, when it reaches them.
TEST_F(VXDataManagerTest, MilestonesAreSentOnceWhenTheirCounterReachesThem) {
    struct Case {
        const char* name;
        std::function<void(VXDataManager&)> step;
        int steps;
        std::vector<std::string> sent;
    };
    // Played and won levels are counted apart. Five wins send 1_level_played at the first,
    // 3_level_reached at the third, then both events at the fifth, played before reached. Five
    // losses never raise the won count, so no reached event appears. The 25 interstitials go on
    // past the milestone at 20 to show that nothing follows it.
    const Case cases[] = {
        {"interstitials", [](VXDataManager& d) { d.IncrementInterstitialsNb(); }, 25,
         {"10_interstitials_watched", "15_interstitials_watched", "20_interstitials_watched"}},
        {"rewarded videos", [](VXDataManager& d) { d.IncrementRewardedsNb(); }, 8,
         {"2_rewardeds_watched", "5_rewardeds_watched", "7_rewardeds_watched"}},
        {"levels won", [](VXDataManager& d) { d.IncrementLevelPlayed(true); }, 5,
         {"1_level_played", "3_level_reached", "5_level_played", "5_level_reached"}},
        {"levels lost", [](VXDataManager& d) { d.IncrementLevelPlayed(false); }, 5,
         {"1_level_played", "5_level_played"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes counters and sent flags alike. Both level cases expect 1_level_played, and a
        // flag left from the wins would hold it back for the losses.
        h.prefs.Store().DeleteAll();
        service->events.clear();
        const auto& logged = analytics->LoggedEvents();
        // The analytics log is not cleared between cases, so its length is noted and only later
        // entries are examined.
        const size_t before = logged.size();
        for (int i = 0; i < c.steps; ++i) c.step(*data);
        EXPECT_EQ(service->events, c.sent);
        const std::vector<std::string> loggedNow(logged.begin() + long(before), logged.end());
        for (const std::string& event : c.sent) {
            EXPECT_TRUE(data->IsMmpEventSent(event));
            // For example, the second rewarded video leaves the key
            // MMP_EVENT_2_rewardeds_watched1.
            EXPECT_TRUE(h.prefs.Store().HasKey("MMP_EVENT_" + event + "1"));
            // The service gets the bare name, while analytics gets the same name with vx_ in
            // front.
            EXPECT_EQ(std::count(loggedNow.begin(), loggedNow.end(), "vx_" + event), 1);
        }
        // Sent flags outlive the run: replaying the same counts sends nothing new.
        service->events.clear();
        // Only the counters go, so the second round passes the same milestones with their flags
        // still set.
        for (const char* counter : {"INTERSTITIALS_NB1", "REWARDEDS_NB1", "LEVEL_PLAYED1", "LEVEL_WON1"})
            h.prefs.Store().DeleteKey(counter);
        for (int i = 0; i < c.steps; ++i) c.step(*data);
        EXPECT_TRUE(service->events.empty());
    }
}

TEST_F(VXDataManagerTest, FinishedLevelsAreLoggedWonOrLost) {
    data->IncrementLevelPlayed(false);
    EXPECT_EQ(data->GetLevelPlayed(), 1);
    EXPECT_EQ(data->GetLevelWon(), 0);
    EXPECT_EQ(analytics->CountLogged("vx_level_finished"), 1u);
}

TEST_F(VXDataManagerTest, SwitchesToggleBetweenOneAndZero) {
    data->ToggleVibration();
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(h.prefs.Store().GetInt("VIBRATION1", -1), 0);
    data->ToggleVibration();
    EXPECT_EQ(h.prefs.Store().GetInt("VIBRATION1", -1), 1);
    h.prefs.Store().SetInt("SOUNDEFFECT1", 7);
    EXPECT_FALSE(data->GetSoundEffect()) << "only 1 is on";
    // Toggling works from what the getter reads, so 7 counts as off and becomes on. Arithmetic on
    // the stored number, such as 1 - 7, would not give a valid switch.
    data->ToggleSoundEffect();
    EXPECT_TRUE(data->GetSoundEffect());
    data->SetSoundMusic(false);
    EXPECT_FALSE(data->GetSoundMusic());
}

TEST_F(VXDataManagerTest, RevenuesAndSamplesRoundTrip) {
    data->SetQuillmereRevenue({{"inter_net_FR", 0.0012}, {"rewarded_net_US", 0.25}});
    // Compared as exact text, so the key order, the spacing and the way numbers are written all
    // matter.
    EXPECT_EQ(h.prefs.Store().GetString("QUILLMERE_REVENUE1"), R"({"inter_net_FR":0.0012,"rewarded_net_US":0.25})");
    const auto back = data->GetQuillmereRevenue();
    // An exact comparison: the text form must keep enough digits to give back the same double.
    EXPECT_EQ(back.at("inter_net_FR"), 0.0012);
    h.prefs.Store().SetString("QUILLMERE_REVENUE1", "{oops");
    EXPECT_TRUE(data->GetQuillmereRevenue().empty()) << "a damaged map reads empty";

    // The settings panel's version line asked for the sample at start-up, which drew it.
    EXPECT_TRUE(data->HasPlayerSample());
    data->DeletePlayerSample();
    EXPECT_FALSE(data->HasPlayerSample());
    // Presence depends on the key being stored, not on its content.
    data->SetPlayerSample("");
    EXPECT_TRUE(data->HasPlayerSample()) << "an empty sample is a stored answer";
    data->DeletePlayerSample();
    EXPECT_FALSE(data->HasPlayerSample());
}

// The publisher's counters saturate at the limit and read a damaged (negative) count as none.
TEST_F(VXDataManagerTest, CountersHoldAtTheLimitAndIgnoreNegativeValues) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* storedKey;
        int stored;
        std::function<int(VXDataManager&)> act;
        int expected;
    };
    // Adding one to the largest int would overflow, which is undefined in C++, so a full counter
    // must stay where it is. A stored -4 reads as 0, and one increment gives 1 rather than -3. The
    // smallest int as a timestamp would overflow an int subtraction, and since the true difference
    // depends on the clock, only its sign is checked.
    const Case cases[] = {
        {"VX_PLAYER_LAUNCH_COUNT1", kMax, [](VXDataManager& d) { d.IncrementPlayerLaunchCount(); return d.GetPlayerLaunchCount(); }, kMax},
        {"VX_PLAYER_GAME_COUNT1", kMax, [](VXDataManager& d) { d.IncrementPlayerGameCount(); return d.GetPlayerGameCount(); }, kMax},
        {"LEVEL_PLAYED1", kMax, [](VXDataManager& d) { d.IncrementLevelPlayed(true); return d.GetLevelPlayed(); }, kMax},
        {"LEVEL_WON1", kMax, [](VXDataManager& d) { d.IncrementLevelPlayed(true); return d.GetLevelWon(); }, kMax},
        {"INTERSTITIALS_NB1", kMax, [](VXDataManager& d) { d.IncrementInterstitialsNb(); return d.GetInterstitialsNb(); }, kMax},
        {"REWARDEDS_NB1", -4, [](VXDataManager& d) { d.IncrementRewardedsNb(); return d.GetRewardedsNb(); }, 1},
        {"VX_PLAYER_LAUNCH_COUNT1", -1, [](VXDataManager& d) { return d.GetPlayerLaunchCount(); }, 0},
        {"TIMESTAMP1", std::numeric_limits<int>::min(), [](VXDataManager& d) { return d.GetDiffTimestamp() >= 0 ? 1 : 0; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.storedKey) + " = " + std::to_string(c.stored));
        // The store is not cleared between cases, so each one overwrites its own key first. This
        // matters for LEVEL_WON1, which the case before it has already raised.
        h.prefs.Store().SetInt(c.storedKey, c.stored);
        EXPECT_EQ(c.act(*data), c.expected);
    }
}

}  // namespace
}  // namespace Kestrune::test
