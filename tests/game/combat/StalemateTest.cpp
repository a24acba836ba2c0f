/*
 * Checks when StalemateWatch gives up a level for the player. Five situations run in turn, each in
 * a fresh CombatWorld, so that no monster or rival carries over. The scene is arranged first, then
 * play begins, and the game state is read on both sides of the grace period: still Playing before
 * it ends, and Lose afterwards just where nobody holds a body and no monster is left.
 */
#include "tests/game/combat/CombatWorld.h"

#include "game/combat/StalemateWatch.h"
#include "game/core/Map.h"
#include "game/entities/PlayerGhost.h"

#include <gtest/gtest.h>

namespace Kestrune::test {
namespace {

// A level where the player's ghost has lost its body is lost only when nothing can change any more: no
// monster left to take (one still waiting to be dropped in counts), no rival in a body, no boss.
TEST(StalemateTest, ABodilessPlayerWithNothingToTakeAndNobodyToStrikeItLosesTheLevel) {
    enum class Left { Nothing, FreeMonster, WaitingMonster, RivalInABody, PlayerInABody };
    struct Case {
        const char* name;
        Left left;
        bool lost;
    };
    for (const Case& c : {Case{"only a free rival ghost", Left::Nothing, true},
                          Case{"a monster to take", Left::FreeMonster, false},
                          Case{"a monster still to be dropped in", Left::WaitingMonster, false},
                          Case{"a rival in a body", Left::RivalInABody, false},
                          Case{"the player in a body", Left::PlayerInABody, false}}) {
        SCOPED_TRACE(c.name);
        CombatWorld world;
        Map& level = world.BuildLevel();
        world.scene.CreateNode("Watch")->AddComponent<StalemateWatch>();
        world.SpawnRival({10.f, 1.f, 10.f});
        switch (c.left) {
            case Left::Nothing: break;
            case Left::FreeMonster: world.SpawnMonster({-10.f, 1.f, 10.f}); break;
            case Left::WaitingMonster: {
                ash::Node* drop = world.scene.CreateNode("Drop", &level.GetNode());
                // The inactive parent keeps the monster out of play while it still belongs to the
                // level, as one waiting for its drop does.
                drop->SetActive(false);
                const auto& waiting = world.monsterTemplates.emplace_back(MonsterTemplate("Monsters/M1", 1, 200.f));
                world.scene.Instantiate(waiting->Root(), {-10.f, 1.f, 10.f}, glm::quat(1.f, 0.f, 0.f, 0.f), drop);
                break;
            }
            case Left::RivalInABody: world.Possessed(world.SpawnMonster({-10.f, 1.f, 10.f})); break;
            case Left::PlayerInABody: world.PlayerIn(world.SpawnMonster({-10.f, 1.f, 10.f})); break;
        }
        world.Play();
        world.Seconds(StalemateWatch::GRACE_SECONDS - 0.5f);
        EXPECT_EQ(world.game->state(), Game::States::Playing) << "not before the grace ends";
        // This lands half a second past the grace period: 0.5 s before its end plus 1 s.
        world.Seconds(1.f);
        EXPECT_EQ(world.game->state(), c.lost ? Game::States::Lose : Game::States::Playing);
    }
}

}  // namespace
}  // namespace Kestrune::test
