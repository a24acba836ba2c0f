#include "tests/game/ai/AiWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace Kestrune::test {
namespace {

class MonsterAiWorld : public AiWorld {
public:
    /// A rival-driven monster at the origin with a 3 m primary and a 8 m second ability.
    AIMonster& Brain() {
        monster = &ArmedMonster({0.f, 0.5f, 0.f}, Ranged(primary, 3.f, 1.f, "Abilities/Near"),
                                Ranged(second, 8.f, 1.f, "Abilities/Far"));
        GiveEyes(*monster, 15.f);
        Possessed(*monster);
        AIMonster* brain = monster->GetNode().AddComponent<AIMonster>();
        Frames(1);
        return *brain;
    }

    const char* StateName(const AIMonster& brain) const {
        const IState* state = brain.stateMachine()->currentState();
        if (dynamic_cast<const RoamingState*>(state)) return "roaming";
        if (dynamic_cast<const ChasingState*>(state)) return "chasing";
        if (dynamic_cast<const AttackState*>(state)) return "attack";
        return "none";
    }

    Monster* monster = nullptr;
    std::shared_ptr<RecordingAbility> primary, second;
};

class MonsterAiTest : public ::testing::Test, public MonsterAiWorld {};

TEST(MonsterAiStateTest, StateFollowsTheTargetsDistanceAndTheSelectedRange) {
    struct Case {
        const char* name;
        float distance;  // of the target; negative: no target
        const char* expected;
    };
    const Case cases[] = {
        {"no target: waits", -1.f, "roaming"},
        {"beyond the detector: waits", 20.f, "roaming"},
        {"seen but out of range: chases", 10.f, "chasing"},
        {"within the primary's range: attacks", 2.f, "attack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterAiWorld w;
        AIMonster& brain = w.Brain();
        if (c.distance >= 0.f) w.Target({0.f, 0.5f, c.distance});
        w.Frames(3);
        // The first use starts the pause, which shows as roaming: check the state before any use.
        if (std::string(c.expected) == "attack") {
            EXPECT_EQ(std::count(w.primary->calls.begin(), w.primary->calls.end(), "use"), 1);
            EXPECT_EQ(w.StateName(brain), std::string("roaming"));
            EXPECT_GT(brain.timerBetweenAttacks(), 1.5f);
        } else {
            EXPECT_EQ(w.StateName(brain), std::string(c.expected));
            EXPECT_TRUE(w.primary->calls.empty());
        }
        if (std::string(c.expected) == "chasing") {
            const glm::vec3 input = w.monster->mvtController->MovementInput();
            EXPECT_GT(glm::dot(input, glm::vec3(0.f, 0.f, 1.f)), 0.9f);
        }
    }
}

TEST_F(MonsterAiTest, AttacksPauseTwoSecondsAndThePrimaryIsPreferredWhenReady) {
    AIMonster& brain = Brain();
    Target({0.f, 0.5f, 2.f});
    Frames(3);
    ASSERT_EQ(std::count(primary->calls.begin(), primary->calls.end(), "use"), 1);
    EXPECT_EQ(brain.selectedAbility(), SlotOf(monster->primaryAbility));
    // Held idle for the pause even though the target stays in range.
    Seconds(1.8f);
    EXPECT_EQ(std::count(primary->calls.begin(), primary->calls.end(), "use"), 1);
    EXPECT_EQ(StateName(brain), std::string("roaming"));
    Seconds(0.5f);
    EXPECT_EQ(std::count(primary->calls.begin(), primary->calls.end(), "use"), 2);
}

TEST_F(MonsterAiTest, ASecondSlotOfLongerRangeIsPickedWhileThePrimaryCoolsDown) {
    monster = &ArmedMonster({0.f, 0.5f, 0.f}, Ranged(primary, 3.f, 30.f, "Abilities/Near"),
                            Ranged(second, 8.f, 1.f, "Abilities/Far"));
    GiveEyes(*monster, 15.f);
    Possessed(*monster);
    AIMonster* brain = monster->GetNode().AddComponent<AIMonster>();
    Frames(1);
    Target({0.f, 0.5f, 2.f});
    Frames(3);
    ASSERT_EQ(primary->calls.front(), "use");
    // The primary cools for 30 s: the next pick takes the second slot and the monster uses it.
    Seconds(3.5f);
    EXPECT_EQ(brain->selectedAbility(), SlotOf(monster->secondAbility));
    EXPECT_EQ(std::count(second->calls.begin(), second->calls.end(), "use"), 1);
}

TEST_F(MonsterAiTest, FacingTurnsAboutTheVerticalAxisAndConverges) {
    AIMonster& brain = Brain();
    monster->GetNode().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    const glm::vec3 destination{10.f, 4.f, 0.f};
    float previous = 1e9f;
    for (int i = 0; i < 60; ++i) {
        brain.FaceTarget(destination);
        Frames(1);
        const glm::vec3 forward = monster->GetNode().Rotation() * glm::vec3(0.f, 0.f, 1.f);
        EXPECT_NEAR(forward.y, 0.f, 1e-4f);
        const float angle = std::acos(glm::clamp(glm::dot(glm::normalize(forward), glm::vec3(1.f, 0.f, 0.f)), -1.f, 1.f));
        EXPECT_LE(angle, previous + 1e-4f);
        previous = angle;
    }
    EXPECT_LT(previous, 0.05f);
}

// Without a navigation mesh the path is the straight line to the target: the chase walks along it and stops
// once the last corner is within half a metre; a lost target leaves the input as it was.
TEST(ChasingStateTest, WalksToTheLastCornerAndStopsThere) {
    struct Case {
        const char* name;
        float distance;  // of the monster from the target when the chase ticks; negative: no target
        float expectedForward;  // z of the movement input after one tick
    };
    const Case cases[] = {
        {"far: walks at it", 6.f, 1.f},
        {"within half a metre: arrived", 0.4f, 0.f},
        {"no target: input unchanged", -1.f, -1.f},
    };
    const glm::vec3 goal{0.f, 0.5f, 6.f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AiWorld w;
        Monster& monster = w.SpawnMonster({0.f, 0.5f, 0.f});
        RadiusTargetDetector& eyes = AiWorld::GiveEyes(monster, 15.f);
        if (c.distance >= 0.f) w.Target(goal);
        w.Frames(2);
        // Placed only now: bodies that overlap push each other apart in the physics step.
        if (c.distance >= 0.f) monster.GetNode().SetPosition(goal - glm::vec3(0.f, 0.f, c.distance));
        monster.mvtController->InputMove({0.f, 0.f, -1.f});
        ChasingState chase(*monster.mvtController, eyes);
        chase.Tick();
        EXPECT_NEAR(monster.mvtController->MovementInput().z, c.expectedForward, 1e-3f);
    }
}

TEST_F(MonsterAiTest, ADeadMonsterStopsThinking) {
    AIMonster& brain = Brain();
    monster->Kill();
    Frames(2);
    EXPECT_FALSE(brain.IsEnabled());
}

}  // namespace
}  // namespace Kestrune::test
