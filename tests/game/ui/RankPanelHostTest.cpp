/*
 * Drives the game's state by hand and checks when the rank panel's host shows its panel: on
 * reaching home after a win, unless another screen covers the home menu or the player has closed
 * it. The fixture builds the home menu, overlay, panel and host in code, and each check follows at
 * least one frame in which the host can react.
 */
#include "tests/game/entities/EntityWorld.h"

#include "game/core/AMenu.h"
#include "game/ui/FocusGroup.h"
#include "game/ui/RankPanelHost.h"

#include <gtest/gtest.h>

namespace Kestrune::test {
namespace {

class RankPanelPlacement : public ::testing::Test {
protected:
    RankPanelPlacement() {
        ash::Node* homeNode = w.scene.CreateNode("MenuHome");
        w.game->menuHome = homeNode->AddComponent<SimpleMenu>();
        overlay = w.scene.CreateNode("Overlay");
        overlay->SetActive(false);
        panel = w.scene.CreateNode("Panel", overlay);
        panel->SetActive(false);
        ash::Node* hostNode = w.scene.CreateNode("Host");
        // The host's node stays inactive until panel and holder are set, so the host never runs
        // without them.
        hostNode->SetActive(false);
        host = hostNode->AddComponent<RankPanelHost>();
        host->panel = panel;
        host->holder = overlay;
        hostNode->SetActive(true);
    }
    EntityWorld w;
    ash::Node* overlay = nullptr;
    ash::Node* panel = nullptr;
    RankPanelHost* host = nullptr;
};

TEST_F(RankPanelPlacement, TheHomeScreenAfterAWinOffersThePanelAndTheNextLevelPutsItAway) {
    const struct {
        Game::States state;
        bool shown;
    } steps[] = {{Game::States::Playing, false}, {Game::States::Lose, false}, {Game::States::Home, false},
                 {Game::States::Playing, false}, {Game::States::Win, false},  {Game::States::Home, true},
                 {Game::States::Playing, false}};
    for (const auto& step : steps) {
        w.game->SetState(step.state);
        w.Frames(1);
        EXPECT_EQ(host->IsShown(), step.shown) << int(step.state);
    }
}

TEST_F(RankPanelPlacement, ThePanelStepsAsideForAScreenOverTheHomeMenuAndStaysClosedOnceClosed) {
    // No frame runs between these changes, so the host cannot learn of the win by looking at the
    // state once a frame.
    w.game->SetState(Game::States::Playing);
    w.game->SetState(Game::States::Win);
    w.game->SetState(Game::States::Home);
    w.Frames(1);
    ASSERT_TRUE(host->IsShown());
    ash::Node* cover = w.scene.CreateNode("Offer");
    cover->AddComponent<ash::RectTransform>();
    cover->AddComponent<FocusGroup>();
    w.Frames(1);
    EXPECT_FALSE(host->IsShown()) << "an offer over the home menu has the screen";
    cover->SetActive(false);
    w.Frames(1);
    EXPECT_TRUE(host->IsShown()) << "back once the offer closed";

    panel->SetActive(false);  // the panel's own close button
    // The second frame gives the host a chance to reopen the panel, which it must not do.
    w.Frames(2);
    EXPECT_FALSE(host->IsShown());
    EXPECT_FALSE(host->IsOffered());
}

}  // namespace
}  // namespace Kestrune::test
