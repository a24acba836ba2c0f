#include "tests/game/core/GameTestSupport.h"

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/base/VXSingleton.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/IRivalGhost.h"
#include "game/publisher/VXBootstrapper.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <gtest/gtest.h>

namespace Kestrune::test {
namespace {

class Roster : public VXSingleton<Roster> {
    ASH_COMPONENT(Roster)
};

/// Two games in one process, both alive and running, as a simulator of many games would hold them.
class SessionContextTest : public ::testing::Test {
protected:
    static GameSessionOptions Options(const TempDir& dir, ScreenSize screen) {
        return GameSessionOptions{.dataDir = dir.Path(), .screen = screen};
    }

    TempDir dirA, dirB;
    GameSession a{Options(dirA, {1248, 2688})};
    GameSession b{Options(dirB, {624, 1344})};
};

TEST_F(SessionContextTest, EachSessionSeesOnlyItsOwnServicesStoresAndDevice) {
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    a.RunFrames(2);
    b.RunFrames(2);
    const GameServices& sa = a.Context().services;
    const GameServices& sb = b.Context().services;
    ASSERT_TRUE(sa.IsInit());
    ASSERT_TRUE(sb.IsInit());
    ASSERT_NE(sa.vxManager, nullptr);
    ASSERT_NE(sb.vxManager, nullptr);

    // Every service, the publisher root included, is the session's own and lives in its scene.
    EXPECT_EQ(sa.game->GetScene(), &a.App().GetScene());
    EXPECT_EQ(sb.game->GetScene(), &b.App().GetScene());
    EXPECT_EQ(sa.dataManager->GetScene(), &a.App().GetScene());
    EXPECT_EQ(sb.dataManager->GetScene(), &b.App().GetScene());
    EXPECT_EQ(sa.vxManager->GetScene(), &a.App().GetScene());
    EXPECT_EQ(sb.vxManager->GetScene(), &b.App().GetScene());

    // A component reads its own scene's services and device.
    Game& gameA = *sa.game;
    Game& gameB = *sb.game;
    EXPECT_EQ(gameA.GAME().Get(), &gameA);
    EXPECT_EQ(gameB.GAME().Get(), &gameB);
    EXPECT_EQ(gameB.VXMANAGER().Get(), sb.vxManager.Get());
    EXPECT_FLOAT_EQ(gameA.ScreenScaleW(), 1.f);
    EXPECT_FLOAT_EQ(gameB.ScreenScaleW(), 0.5f);

    // A win in one game advances that game's store and publisher counters only.
    gameA.SetState(Game::States::Playing);
    gameA.Win();
    a.RunFrames(2);
    b.RunFrames(2);
    EXPECT_EQ(sa.dataManager->GetLevel(), 2);
    EXPECT_EQ(sb.dataManager->GetLevel(), 1);
    EXPECT_EQ(sa.vxManager->dataManager()->GetLevelWon(), 1);
    EXPECT_EQ(sb.vxManager->dataManager()->GetLevelWon(), 0);
    EXPECT_EQ(a.Prefs().GetInt("LEVEL1", 0), 2);
    EXPECT_EQ(b.Prefs().GetInt("LEVEL1", 0), 0);

    // The event every rival raises is the session's: a death in one game is not heard in the other.
    int heardA = 0, heardB = 0;
    IRivalGhost::onRivalKilled(gameA).Subscribe([&](IRivalGhost*) { ++heardA; });
    IRivalGhost::onRivalKilled(gameB).Subscribe([&](IRivalGhost*) { ++heardB; });
    IRivalGhost::onRivalKilled(gameA).Raise(nullptr);
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 0);
}

TEST_F(SessionContextTest, SingleInstancesAndPublisherRootsArePerSession) {
    Roster* rosterA = a.App().GetScene().CreateNode("RosterA")->AddComponent<Roster>();
    Roster* rosterB = b.App().GetScene().CreateNode("RosterB")->AddComponent<Roster>();
    EXPECT_EQ(Roster::Instance(a.Context()).Get(), rosterA);
    EXPECT_EQ(Roster::Instance(b.Context()).Get(), rosterB) << "the other session's instance is no duplicate";
    EXPECT_EQ(Roster::Instance(*rosterB).Get(), rosterB);

    GameUtils::VXManager& rootA = GameUtils::VXBootstrapper::ExecuteVXManager(a.App());
    GameUtils::VXManager& rootB = GameUtils::VXBootstrapper::ExecuteVXManager(b.App());
    EXPECT_NE(&rootA, &rootB);
    EXPECT_EQ(&GameUtils::VXBootstrapper::ExecuteVXManager(a.App()), &rootA) << "one root per session";
}

// One game ending (its scene, services and store gone) leaves the other playing.
TEST_F(SessionContextTest, ASessionOutlivesTheOther) {
    TempDir dirC;
    auto c = std::make_unique<GameSession>(Options(dirC, {}));
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(c->Start());
    a.RunFrames(2);
    c->RunFrames(2);
    c.reset();
    Game& game = *a.Context().services.game;
    game.SetState(Game::States::Playing);
    game.Win();
    a.RunFrames(2);
    EXPECT_EQ(a.Context().services.dataManager->GetLevel(), 2);
}

}  // namespace
}  // namespace Kestrune::test
