// One level of the real game, headless: the authored scene, level, monsters, rivals and ghosts.
#include "tests/game/core/GameTestSupport.h"

#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/core/Cam.h"
#include "game/core/DataManager.h"
#include "game/core/GameServices.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/Map.h"
#include "game/core/Player.h"
#include "engine/anim/Animator.h"
#include "game/entities/AnimationTrigger.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/Monster.h"
#include "game/entities/PlayerGhost.h"
#include "game/progression/MonsterManager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

namespace Kestrune::test {
namespace {

// Runs a full game session without a window and holds each test until the authored level is
// loaded. Tests press keys through the input system, set the state on the game, and read the
// results back from the session's services.
class LevelPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept as a pointer so that a test can hold and release keys itself.
        input = &session.App().GetScene().AddSystem<ash::Input>();
        ASSERT_TRUE(session.Start());
        // The services are read only after Start has succeeded and a few frames have run. A
        // missing game or map stops the test here instead of crashing later.
        session.RunFrames(3);
        game = session.Context().services.game.Get();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->map(), nullptr);
    }
    PlayerGhost* Ghost() { return session.Context().services.player->playerGhost(); }
    std::vector<EnemyGhost*> Rivals() const {
        std::vector<EnemyGhost*> rivals;
        game->map()->GetNode().FindAllInSubtree(rivals, true);
        return rivals;
    }
    // Turns seconds into frames at 60 a second. The added half rounds to the nearest frame, so a
    // product that lands just under a whole number is not cut down by one: 0.9 s gives 54 frames.
    void Seconds(float s) { session.RunFrames(int(s * 60.f + 0.5f)); }

    // Must stay declared before the session, whose initializer reads its path. Members are
    // destroyed in reverse order, so the directory also outlives the session.
    TempDir dir;
    GameSession session{GameSessionOptions{.dataDir = dir.Path()}};
    ash::Input* input = nullptr;
    Game* game = nullptr;
};

TEST_F(LevelPlayTest, TheGhostPossessesFightsThroughAMonsterAndLosesWhenItDies) {
    PlayerGhost* ghost = Ghost();
    ASSERT_NE(ghost, nullptr) << "the level respawned the player's ghost";
    EXPECT_NEAR(glm::distance(ghost->GetNode().Position(), game->map()->spawnPoint->Position()), 0.f, 0.5f);
    EXPECT_EQ(ghost->playerMulti->_pseudoText->text, "You");
    ASSERT_GE(Rivals().size(), 3u) << "the level's rivals";

    game->SetState(Game::States::Playing);
    session.RunFrames(2);
    Monster* starter = nullptr;
    std::vector<Monster*> monsters;
    game->map()->GetNode().FindAllInSubtree(monsters);
    // Picks the monster within 2.5 units of the bonus spawn point. With several in range the last
    // one found would win.
    for (Monster* m : monsters)
        if (glm::distance(m->GetNode().Position(), game->map()->bonusSpawnPoint->Position()) < 2.5f) starter = m;
    ASSERT_NE(starter, nullptr) << "the selected monster stands beside the bonus spawn point";
    EXPECT_EQ(starter->ID, session.Context().services.dataManager->PlayerMonsterIndex());

    // Steer right on the stick, in the camera's ground plane, until the ghost flies into the monster.
    const glm::vec3 start = ghost->GetNode().Position();
    input->SetKey(ash::Key::D, true);
    session.RunFrames(6);
    // Height is dropped from both vectors, so hovering does not count as a steering error. A dot
    // product above 0.95 allows about 18 degrees of deviation, and a ghost that has not moved on
    // the ground fails, since a zero vector normalizes to NaN.
    const glm::vec3 moved = ghost->GetNode().Position() - start;
    const glm::vec3 right = session.Context().services.cam->vxCamera->GetNode().Right();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(moved.x, 0.f, moved.z)), glm::normalize(glm::vec3(right.x, 0.f, right.z))),
              0.95f);
    // Stops at the first frame of possession and gives up after 120 frames, in which case the null
    // body fails the assertion below.
    for (int i = 0; i < 120 && !ghost->currentMonster(); ++i) session.RunFrames(1);
    input->SetKey(ash::Key::D, false);
    Monster* body = ghost->currentMonster();
    ASSERT_EQ(body, starter);
    EXPECT_EQ(body->monsterState(), Monster::MonsterState::Possessed);
    EXPECT_TRUE(body->playerMulti->IsShown());
    EXPECT_EQ(body->playerMulti->_pseudoText->text, "You");
    EXPECT_EQ(session.Context().services.player->inputController(), body->mvtController.Get());

    // The first blow leaves 60 percent of the hit points, so a second one worth the full amount is
    // sure to kill. The checks after it run without a frame in between: the throw-out happens
    // inside TakeDamage.
    const float full = body->hps();
    body->TakeDamage(full * 0.4f);
    EXPECT_FLOAT_EQ(body->hps(), full * 0.6f);
    Seconds(0.2f);
    body->TakeDamage(full);
    EXPECT_EQ(ghost->currentMonster(), nullptr) << "thrown out";
    EXPECT_TRUE(ghost->GetNode().ActiveSelf());
    EXPECT_GE(ghost->InvincibilityLeft(), 0.99f);
    EXPECT_EQ(body->monsterState(), Monster::MonsterState::Inanimate);
    EXPECT_EQ(body->GetNode().Parent(), game->trash.Get());
    const float y = body->GetNode().Position().y;
    Seconds(1.f);
    EXPECT_LT(body->GetNode().Position().y, y - 1.f) << "the spent body sinks";

    // Sixty frames have passed since the throw-out and the ghost is still expected to be shielded,
    // so its grace has to last longer than a second.
    ghost->TakeDamage(5.f);
    EXPECT_GT(ghost->hps(), 0.f) << "still invincible";
    Seconds(0.5f);
    // Kill is expected to end the level within the call, as no frame runs before the state is
    // read.
    ghost->Kill();
    EXPECT_EQ(game->state(), Game::States::Lose);
}

TEST_F(LevelPlayTest, KillingEveryRivalWinsTheLevelASecondLater) {
    game->SetState(Game::States::Playing);
    session.RunFrames(2);
    int announced = 0;
    auto token = EnemyGhost::onEnemyKilled(*game).Subscribe([&](AGhost*) { ++announced; });
    // The list is taken once, before the blows, so the loop and the expected count do not depend
    // on what the deaths do to the map's subtree.
    const std::vector<EnemyGhost*> rivals = Rivals();
    for (EnemyGhost* rival : rivals) rival->TakeDamage(1000.f);
    EXPECT_EQ(announced, int(rivals.size()));
    // 54 frames after the last death the level still runs; 12 more make 66, past the one-second
    // mark, and the win has been declared.
    Seconds(0.9f);
    EXPECT_EQ(game->state(), Game::States::Playing);
    Seconds(0.2f);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(session.Context().services.dataManager->GetLevel(), 2);
    // The handler holds a reference to a local counter, while the game lives on until the fixture
    // is torn down, so the subscription has to end here.
    EnemyGhost::onEnemyKilled(*game).Unsubscribe(token);
}

TEST_F(LevelPlayTest, AnAttackStrikesAtItsKeyFrame) {
    std::vector<Monster*> monsters;
    game->map()->GetNode().FindAllInSubtree(monsters);
    ASSERT_FALSE(monsters.empty());
    Monster& monster = *monsters.front();
    auto* trigger = monster.GetNode().GetComponent<AnimationTrigger>();
    ASSERT_NE(trigger, nullptr) << "every monster carries the key-frame receiver";
    int strikes = 0;
    trigger->animationKeyTrigger().Subscribe([&] { ++strikes; });
    // The time windows below only hold when the clip plays at normal speed.
    monster.monsterAnimator->SetSpeed(1.f);
    monster.monsterAnimator->SetTrigger("Attack");
    // The strike has to fall after frame 12 and by frame 27, that is between 0.2 and 0.45 s. The
    // last second then shows that no further strike follows.
    Seconds(0.2f);
    EXPECT_EQ(strikes, 0);
    Seconds(0.25f);
    EXPECT_EQ(strikes, 1) << "once, at the strike";
    Seconds(1.f);
    EXPECT_EQ(strikes, 1) << "the attack does not loop";
}

}  // namespace
}  // namespace Kestrune::test
