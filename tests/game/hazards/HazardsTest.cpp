#include "tests/game/hazards/HazardWorld.h"

#include "game/hazards/AirDrop.h"

#include <gtest/gtest.h>

namespace Kestrune::test {
namespace {

// Flame turrets ---------------------------------------------------------------------------------------------

struct ToggleCase {
    const char* name;
    bool timed;
    bool isActivated;
    // Burning at 0.1 s, 1.1 s and 2.1 s of play (fire rate 1 s).
    bool burning[3];
};

class TurretToggle : public testing::TestWithParam<ToggleCase> {};

TEST_P(TurretToggle, BurnsOnlyAsItsTimingSays) {
    const ToggleCase& c = GetParam();
    HazardWorld world;
    FlameTurret& turret = world.Turret({0.f, 0.f, 0.f}, c.timed, c.isActivated, 1.f);
    world.Seconds(3.f);
    // Nothing burns before the level is played.
    EXPECT_FALSE(turret.IsBurning());
    world.Play();
    world.Seconds(0.1f);
    EXPECT_EQ(turret.IsBurning(), c.burning[0]) << "at 0.1 s";
    world.Seconds(1.f);
    EXPECT_EQ(turret.IsBurning(), c.burning[1]) << "at 1.1 s";
    world.Seconds(1.f);
    EXPECT_EQ(turret.IsBurning(), c.burning[2]) << "at 2.1 s";
}

INSTANTIATE_TEST_SUITE_P(
    FlameTurret, TurretToggle,
    testing::Values(ToggleCase{"AlwaysOn", false, false, {true, true, true}},
                    // The authored false is the direction of the next toggle: off first, on after the rate.
                    ToggleCase{"TimedStartingOff", true, false, {false, true, false}},
                    ToggleCase{"TimedStartingOn", true, true, {true, false, true}}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

TEST(FlameTurret, HurtsOnlyWhatIsInItsConeAndOnlyWhileTheLevelIsPlayed) {
    HazardWorld world;
    world.BuildLevel();  // the player's ghost waits at the origin, away from the flames
    Monster& ahead = world.Possessed(world.SpawnMonster({10.f, 1.f, 2.5f}));
    Monster& aside = world.Possessed(world.SpawnMonster({13.f, 1.f, 1.f}));
    Monster& behind = world.Possessed(world.SpawnMonster({10.f, 1.f, -2.5f}));
    Monster& far = world.Possessed(world.SpawnMonster({10.f, 1.f, 7.f}));
    FlameTurret& turret = world.Turret({10.f, 0.f, 0.f}, false);
    world.Seconds(1.f);
    EXPECT_FLOAT_EQ(Lost(ahead), 0.f) << "burnt before play";

    world.Play();
    world.Seconds(0.5f);
    const float burnt = Lost(ahead);
    // 5 per hit, one hit per 0.1 s of invincibility.
    EXPECT_GE(burnt, 15.f);
    EXPECT_LE(burnt, 30.f);
    EXPECT_FLOAT_EQ(Lost(aside), 0.f);
    EXPECT_FLOAT_EQ(Lost(behind), 0.f);
    EXPECT_FLOAT_EQ(Lost(far), 0.f);

    // An always-on turret keeps its flame after play, but the flame no longer hurts.
    world.game->SetState(Game::States::Lose);
    world.Seconds(0.5f);
    EXPECT_TRUE(turret.IsBurning());
    EXPECT_FLOAT_EQ(Lost(ahead), burnt);
}

TEST(FlameTurret, ATimedTurretHurtsOnlyWhileItBurns) {
    HazardWorld world;
    world.BuildLevel();
    Monster& ahead = world.Possessed(world.SpawnMonster({10.f, 1.f, 2.5f}, 1000.f));
    world.Turret({10.f, 0.f, 0.f}, true, false, 1.f);
    world.Play();
    world.Seconds(0.9f);
    EXPECT_FLOAT_EQ(Lost(ahead), 0.f) << "the first second is off";
    world.Seconds(1.f);
    const float afterBurn = Lost(ahead);
    EXPECT_GT(afterBurn, 0.f);
    world.Seconds(0.2f);  // off again from 2 s
    const float settled = Lost(ahead);
    world.Seconds(0.6f);
    EXPECT_FLOAT_EQ(Lost(ahead), settled);
}

TEST(FlameCone, ContainsWhatLiesAheadWithinItsAngleAndReach) {
    const glm::vec3 o(0.f), z(0.f, 0.f, 1.f);
    EXPECT_TRUE(FlameCone::InCone(o, z, 4.f, 20.f, {0.f, 0.f, 3.9f}));
    EXPECT_TRUE(FlameCone::InCone(o, z, 4.f, 20.f, {1.f, 0.f, 3.f}));   // tan 20° x 3 + nozzle = 1.34
    EXPECT_FALSE(FlameCone::InCone(o, z, 4.f, 20.f, {1.6f, 0.f, 3.f}));
    EXPECT_FALSE(FlameCone::InCone(o, z, 4.f, 20.f, {0.f, 0.f, 4.1f}));
    EXPECT_FALSE(FlameCone::InCone(o, z, 4.f, 20.f, {0.f, 0.f, -0.1f}));
}

// Whirlwind -------------------------------------------------------------------------------------------------

TEST(Whirlwind, GlidesRoundItsLoopedPathInOrder) {
    HazardWorld world;
    Whirlwind& wind = world.Twister({0.f, 0.f, 0.f}, {{4.f, 0.f, 0.f}, {4.f, 0.f, 4.f}}, 2.f, 0.f, 0.f);
    const ash::Node& node = wind.GetNode();
    // 4 m at 2 m/s: the first point after 2 s, the second after 4 s, then back to the first.
    world.Seconds(1.f);
    EXPECT_NEAR(node.Position().x, 2.f, 0.2f) << "half way, eased";
    world.Seconds(1.1f);
    EXPECT_NEAR(node.Position().x, 4.f, 0.05f);
    EXPECT_NEAR(node.Position().z, 0.f, 0.05f);
    world.Seconds(2.f);
    EXPECT_NEAR(node.Position().z, 4.f, 0.05f);
    world.Seconds(2.f);
    EXPECT_NEAR(node.Position().z, 0.f, 0.05f) << "looped back to point 0";
    EXPECT_EQ(wind._currentPoint, 1);
}

TEST(Whirlwind, LiftsAndPullsInTheBodiesItTouchesButNeverLiftsAFloatingGhost) {
    HazardWorld world;
    world.Twister({0.f, 1.f, 0.f}, {{0.f, 1.f, 0.f}}, 1.f, 0.4f, 0.05f, 2.f);
    ash::RigidBody& ball = world.Ball({1.f, 0.4f, 0.f});
    ash::RigidBody& ghostLike = world.Ball({-1.f, 1.f, 0.f}, false);
    ash::RigidBody& outside = world.Ball({6.f, 0.4f, 0.f});
    world.Seconds(0.5f);
    EXPECT_GT(ball.Position().y, 1.5f) << "lifted";
    EXPECT_LT(ball.Position().x, 1.f) << "pulled towards the axis";
    EXPECT_NEAR(ghostLike.Position().y, 1.f, 0.05f);
    EXPECT_GT(ghostLike.Position().x, -1.f) << "a floating body is still pulled in";
    EXPECT_NEAR(outside.Position().y, 0.4f, 0.05f);
    EXPECT_NEAR(outside.Position().x, 6.f, 0.05f);
}

// Elevator --------------------------------------------------------------------------------------------------

TEST(Elevator, CarriesABodyUpAndBringsItBack) {
    HazardWorld world;
    // The platform's bottom sits just above the floor, as levels place it.
    const ash::Node& platform = world.Lift({0.f, 0.45f, 0.f}, 3.f, 4.f, 5.f).GetNode();
    ash::RigidBody& rider = world.Ball({0.f, 0.85f, 0.f});
    world.Seconds(4.9f);
    EXPECT_NEAR(platform.Position().y, 0.45f, 0.01f) << "still until the first interval";
    EXPECT_NEAR(rider.Position().y, 0.85f, 0.05f);
    world.Seconds(3.3f);  // 8.2 s: the trip up ended at 8 s
    EXPECT_NEAR(platform.Position().y, 4.45f, 0.01f);
    EXPECT_NEAR(rider.Position().y, 4.85f, 0.1f) << "the rider went up with it";
    world.Seconds(1.5f);  // 9.7 s: waits on top
    EXPECT_NEAR(platform.Position().y, 4.45f, 0.01f);
    world.Seconds(3.5f);  // 13.2 s: down again
    EXPECT_NEAR(platform.Position().y, 0.45f, 0.01f);
    EXPECT_NEAR(rider.Position().y, 0.85f, 0.1f);
    // Many trips later it is still exactly where it started or arrived: no drift from the step count.
    world.Seconds(40.f);
    const float y = platform.Position().y;
    EXPECT_TRUE(std::abs(y - 0.45f) < 0.01f || std::abs(y - 4.45f) < 0.01f) << y;
}

// Wall ------------------------------------------------------------------------------------------------------

TEST(Wall, StandsForTwoSecondsThenCollapses) {
    HazardWorld world;
    Wall& wall = world.BrickWall({0.f, 0.f, 0.f}, 8);
    std::vector<ash::RigidBody*> bricks;
    wall.GetNode().FindAllInSubtree(bricks);
    ASSERT_EQ(bricks.size(), 8u);
    const float topBefore = bricks.back()->Position().y;
    world.Seconds(1.9f);
    EXPECT_FALSE(wall.HasCollapsed());
    for (ash::RigidBody* brick : bricks) EXPECT_TRUE(brick->IsKinematic());
    world.Seconds(0.2f);
    EXPECT_TRUE(wall.HasCollapsed());
    for (ash::RigidBody* brick : bricks) EXPECT_FALSE(brick->IsKinematic());
    world.Seconds(2.f);
    EXPECT_LT(bricks.back()->Position().y, topBefore - 0.5f) << "the top brick came down";
}

// Parachute -------------------------------------------------------------------------------------------------

struct LandingCase {
    const char* name;
    float groundHeight;
};

class ParachuteLanding : public testing::TestWithParam<LandingCase> {};

TEST_P(ParachuteLanding, FloatsDownLandsOnTheGroundAndBecomesAnOrdinaryMonster) {
    HazardWorld world;
    world.BuildLevel();
    // Away from the player's ghost, which waits at the origin and would take the monster.
    if (GetParam().groundHeight > 0.f) world.Ground({10.f, 0.f, 0.f}, GetParam().groundHeight);
    Monster& monster = world.Parachutist({10.f, 12.f, 0.f});
    Parachute& chute = *monster.GetNode().GetComponent<Parachute>();
    ash::Node& canopy = *chute.parachute;
    world.Seconds(1.f);
    EXPECT_FALSE(chute.HasLanded());
    EXPECT_FALSE(monster.indicator->ActiveSelf()) << "no marker while it floats";
    EXPECT_EQ(monster.monsterState(), Monster::MonsterState::Inanimate);
    // Held at the canopy's speed, far slower than a free fall.
    EXPECT_GT(monster.GetNode().Position().y, 12.f - 2.f * chute.fallSpeed);

    world.Seconds(6.f);
    ASSERT_TRUE(chute.HasLanded());
    // Set down on the ground found; this body's origin is its centre, so it then rests a radius above it.
    EXPECT_NEAR(monster.GetNode().Position().y, GetParam().groundHeight + 0.8f, 0.1f);
    EXPECT_TRUE(monster.indicator->ActiveSelf());
    EXPECT_FALSE(canopy.ActiveSelf()) << "the canopy folded away";
    EXPECT_TRUE(monster.IsPossessable());
}

INSTANTIATE_TEST_SUITE_P(Parachute, ParachuteLanding,
                         testing::Values(LandingCase{"OnTheFloor", 0.f}, LandingCase{"OnARaisedDeck", 3.f}),
                         [](const testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

TEST(Parachute, ALandedMonsterIsTakenByAGhostLikeAnyOther) {
    HazardWorld world;
    world.BuildLevel();
    Monster& monster = world.Parachutist({10.f, 6.f, 0.f});
    world.Seconds(4.f);
    ASSERT_TRUE(monster.GetNode().GetComponent<Parachute>()->HasLanded());
    world.Frames(1);
    EnemyGhost& rival = world.SpawnRival(monster.GetNode().Position() + glm::vec3(0.f, 0.5f, 0.f));
    world.Frames(1);
    rival.PossessMonster(monster);
    world.Frames(2);
    EXPECT_EQ(monster.monsterState(), Monster::MonsterState::Possessed);
    EXPECT_FALSE(monster.indicator->ActiveSelf());
}

TEST(AirDrop, KeepsItsMonstersBackUntilTheLevelHasBeenPlayedForItsDelay) {
    HazardWorld world;
    world.BuildLevel();
    ash::Node& drop = world.Build("Drop", {0.f, 0.f, 0.f}, [&](ash::Node& root) {
        root.AddComponent<AirDrop>()->delay = 2.f;
        world.scene.CreateNode("Crate", &root);
    });
    ash::Node& crate = *drop.Child(0);
    world.Seconds(5.f);
    EXPECT_FALSE(crate.ActiveSelf()) << "home-screen time does not count";
    world.Play();
    world.Seconds(1.9f);
    EXPECT_FALSE(crate.ActiveSelf());
    world.Seconds(0.2f);
    EXPECT_TRUE(crate.ActiveSelf());
}

}  // namespace
}  // namespace Kestrune::test
