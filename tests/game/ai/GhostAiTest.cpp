#include "tests/game/ai/AiWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace Kestrune::test {
namespace {

/// How far a ghost travelled over the ground; settling to its hover height does not count.
float Travelled(glm::vec3 from, glm::vec3 to) { return glm::distance(glm::vec2(from.x, from.z), glm::vec2(to.x, to.z)); }

class GhostAiTest : public ::testing::Test, public AiWorld {
protected:
    void SetUp() override {
        BuildLevel();
        Frames(1);
    }
};

TEST_F(GhostAiTest, WaitsFourSecondsAfterPlayStartsThenTakesTheNearestFreeMonster) {
    EnemyGhost& rival = SmartRival({0.f, 0.5f, 10.f});
    Monster& far = SpawnMonster({12.f, 0.5f, 10.f}, 100.f, 1);
    Monster& near = SpawnMonster({-6.f, 0.5f, 10.f}, 100.f, 2);
    Frames(2);
    Play();
    const glm::vec3 start = rival.GetNode().Position();
    Seconds(3.9f);
    EXPECT_LT(Travelled(rival.GetNode().Position(), start), 0.01f);
    Seconds(4.f);
    EXPECT_EQ(rival.currentMonster(), &near);
    EXPECT_NE(near.GetNode().GetComponent<AIMonster>(), nullptr);
    EXPECT_EQ(far.myGhost(), nullptr);
}

TEST_F(GhostAiTest, TakenAndDeadMonstersAreNotChosen) {
    EnemyGhost& rival = SmartRival({0.f, 0.5f, 10.f});
    Monster& taken = SpawnMonster({-3.f, 0.5f, 10.f}, 100.f, 1);
    Monster& dead = SpawnMonster({3.f, 0.5f, 10.f}, 100.f, 2);
    Monster& free = SpawnMonster({0.f, 0.5f, 18.f}, 100.f, 3);
    Frames(2);
    EnemyGhost& other = SpawnRival({-3.f, 30.f, 10.f});
    Frames(1);
    // Abandoned for good: taken once, its ghost thrown out by its death.
    other.PossessMonster(dead);
    Frames(1);
    dead.Kill();
    Frames(2);
    other.PossessMonster(taken);
    Frames(2);
    Play();
    Seconds(8.f);
    EXPECT_EQ(rival.currentMonster(), &free);
}

TEST_F(GhostAiTest, ThrownOutItPausesThreeSecondsThenTakesAnother) {
    EnemyGhost& rival = SmartRival({0.f, 0.5f, 10.f});
    Monster& first = SpawnMonster({0.f, 0.5f, 11.f}, 100.f, 1);
    Frames(2);
    Play();
    Seconds(0.5f);
    // Within reach: taken before the machine exists.
    ASSERT_EQ(rival.currentMonster(), &first);
    Seconds(4.f);
    Monster& second = SpawnMonster(first.GetNode().Position() + glm::vec3(1.f, 0.f, 0.f), 100.f, 2);
    Frames(2);
    first.Kill();
    Frames(1);
    ASSERT_EQ(rival.currentMonster(), nullptr);
    Seconds(2.8f);
    EXPECT_EQ(rival.currentMonster(), nullptr);
    EXPECT_EQ(second.myGhost(), nullptr);
    Seconds(1.f);
    EXPECT_EQ(rival.currentMonster(), &second);
}

TEST_F(GhostAiTest, NoPossessionOutsidePlayAndNoTargetMeansStanding) {
    EnemyGhost& rival = SmartRival({0.f, 0.5f, 10.f});
    Monster& monster = SpawnMonster({0.f, 0.5f, 11.f}, 100.f, 1);
    Seconds(1.f);
    EXPECT_EQ(monster.myGhost(), nullptr);
    // Playing without anything in sight: the ghost stays where it is.
    monster.Kill();
    Frames(2);
    Play();
    const glm::vec3 start = rival.GetNode().Position();
    Seconds(6.f);
    EXPECT_LT(Travelled(rival.GetNode().Position(), start), 0.01f);
}

// Thrown out of a body that stood on a deck, a ghost would hang out of every strike's reach and its level
// would never end: over ground it sinks back to its hover height; idle over a gap (its body fell off the
// arena) it sinks on into the void, where the kill zone takes it.
TEST_F(GhostAiTest, AnIdleFreeGhostSinksToItsHoverHeightOrIntoTheVoid) {
    struct Case {
        const char* name;
        glm::vec3 at;
        float expectedY;
    };
    const Case cases[] = {
        {"over the floor", {0.f, 3.f, 10.f}, AIGhost::HOVER_HEIGHT},
        {"over nothing", {80.f, 3.f, 10.f}, 3.f - 3.f * AIGhost::SETTLE_SPEED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyGhost& rival = SmartRival(c.at);
        Frames(2);
        Seconds(3.f);
        EXPECT_NEAR(rival.GetNode().Position().y, c.expectedY, 0.35f);
    }
}

// Chasing, a ghost keeps its height over a gap (ghosts cross gaps). Beneath a floor, where a body that sank
// through it threw it out, no path leads back up: it sinks on into the kill zone instead of hanging there.
// So does one beyond the arena that steers into its wall: it would press there, out of every blow, for good.
TEST_F(GhostAiTest, AChasingGhostKeepsItsHeightOverAGapButSinksFromBeneathAFloorOrBeyondAWall) {
    struct Case {
        const char* name;
        glm::vec3 at;
        glm::vec3 monsterAt;
        bool walled;  // a wall stands between the ghost and the monster, at the floor's edge
        float sinks;  // metres in the 2 s watched
    };
    // Pressed on the wall from the chase's start, 0.2 s before the watch.
    const float strandedSinking = 2.2f - AIGhost::STRANDED_TIME;
    const Case cases[] = {
        {"over a gap", {50.f, 1.f, 0.f}, {28.f, 1.f, 0.f}, false, 0.f},
        {"beneath the floor", {0.f, -1.4f, 10.f}, {0.f, 1.f, 12.f}, false, 2.f * AIGhost::SETTLE_SPEED},
        {"beyond the wall", {31.f, 1.f, 0.f}, {20.f, 1.f, 0.f}, true, strandedSinking * AIGhost::SETTLE_SPEED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.walled) Wall({30.f, 2.f, 0.f}, {1.f, 6.f, 20.f});
        SpawnMonster(c.monsterAt);
        EnemyGhost& rival = SmartRival(c.at);
        static_cast<RadiusTargetDetector*>(rival.aTargetDetector.Get())->seeThroughWalls = true;
        Play();
        Seconds(AIGhost::START_DELAY + 0.2f);
        ASSERT_NE(rival.aTargetDetector->currentTarget(), nullptr) << "it chases";
        const glm::vec3 start = rival.GetNode().Position();
        Seconds(2.f);
        EXPECT_NEAR(rival.GetNode().Position().y, start.y - c.sinks, 0.35f);
    }
}

}  // namespace
}  // namespace Kestrune::test
