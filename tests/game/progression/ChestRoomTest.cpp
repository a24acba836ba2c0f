/*
 * Runs the chest room inside a full game session, with a simulated viewer for the videos, and
 * checks when it opens, what each chest costs and pays, and how it is left. A test calls Start
 * first, which builds the session and looks up the room, and then either wins its way to a due
 * room or opens one directly. From there it clicks buttons and lets session time pass, because
 * videos, pop-ups and the change into play finish only after a while. The helpers read the room's
 * own widgets, so checks made straight after a click see the state before time moves on.
 */
#include "tests/game/progression/ProgressionSession.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/publisher/AdsManager.h"
#include "game/ui/MenuHome.h"
#include "game/core/AMenu.h"
#include "game/core/Cam.h"
#include "game/progression/Chest.h"
#include "game/progression/CoinModule.h"
#include "game/progression/ChestManager.h"
#include "game/progression/RewardController.h"
#include "game/progression/UI_ChestButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using States = Game::States;

class ChestRoomTest : public ::testing::Test {
protected:
    // May be called again within one test: the new session is built before the old one is
    // destroyed, and room is looked up afresh because the previous pointer belonged to the old
    // session.
    void Start(Viewer viewer = Viewer::WatchesToTheEnd) {
        s = std::make_unique<ProgressionSession>(viewer);
        ASSERT_TRUE(s->started);
        room = ChestManager::Instance(s->session.Context()).Get();
        ASSERT_NE(room, nullptr);
    }
    /// The room after the wins that make it due, opened from home as the play button opens it.
    void OpenDueRoom() {
        // One win is not enough for a room, so two are needed. The offer has to be closed before
        // pressing play, since PressPlay fails while something covers the button.
        s->WinLevel();
        s->WinLevel();
        CloseBonusOffer();
        PressPlay();
        ASSERT_TRUE(room->IsOpen());
    }
    /// The bonus offer covers play from the second level on; declining it brings play back.
    void CloseBonusOffer() {
        // Does nothing when the home screen is of another type, has no offer or is not showing it,
        // so callers need not know whether the offer came up.
        auto* home = dynamic_cast<MenuHome*>(s->game->menuHome.Get());
        if (AMenu* offer = home ? home->bonusMenu.Get() : nullptr; offer && offer->IsDisplayed()) offer->Hide();
    }
    /// The home screen's play button.
    void PressPlay() {
        auto* home = dynamic_cast<MenuHome*>(s->game->menuHome.Get());
        ASSERT_NE(home, nullptr);
        // Checked before the click so that a screen still covering the button fails here, and not
        // later as a room that mysteriously stayed closed.
        ASSERT_TRUE(home->bPlay->Interactable()) << "play is on the screen";
        home->bPlay->Click();
    }
    int Coins() { return CoinModule::Instance(s->session.Context())->Total(); }
    void Press(size_t button) {
        ASSERT_LT(button, room->Buttons().size());
        room->Buttons()[button]->GetButton()->Click();
    }
    // Unlike Press, this does not check the index, so the room must be open with its chests in
    // place.
    Chest& ChestAt(size_t i) { return *room->Chests()[i]; }
    std::string NextLabel() { return room->_nextText->text; }
    float NextAlpha() { return room->_nextButton->GetNode().GetComponent<ash::UIImage>()->color.a; }
    std::vector<bool> VideoIcons() {
        std::vector<bool> shown;
        for (const ash::Ref<UI_ChestButton>& b : room->Buttons()) shown.push_back(b->_videoImage->ActiveSelf());
        return shown;
    }
    // The order matches the buttons: Press(1) shows up as the second entry here.
    std::vector<bool> Opened() {
        std::vector<bool> open;
        for (const ash::Ref<Chest>& c : room->Chests()) open.push_back(c->IsOpen());
        return open;
    }

    std::unique_ptr<ProgressionSession> s;
    // Borrowed from the running session and not owned; it is of use only while s holds that
    // session.
    ChestManager* room = nullptr;
};

TEST_F(ChestRoomTest, EverySecondWinPlayOpensARoomOfThreeChestsInFrontOfTheCamera) {
    Start();
    s->WinLevel();
    CloseBonusOffer();
    PressPlay();
    EXPECT_FALSE(room->IsOpen()) << "one win: no room";
    s->Seconds(2.f);
    EXPECT_EQ(s->game->state(), States::Playing) << "play went ahead through the interstitial";

    // The second win is driven step by step instead of through WinLevel, so that the room can be
    // seen to be due at home before play is pressed.
    s->game->Win();
    s->game->SetState(States::Home);
    s->Seconds(0.1f);
    ASSERT_TRUE(room->IsRoomDue());
    CloseBonusOffer();
    PressPlay();
    ASSERT_TRUE(room->IsOpen());
    EXPECT_EQ(s->game->state(), States::Home) << "play waits behind the room";
    EXPECT_FALSE(s->game->menuHome->IsDisplayed()) << "the home screen is not under the room's taps";
    EXPECT_TRUE(room->Canvas()->ActiveSelf());
    ASSERT_EQ(room->Chests().size(), 3u);
    ASSERT_EQ(room->Buttons().size(), 3u);
    EXPECT_EQ(room->CurrentLevel(), 0);
    // Row across the room camera's view, 14 ahead along the ground and 1 below along its up, each facing it.
    const ash::Node& eye = room->_roomCamera->GetNode();
    // The vector is not normalised again after losing its height, so a tilted camera brings the
    // row closer than 14: a unit forward pitched 30 degrees down keeps a length of about 0.87,
    // which gives about 12.1.
    glm::vec3 flat = eye.Forward();
    flat.y = 0.f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ash::Node& chest = room->Chests()[size_t(i)]->GetNode();
        // For i = 0, 1, 2 the sideways offsets are -2.5, 0 and 2.5, so the chests are expected
        // from left to right with the middle one straight ahead.
        const glm::vec3 expected = eye.Position() + flat * 14.f + eye.Right() * (-2.5f + 2.5f * float(i)) - eye.Up();
        EXPECT_NEAR(glm::distance(chest.Position(), expected), 0.f, 1e-3f);
        EXPECT_GT(glm::dot(chest.Forward(), eye.Position() - chest.Position()), 0.f) << "front towards the camera";
    }
    s->Seconds(0.5f);
    EXPECT_EQ(s->session.Context().services.cam->vxCamera->GetNode().Position(), eye.Position())
        << "the room's camera is the live view";
    EXPECT_EQ(VideoIcons(), (std::vector<bool>{false, false, false})) << "any one chest is free";
    EXPECT_EQ(NextLabel(), "NO THANKS");
    // The label is already set, but the button behind it is still fully transparent.
    EXPECT_EQ(NextAlpha(), 0.f);
}

TEST_F(ChestRoomTest, FirstChestIsFreeTheOthersNeedAVideoEachAndTheLastHoldsTheSpecialReward) {
    Start();
    OpenDueRoom();
    // Stops the test early if no special reward is in play, since the jackpot checks further down
    // depend on it.
    ASSERT_TRUE(room->UseHiddenItem()) << "the special reward is in play for this room";
    EXPECT_TRUE(room->_itemImage->GetNode().ActiveSelf()) << "and announced";

    const int before = Coins();
    // Starting with the middle chest shows that the free opening goes to whichever chest is
    // pressed first, not to a fixed position.
    Press(1);
    EXPECT_EQ(Opened(), (std::vector<bool>{false, true, false})) << "opened at once, no video";
    const int first = Coins() - before;
    EXPECT_TRUE(first == 25 || first == 50 || first == 100) << "an ordinary reward's coins, credited: " << first;
    EXPECT_NE(ChestAt(1)._text->text.find(std::to_string(first)), std::string::npos) << "as its title says";
    // The opened chest's own button is expected to have its icon switched on as well, although
    // only chests 0 and 2 are still closed.
    EXPECT_EQ(VideoIcons(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(NextLabel(), "NO THANKS");
    ash::Node& popUp = *ChestAt(1)._rewardContainer;
    EXPECT_TRUE(popUp.ActiveSelf());
    // The pop-up is active from the click but has no size yet; only the second that follows brings
    // it to full scale.
    EXPECT_EQ(popUp.LocalScale().x, 0.f);
    s->Seconds(1.f);
    EXPECT_FLOAT_EQ(popUp.LocalScale().x, 1.f) << "popped up after the lid opened";
    EXPECT_NE(ChestAt(1)._text->text.find("COINS"), std::string::npos) << ChestAt(1)._text->text;

    Press(1);
    EXPECT_EQ(room->CurrentOpenCount(), 1) << "an opened chest does not open twice";

    Press(0);
    EXPECT_EQ(Opened(), (std::vector<bool>{false, true, false})) << "waits for the video";
    EXPECT_TRUE(s->session.Context().services.vxManager->adsManager()->rewardedVisible());
    s->Seconds(2.f);
    EXPECT_EQ(Opened(), (std::vector<bool>{true, true, false}));
    EXPECT_NE(ChestAt(0)._text->text.find("COINS"), std::string::npos) << "an ordinary reward";

    s->Seconds(1.f);  // the next video loads
    Press(2);
    s->Seconds(2.f);
    EXPECT_EQ(Opened(), (std::vector<bool>{true, true, true}));
    EXPECT_NE(ChestAt(2)._text->text.find("JACKPOT"), std::string::npos) << ChestAt(2)._text->text;
    // Taking off the starting balance and the first chest's coins leaves what chests 0 and 2 paid
    // together: 525 at least (25 + 500) and 600 at most (100 + 500).
    const int second = Coins() - before - first;
    EXPECT_GE(second, 500 + 25) << "the second chest's coins and the jackpot's 500";
    EXPECT_LE(second, 500 + 100);
    EXPECT_EQ(s->session.Prefs().GetInt(CoinModule::COINS, 0), Coins()) << "credited outside play: stored at once";
    EXPECT_EQ(NextLabel(), "NEXT");
    EXPECT_EQ(NextAlpha(), 1.f);
}

TEST_F(ChestRoomTest, AVideoThatDoesNotPayLeavesTheChestClosedAndItsButtonInPlace) {
    for (Viewer viewer : {Viewer::ClosesEarly, Viewer::NoVideoLoaded}) {
        SCOPED_TRACE(int(viewer));
        Start(viewer);
        OpenDueRoom();
        // The first chest needs no video, so it opens for both viewers; only the second press
        // depends on one, and the open count therefore stays at 1.
        Press(0);
        Press(1);
        s->Seconds(2.f);
        EXPECT_EQ(Opened(), (std::vector<bool>{true, false, false}));
        EXPECT_TRUE(room->Buttons()[1]->IsEnabled());
        EXPECT_TRUE(room->Buttons()[1]->GetNode().Child(0)->ActiveSelf());
        EXPECT_EQ(room->CurrentOpenCount(), 1);
        EXPECT_EQ(NextLabel(), "NO THANKS");
    }
}

TEST_F(ChestRoomTest, LeavingGoesOnIntoPlayAndDestroysTheRoom) {
    Start();
    ash::Camera& view = *s->session.Context().services.cam->vxCamera;
    const float playView = view.fieldOfView;
    OpenDueRoom();
    // Kept from before the room is left, so that the later comparison would notice a level rebuilt
    // on the way into play.
    const ash::Ref<Map> level = s->game->map();
    Press(0);
    Press(1);  // a video starts ...
    // Copies are taken because the room empties its own lists on leaving; the copied references
    // are expected to compare equal to null once their objects are destroyed.
    std::vector<ash::Ref<Chest>> chests = room->Chests();
    std::vector<ash::Ref<UI_ChestButton>> buttons = room->Buttons();
    room->_nextButton->Click();  // ... and the room is left before it ends
    s->Seconds(3.f);
    EXPECT_EQ(s->game->state(), States::Playing);
    EXPECT_EQ(s->game->map(), level) << "the level built behind home is the one played";
    EXPECT_FALSE(room->IsOpen());
    EXPECT_EQ(room->CurrentOpenCount(), 0);
    EXPECT_TRUE(room->Chests().empty());
    EXPECT_TRUE(room->Buttons().empty());
    for (const ash::Ref<Chest>& chest : chests) EXPECT_EQ(chest, nullptr);
    for (const ash::Ref<UI_ChestButton>& button : buttons) EXPECT_EQ(button, nullptr);
    EXPECT_FALSE(room->Canvas()->ActiveSelf());
    EXPECT_EQ(room->_roomCamera->priority, 0);
    EXPECT_EQ(view.fieldOfView, playView);
}

// Opened anywhere but from home (the operator's shortcut over a result screen), the room leaves for home,
// and home destroys it.
TEST_F(ChestRoomTest, ARoomOpenedElsewhereLeavesForHomeWhichDestroysIt) {
    Start();
    s->game->SetState(States::Playing);
    s->game->Win();
    room->OpenRoom();
    ASSERT_TRUE(room->IsOpen());
    // The room was opened by hand, without counting wins, and its first chest is still free, so no
    // video is running when it is left.
    Press(2);
    std::vector<ash::Ref<Chest>> chests = room->Chests();
    room->_nextButton->Click();
    s->Seconds(3.f);
    EXPECT_EQ(s->game->state(), States::Home);
    EXPECT_FALSE(room->IsOpen());
    EXPECT_EQ(room->CurrentOpenCount(), 0);
    for (const ash::Ref<Chest>& chest : chests) EXPECT_EQ(chest, nullptr);
    EXPECT_FALSE(room->Canvas()->ActiveSelf());
}

TEST_F(ChestRoomTest, WithNoRewardLeftPlayGoesStraightOn) {
    Start();
    s->WinLevel();
    s->WinLevel();
    // Set after the two wins that would otherwise bring up the room, so the missing reward is what
    // keeps it closed.
    room->SetCanShowReward(false);
    CloseBonusOffer();
    PressPlay();
    EXPECT_FALSE(room->IsOpen());
    s->Seconds(2.f);
    EXPECT_EQ(s->game->state(), States::Playing);
}

}  // namespace
}  // namespace Kestrune::test
