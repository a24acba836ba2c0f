/*
 * Follows a ghost into a monster and out again, and checks what each passage changes. When a
 * monster comes into range the ghost takes it: the ghost's node goes inactive, the monster gets
 * new hit points, a name and an outline, and for the player the stick and the camera move over to
 * it. A killing blow, Kill or Evolve undoes this, and the empty body is parked under the trash
 * node. The usual order is to spawn, run a few frames so that detection can act, assert who is
 * inside, and only then test. Other cases cover rivals, whose deaths decide the win, and the death
 * of the player's ghost, which loses.
 */
#include "tests/game/entities/EntityWorld.h"

#include "engine/core/Event.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/IRivalGhost.h"
#include "game/core/KillZone.h"
#include "game/entities/GhostHover.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Kestrune::test {
namespace {

using MonsterState = Monster::MonsterState;

// Builds a level and fetches the ghost after two frames. The raw pointer is good only as long as
// that ghost lives, so tests that destroy or respawn it have to look it up again.
class PossessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.BuildLevel();
        world.Frames(2);
        ghost = world.player->playerGhost();
        ASSERT_NE(ghost, nullptr) << "the level respawned the player's ghost";
    }

    EntityWorld world;
    PlayerGhost* ghost = nullptr;
};

TEST_F(PossessionTest, TheGhostEntersAMonsterInRangeAndTheMonsterComesToLife) {
    // Starts out of reach to record the untouched state: possessable layer, indicator shown.
    // Moving it next to the ghost then triggers the possession.
    Monster& monster = world.SpawnMonster({6.f, 1.f, 0.f});
    world.Frames(2);
    EXPECT_EQ(monster.monsterState(), MonsterState::Inanimate);
    EXPECT_EQ(monster.GetNode().Layer(), ash::Layers::NameToLayer("Possessable"));
    EXPECT_TRUE(monster.indicator->ActiveSelf());
    std::vector<Monster*> possessed;
    // Subscribed before the monster moves into range, so that no event is missed and a second one
    // would show up in the list.
    ghost->onMonsterPossessed().Subscribe([&](Monster* m) { possessed.push_back(m); });
    monster.GetNode().SetPosition({1.f, 1.f, 0.f});
    world.Frames(3);

    ASSERT_EQ(ghost->currentMonster(), &monster);
    EXPECT_EQ(possessed, std::vector<Monster*>{&monster}) << "raised once";
    EXPECT_FALSE(ghost->GetNode().ActiveSelf()) << "the ghost vanishes inside";
    EXPECT_EQ(monster.monsterState(), MonsterState::Possessed);
    EXPECT_EQ(monster.myGhost(), ghost);
    EXPECT_EQ(monster.GetNode().Layer(), ash::Layers::NameToLayer("Monsters"));
    EXPECT_TRUE(monster.hpBar->ActiveSelf());
    EXPECT_FALSE(monster.indicator->ActiveSelf());
    EXPECT_TRUE(monster.highlighter->IsEnabled());
    EXPECT_FLOAT_EQ(monster.baseHps, 300.f) << "the player's ghost makes its monster half as strong again";
    EXPECT_FLOAT_EQ(monster.hps(), 300.f);
    EXPECT_EQ(world.player->inputController(), monster.mvtController.Get()) << "the stick now moves the monster";
    ASSERT_TRUE(monster.playerMulti->IsShown());
    EXPECT_EQ(monster.playerMulti->_pseudoText->text, "You");
    EXPECT_EQ(world.cam->vCam->follow.Get(), &monster.GetNode());
}

// A world is built for each case, since a possession in one would leave the ghost occupied for the
// next. With these positions 1 unit is in range and 4 units is not.
TEST(PossessionRulesTest, RangeAndLifeDecide) {
    struct Case {
        const char* name;
        glm::vec3 at;
        std::function<void(Monster&)> before;
        bool possessed;
    } cases[] = {
        {"in range", {1.f, 1.f, 0.f}, [](Monster&) {}, true},
        {"out of the detector's range", {4.f, 1.f, 0.f}, [](Monster&) {}, false},
        {"dead", {1.f, 1.f, 0.f}, [](Monster& m) { m.SetHps(0.f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityWorld w;
        w.BuildLevel();
        w.Frames(2);
        Monster& monster = w.SpawnMonster(c.at);
        // Applied before the first frame after spawning, so the ghost never gets the chance to
        // enter the monster while it is still alive.
        c.before(monster);
        w.Frames(4);
        // Comparing the match with the expected flag covers both outcomes in one line.
        EXPECT_EQ(w.player->playerGhost()->currentMonster() == &monster, c.possessed);
    }
}

TEST_F(PossessionTest, ASecondPossessionAndATakenMonsterAreIgnored) {
    Monster& first = world.SpawnMonster({1.f, 1.f, 0.f});
    Monster& second = world.SpawnMonster({8.f, 1.f, 0.f});
    world.Frames(4);
    ASSERT_EQ(ghost->currentMonster(), &first);
    // Called directly, which leaves range out of it: the refusal must come from the ghost being
    // occupied already. The next attempt reverses the roles, with a free rival and an occupied
    // monster.
    ghost->TryPossessMonster(&second.GetNode());
    EXPECT_EQ(ghost->currentMonster(), &first) << "already inside: nothing happens";
    EXPECT_EQ(second.myGhost(), nullptr);

    EnemyGhost& rival = world.SpawnRival({10.f, 1.f, 10.f});
    world.Frames(1);
    rival.TryPossessMonster(&first.GetNode());
    EXPECT_EQ(rival.currentMonster(), nullptr) << "a monster is possessed once";
    // The trash node carries no Monster, so the call has to return without changing the rival.
    rival.TryPossessMonster(world.trash);
    EXPECT_EQ(rival.currentMonster(), nullptr) << "a node without a monster";
}

TEST_F(PossessionTest, TheKillingBlowThrowsTheGhostOutAndTheBodySinksForGood) {
    Monster& monster = world.SpawnMonster({1.f, 1.f, 0.f});
    world.Frames(4);
    ASSERT_EQ(ghost->currentMonster(), &monster);
    world.Play();
    std::vector<Monster*> exited;
    ghost->onMonsterExited().Subscribe([&](Monster* m) { exited.push_back(m); });
    // Read before the blows, because the body starts to sink once it has been left.
    const glm::vec3 bodyAt = monster.GetNode().Position();

    EXPECT_FLOAT_EQ(monster.BarFill(), 1.f);
    // The figures start from 300: minus 150 leaves half the bar, minus 149 leaves 1 point with the
    // ghost still inside, and the last 5 finish it. The pauses give the displayed bar time to
    // follow the value.
    monster.TakeDamage(150.f);
    world.Seconds(0.2f);
    EXPECT_FLOAT_EQ(monster.hpBar->Child(0)->GetComponent<ash::UIImage>()->fillAmount, 0.5f) << "the bar follows";
    monster.TakeDamage(149.f);
    world.Seconds(0.2f);
    EXPECT_EQ(ghost->currentMonster(), &monster);
    monster.TakeDamage(5.f);

    // No frame has run since the blow, so the throw-out, the event, the parking and the return of
    // the stick all take place within TakeDamage.
    EXPECT_EQ(ghost->currentMonster(), nullptr);
    EXPECT_EQ(exited, std::vector<Monster*>{&monster});
    EXPECT_TRUE(ghost->GetNode().ActiveSelf());
    EXPECT_NEAR(glm::distance(ghost->GetNode().Position(), bodyAt), 0.f, 1e-3f) << "out where the body stood";
    EXPECT_GE(ghost->InvincibilityLeft(), 1.f);
    EXPECT_EQ(monster.monsterState(), MonsterState::Inanimate);
    EXPECT_EQ(monster.GetNode().Parent(), world.trash) << "parked with the level's short-lived objects";
    EXPECT_FALSE(monster.hpBar->ActiveSelf());
    EXPECT_FALSE(monster.playerMulti->IsShown());
    EXPECT_EQ(world.player->inputController(), ghost->mvtController.Get());
    auto* body = monster.GetNode().GetComponent<ash::RigidBody>();
    // Gravity on and the collider off together make the body drop through the floor instead of
    // resting on it.
    EXPECT_TRUE(body->UseGravity());
    EXPECT_FALSE(monster.GetNode().GetComponent<ash::SphereCollider>()->IsEnabled());

    const float sinkFrom = monster.GetNode().Position().y;
    world.Seconds(0.5f);
    EXPECT_LT(monster.GetNode().Position().y, sinkFrom - 0.3f) << "it falls through the ground";
    EXPECT_EQ(ghost->currentMonster(), nullptr) << "a body that has been left is never chosen again";
    // A blow on a parked body must not raise the exit event a second time.
    monster.TakeDamage(10.f);
    EXPECT_EQ(exited.size(), 1u) << "a parked body is out of the fight";
}

// A ghost steers only across the ground: thrown out of a body the void took, below the arena, it would
// hang there for good and the level would never end. The void takes it with the body; blows do not.
TEST_F(PossessionTest, AGhostThrownOutOfABodyTheVoidTookGoesWithIt) {
    // The box is 100 high and centred at -51.5, so its top lies at -1.5. A body at -1.6 has its
    // centre just inside, while one at -1.2 has its centre above the top and only reaches in with
    // its lower part.
    ash::Node* zone = world.scene.CreateNode("KillZone", &world.game->map()->GetNode());
    zone->SetPosition({0.f, -51.5f, 0.f});
    zone->AddComponent<ash::BoxCollider>()->SetSize({80.f, 100.f, 80.f});
    zone->GetComponent<ash::BoxCollider>()->SetTrigger(true);
    zone->AddComponent<KillZone>();
    struct Case {
        const char* how;
        float bodyY;
        bool ghostLives;
    };
    for (const Case& c : {Case{"blows on the floor", 1.f, true}, Case{"the void, just in", -1.6f, false},
                          Case{"the void, touching its top", -1.2f, false}}) {
        SCOPED_TRACE(c.how);
        // A Ref instead of the fixture's pointer, because the ghost may be destroyed within the
        // loop and is still tested afterwards.
        ash::Ref<PlayerGhost> own = world.player->playerGhost();
        ASSERT_TRUE(own);
        // Placed relative to the current ghost, whose position differs from case to case.
        Monster& monster = world.SpawnMonster(own->GetNode().Position() + glm::vec3(1.f, 0.f, 0.f));
        world.Frames(4);
        ASSERT_EQ(own->currentMonster(), &monster);
        monster.GetNode().SetPosition({3.f, c.bodyY, 0.f});
        // KillFrom is called directly, so the outcome does not depend on when the physics reports
        // the contact with the zone.
        if (c.ghostLives)
            monster.TakeDamage(1000.f);
        else
            KillZone::KillFrom(monster.GetNode());
        EXPECT_EQ(own->currentMonster(), nullptr);
        // A ghost already gone and one marked for destruction both count as taken, since the node
        // may still exist until the frame ends.
        EXPECT_EQ(own && !own->GetNode().IsDestroying(), c.ghostLives);
        // The next case needs a living ghost, so a lost one is replaced at the spawn point.
        if (!c.ghostLives) world.player->RespawnPlayerGhost(world.game->map()->spawnPoint);
        world.Frames(2);
    }
}

// Thrown out of a body that stood high (on a crate, another monster's back), the player's ghost would hang
// over every shot aimed at ghosts and could never be beaten: it drifts down to its hover height. Over a gap
// it keeps its height, for the player steers it across.
TEST(PlayerGhostHoverTest, ThrownOutHighItDriftsDownToItsHoverHeightButNotOverAGap) {
    struct Case {
        const char* where;
        glm::vec3 body;
        float ghostY;  // this test's ghost is a plain ball: it comes to rest on the floor above its hover height
    };
    // The test ball rests with its centre at 0.4, so it stops at whichever is higher, that or the
    // hover height.
    const float onTheFloor = std::max(GhostHover::HEIGHT, 0.4f);
    // At x = 40 there is no floor below, so the ghost must stay at 1.6, the height at which it
    // left the body.
    for (const Case& c : {Case{"over the floor", {3.f, 1.6f, 0.f}, onTheFloor},
                          Case{"over a gap", {40.f, 1.6f, 0.f}, 1.6f}}) {
        SCOPED_TRACE(c.where);
        EntityWorld world;
        world.BuildLevel();
        world.Frames(2);
        PlayerGhost* ghost = world.player->playerGhost();
        ASSERT_NE(ghost, nullptr);
        Monster& monster = world.SpawnMonster(ghost->GetNode().Position() + glm::vec3(1.f, 0.f, 0.f));
        world.Frames(4);
        ASSERT_EQ(ghost->currentMonster(), &monster);
        // Placed before play, while nothing steers the body.
        monster.GetNode().SetPosition(c.body);
        world.Frames(2);
        // Far more than the monster can hold, so one blow throws the ghost out at the height just
        // set.
        monster.TakeDamage(1000.f);
        ASSERT_EQ(ghost->currentMonster(), nullptr);
        world.Play();
        // Long enough for the drift from 1.6 to finish, so the check sees the resting height.
        world.Seconds(1.5f);
        EXPECT_NEAR(ghost->GetNode().Position().y, c.ghostY, 0.05f);
    }
}

TEST_F(PossessionTest, AGhostThrownOutBesideAnotherMonsterTakesItOnTheNextFrames) {
    Monster& first = world.SpawnMonster({1.f, 1.f, 0.f});
    world.Frames(4);
    ASSERT_EQ(ghost->currentMonster(), &first);
    // Spawned while the ghost is still inside the first monster, so it stays free although it
    // stands within reach.
    Monster& next = world.SpawnMonster({2.f, 1.f, 0.f});
    world.Frames(2);
    first.Kill();
    // The throw-out itself leaves the ghost outside; the neighbour is taken only by the detection
    // of the following frames.
    EXPECT_EQ(ghost->currentMonster(), nullptr);
    world.Frames(3);
    EXPECT_EQ(ghost->currentMonster(), &next);
}

TEST_F(PossessionTest, AMonsterTakenAtOnceKeepsItsColoursAndALeftOneTurnsGrey) {
    // In range from the first frame: possessed before the delayed grey of its start would land.
    Monster& monster = world.SpawnMonster({1.f, 1.f, 0.f});
    world.Frames(2);
    ASSERT_EQ(ghost->currentMonster(), &monster);
    // Waits past the moment when the delayed grey would have landed, so a fade that was not
    // cancelled would show.
    world.Seconds(1.5f);
    auto* body = monster.GetNode().Find("Body")->GetComponent<ash::MeshRenderer>();
    // Exactly one tracked renderer means that recorded colour 0 belongs to the Body node read
    // above.
    ASSERT_EQ(monster.comeToLife->TrackedCount(), 1u);
    EXPECT_EQ(body->GetMaterial().MainColor(), monster.comeToLife->RecordedColor(0)) << "its own colours";
    monster.Kill();
    world.Seconds(1.f);
    EXPECT_EQ(body->GetMaterial().MainColor(), monster.comeToLife->GreyColor()) << "grey once left";
}

TEST_F(PossessionTest, InanimateMonstersIgnoreDamage) {
    // 8 units away, so the ghost does not enter and the monster stays inanimate with its base of
    // 200 points.
    Monster& monster = world.SpawnMonster({8.f, 1.f, 0.f});
    world.Frames(2);
    int hits = 0;
    // Counting events as well as points shows that the blow is refused outright, not just
    // absorbed.
    monster.onDamageTaken().Subscribe([&](float) { ++hits; });
    monster.TakeDamage(50.f);
    EXPECT_FLOAT_EQ(monster.hps(), 200.f);
    EXPECT_EQ(hits, 0);
}

TEST_F(PossessionTest, RivalsWeakenTheirMonstersAndWearTheRivalOutline) {
    EnemyGhost& rival = world.SpawnRival({10.f, 1.f, 10.f});
    Monster& monster = world.SpawnMonster({10.f, 1.f, 14.f});
    world.Frames(2);
    // Called directly, so the rival does not have to come near first. Its factor lowers the
    // monster from 200 to 150, where the player's ghost would raise it to 300.
    rival.TryPossessMonster(&monster.GetNode());
    ASSERT_EQ(rival.currentMonster(), &monster);
    EXPECT_FLOAT_EQ(monster.baseHps, 150.f);
    EXPECT_FLOAT_EQ(monster.hps(), 150.f);
    EXPECT_NE(monster.playerMulti->_pseudoText->text, "You");
    EXPECT_EQ(monster.playerMulti->_pseudoText->text, rival.MultiInfo().pseudo);
    world.Frames(1);
    // Red to orange means red at 1, blue at 0 and green anywhere up to 0.5, so the limits accept
    // any colour of the gradient.
    const glm::vec4 outline = monster.highlighter->color;
    EXPECT_FLOAT_EQ(outline.r, 1.f) << "a colour of the rivals' gradient (red to orange)";
    EXPECT_LE(outline.g, 0.5f);
    EXPECT_FLOAT_EQ(outline.b, 0.f);
}

TEST_F(PossessionTest, ARivalDeathIsAnnouncedOnceAndTheLastOneWinsTheLevelASecondLater) {
    world.Play();
    EnemyGhost& a = world.SpawnRival({10.f, 1.f, 10.f});
    EnemyGhost& b = world.SpawnRival({-10.f, 1.f, 10.f});
    world.Frames(2);
    int announced = 0;
    // The event belongs to the game object, and the handler refers to a local counter; the token
    // lets the test detach it at the end.
    auto token = EnemyGhost::onEnemyKilled(*world.game).Subscribe([&](AGhost*) { ++announced; });
    a.Kill();
    EXPECT_EQ(announced, 1);
    EXPECT_GT(world.cam->vCam->amplitudeGain, 0.f) << "the camera shakes";
    // Waits beyond the one-second delay, so the check after the first death has had its turn and
    // must have found the second rival.
    world.Seconds(1.2f);
    EXPECT_EQ(world.game->state(), Game::States::Playing) << "one rival is left";
    b.Kill();
    // 0.9 s is still before the check and the further 0.2 s takes it to 1.1 s, which brackets the
    // delay from both sides.
    world.Seconds(0.9f);
    EXPECT_EQ(world.game->state(), Game::States::Playing) << "the check waits a second";
    world.Seconds(0.2f);
    EXPECT_EQ(world.game->state(), Game::States::Win);
    EnemyGhost::onEnemyKilled(*world.game).Unsubscribe(token);
}

TEST_F(PossessionTest, ARivalInsideAMonsterKeepsTheLevelGoing) {
    world.Play();
    EnemyGhost& inside = world.SpawnRival({10.f, 1.f, 10.f});
    EnemyGhost& free = world.SpawnRival({-10.f, 1.f, 10.f});
    Monster& monster = world.SpawnMonster({10.f, 1.f, 12.f});
    world.Frames(2);
    // The rival inside a monster has to count as alive. The 1.5 s below outlast the delayed check
    // that follows the other rival's death.
    inside.TryPossessMonster(&monster.GetNode());
    free.Kill();
    world.Seconds(1.5f);
    EXPECT_EQ(world.game->state(), Game::States::Playing);
}

TEST(PlayerDeathTest, ThePlayersGhostDyingLosesFromAnyState) {
    // Starting from Win shows that a result already reached does not protect the player: the
    // ghost's death still turns it into Lose.
    for (Game::States from : {Game::States::Playing, Game::States::Win}) {
        EntityWorld w;
        w.BuildLevel();
        w.Frames(2);
        w.Play();
        if (from == Game::States::Win) w.game->SetState(Game::States::Win);
        PlayerGhost* g = w.player->playerGhost();
        // Enough to kill a fresh ghost. The state changes within the call, while the player's
        // pointer and the explosion are checked a frame later.
        g->TakeDamage(10.f);
        EXPECT_EQ(w.game->state(), Game::States::Lose);
        w.Frames(1);
        EXPECT_EQ(w.player->playerGhost(), nullptr) << "the ghost is gone";
        EXPECT_EQ(w.trash->ChildCount(), 1u) << "its explosion plays";
    }
}

TEST_F(PossessionTest, EvolutionSwapsTheBodyAndTheGhostTakesTheEvolvedFormHalfASecondLater) {
    // Form 1 with 200 points names form 101 with 400 as its evolution. The monster is instantiated
    // by hand because it has to come from this linked template.
    ash::Asset<ash::Template> evolved = MonsterTemplate("Monsters/M1Evolved", 101, 400.f);
    world.monsterTemplates.push_back(MonsterTemplate("Monsters/M1", 1, 200.f, evolved));
    ash::Node* node = world.scene.Instantiate(world.monsterTemplates.back()->Root(), {1.f, 1.f, 0.f},
                                              glm::quat(1.f, 0.f, 0.f, 0.f), &world.game->map()->GetNode());
    Monster& old = *node->GetComponent<Monster>();
    world.Frames(4);
    ASSERT_EQ(ghost->currentMonster(), &old);
    world.Play();
    ghost->Evolve();
    EXPECT_EQ(ghost->currentMonster(), nullptr);
    EXPECT_EQ(old.monsterState(), MonsterState::Inanimate);
    // Just past the half second, so the ghost has had time to enter the new body. Right after
    // Evolve it is in neither.
    world.Seconds(0.55f);
    Monster* now = ghost->currentMonster();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->ID, 101);
    EXPECT_FLOAT_EQ(now->hps(), 600.f) << "the evolved form's own hit points, times 1.5";
}

TEST_F(PossessionTest, EvolutionWithoutAnEvolvedFormIsReportedAndKeepsTheGhostInside) {
    // A monster from SpawnMonster has no evolved form, which is the case under test.
    Monster& monster = world.SpawnMonster({1.f, 1.f, 0.f});
    world.Frames(4);
    ASSERT_EQ(ghost->currentMonster(), &monster);
    // Created right before the call, so that earlier log lines are not counted.
    LogCapture log("game");
    ghost->Evolve();
    EXPECT_EQ(log.Count("WARNING: EVOLVED MONSTER IS NOT SETUP !!!"), 1u);
    EXPECT_EQ(ghost->currentMonster(), &monster);
}

TEST_F(PossessionTest, HealingAtFullHealthStillShowsTheHealEffect) {
    Monster& monster = world.SpawnMonster({1.f, 1.f, 0.f});
    world.Frames(4);
    // Compared as a difference, so whatever the trash already holds does not matter.
    const size_t before = world.trash->ChildCount();
    // The monster is full at 300, so the 50 points must not raise it, yet one effect node has to
    // appear as the last child of the trash.
    monster.Heal(50.f, false);
    EXPECT_FLOAT_EQ(monster.hps(), 300.f);
    EXPECT_EQ(world.trash->ChildCount(), before + 1);
    EXPECT_EQ(world.trash->Child(world.trash->ChildCount() - 1)->Name(), "Effects/Heal");
}

}  // namespace
}  // namespace Kestrune::test
