/*
 * Checks how steering becomes motion, from the bare vector math up to a body moving in a small
 * world. The Steering tests call the static helpers of Player and MvtController with plain vectors
 * and need no scene. The MovementTest cases build a level, hold keys on the input system or call
 * the controller directly, run frames, and compare positions, speeds or velocities. Input moves a
 * body only once play has begun, and the same keys drive the ghost or, after possession, the
 * monster it sits in.
 */
#include "tests/game/entities/EntityWorld.h"

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace Kestrune::test {
namespace {

TEST(Steering, TheStickIsReadInTheCamerasGroundPlaneAtFullLength) {
    // Already of unit length (0.64 + 0.36 = 1), with only 0.6 of it along the ground.
    const glm::vec3 forward = glm::normalize(glm::vec3(0.f, -0.8f, 0.6f));  // looking down and ahead
    const glm::vec3 right(1.f, 0.f, 0.f);
    // The stick's length must not matter: 0.1 up gives (0, 0, 0.06) on the ground, which is
    // stretched to (0, 0, 1). On the diagonal the forward part enters the sum at its ground length
    // of 0.6, so the result lies about 31 degrees from the camera's right, not 45. A centred stick
    // has to give zero, not a normalized zero vector.
    struct Case {
        glm::vec2 stick;
        glm::vec3 expected;
    } cases[] = {
        {{0.f, 0.1f}, {0.f, 0.f, 1.f}},    // slightly up: away from the camera, full speed
        {{0.f, -1.f}, {0.f, 0.f, -1.f}},
        {{1.f, 0.f}, {1.f, 0.f, 0.f}},
        {{1.f, 1.f}, glm::normalize(glm::vec3(1.f, 0.f, 0.6f))},
        {{0.f, 0.f}, {0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 d = Player::SteeringDirection(c.stick, forward, right);
        EXPECT_NEAR(glm::distance(d, c.expected), 0.f, 1e-4f) << c.stick.x << "," << c.stick.y;
    }
    // A camera turned a quarter to the right: up on the stick goes along the camera's forward.
    const glm::vec3 d = Player::SteeringDirection({0.f, 1.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, -1.f});
    EXPECT_NEAR(glm::distance(d, glm::vec3(1.f, 0.f, 0.f)), 0.f, 1e-4f);
}

TEST(Steering, ATurnIsBoundedPerStep) {
    // From facing north (+Z) to facing south, 25 degrees a step: seven of 25 and a last of 5.
    glm::quat q(1.f, 0.f, 0.f, 0.f);
    int steps = 0;
    // Exactly opposite to the start, so both ways round are equally short. The test checks the
    // angle and the number of steps, not the side taken.
    const glm::quat south = glm::angleAxis(glm::radians(180.f), glm::vec3(0.f, 1.f, 0.f));
    // The absolute value is needed because q and -q are the same rotation. The dot product is the
    // cosine of half the angle, so the loop ends within about 0.16 degrees of south; the limit of
    // 20 stops it if the turn never arrives.
    while (std::abs(glm::dot(q, south)) < 0.999999f && steps < 20) {
        const glm::quat next = MvtController::TurnTowards(q, {0.f, 0.f, -1.f}, 25.f);
        // Rounding can push the dot product slightly above 1, where acos would return NaN, hence
        // the clamp.
        const float turned = glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(q, next)))));
        EXPECT_LE(turned, 25.01f);
        q = next;
        ++steps;
    }
    EXPECT_EQ(steps, 8);
    EXPECT_NEAR(glm::dot(q * glm::vec3(0.f, 0.f, 1.f), glm::vec3(0.f, 0.f, -1.f)), 1.f, 1e-4f);
}

// Gives each test its own world with a level, the input system and the player's ghost. Play has
// not started when SetUp returns; tests that need it call Play themselves.
class MovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = &world.scene.AddSystem<ash::Input>();
        world.BuildLevel();
        // The level respawns the player's ghost, so the pointer is fetched only after the level is
        // built and two frames have run.
        world.Frames(2);
        ghost = world.player->playerGhost();
        ASSERT_NE(ghost, nullptr);
    }
    glm::vec3 At() const { return ghost->GetNode().Position(); }

    EntityWorld world;
    ash::Input* input = nullptr;
    PlayerGhost* ghost = nullptr;
};

TEST_F(MovementTest, NothingMovesOutsidePlay) {
    const glm::vec3 start = At();
    // The key is held without a call to Play, so the state alone has to block the movement.
    input->SetKey(ash::Key::W, true);
    world.Frames(30);
    EXPECT_NEAR(glm::distance(At(), start), 0.f, 1e-3f) << "the home screen holds the ghost";
}

TEST_F(MovementTest, TheScriptedStickMovesTheGhostAtItsSpeedAlongTheCameraAndStopsOnRelease) {
    world.Play();
    world.Frames(2);
    const glm::vec3 start = At();
    input->SetKey(ash::Key::D, true);  // right on the stick
    world.Seconds(0.5f);
    const glm::vec3 moved = At() - start;
    const glm::vec3 cameraRight = world.cam->vxCamera->GetNode().Right();
    // The movement is not flattened, so drifting up or down would count against it too. Above 0.99
    // means within about 8 degrees of the camera's right.
    EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(glm::vec3(cameraRight.x, 0.f, cameraRight.z))), 0.99f);
    // At a speed of 10, half a second covers 5 units; the slack of 0.6 leaves room for the start
    // of the movement.
    EXPECT_NEAR(glm::length(moved), ghost->mvtController->speedPlayer * 0.5f, 0.6f);

    input->SetKey(ash::Key::D, false);
    // One frame lets the release take effect before the reference position is read.
    world.Frames(1);
    const glm::vec3 stopped = At();
    world.Frames(10);
    EXPECT_NEAR(glm::distance(At(), stopped), 0.f, 0.05f) << "release stops the body on the next step";
}

TEST_F(MovementTest, AResultScreenHoldsTheBody) {
    world.Play();
    MvtController& body = *ghost->mvtController;
    body.InputMove({0.f, 0.f, 1.f});
    world.Frames(2);
    const glm::vec3 before = At();
    world.game->SetState(Game::States::Win);
    // The move is sent again after the win, so both the motion left over from before and a fresh
    // command have to be held back.
    body.InputMove({0.f, 0.f, 1.f});
    world.Frames(10);
    EXPECT_NEAR(glm::distance(At(), before), 0.f, 1e-3f) << "no drifting on the result screen";
}

TEST_F(MovementTest, BoostsMultiplyAndEndTogether) {
    MvtController& body = *ghost->mvtController;
    ASSERT_FLOAT_EQ(body.speedPlayer, 10.f);
    // One timer serves both boosts. The first alone would end at 3 s; the second, given at 1 s,
    // moves the end to 4 s. At 3.9 s the speed is still 10 x 1.5 x 1.5 = 22.5, and at 4.1 s both
    // factors are gone at once.
    body.BoostSpeed(1.5f, 3.f);
    EXPECT_FLOAT_EQ(body.speedPlayer, 15.f);
    world.Seconds(1.f);
    body.BoostSpeed(1.5f, 3.f);
    EXPECT_FLOAT_EQ(body.speedPlayer, 22.5f);
    world.Seconds(2.9f);
    EXPECT_FLOAT_EQ(body.speedPlayer, 22.5f) << "the second boost restarted the timer";
    world.Seconds(0.2f);
    EXPECT_FLOAT_EQ(body.speedPlayer, 10.f);
}

TEST_F(MovementTest, AfterEnteringAMonsterTheStickMovesTheMonster) {
    // Close enough for the ghost to enter within the next frames, before play starts, so the key
    // pressed later can only act on the monster.
    Monster& monster = world.SpawnMonster({1.f, 1.f, 0.f});
    world.Frames(4);
    ASSERT_EQ(ghost->currentMonster(), &monster);
    world.Play();
    const glm::vec3 start = monster.GetNode().Position();
    input->SetKey(ash::Key::W, true);
    world.Seconds(0.3f);
    EXPECT_GT(glm::distance(monster.GetNode().Position(), start), 1.f);
}

// Two bodies on top of each other would stay so for good, each out of the other's blows, and the level
// would never end: the upper one slides off.
TEST_F(MovementTest, AMonsterOnAnothersHeadSlidesOffOntoTheFloor) {
    // Same x and z with the centres 1.6 apart in height, so there is no sideways offset to tell
    // the upper one where to go.
    Monster& below = world.SpawnMonster({8.f, 0.8f, 0.f});
    Monster& above = world.SpawnMonster({8.f, 2.4f, 0.f});
    for (Monster* m : {&below, &above}) m->GetNode().GetComponent<ash::RigidBody>()->SetUseGravity(true);
    world.Play();
    world.Seconds(2.f);
    const glm::vec3 a = above.GetNode().Position(), b = below.GetNode().Position();
    EXPECT_LT(a.y, 1.f) << "down on the floor";
    // Heights are left out: the bodies must end up side by side, not merely lower.
    EXPECT_GT(glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), 1.5f);
    EXPECT_NEAR(b.y, 0.8f, 0.05f) << "the one below stays where it stood";
}

TEST(Steering, OnlyABodyOnAnothersHeadSlidesOffAwayFromIt) {
    struct Case {
        const char* what;
        glm::vec3 self;
        glm::vec3 forward;
        glm::vec3 slide;
    };
    const glm::vec3 below(0.f, 0.8f, 0.f), north(0.f, 0.f, 1.f);
    for (const Case& c : {Case{"side by side", {1.6f, 0.8f, 0.f}, north, {0.f, 0.f, 0.f}},
                          Case{"neighbours on a ramp", {1.6f, 1.2f, 0.f}, north, {0.f, 0.f, 0.f}},
                          Case{"the one below", {0.f, -0.8f, 0.3f}, north, {0.f, 0.f, 0.f}},
                          Case{"off-centre on its head", {0.3f, 2.3f, -0.4f}, north, {0.6f, 0.f, -0.8f}},
                          Case{"straight on top", {0.f, 2.4f, 0.f}, north, north},
                          Case{"straight on top, facing down", {0.f, 2.4f, 0.f}, {0.f, -1.f, 0.f}, {1.f, 0.f, 0.f}}}) {
        SCOPED_TRACE(c.what);
        const glm::vec3 slide = MvtController::SlideOffDirection(c.self, below, c.forward);
        EXPECT_NEAR(glm::distance(slide, c.slide), 0.f, 1e-5f);
    }
}

// A push the solver gives a steered body (a pinch between a rising flyer and the floor) must not fling it
// across the level; its own steps and its fall are never slowed.
TEST_F(MovementTest, APushIsCappedSidewaysButTheFallIsFree) {
    struct Case {
        const char* name;
        glm::vec3 velocity;
        glm::vec3 expected;
    };
    // The push (120, -90) has length 150, so scaling it to the cap keeps its direction: 0.8 and
    // -0.6 of the cap. The vertical part is left out of the limit, which is why a fall at 30
    // passes unchanged.
    const float cap = MvtController::MAX_PUSH_SPEED;
    const Case cases[] = {
        {"a flinging push", {120.f, 0.f, -90.f}, {cap * 0.8f, 0.f, -cap * 0.6f}},
        {"a fall keeps its speed", {0.f, -30.f, 0.f}, {0.f, -30.f, 0.f}},
        {"a small bump", {1.f, 2.f, 1.f}, {1.f, 2.f, 1.f}},
    };
    Monster& monster = world.SpawnMonster({8.f, 3.f, 0.f});
    world.Frames(2);
    auto& body = *monster.GetNode().GetComponent<ash::RigidBody>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set, limited and read back with no frame in between, so neither gravity nor the solver
        // can alter the figures.
        body.SetVelocity(c.velocity);
        MvtController::LimitPush(body);
        EXPECT_NEAR(glm::distance(body.Velocity(), c.expected), 0.f, 1e-3f);
    }
}

}  // namespace
}  // namespace Kestrune::test
