#include "tests/game/ai/AiWorld.h"

#include "engine/input/Input.h"
#include "game/ai/BotUnstick.h"
#include "game/ai/PathBudget.h"
#include "game/ai/PlayerBot.h"
#include "game/core/Player.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Kestrune {
namespace {

// The bot must steer through the same stick a person uses: whatever the camera's yaw and pitch, the stick it
// computes must turn back into the wanted ground direction.
TEST(PlayerBotTest, TheStickItFeedsSteersWhereItMeans) {
    const float yaws[] = {0.f, 30.f, 90.f, 200.f};
    const glm::vec3 wanted[] = {{1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, glm::normalize(glm::vec3(-1.f, 0.f, 2.f))};
    for (float yaw : yaws) {
        const glm::quat view = glm::angleAxis(glm::radians(yaw), glm::vec3(0.f, 1.f, 0.f)) *
                               glm::angleAxis(glm::radians(52.f), glm::vec3(1.f, 0.f, 0.f));
        const glm::vec3 forward = view * glm::vec3(0.f, 0.f, 1.f);
        const glm::vec3 right = view * glm::vec3(1.f, 0.f, 0.f);
        for (const glm::vec3& w : wanted) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << " wanted " << w.x << "," << w.z);
            const glm::vec2 stick = PlayerBot::StickFor(w, forward, right);
            EXPECT_NEAR(glm::length(stick), 1.f, 1e-4f);
            const glm::vec3 steered = Player::SteeringDirection(stick, forward, right);
            EXPECT_GT(glm::dot(steered, w), 0.9999f);
        }
    }
    EXPECT_EQ(PlayerBot::StickFor(glm::vec3(0.f), {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}), glm::vec2(0.f));
}

// The bot's ghost can hover well above the floor the path's corners lie on (thrown out of a body high up):
// how high it floats must not keep it from passing a corner, or it hovers on the spot until the watchdog.
TEST(PlayerBotTest, PathCornersCountAsReachedAcrossTheGroundWhateverTheHeight) {
    const std::vector<glm::vec3> path{
        {0.f, 0.1f, 0.f}, {0.f, 0.1f, 0.07f}, {0.2f, 0.1f, 0.3f}, {3.f, 0.1f, 5.f}, {3.f, 0.1f, 9.f}};
    struct Case {
        const char* what;
        size_t corner;
        glm::vec3 from;
        size_t next;
    };
    for (const Case& c : {Case{"on the floor: past both corners within reach", 1, {0.f, 0.1f, 0.f}, 3},
                          Case{"hovering 0.66 m above them", 1, {0.f, 0.76f, 0.f}, 3},
                          Case{"high above them", 1, {0.f, 4.f, 0.f}, 3},
                          Case{"still a metre short", 3, {2.4f, 0.76f, 4.2f}, 3},
                          Case{"at the last corner but one", 3, {3.f, 0.76f, 5.f}, 4},
                          Case{"at the last corner", 4, {3.f, 0.76f, 9.f}, 4}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlayerBot::NextCorner(path, c.corner, c.from), c.next);
    }
}

// A rival near across the ground but up on a ramp or a block is out of the bot's blows: nudging to face it
// from below would hold the level for good, so the bot walks on towards it.
TEST(PlayerBotTest, ARivalNearButHighAboveIsWalkedToNotFacedFromBelow) {
    struct Case {
        const char* where;
        float rivalY;
        bool walksOn;  // full stick towards it, not the facing nudge
    };
    for (const Case& c : {Case{"level with it", 1.f, false}, Case{"a storey up", 2.6f, true}}) {
        SCOPED_TRACE(c.where);
        test::AiWorld world;
        std::shared_ptr<test::RecordingAbility> blow;
        world.PlayerIn(world.ArmedMonster({0.f, 1.f, 0.f}, test::AiWorld::Ranged(blow, 4.f, 30.f, "Abilities/Blow")));
        world.Play();
        if (c.rivalY > 1.5f) world.Wall({0.f, 0.8f, 2.f}, {2.f, 1.6f, 2.f});
        ash::Node& rival = world.Possessed(world.SpawnMonster({0.f, c.rivalY, 2.f})).GetNode();
        world.Frames(2);
        ASSERT_GT(rival.Position().y, c.rivalY - 0.3f) << "it stands where it was put";
        ash::Input& input = world.scene.AddSystem<ash::Input>();
        PlayerBot bot;
        bot.Tick(world.scene, input);
        const glm::vec2 stick(input.GamepadAxisValue(ash::GamepadAxis::LeftX),
                              input.GamepadAxisValue(ash::GamepadAxis::LeftY));
        EXPECT_EQ(glm::length(stick) > 0.5f, c.walksOn) << glm::length(stick);
        EXPECT_GT(glm::length(stick), 0.f) << "it turns to the rival either way";
    }
}

// A body leaning on an obstacle the path does not know about steps aside, to alternate sides, and walks on;
// a body that travels, turns on the spot or is merely slow is left alone.
TEST(BotUnstickTest, StepsAsideOnlyWhenPushingGetsNowhere) {
    struct Case {
        const char* name;
        glm::vec3 wanted;
        float metresPerSecond;  // how fast the body really moves while it pushes
        bool stepsAside;
    };
    const Case cases[] = {
        {"pinned against a prop", {1.f, 0.f, 0.f}, 0.f, true},
        {"crawling along a wall", {1.f, 0.f, 0.f}, 0.1f, true},
        {"slowed but getting there", {1.f, 0.f, 0.f}, 0.5f, false},
        {"walking", {0.f, 0.f, 1.f}, 5.f, false},
        {"only turning to face a rival", {0.3f, 0.f, 0.f}, 0.f, false},
    };
    constexpr double STEP = 0.02;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BotUnstick unstick;
        glm::vec3 at(0.f);
        bool turned = false;
        glm::vec3 firstSide(0.f), secondSide(0.f);
        for (double t = 0.0; t < 6.0; t += STEP) {
            const glm::vec3 steer = unstick.Adjust(t, at, c.wanted);
            if (glm::dot(steer, c.wanted) < 0.5f * glm::dot(c.wanted, c.wanted)) {
                if (!turned) firstSide = steer;
                else if (glm::dot(steer, firstSide) < 0.f) secondSide = steer;
                turned = true;
            }
            at += glm::normalize(c.wanted) * float(c.metresPerSecond * STEP);
        }
        EXPECT_EQ(turned, c.stepsAside);
        if (c.stepsAside) {
            EXPECT_NEAR(glm::dot(firstSide, c.wanted), 0.f, 1e-5f) << "a quarter turn from the push";
            EXPECT_LT(glm::dot(secondSide, firstSide), 0.f) << "the next try takes the other side";
        }
    }
}

TEST(PathBudgetTest, ACrowdsQueriesSpreadOverFrames) {
    PathBudget::SetQueriesPerFrame(3);
    int granted[3] = {};
    // Ten monsters asking on every frame: three per frame are served.
    for (uint64_t frame = 100; frame < 103; ++frame)
        for (int monster = 0; monster < 10; ++monster) granted[frame - 100] += PathBudget::TryTake(frame);
    EXPECT_EQ(granted[0], 3);
    EXPECT_EQ(granted[1], 3);
    EXPECT_EQ(granted[2], 3);
    PathBudget::SetQueriesPerFrame(0);
    EXPECT_TRUE(PathBudget::TryTake(200)) << "a budget below one still serves one query a frame";
    EXPECT_FALSE(PathBudget::TryTake(200));
    PathBudget::SetQueriesPerFrame(PathBudget::QUERIES_PER_FRAME);
}

// Low on health with nothing ready, the bot keeps just out of an armed rival's reach, but not for good: a
// rival that never follows, or that its blows cannot reach from there, is met again. A free ghost has no blows,
// and keeping away from one left both waiting until the watchdog ended the level. The bot plays through the
// scene's own input, as in autoplay; the rivals stand still.
TEST(PlayerBotTest, LowOnHealthKeepsAwayFromArmedRivalsForAWhileButMeetsAFreeGhost) {
    struct Case {
        const char* rival;
        bool armed;
        float seconds;
        bool meets;
    };
    for (const Case& c : {Case{"rival monster", true, 3.f, false}, Case{"free rival ghost", false, 3.f, true},
                          Case{"rival monster that never comes", true, 9.f, true}}) {
        SCOPED_TRACE(c.rival);
        test::AiWorld world;
        std::shared_ptr<test::RecordingAbility> blow;
        Monster& own = world.PlayerIn(
            world.ArmedMonster({0.f, 1.f, 0.f}, test::AiWorld::Ranged(blow, 2.f, 30.f, "Abilities/Blow")));
        world.Play();
        test::CombatWorld::Primary(own).UseAbility();
        own.SetHps(0.1f * own.baseHps);
        ash::Node* rival = c.armed ? &world.Possessed(world.SpawnMonster({0.f, 1.f, 4.f})).GetNode()
                                   : &world.SpawnRival({0.f, 1.f, 4.f}).GetNode();
        ash::Input& input = world.scene.AddSystem<ash::Input>();
        PlayerBot bot;
        for (int frame = 0; frame < int(c.seconds * 60.f); ++frame) {
            bot.Tick(world.scene, input);
            world.Frames(1);
        }
        const float distance = glm::distance(own.GetNode().Position(), rival->Position());
        if (c.meets) {
            EXPECT_LT(distance, 2.5f);
        } else {
            EXPECT_GT(distance, 3.5f);
        }
    }
}

}  // namespace
}  // namespace Kestrune
