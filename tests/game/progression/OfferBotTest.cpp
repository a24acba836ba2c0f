#include "tests/game/progression/ProgressionSession.h"

#include "engine/scene/Scene.h"
#include "game/ai/OfferBot.h"
#include "game/ai/PlayerBot.h"
#include "game/progression/BonusModule.h"
#include "game/progression/ChestManager.h"
#include "game/progression/CoinModule.h"
#include "game/ui/BMReward.h"
#include "game/ui/MenuHome.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Kestrune::test {
namespace {

using States = Game::States;

/// Runs the bot's steps frame by frame, as the autoplay run does, until play starts; false if it never did.
bool BotPlays(ProgressionSession& s, OfferBot& offers, int frames = 60 * 90) {
    ash::Scene& scene = s.session.App().GetScene();
    for (int i = 0; i < frames && s.game->state() != States::Playing; ++i) {
        if (!offers.Tick(scene)) PlayerBot::PressPlay(scene);
        s.session.RunFrames(1);
    }
    return s.game->state() == States::Playing;
}

// The bot meets both offers through the interface: from the second level it takes a bonus by video, and
// when a room is due it opens every chest (the paid ones through their videos) before play starts.
TEST(OfferBotTest, TakesABonusAndOpensEveryChestThroughTheScreens) {
    ProgressionSession s;
    ASSERT_TRUE(s.started);
    OfferBot offers;
    const BonusModule& bonuses = *BonusModule::Instance(s.session.Context());
    const ChestManager& room = *ChestManager::Instance(s.session.Context());
    const CoinModule& wallet = *CoinModule::Instance(s.session.Context());

    s.WinLevel();
    ASSERT_TRUE(dynamic_cast<MenuHome*>(s.game->menuHome.Get())->bonusMenu->IsDisplayed());
    ASSERT_TRUE(BotPlays(s, offers));
    EXPECT_EQ(bonuses.GetActiveBonuses().size(), 1u) << "one bonus taken";

    s.game->Win();
    s.Seconds(0.1f);
    s.game->SetState(States::Home);
    s.Seconds(0.1f);
    ASSERT_TRUE(room.IsRoomDue());
    const int coins = wallet.Total();
    ash::Scene& scene = s.session.App().GetScene();
    int opened = 0;
    for (int i = 0; i < 60 * 90 && s.game->state() != States::Playing; ++i) {
        opened = std::max(opened, room.CurrentOpenCount());  // before the bot leaves, which clears the room
        if (!offers.Tick(scene)) PlayerBot::PressPlay(scene);
        s.session.RunFrames(1);
    }
    EXPECT_EQ(s.game->state(), States::Playing);
    EXPECT_EQ(opened, 3) << "every chest opened before leaving";
    EXPECT_GE(wallet.Total() - coins, 25 + 25 + 500);
}

}  // namespace
}  // namespace Kestrune::test
