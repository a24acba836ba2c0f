#include "tests/engine/anim/AnimFixture.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

// Idle holds the body at y 0, Walk at y 2; Shoot raises the arm once. Walk's speed follows "Pace".
constexpr const char* kMonster = R"({
  "parameters": [{"name": "Moving", "type": "bool"}, {"name": "Shoot", "type": "trigger"},
                 {"name": "Pace", "type": "float", "default": 1}],
  "clips": [
    {"name": "Idle", "length": 1, "curves": [
      {"node": "Body", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}]}]},
    {"name": "Walk", "length": 1, "curves": [
      {"node": "Body", "property": "position", "keys": [{"t": 0, "v": [0, 2, 0]}]}]},
    {"name": "Shoot", "length": 0.5, "loop": false, "curves": [
      {"node": "Body/ArmL", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [90, 0, 0]}]}],
     "events": [{"time": 0.25, "method": "Fire", "string": "bolt"}]}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk", "speedParameter": "Pace"},
             {"name": "Shoot", "clip": "Shoot"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "duration": 0.5, "conditions": [{"param": "Moving"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"param": "Moving", "mode": "ifNot"}]},
    {"from": "*", "to": "Shoot", "conditions": [{"param": "Shoot"}]},
    {"from": "Shoot", "to": "Idle", "exitTime": 1}]
})";

class AnimatorTest : public AnimTest {
protected:
    float BodyY() const { return body->LocalPosition().y; }
    float ArmPitch() const { return glm::degrees(glm::eulerAngles(arm->LocalRotation())).x; }
};

TEST_F(AnimatorTest, BoolParameterCrossFadesBetweenStates) {
    Animator* a = MakeAnimator(kMonster);
    Frames(2);
    EXPECT_EQ(a->CurrentState(), "Idle");
    a->SetBool("Moving", true);
    Frames(1);  // the transition fires at the end of this frame's advance: the blend starts at 0
    EXPECT_EQ(a->CurrentState(), "Walk");
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_FLOAT_EQ(BodyY(), 0.f);
    Frames(2);
    EXPECT_FLOAT_EQ(BodyY(), 1.f);  // half way through the 0.5 s fade
    Frames(2);
    EXPECT_FLOAT_EQ(BodyY(), 2.f);
    EXPECT_FALSE(a->IsInTransition());
    a->SetBool("Moving", false);
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Idle");  // no fade: at once
    EXPECT_FLOAT_EQ(BodyY(), 0.f);
}

// Every write marks the node's subtree moved (bodies and colliders below it re-sync): a held pose is not
// written again, but a node moved by other code still gets the clip's pose back.
TEST_F(AnimatorTest, AHeldPoseIsNotWrittenAgainButAMovedNodeIsPutBack) {
    Animator* a = MakeAnimator(kMonster);
    Frames(2);
    const uint32_t bodyVersion = body->TransformVersion();
    const uint32_t armVersion = arm->TransformVersion();
    Frames(3);
    EXPECT_EQ(body->TransformVersion(), bodyVersion) << "Idle holds the body still";
    EXPECT_EQ(arm->TransformVersion(), armVersion);
    body->SetLocalPosition({0.f, 5.f, 0.f});
    Frames(1);
    EXPECT_FLOAT_EQ(BodyY(), 0.f);
    a->SetBool("Moving", true);
    Frames(3);
    EXPECT_FLOAT_EQ(BodyY(), 1.f);
    EXPECT_NE(arm->TransformVersion(), armVersion) << "the body's move reaches the arm";
}

TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeReturns) {
    Animator* a = MakeAnimator(kMonster);
    Frames(1);
    a->SetTrigger("Shoot");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Shoot");
    Frames(2);  // 0.25 s in: the arm half raised, the event due
    EXPECT_EQ(a->CurrentState(), "Shoot");  // the used trigger did not restart it
    EXPECT_NEAR(ArmPitch(), 45.f, 1e-3f);
    EXPECT_THAT(recorder->calls, ElementsAre("Fire bolt"));
    Frames(2);  // exit time 1 reached: back to idle, arm at rest
    EXPECT_EQ(a->CurrentState(), "Idle");
    EXPECT_NEAR(ArmPitch(), 0.f, 1e-3f);
    Frames(8);
    EXPECT_EQ(Count("Fire bolt"), 1);
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionUsesThem) {
    Animator* a = MakeAnimator(kMonster);
    a->SetTrigger("Shoot");
    a->ResetTrigger("Shoot");
    Frames(2);
    EXPECT_EQ(a->CurrentState(), "Idle");
    a->SetTrigger("Shoot");
    a->SetSpeed(0.f);  // frozen, but transitions are still checked
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Shoot");
}

TEST_F(AnimatorTest, SpeedScalesTimeAndStateSpeedFollowsItsParameter) {
    struct Case {
        float speed;
        float pace;
        bool walk;
        float seconds;
        float expectedNormalized;
    };
    const Case cases[] = {
        {1.f, 1.f, false, 0.5f, 0.5f}, {2.f, 1.f, false, 0.5f, 1.f},  {0.f, 1.f, false, 0.5f, 0.f},
        {-3.f, 1.f, false, 0.5f, 0.f}, {1.f, 3.f, true, 0.5f, 1.5f},  {0.5f, 3.f, true, 1.f, 1.5f},
    };
    for (const auto& c : cases) {
        Animator* a = MakeAnimator(kMonster);
        a->SetSpeed(c.speed);
        a->SetFloat("Pace", c.pace);
        if (c.walk) {
            a->SetBool("Moving", true);  // or Walk hands straight back to Idle
            a->Play("Walk");
        }
        Frames(int(c.seconds / kDt));
        EXPECT_FLOAT_EQ(a->NormalizedTime(), c.expectedNormalized) << "speed " << c.speed << " pace " << c.pace;
        scene.Destroy(a);
        scene.Destroy(recorder);
        Frames(1, 0.f);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionInterruptsAFadeWithoutAJump) {
    Animator* a = MakeAnimator(kMonster);
    Frames(1);
    a->SetBool("Moving", true);
    Frames(3);  // half way through the Idle -> Walk fade
    const float before = BodyY();
    EXPECT_GT(before, 0.5f);
    a->SetTrigger("Shoot");
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Shoot");
    EXPECT_FALSE(a->IsInTransition());  // the shoot transition has no fade
    // Shoot does not animate the body, so it returns to rest; the arm follows the clip.
    EXPECT_FLOAT_EQ(BodyY(), 0.f);
}

TEST_F(AnimatorTest, PlayAndCrossFadeByName) {
    log::SetLevel(log::Level::Off);
    Animator* a = MakeAnimator(kMonster);
    a->SetBool("Moving", true);
    a->Play("Walk", 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.625f);
    EXPECT_FLOAT_EQ(BodyY(), 2.f);
    a->CrossFade("Shoot", 0.25f);
    Frames(1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_FLOAT_EQ(BodyY(), 1.f);
    a->Play("Nowhere");  // logged and ignored
    EXPECT_EQ(a->CurrentState(), "Shoot");
    log::SetLevel(log::Level::Info);
}

TEST_F(AnimatorTest, UnknownParametersAndMissingNodesAreSurvivable) {
    log::SetLevel(log::Level::Off);
    constexpr const char* kBrokenRig = R"({
      "clips": [{"name": "Wave", "length": 1, "curves": [
        {"node": "Body/Tail", "property": "position", "keys": [{"t": 0, "v": [9, 9, 9]}]},
        {"node": "Body", "property": "scale", "keys": [{"t": 0, "v": [2, 2, 2]}]}]}],
      "states": [{"name": "Wave", "clip": "Wave"}]})";
    Animator* a = MakeAnimator(kBrokenRig);
    a->SetBool("Moving", true);  // no such parameter
    a->SetFloat("Moving", 1.f);
    EXPECT_FALSE(a->GetBool("Moving"));
    Frames(2);
    log::SetLevel(log::Level::Info);
    EXPECT_EQ(body->LocalScale(), glm::vec3(2.f));  // the bound curve still plays
}

TEST_F(AnimatorTest, ClonedAnimatorsBindTheirOwnRig) {
    Animator* a = MakeAnimator(kMonster);
    a->SetBool("Moving", true);
    Node* copy = scene.Instantiate(*root);
    Frames(8);
    auto* b = copy->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->CurrentState(), "Walk");  // the parameter value came along
    EXPECT_FLOAT_EQ(copy->Find("Body")->LocalPosition().y, 2.f);
    EXPECT_FLOAT_EQ(BodyY(), 2.f);
}

}  // namespace
}  // namespace ash::test
