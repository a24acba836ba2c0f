#include "tests/game/core/GameTestSupport.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Application.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/Map.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kestrune::test {
namespace {

// Each level built is baked for navigation at once; a level built again (the replay after a loss) reuses
// its first mesh instead of baking again.
TEST(LevelNavigation, EveryBuiltLevelHasItsMeshAndARebuildReusesIt) {
    TempDir data;
    GameSession session(GameSessionOptions{.dataDir = data.Path()});
    ASSERT_TRUE(session.Start());
    session.RunFrames(2);
    ash::NavSystem* nav = ash::NavSystem::Of(session.App().GetScene());
    ASSERT_NE(nav, nullptr);
    const ash::NavMesh* first = nav->Current();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsEmpty());

    // Spawn point to a monster spot: the arena's ground is connected.
    Game* game = session.Context().services.game.Get();
    ASSERT_NE(game, nullptr);
    const Map* map = game->GetNode().FindInSubtree<Map>();
    ASSERT_NE(map, nullptr);
    std::vector<glm::vec3> corners;
    const ash::Node* spots = map->GetNode().Find("MonsterSpots");
    ASSERT_TRUE(spots && spots->ChildCount() > 0);
    EXPECT_EQ(first->FindPath(map->spawnPoint->Position(), spots->Child(0)->Position(), corners),
              ash::NavPathResult::Complete);

    game->SetState(Game::States::Playing);
    session.RunFrames(5);
    game->SetState(Game::States::Lose);
    session.RunFrames(5);
    game->SetState(Game::States::Home);  // the lost level is built again
    session.RunFrames(5);
    EXPECT_EQ(nav->Current(), first);
    EXPECT_EQ(nav->Cache().Size(), 1u);

    game->SetState(Game::States::Playing);
    session.RunFrames(5);
    game->Win();
    session.RunFrames(5);
    game->SetState(Game::States::Home);  // the next level
    session.RunFrames(5);
    EXPECT_NE(nav->Current(), first);
    EXPECT_EQ(nav->Cache().Size(), 2u);
}

}  // namespace
}  // namespace Kestrune::test
