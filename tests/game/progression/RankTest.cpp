/*
 * Tests ranks from the arithmetic up to the animated bar. LookForRank, RankProgress and
 * CheckLadder are called on plain values, while the panel tests run a RankXp display in a
 * RankWorld at sixty frames a second. AddEXP stores the new total at once and the bar catches up
 * over later frames, so the stored value and the images are checked separately. Watch samples the
 * images after every frame and Legs folds the samples into one record per badge shown. Panel fills
 * in the fixture's images, so a test calls it before reading them.
 */
#include "tests/game/progression/RankWorld.h"

#include "game/progression/RankLadder.h"
#include "game/progression/RankTable.h"
#include "game/progression/RankXp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kestrune::test {
namespace {

TEST(RankLadder, AValueOnAThresholdBelongsToTheHigherRankAndThereIsNothingPastTheLast) {
    const std::vector<int> t{0, 100, 250, 500};
    const std::pair<int, int> cases[] = {{0, 0}, {99, 0}, {100, 1}, {249, 1}, {250, 2}, {499, 2}, {500, 3}, {9000, 3}};
    for (auto [exp, rank] : cases) EXPECT_EQ(LookForRank(exp, t), rank) << exp;
    EXPECT_EQ(LookForRank(50, std::vector<int>{}), 0) << "an empty ladder";
    EXPECT_EQ(LookForRank(50, std::vector<int>{0}), 0) << "a single rank";

    // Rank 2 runs from 250 to 500, so 260 is 10 of 250, or 0.04. On the next line, 100 has only
    // just entered rank 1 and reads 0.
    EXPECT_FLOAT_EQ(RankProgress(260, 2, t), 0.04f);
    EXPECT_FLOAT_EQ(RankProgress(100, 1, t), 0.f);
    EXPECT_FLOAT_EQ(RankProgress(9000, 3, t), 1.f) << "the last rank has no ceiling and reads full";
}

TEST(RankLadder, AFaultyLadderIsReportedWithItsFileAndFieldAndStillUsable) {
    struct Case {
        const char* name;
        std::vector<int32_t> thresholds;
        size_t badges;
        std::vector<int> used;
        const char* report;  // "" when nothing is reported
    };
    // A threshold that does not rise ends the ladder there: {0, 100, 100, 500} keeps {0, 100} and
    // loses the 500 too. A negative first threshold is raised to 0 instead, and an empty ladder
    // becomes the single rank {0}.
    const Case cases[] = {
        {"sound", {0, 100, 250}, 3, {0, 100, 250}, ""},
        {"not rising", {0, 100, 100, 500}, 4, {0, 100}, "levelsTreshholds[2]: 100 is not above"},
        {"falling", {0, 300, 250}, 3, {0, 300}, "levelsTreshholds[2]: 250 is not above"},
        {"below zero", {-5, 100}, 2, {0, 100}, "levelsTreshholds[0]: -5 is below 0"},
        {"empty", {}, 0, {0}, "levelsTreshholds: no rank"},
        {"too few badges", {0, 100, 250}, 2, {0, 100, 250}, "ranksIcons: 2 badges for 3 ranks"},
    };
    for (const Case& c : cases) {
        LogCapture log("progression");
        RankTable table;
        table.levelsTreshholds = c.thresholds;
        // The badges all have a real sprite, so only their number can be at fault.
        for (size_t i = 0; i < c.badges; ++i) table.ranksIcons.push_back({"B", ash::Sprite::Make("B", 1, 1)});
        const CheckedLadder ladder = CheckLadder(table, "Progression/Ranks.json");
        EXPECT_EQ(ladder.thresholds, c.used) << c.name;
        EXPECT_EQ(ladder.badges.size(), ladder.thresholds.size()) << c.name << ": a badge slot for every rank";
        if (*c.report) {
            ASSERT_FALSE(log.Messages().empty()) << c.name;
            // Only the first message is compared; a cut ladder may cause others.
            EXPECT_NE(log.Messages()[0].find("Progression/Ranks.json: " + std::string(c.report)), std::string::npos)
                << c.name << ": " << log.Messages()[0];
        } else {
            EXPECT_TRUE(log.Messages().empty()) << c.name;
        }
    }
}

// The bar as seen every frame: which badge the large icon shows and how far the bar is filled.
struct Frame {
    std::string badge;
    float fill;
};

// Each sample is taken after its frame has run, so entry i shows the state after i + 1 frames. A
// watch of 1.6 s gives 96 samples.
std::vector<Frame> Watch(RankWorld& w, const RankImages& images, float seconds) {
    std::vector<Frame> seen;
    for (int i = 0; i < int(seconds * 60.f); ++i) {
        w.Frames(1);
        seen.push_back({RankWorld::Badge(images.current), images.bar->fillAmount});
    }
    return seen;
}

/// Per badge shown in turn, the fullest the bar got and how it ended.
struct Leg {
    std::string badge;
    float peak;
    float last;
    bool operator==(const Leg&) const = default;
};

// A badge that came back after another would open a leg of its own, so the number of legs also
// shows that no badge flickered back.
std::vector<Leg> Legs(const std::vector<Frame>& frames) {
    std::vector<Leg> legs;
    for (const Frame& f : frames) {
        if (legs.empty() || legs.back().badge != f.badge) legs.push_back({f.badge, 0.f, 0.f});
        legs.back().peak = std::max(legs.back().peak, f.fill);
        legs.back().last = f.fill;
    }
    return legs;
}

class RankPanelTest : public ::testing::Test {
protected:
    RankXp& Panel(int storedExp) {
        // The value is stored while the panel is still inactive, so its first showing already
        // starts from it.
        world().data->SetRankExp(storedExp);
        RankXp& panel = world().Display<RankXp>("RankPanel", images);
        ash::Node* button = world().h.app.GetScene().CreateNode("Double", &panel.GetNode());
        panel.bDoubleXp = button->AddComponent<ash::Button>();
        ash::Node* text = world().h.app.GetScene().CreateNode("Exp", &panel.GetNode());
        panel.expText = text->AddComponent<ash::UIText>();
        panel.GetNode().SetActive(true);
        world().Seconds(1.f);  // the showing's own fill is over
        return panel;
    }
    // Held by pointer so a test can put a world with other video behaviour in its place. That has
    // to happen before Panel is called, because references into the old world die with it.
    std::unique_ptr<RankWorld> owned = std::make_unique<RankWorld>();
    RankWorld& world() { return *owned; }
    RankImages images;
};

TEST_F(RankPanelTest, AGainAcrossTwoRanksFillsTheBarOncePerRankCrossedAndEndsInsideTheFinalRank) {
    RankXp& panel = Panel(90);
    EXPECT_EQ(RankWorld::Badge(images.current), "R0");
    // 90 of the 100 that rank 0 spans.
    EXPECT_NEAR(images.bar->fillAmount, 0.9f, 1e-4f);

    // 90 + 170 = 260 passes 100 and 250 and ends 10 into rank 2. The argument is evaluated before
    // the call, so AddEXP receives the rank held before the gain.
    panel.AddEXP(170, panel.LookForRank());
    EXPECT_EQ(world().data->GetRankExp(), 260) << "stored at once; the bar runs on from 90";
    const std::vector<Frame> frames = Watch(world(), images, 1.6f);
    const std::vector<Leg> legs = Legs(frames);
    ASSERT_EQ(legs.size(), 3u);
    // Each crossing fills the bar to the end (reset within the frame it gets there).
    EXPECT_EQ(legs[0].badge, "R0");
    EXPECT_GT(legs[0].peak, 0.97f);
    EXPECT_EQ(legs[1].badge, "R1");
    EXPECT_GT(legs[1].peak, 0.97f);
    EXPECT_LT(legs[1].last, 1.f);
    EXPECT_EQ(legs[2].badge, "R2");
    EXPECT_NEAR(legs[2].last, 0.04f, 1e-5f);
    EXPECT_EQ(RankWorld::Badge(images.miniNext), "R3");
    // Two crossings of 0.35 s, then the 0.75 s fill inside rank 2.
    size_t settled = frames.size();
    while (settled > 0 && std::abs(frames[settled - 1].fill - 0.04f) < 1e-5f) --settled;
    // The loop walks back from the end over the samples that already hold the final fill, which
    // leaves the count of frames before it was reached. The expected 1.45 s is 87 frames, well
    // inside the 96 watched, and the tolerance is six frames.
    EXPECT_NEAR(float(settled + 1) / 60.f, 0.35f * 2 + 0.75f, 0.1f);
}

TEST_F(RankPanelTest, AGainLandingOnTheNextThresholdFillsTheBarThenResetsItUnderTheNextBadges) {
    RankXp& panel = Panel(90);
    // Exactly 100 already counts as rank 1 with progress 0, so the bar must first run full under
    // the old badge rather than jump to empty.
    panel.AddEXP(10, panel.LookForRank());
    world().Seconds(0.7f);
    EXPECT_GT(images.bar->fillAmount, 0.95f);
    EXPECT_EQ(RankWorld::Badge(images.current), "R0");
    world().Seconds(0.2f);
    EXPECT_EQ(images.bar->fillAmount, 0.f);
    EXPECT_EQ(RankWorld::Badge(images.current), "R1");
    EXPECT_EQ(RankWorld::Badge(images.miniNext), "R2");
}

TEST_F(RankPanelTest, AtTheLastRankTheBarIsFullAndNoGainLeadsPastIt) {
    // The three ways to the last rank, which starts at 500: being in it already, landing exactly
    // on 500, and overshooting it from rank 2.
    const struct {
        int from, gain;
    } cases[] = {{600, 100}, {490, 10}, {400, 5000}};
    for (const auto& c : cases) {
        RankXp& panel = Panel(c.from);
        panel.AddEXP(c.gain, panel.LookForRank());
        world().Seconds(2.f);
        EXPECT_EQ(images.bar->fillAmount, 1.f) << c.from << " + " << c.gain;
        EXPECT_EQ(RankWorld::Badge(images.current), "R3") << c.from << " + " << c.gain;
        // No rank follows the last one, so the small "next" icon repeats its badge.
        EXPECT_EQ(RankWorld::Badge(images.miniNext), "R3") << c.from << " + " << c.gain;
        // The next case builds another panel on the same data and overwrites images, so the old
        // display goes first, with a frame to finish its removal.
        world().h.app.GetScene().Destroy(&panel.GetNode());
        world().Frames(1);
    }
}

TEST_F(RankPanelTest, ASecondGainDuringTheAnimationTakesOverFromTheStoredValue) {
    RankXp& panel = Panel(90);
    panel.AddEXP(170, panel.LookForRank());
    world().Seconds(0.1f);
    // After 0.1 s the bar is still on its first crossing, but 260 is already stored. The second
    // gain makes that 270, which is 20 of the 250 in rank 2, or 0.08.
    panel.AddEXP(10, panel.LookForRank());
    world().Seconds(2.f);
    EXPECT_EQ(world().data->GetRankExp(), 270);
    EXPECT_NEAR(images.bar->fillAmount, 0.08f, 1e-5f) << "no leftover of the first animation fills the bar";
    EXPECT_EQ(RankWorld::Badge(images.current), "R2");
}

TEST_F(RankPanelTest, TheRewardedButtonAddsTheAnnouncedExperienceOncePerShowing) {
    RankXp& panel = Panel(0);
    // Set after the panel is already showing; one frame is enough for the text to follow.
    panel.xpAmount = 120;
    world().Frames(1);
    EXPECT_EQ(panel.expText->text, "+ 120 Exp");
    ash::Button& button = *panel.bDoubleXp;
    button.Click();
    button.Click();  // while the video plays
    world().Seconds(12.f);
    EXPECT_EQ(world().data->GetRankExp(), 120) << "one video, one reward";
    EXPECT_FALSE(button.GetNode().ActiveSelf());
    button.Click();
    world().Seconds(12.f);
    EXPECT_EQ(world().data->GetRankExp(), 120) << "the button is gone for this showing";

    // Switching the node off and on counts as a new showing, which brings the button back and
    // allows a second reward: 120 + 120 = 240.
    panel.GetNode().SetActive(false);
    panel.GetNode().SetActive(true);
    EXPECT_TRUE(button.GetNode().ActiveSelf()) << "offered again at the next showing";
    world().Seconds(2.f);  // the next video has loaded
    button.Click();
    world().Seconds(12.f);
    EXPECT_EQ(world().data->GetRankExp(), 240);
}

TEST_F(RankPanelTest, AVideoClosedEarlyChangesNothingAndLeavesTheButton) {
    // This world's ad settings have a skip rate of 1, so its videos are closed early.
    owned = std::make_unique<RankWorld>(false);
    RankXp& panel = Panel(30);
    panel.bDoubleXp->Click();
    world().Seconds(12.f);
    EXPECT_EQ(world().data->GetRankExp(), 30);
    EXPECT_TRUE(panel.bDoubleXp->GetNode().ActiveSelf());
    EXPECT_FALSE(panel.VideoPending()) << "a later press may ask again";
}

}  // namespace
}  // namespace Kestrune::test
