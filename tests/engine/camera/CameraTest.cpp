/*
 * Runs cameras and their director through whole application frames and checks what reaches the
 * screen: which camera is live, how one view blends into the next, and how following, aiming,
 * shake and noise move it. Tests build nodes in the fixture's scene, step time in equal frames and
 * then read the director's own node, which carries the blended result. A change of priority or
 * target position needs at least one frame before it can be checked. Where exact times matter, a
 * test skips frames and director and calls UpdateCamera on the camera itself.
 */
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ash {
namespace {

// A power of two, so sums of frames are exact in float: 4 frames are 0.5 s and 8 are 1 s, and a
// blend ends on the frame the tests expect.
constexpr float kDt = 0.125f;

class CameraTest : public ::testing::Test {
protected:
    // The scene owns the node and the component; the returned pointer is borrowed and must not be
    // used once the node has been destroyed and a frame has run.
    VirtualCamera* MakeCamera(const char* name, glm::vec3 position, int priority, float fov = 60.f) {
        Node* n = scene.CreateNode(name);
        n->SetPosition(position);
        auto* c = n->AddComponent<VirtualCamera>();
        c->priority = priority;
        c->fieldOfView = fov;
        return c;
    }
    // Only returns the director; the test has to store it in `director` before calling Shown().
    // Aspect 1 gives both screen axes the same field of view, which the aiming tests count on.
    CameraDirector* MakeDirector() {
        auto* b = scene.CreateNode("MainCamera")->AddComponent<CameraDirector>();
        b->aspect = 1.f;
        return b;
    }
    void Frames(int n) { app.RunFrames(n, kDt); }
    glm::vec3 Shown() const { return director->GetNode().Position(); }

    Application app;
    Scene& scene = app.GetScene();
    CameraDirector* director = nullptr;
};

TEST_F(CameraTest, HighestPriorityDrivesTheCameraAndSwitchesBlend) {
    VirtualCamera* a = MakeCamera("A", {0.f, 0.f, 0.f}, 10, 40.f);
    VirtualCamera* b = MakeCamera("B", {10.f, 0.f, 0.f}, 5, 80.f);
    director = MakeDirector();  // made after the cameras: it finds them itself
    Frames(1);
    EXPECT_EQ(director->LiveCamera(), a);
    EXPECT_EQ(Shown(), glm::vec3(0.f));  // the first camera is a cut
    EXPECT_FALSE(director->IsBlending());

    b->priority = 20;
    Frames(4);  // half of the default 1 s blend; in-out-sine is at 0.5 there
    EXPECT_EQ(director->LiveCamera(), b);
    EXPECT_TRUE(director->IsBlending());
    EXPECT_NEAR(Shown().x, 5.f, 1e-4f);
    EXPECT_NEAR(director->FieldOfView(), 60.f, 1e-3f);
    Frames(4);
    EXPECT_FALSE(director->IsBlending());
    EXPECT_EQ(Shown(), glm::vec3(10.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(director->FieldOfView(), 80.f);
}

TEST_F(CameraTest, AnInterruptedBlendContinuesFromTheViewOnScreen) {
    director = MakeDirector();
    MakeCamera("A", {0.f, 0.f, 0.f}, 10);
    VirtualCamera* b = MakeCamera("B", {10.f, 0.f, 0.f}, 5);
    Frames(1);
    b->priority = 20;
    Frames(4);
    const float mid = Shown().x;
    b->priority = 0;  // back to A half way
    // One frame is an eighth of the new 1 s blend, where in-out-sine is about 0.04: from 5 towards
    // 0 that gives about 4.8, well within 0.5 of `mid`.
    Frames(1);
    EXPECT_NEAR(Shown().x, mid, 0.5f);  // no jump to either end
    EXPECT_LT(Shown().x, mid);
    Frames(8);
    EXPECT_EQ(Shown(), glm::vec3(0.f));
}

TEST_F(CameraTest, TiesGoToTheLastEnabledAndLosingTheLiveCameraFallsBack) {
    director = MakeDirector();
    VirtualCamera* a = MakeCamera("A", {0.f, 0.f, 0.f}, 10);
    VirtualCamera* b = MakeCamera("B", {4.f, 0.f, 0.f}, 10);
    b->blendIn = 0.f;  // cuts to B
    Frames(1);
    EXPECT_EQ(director->LiveCamera(), b);
    // No frame runs between the two calls, so only the order of enabling changes. The blend seen
    // next is A's own default blendIn; B's 0 applies to switches towards B.
    a->SetEnabled(false);
    a->SetEnabled(true);  // re-enabled: now the most recent of the tie
    Frames(1);
    EXPECT_EQ(director->LiveCamera(), a);
    EXPECT_TRUE(director->IsBlending());
    Frames(8);
    scene.Destroy(&a->GetNode());
    Frames(1);  // gone at the end of that frame
    Frames(1);
    EXPECT_EQ(director->LiveCamera(), b);
    EXPECT_EQ(Shown(), glm::vec3(4.f, 0.f, 0.f));  // B cuts in (its blendIn is 0)
}

TEST_F(CameraTest, FollowDampingConvergesOrSticks) {
    struct Case {
        bool enabled;
        glm::vec3 damping;
        float seconds;
        glm::vec3 remaining;  // fraction of the 10 m jump still to go, per axis
    };
    // The remaining fraction is 0.01 to the power of time over damping: damping 2 after 1 s leaves
    // 0.01^0.5 = 0.1, and damping 1 after 0.5 s the same.
    const float tenth = std::exp(-4.605170186f * 0.5f);  // 99 % in 1 s leaves this after 0.5 s
    const Case cases[] = {
        {false, {1.f, 1.f, 1.f}, kDt, {0.f, 0.f, 0.f}},
        {true, {0.f, 0.f, 0.f}, kDt, {0.f, 0.f, 0.f}},
        {true, {1.f, 1.f, 1.f}, 0.5f, {tenth, tenth, tenth}},
        {true, {1.f, 1.f, 1.f}, 1.f, {0.01f, 0.01f, 0.01f}},
        {true, {0.f, 1.f, 2.f}, 1.f, {0.f, 0.01f, 0.1f}},
    };
    director = MakeDirector();
    Node* target = scene.CreateNode("Player");
    for (const auto& c : cases) {
        VirtualCamera* cam = MakeCamera("Follow", {0.f, 0.f, 0.f}, 10);
        cam->follow = target;
        cam->body.cameraDistance = 10.f;
        cam->body.damping = c.damping;
        cam->body.dampingEnabled = c.enabled;
        target->SetPosition({0.f, 0.f, 0.f});
        Frames(1);  // the first update frames the target at once
        EXPECT_EQ(cam->GetNode().Position(), glm::vec3(0.f, 0.f, -10.f));
        target->SetPosition({10.f, 10.f, 10.f});
        Frames(int(c.seconds / kDt));
        // The camera stays 10 behind the target in z, so its goal is (10, 10, 0), starting from
        // (0, 0, -10). Each axis has 10 to go, and dividing by 10 gives the fraction left.
        const glm::vec3 left = (glm::vec3(10.f, 10.f, 0.f) - cam->GetNode().Position()) / 10.f;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(left[i], c.remaining[i], 1e-4f) << "case damping " << c.damping[i] << " axis " << i;
        // Destroying takes effect at the end of a frame; without this one the next case would
        // start with two cameras of equal priority.
        scene.Destroy(&cam->GetNode());
        Frames(1);
    }
}

class ComposerTest : public CameraTest {
protected:
    void SetUp() override {
        director = MakeDirector();
        cam = MakeCamera("Aim", {0.f, 0.f, 0.f}, 10, 90.f);  // fov 90 at aspect 1: ndc = tan(angle)
        target = scene.CreateNode("Boss");
        target->SetPosition({0.f, 0.f, 10.f});
        cam->lookAt = target;
        // Zones are measured from the centre to the edge: 0.2 reaches from -0.2 to 0.2.
        cam->composer.deadZone = {0.2f, 0.2f};
        cam->composer.softZone = {0.6f, 0.6f};
        cam->composer.damping = {0.5f, 0.5f};
        Frames(1);
    }
    /// Where the target shows on screen, in normalised device units (-1 left .. 1 right).
    glm::vec2 TargetOnScreen() const {
        // Turns the offset into camera space; dividing by depth gives screen units directly only
        // because fov 90 at aspect 1 makes the half-width at depth z equal to z. A target at (4,
        // 0, 10) seen from an unturned camera at the origin gives 0.4.
        const glm::vec3 local = glm::inverse(cam->GetNode().Rotation()) * (target->Position() - cam->GetNode().Position());
        return {local.x / local.z, local.y / local.z};
    }

    VirtualCamera* cam = nullptr;
    Node* target = nullptr;
};

TEST_F(ComposerTest, InsideTheDeadZoneTheCameraHoldsStill) {
    const glm::quat before = cam->GetNode().Rotation();
    target->SetPosition({1.5f, -1.f, 10.f});  // 0.15 right, 0.1 down: inside the 0.2 dead zone
    Frames(8);
    EXPECT_EQ(cam->GetNode().Rotation(), before);
    EXPECT_NEAR(TargetOnScreen().x, 0.15f, 1e-5f);
}

TEST_F(ComposerTest, BetweenTheZonesItTurnsDampedToTheDeadZoneEdge) {
    target->SetPosition({4.f, 0.f, 10.f});  // 0.4: past the dead zone, inside the soft zone
    Frames(1);
    const float afterOne = TargetOnScreen().x;
    EXPECT_LT(afterOne, 0.4f);
    EXPECT_GT(afterOne, 0.2f);
    Frames(16);
    EXPECT_NEAR(TargetOnScreen().x, 0.2f, 1e-3f);
    EXPECT_NEAR(TargetOnScreen().y, 0.f, 1e-5f);
}

TEST_F(ComposerTest, TheTargetNeverLeavesTheSoftZone) {
    target->SetPosition({0.f, 9.f, 10.f});  // 0.9 up: past the 0.6 soft zone
    // A single frame has to bring the target back to the 0.6 edge, whatever the damping; that it
    // stays above 0.2 shows the rest of the way is still damped.
    Frames(1);
    EXPECT_LE(TargetOnScreen().y, 0.6f + 1e-4f);
    EXPECT_GT(TargetOnScreen().y, 0.2f);
    // Zero zones aim hard: the target sits on the composition point every frame.
    cam->composer.deadZone = cam->composer.softZone = {0.f, 0.f};
    target->SetPosition({3.f, -2.f, 10.f});
    Frames(1);
    EXPECT_NEAR(TargetOnScreen().x, 0.f, 1e-4f);
    EXPECT_NEAR(TargetOnScreen().y, 0.f, 1e-4f);
}

TEST_F(CameraTest, ShakeDecaysToZeroAndTheStrongestOverlapCounts) {
    director = MakeDirector();
    VirtualCamera* cam = MakeCamera("Shaky", {0.f, 1.f, 0.f}, 10);
    Frames(1);
    const CameraState still = cam->State();
    cam->Shake(1.f, 1.f);
    cam->Shake(3.f, 0.25f);
    // Overlapping shakes give the larger strength, 3, not the sum 4.
    EXPECT_FLOAT_EQ(cam->ShakeStrength(), 3.f);
    float moved = 0.f;
    float previous = 3.f;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        const float s = cam->ShakeStrength();
        EXPECT_LE(s, previous);  // never grows
        previous = s;
        moved = std::max(moved, glm::distance(cam->State().position, still.position));
    }
    EXPECT_FLOAT_EQ(cam->ShakeStrength(), 0.f);  // after 1 s both are spent
    EXPECT_GT(moved, 0.f);
    EXPECT_LE(moved, 3.f * 0.0708f);  // within the profile's position amplitude times the strength
    Frames(1);
    EXPECT_EQ(cam->State().position, still.position);
    EXPECT_EQ(cam->State().rotation, still.rotation);
    EXPECT_EQ(Shown(), still.position);
}

TEST_F(CameraTest, ShakeStrengthAtTimes) {
    VirtualCamera* cam = MakeCamera("Shaky", {0.f, 0.f, 0.f}, 10);
    cam->Shake(1.f, 1.f);
    cam->Shake(3.f, 0.25f);
    struct Sample {
        float time;
        float strength;
    };
    float now = 0.f;
    // Each shake fades linearly and the larger counts: at 0.125 s they are 0.875 and 3 * 0.5 =
    // 1.5, at 0.25 s 0.75 and 0, at 0.5 s only 0.5 is left.
    for (const Sample s : {Sample{0.125f, 1.5f}, Sample{0.25f, 0.75f}, Sample{0.5f, 0.5f}, Sample{1.f, 0.f}}) {
        // UpdateCamera takes a step, not a time, so the last sample's time is subtracted.
        cam->UpdateCamera(s.time - now, 1.f);
        now = s.time;
        EXPECT_FLOAT_EQ(cam->ShakeStrength(), s.strength) << s.time;
    }
}

TEST_F(CameraTest, NoiseFollowsItsGainsAndIsDeterministic) {
    VirtualCamera* a = MakeCamera("A", {0.f, 0.f, 0.f}, 10);
    VirtualCamera* b = MakeCamera("B", {0.f, 0.f, 0.f}, 10);
    a->amplitudeGain = b->amplitudeGain = 2.f;
    float largest = 0.f;
    for (int i = 0; i < 100; ++i) {
        a->UpdateCamera(1.f / 60.f, 1.f);
        b->UpdateCamera(1.f / 60.f, 1.f);
        EXPECT_EQ(a->State().position, b->State().position);  // same seed, same signal
        largest = std::max(largest, glm::length(a->State().position));
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LE(largest, 2.f * glm::length(a->noise.positionAmplitude) + 1e-5f);
    // Frequency gain 0 freezes the noise where it is.
    a->frequencyGain = 0.f;
    a->UpdateCamera(0.1f, 1.f);
    const glm::vec3 frozen = a->State().position;
    a->UpdateCamera(0.5f, 1.f);
    EXPECT_EQ(a->State().position, frozen);
    // Gain 0: no noise at all.
    a->amplitudeGain = 0.f;
    a->UpdateCamera(0.1f, 1.f);
    EXPECT_EQ(a->State().position, glm::vec3(0.f));
}

TEST(SmoothNoise, StaysInRangeAndIsContinuous) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
        float previous = SmoothNoise(seed, 0.f);
        for (int i = 1; i <= 4000; ++i) {
            const float v = SmoothNoise(seed, i * 0.001f);
            EXPECT_LE(std::abs(v), 1.f);
            // Inputs are 0.001 apart, so this bounds the slope at 20; a break in the curve would
            // show as a larger step.
            EXPECT_LT(std::abs(v - previous), 0.02f) << seed << " at " << i;  // no jumps between lattice cells
            previous = v;
        }
    }
}

}  // namespace
}  // namespace ash
