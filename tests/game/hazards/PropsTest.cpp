/*
 * Puts single props and hazards into a small simulated world and checks how they turn, show
 * themselves and limit their bodies, and how they report bad settings. Each test passes
 * HazardWorld::Build a callback that adds components and sets their fields; most then advance the
 * world by frames or seconds and read the node or body back. Two tests are driven by tables: one
 * of spin rates, one of misconfigured hazards that must each log a single error and end up
 * disabled.
 */
#include "tests/engine/core/LogRecorder.h"
#include "tests/game/hazards/HazardWorld.h"

#include "engine/input/Input.h"
#include "game/hazards/AutoRotate.h"
#include "game/hazards/AutoRotatePhysics.h"
#include "game/hazards/BOX.h"
#include "game/hazards/PointGizmo.h"
#include "game/hazards/TurnToCam.h"

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace Kestrune::test {
namespace {

/// Heading of a node's forward axis, degrees in (-180, 180].
float Heading(const ash::Node& node) {
    // Measured around the vertical axis from +Z towards +X: a forward of (0, 0, 1) gives 0, (1, 0,
    // 0) gives 90 and (-1, 0, 0) gives -90. The height part of the axis is ignored.
    const glm::vec3 f = node.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Rotating props ------------------------------------------------------------------------------------------

struct SpinCase {
    const char* name;
    // Picks the component under test: AutoRotatePhysics on a rigid body when true, AutoRotate on a
    // bare node when false.
    bool physics;
    // Signed; a negative rate must lower the heading.
    float degreesPerSecond;
    float seconds;
};

class SpinRate : public testing::TestWithParam<SpinCase> {};

TEST_P(SpinRate, TurnsAtItsRate) {
    const SpinCase& c = GetParam();
    HazardWorld world;
    ash::Node& prop = world.Build("Prop", {0.f, 3.f, 0.f}, [&](ash::Node& root) {
        if (c.physics) {
            auto* body = root.AddComponent<ash::RigidBody>();
            // Nothing holds the bar up and nothing should slow it, so gravity and angular drag are
            // switched off and the measured angle depends on the component's rate.
            body->SetUseGravity(false);
            body->SetAngularDrag(0.f);
            root.AddComponent<ash::BoxCollider>()->SetSize({3.f, 0.2f, 0.2f});
            // The physics spinner takes a vector in radians per second while AutoRotate takes
            // degrees, hence the conversion: 90 degrees becomes about 1.571 on the y axis.
            root.AddComponent<AutoRotatePhysics>()->_angularVelocity = {0.f, glm::radians(c.degreesPerSecond), 0.f};
        } else {
            root.AddComponent<AutoRotate>()->_speed = c.degreesPerSecond;
        }
    });
    // Lets the prop run one frame before the starting heading is read, so the measured turn covers
    // just the seconds that follow.
    world.Frames(1);
    const float start = Heading(prop);
    world.Seconds(c.seconds);
    // Headings jump at 180, so the raw difference can be a full turn off: from 170 to -100 it is
    // -270, and the loops below bring it back to 90.
    float turned = Heading(prop) - start;
    while (turned > 180.f) turned -= 360.f;
    while (turned <= -180.f) turned += 360.f;
    // The folded angle can be compared directly because each case turns less than half a circle.
    // The two degrees of slack allow for time advancing in whole frames.
    EXPECT_NEAR(turned, c.degreesPerSecond * c.seconds, 2.f);
}

// The products of rate and time are 100, -90, 90 and 90 degrees. A new case must stay below 180,
// or the folding in the test would hide whole turns. The name becomes the test's suffix, so it has
// to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Props, SpinRate,
    testing::Values(SpinCase{"FrameTime", false, 100.f, 1.f}, SpinCase{"FrameTimeBackwards", false, -45.f, 2.f},
                    SpinCase{"PhysicsStep", true, 90.f, 1.f}, SpinCase{"PhysicsStepSlow", true, 30.f, 3.f}),
    [](const testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

TEST(Props, APhysicsSpinnerKeepsItsRateWhenSomethingBumpsIt) {
    HazardWorld world;
    ash::RigidBody* bar = nullptr;
    world.Build("Sweeper", {0.f, 1.f, 0.f}, [&](ash::Node& root) {
        bar = root.AddComponent<ash::RigidBody>();
        bar->SetUseGravity(false);
        bar->SetMass(50.f);
        // With its position frozen the bar cannot be pushed away, so a hit can disturb nothing but
        // its rotation.
        bar->SetConstraints(ash::RigidBodyConstraints::FreezePosition);
        root.AddComponent<ash::BoxCollider>()->SetSize({6.f, 0.4f, 0.4f});
        root.AddComponent<AutoRotatePhysics>()->_angularVelocity = {0.f, 2.f, 0.f};
    });
    // The ball lies about 2.24 from the axis, within the bar's half length of 3. In two seconds at
    // 2 rad/s the bar turns 4 rad, more than half a circle, so one of its ends sweeps over the
    // ball in either direction.
    ash::RigidBody& ball = world.Ball({2.f, 1.f, 1.f}, false);
    world.Seconds(2.f);
    EXPECT_NEAR(bar->AngularVelocity().y, 2.f, 0.01f);
    // Proves that contact took place; without it the steady rate checked above would say nothing
    // about bumps.
    EXPECT_GT(glm::length(ball.Velocity()), 0.1f) << "the sweeper knocked the ball away";
}

TEST(Props, ABillboardKeepsItsBackToTheCameraAndStaysUpright) {
    HazardWorld world;
    ash::Node& sign = world.Build("Sign", {4.f, 1.f, 4.f}, [](ash::Node& root) { root.AddComponent<TurnToCam>(); });
    // The camera stands 9 units above the sign as well as behind it; the check on the up axis
    // shows that this height does not tilt the sign.
    world.cam->GetNode().SetPosition({4.f, 10.f, -6.f});
    world.Frames(2);
    // The camera is straight down -Z from the sign: its forward points away, along +Z.
    EXPECT_NEAR(sign.Forward().z, 1.f, 1e-3f);
    EXPECT_NEAR(sign.Up().y, 1.f, 1e-3f);
    // Now the camera is on the +X side at the same z, so facing away from it means -X.
    world.cam->GetNode().SetPosition({14.f, 10.f, 4.f});
    world.Frames(1);
    EXPECT_NEAR(sign.Forward().x, -1.f, 1e-3f);
}

TEST(Props, ABoxLimitsHowFastItsBodyIsPushedOutOfOverlaps) {
    HazardWorld world;
    ash::RigidBody* body = nullptr;
    world.Build("Box", {0.f, 1.f, 0.f}, [&](ash::Node& root) {
        body = root.AddComponent<ash::RigidBody>();
        root.AddComponent<ash::BoxCollider>();
        root.AddComponent<BOX>();
    });
    // Read without running a frame, so the limit must already be in place when Build returns.
    EXPECT_FLOAT_EQ(body->MaxDepenetrationVelocity(), BOX::MAX_DEPENETRATION);
}

TEST(Props, ALayoutMarkerShowsOnlyWhileItsKeyIsHeldAndOnlyInDevelopmentBuilds) {
    HazardWorld world;
    // The marker is shown by a held key, so the test adds its own input system and sets the key
    // state by hand.
    ash::Input& input = world.scene.AddSystem<ash::Input>();
    PointGizmo* gizmo = nullptr;
    world.Build("Marker", {1.f, 0.f, 1.f}, [&](ash::Node& root) { gizmo = root.AddComponent<PointGizmo>(); });
    world.Frames(2);
    // In a build that does not draw markers, the right result is that no visual exists at all, and
    // the key checks below have nothing to look at.
    if (!PointGizmo::Draws()) {
        EXPECT_EQ(gizmo->Visual(), nullptr);
        return;
    }
    ASSERT_NE(gizmo->Visual(), nullptr);
    EXPECT_FALSE(gizmo->Visual()->ActiveSelf());
    input.SetKey(PointGizmo::SHOW_KEY, true);
    // The marker follows the key when a frame runs, so each key change is followed by one frame
    // before the check.
    world.Frames(1);
    EXPECT_TRUE(gizmo->Visual()->ActiveSelf());
    input.SetKey(PointGizmo::SHOW_KEY, false);
    world.Frames(1);
    EXPECT_FALSE(gizmo->Visual()->ActiveSelf());
}

// Authoring mistakes --------------------------------------------------------------------------------------

struct BadValueCase {
    const char* name;
    const char* field;  // as the report names it
    // Adds the faulty hazard to the given node and returns it. The world is passed too, for cases
    // that need further nodes.
    std::function<VXBehaviour*(HazardWorld&, ash::Node&)> make;
};

class BadValue : public testing::TestWithParam<BadValueCase> {};

// Each case must contain exactly one fault, since the test demands exactly one error.
TEST_P(BadValue, IsReportedWithItsPlaceAndFieldAndTheHazardIsDisabled) {
    const BadValueCase& c = GetParam();
    // Created before the world so that errors logged while the hazard is built are recorded too.
    ash::test::LogRecorder log("hazards");
    HazardWorld world;
    world.BuildLevel();
    // The level must be built first, because the parent node hangs under its map.
    ash::Node* props = world.scene.CreateNode("Props", &world.game->map()->GetNode());
    VXBehaviour* hazard = nullptr;
    world.Build("Hazard", {0.f, 0.f, 0.f}, [&](ash::Node& root) {
        // Moved under Props before the component is added, so the reported place reads
        // Props/Hazard.
        root.SetParent(props, false);
        hazard = c.make(world, root);
    });
    world.Play();
    // Long enough for a check repeated on each frame or cycle to log again, which the count of one
    // would catch.
    world.Seconds(12.f);
    EXPECT_FALSE(hazard->IsEnabled());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], testing::HasSubstr(std::string("Props/Hazard")));
    EXPECT_THAT(log.Errors()[0], testing::HasSubstr(c.field));
    EXPECT_THAT(log.Errors()[0], testing::HasSubstr("disabled"));
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, BadValue,
    testing::Values(
        BadValueCase{"TimedTurretWithZeroRate", "FlameTurret.fireRate",
                     [](HazardWorld& w, ash::Node& root) -> VXBehaviour* {
                         auto* turret = root.AddComponent<FlameTurret>();
                         // The flame is supplied so that the zero rate is the one thing left to
                         // report; leaving it out is the next case.
                         turret->flame = w.scene.CreateNode("Flame", &root)->AddComponent<ash::ParticleSystem>();
                         turret->TimedTurret = true;
                         turret->fireRate = 0.f;
                         return turret;
                     }},
        BadValueCase{"TurretWithoutFlame", "FlameTurret.flame",
                     [](HazardWorld&, ash::Node& root) -> VXBehaviour* { return root.AddComponent<FlameTurret>(); }},
        BadValueCase{"FlameWithNegativeRange", "FlameCone.range",
                     [](HazardWorld&, ash::Node& root) -> VXBehaviour* {
                         auto* cone = root.AddComponent<FlameCone>();
                         cone->range = -2.f;
                         return cone;
                     }},
        BadValueCase{"StillWhirlwind", "Whirlwind._speed",
                     [](HazardWorld& w, ash::Node& root) -> VXBehaviour* {
                         ash::Node* path = w.scene.CreateNode("Path");
                         // Gives the path a point, so the zero speed is the fault that gets
                         // reported.
                         w.scene.CreateNode("P", path)->SetPosition({3.f, 0.f, 0.f});
                         auto* wind = root.AddComponent<Whirlwind>();
                         wind->_path = path;
                         wind->_speed = 0.f;
                         return wind;
                     }},
        BadValueCase{"InstantLift", "Elevator._moveUpDuration",
                     [](HazardWorld&, ash::Node& root) -> VXBehaviour* {
                         // Supplies the body whose absence is a case of its own below, leaving the
                         // zero duration as the fault.
                         root.AddComponent<ash::RigidBody>()->SetKinematic(true);
                         auto* lift = root.AddComponent<Elevator>();
                         lift->_moveUpDuration = 0.f;
                         lift->_moveInterval = 1.f;
                         return lift;
                     }},
        BadValueCase{"LiftWithoutBody", "Elevator._rb",
                     [](HazardWorld&, ash::Node& root) -> VXBehaviour* { return root.AddComponent<Elevator>(); }},
        BadValueCase{"SpinnerWithoutBody", "AutoRotatePhysics._rb",
                     [](HazardWorld&, ash::Node& root) -> VXBehaviour* {
                         return root.AddComponent<AutoRotatePhysics>();
                     }},
        BadValueCase{"MarkerWithNegativeRadius", "PointGizmo._radius",
                     [](HazardWorld&, ash::Node& root) -> VXBehaviour* {
                         auto* gizmo = root.AddComponent<PointGizmo>();
                         gizmo->_radius = -1.f;
                         return gizmo;
                     }}),
    [](const testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestrune::test
