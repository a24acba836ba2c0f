/*
 * Runs one boss through a simulated level and checks its fire, its turning, its death, the camera
 * and its HP bar. Each test makes a world, whose constructor builds the level and the shot
 * template, then places the boss with its fields adjusted before it wakes. After that the test
 * switches to play, advances time in frames or seconds, and reads the results from the boss, the
 * game state and the level's container of short-lived objects. Headings are compared in degrees on
 * the ground plane.
 */
#include "tests/game/combat/CombatWorld.h"

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "game/combat/Boss.h"
#include "game/ui/HpBar.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

/// The boss's heading in degrees about +Y (0 along +Z).
float Yaw(const ash::Node& node) {
    // The height component is ignored, so pitch does not change the result. A forward of (1, 0, 0)
    // gives atan2(1, 0), which is 90 degrees.
    const glm::vec3 f = node.Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

float AngleBetween(float a, float b) {
    // Takes the short way round: 170 and -170 differ by 340, which comes back as 20. The fmod
    // first strips whole turns from larger differences.
    float d = std::fmod(std::abs(a - b), 360.f);
    return d > 180.f ? 360.f - d : d;
}

class BossWorld : public CombatWorld {
public:
    BossWorld() {
        // The level has to exist before a boss is made, since MakeBoss hangs its node under the
        // game's map.
        BuildLevel();
        Frames(1);
        // ShotsInFlight finds shots by this name, so the two strings must stay equal. Without
        // gravity a shot keeps to the muzzle's direction, which the cadence test compares after a
        // few frames.
        shot = MakeTemplate("Combat/BossShot", [](ash::Node& root) {
            auto* body = root.AddComponent<ash::RigidBody>();
            body->SetUseGravity(false);
        });
    }

    /// A boss standing at `at`, facing +Z, with a muzzle in front of its body; `tune` changes fields before
    /// it comes to life.
    Boss& MakeBoss(glm::vec3 at, const std::function<void(Boss&)>& tune = {}) {
        ash::Node* node = scene.CreateNode("Boss", &game->map()->GetNode());
        // The node stays inactive until everything is attached and tuned, so the boss wakes with
        // its muzzle, its shot and the test's own values already in place.
        node->SetActive(false);
        node->SetPosition(at);
        auto* body = node->AddComponent<ash::RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        node->AddComponent<ash::SphereCollider>()->SetRadius(2.f);
        auto* boss = node->AddComponent<Boss>();
        boss->baseHps = 300.f;
        boss->fireRate = 1.f;
        boss->projectile = shot;
        boss->projectileSpeed = 600.f;
        ash::Node* muzzle = scene.CreateNode("FirePoint", node);
        // The muzzle lies 3 units ahead while the body's sphere has a radius of 2, so a shot
        // starts outside the boss's own collider.
        muzzle->SetLocalPosition({0.f, 1.f, 3.f});
        boss->firePoint = muzzle;
        // Runs after the defaults so that it can override them, for example fireRate from 1 to
        // 100. An empty function tests false and is skipped.
        if (tune) tune(*boss);
        node->SetActive(true);
        return *boss;
    }

    /// Shots the boss has put in the level's container.
    size_t ShotsInFlight() const {
        size_t n = 0;
        for (size_t i = 0; i < trash->ChildCount(); ++i)
            if (trash->Child(i)->Name() == "Combat/BossShot") ++n;
        return n;
    }

    ash::Node& PlayerBody() { return player->playerGhost()->GetNode(); }

    ash::Asset<ash::Template> shot;
};

TEST(BossTest, ShootsOnTheFirstPlayingFrameThenAtItsCadenceAndOnlyDuringPlay) {
    BossWorld world;
    Boss& boss = world.MakeBoss({0.f, 0.f, 10.f});
    // A boss whose cooldown ran here would have fired by now, so the zero shows that the game
    // state holds it back.
    world.Seconds(1.f);
    EXPECT_EQ(boss.ShotsFired(), 0) << "the home screen is no fight";

    world.Play();
    world.Frames(1);
    EXPECT_EQ(boss.ShotsFired(), 1) << "a cooldown of 0 shoots on the first playing frame";
    ASSERT_EQ(world.ShotsInFlight(), 1u) << "the shot lives with the level's short-lived objects";
    // A physics step is longer than a frame, so the launch push may not show in the velocity on
    // the very next frame.
    world.Frames(3);
    ash::Node* flying = world.trash->Child(world.trash->ChildCount() - 1);
    const glm::vec3 velocity = flying->GetComponent<ash::RigidBody>()->Velocity();
    ASSERT_GT(glm::length(velocity), 1.f) << "pushed once on launch";
    EXPECT_GT(glm::dot(glm::normalize(velocity), boss.firePoint->Forward()), 0.99f) << "along the muzzle";

    // About 3.1 s after the first shot, the shots due at 0, 1, 2 and 3 s make four, and the fifth
    // is not due until about 4 s.
    world.Seconds(3.1f);
    EXPECT_EQ(boss.ShotsFired(), 4) << "one more every fireRate seconds (plus up to a frame or two)";

    world.game->SetState(Game::States::Lose);
    world.Seconds(3.f);
    EXPECT_EQ(boss.ShotsFired(), 4) << "neither shoots nor counts down out of play";
}

TEST(BossTest, TracksACirclingPlayerTurningAtMostItsStepAnglePerPhysicsStep) {
    BossWorld world;
    // Away from the monster the player starts beside, so the ghost stays free.
    const glm::vec3 centre(12.f, 0.f, 12.f);
    // With this interval the boss fires once when play begins and then not again during the test's
    // 240 frames.
    Boss& boss = world.MakeBoss(centre, [](Boss& b) { b.fireRate = 100.f; });
    world.Play();
    ash::Node& body = world.PlayerBody();
    // Carried round by hand, not by its own physics.
    ash::RigidBody* carried = body.GetComponent<ash::RigidBody>();
    carried->SetKinematic(true);
    // One physics step per frame at most (the step is longer than a frame), so a frame turns by at most
    // SPEED_ROTATION degrees.
    float previous = Yaw(boss.GetNode());
    float worstAfterSettling = 0.f;
    const float radius = 9.f;
    for (int frame = 0; frame < 240; ++frame) {
        // The player starts directly behind the boss, which faces +Z, so the boss must first swing
        // half a turn. At 3 degrees a frame, 240 frames make two full laps.
        const float angle = glm::radians(180.f) + float(frame) * glm::radians(3.f);  // a turn every 2 s
        // The path runs one unit above the boss's own height, so a boss that aimed in all three
        // dimensions would tilt and fail the check on its up vector.
        carried->MovePosition(centre + glm::vec3(radius * std::sin(angle), 1.f, radius * std::cos(angle)));
        world.Frames(1);
        const float yaw = Yaw(boss.GetNode());
        EXPECT_LE(AngleBetween(yaw, previous), boss.SPEED_ROTATION + 0.01f) << "frame " << frame;
        previous = yaw;
        const glm::vec3 to = body.Position() - boss.GetNode().Position();
        const float wanted = glm::degrees(std::atan2(to.x, to.z));
        // The first 31 frames are left out because the boss is still catching up from facing the
        // wrong way. The bound of 8 degrees below allows a lag of less than three frames of the
        // player's motion.
        if (frame > 30) worstAfterSettling = std::max(worstAfterSettling, AngleBetween(yaw, wanted));
        EXPECT_NEAR(boss.GetNode().Up().y, 1.f, 1e-4f) << "no pitch or roll";
    }
    EXPECT_LT(worstAfterSettling, 8.f) << "it keeps the circling player almost in its sights";
}

TEST(BossTest, ItsDeathWinsTheLevelWithRivalsLeftButNeverTurnsALossIntoAWin) {
    struct Case {
        const char* name;
        Game::States before;
        Game::States after;
    };
    for (const Case& c : {Case{"during play", Game::States::Playing, Game::States::Win},
                          Case{"after the player's death", Game::States::Lose, Game::States::Lose}}) {
        SCOPED_TRACE(c.name);
        BossWorld world;
        // Two living rivals show that the win comes from the boss's death and not from an emptied
        // level.
        world.SpawnRival({8.f, 1.f, 8.f});
        world.SpawnRival({-8.f, 1.f, 8.f});
        Boss& boss = world.MakeBoss({0.f, 0.f, 10.f}, [](Boss& b) { b.fireRate = 100.f; });
        world.Play();
        world.Frames(2);
        if (c.before != Game::States::Playing) world.game->SetState(c.before);
        int deaths = 0;
        boss.onKilled().Subscribe([&] { ++deaths; });
        // The reference `boss` must not be used once the node is removed. This Ref turns false at
        // that point, so it can still be asked afterwards.
        ash::Ref<ash::Node> node = &boss.GetNode();

        // The boss has 300 hit points: this hit leaves 200, and the later 250 is more than enough
        // to kill.
        boss.TakeDamage(100.f);
        EXPECT_EQ(world.game->state(), c.before) << "a survived hit changes nothing";
        // Waits out the invincibility window, since otherwise the killing hit would be dropped.
        world.Seconds(0.2f);
        boss.TakeDamage(250.f);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(world.game->state(), c.after);
        EXPECT_GT(world.cam->ShakeTimeLeft(), 0.f) << "the camera shakes";
        world.Frames(1);
        EXPECT_FALSE(node) << "the boss is removed";
    }
}

TEST(BossTest, TheCameraRigGoesToTheBossCameraWhileTheLevelHasALivingBoss) {
    BossWorld world;
    world.cam->CheckCamBoss();
    EXPECT_EQ(world.cam->vCamBoss->priority, 0) << "no boss, no boss camera";

    Boss& boss = world.MakeBoss({0.f, 0.f, 10.f}, [](Boss& b) { b.fireRate = 100.f; });
    world.cam->CheckCamBoss();
    ash::VirtualCamera& bossCam = *world.cam->vCamBoss;
    EXPECT_EQ(bossCam.priority, Cam::BOSS_PRIORITY);
    EXPECT_GT(bossCam.priority, world.cam->vCam->priority);
    EXPECT_EQ(bossCam.lookAt.Get(), &boss.GetNode());
    EXPECT_FLOAT_EQ(bossCam.composer.deadZone.y, 0.f) << "a hard vertical aim on the boss first";
    world.Seconds(1.1f);
    EXPECT_FLOAT_EQ(bossCam.composer.deadZone.y, Cam::BOSS_RELAXED_ZONE) << "relaxed a second later";
    EXPECT_FLOAT_EQ(bossCam.composer.softZone.y, Cam::BOSS_RELAXED_ZONE);

    world.Play();
    boss.Kill();
    // A killed boss is removed within a frame, so the rig finds none when it is reset next.
    world.Frames(1);
    world.cam->ResetCam();
    EXPECT_EQ(bossCam.priority, 0) << "a dead boss leaves the normal camera live";
}

TEST(BossTest, HitsMoveItsBarAndASecondHitInsideTheWindowIsDropped) {
    BossWorld world;
    // The bar is built inside the tuning function so that the boss already holds it on waking.
    Boss& boss = world.MakeBoss({0.f, 0.f, 10.f}, [&world](Boss& b) {
        ash::Node* bar = world.scene.CreateNode("HpBar", &b.GetNode());
        auto* hpBar = bar->AddComponent<HpBar>();
        hpBar->directFill = bar->AddComponent<ash::UIImage>();
        b.hpBar = hpBar;
    });
    world.Play();
    world.Frames(1);
    boss.TakeDamage(150.f);
    // Counted, this hit would take the last 150 points and kill the boss.
    boss.TakeDamage(150.f);
    EXPECT_FLOAT_EQ(boss.hps(), 150.f) << "the second hit lands inside the invincibility window";
    world.Seconds(0.2f);
    // 150 of 300 points left makes half a bar. The wait before this gives the fill time to get
    // there.
    EXPECT_NEAR(boss.hpBar->directFill->fillAmount, 0.5f, 1e-4f);
}

TEST(BossTest, UnusableAuthoredValuesAreReportedAndTheBossHoldsItsFire) {
    struct Case {
        const char* field;
        std::function<void(Boss&)> spoil;
        // Whether the boss can still turn with the spoiled field. Only the bad rotation speed
        // stops it; the other faults cost it just its fire.
        bool turns;
    };
    // The rates cover zero, negative and NaN. The projectile is once absent and once a template
    // with no body to push, and the animator is a bare component with nothing set up.
    const std::vector<Case> cases = {
        {"fireRate", [](Boss& b) { b.fireRate = 0.f; }, true},
        {"fireRate", [](Boss& b) { b.fireRate = -2.f; }, true},
        {"fireRate", [](Boss& b) { b.fireRate = std::nanf(""); }, true},
        {"SPEED_ROTATION", [](Boss& b) { b.SPEED_ROTATION = -25.f; }, false},
        {"projectile", [](Boss& b) { b.projectile = {}; }, true},
        {"projectile", [](Boss& b) { b.projectile = MakeTemplate("Combat/Inert", [](ash::Node&) {}); }, true},
        {"bossAnimator", [](Boss& b) { b.bossAnimator = b.GetNode().AddComponent<ash::Animator>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Created before the world, so that reports made while the boss wakes are captured too.
        LogCapture log("game");
        BossWorld world;
        Boss& boss = world.MakeBoss({0.f, 0.f, 10.f}, c.spoil);
        world.Play();
        // Puts the player due +X of the boss, 90 degrees off its starting heading, so turning or
        // not turning shows clearly.
        world.PlayerBody().SetPosition({10.f, 1.f, 10.f});
        world.Seconds(2.f);
        EXPECT_EQ(boss.ShotsFired(), 0);
        EXPECT_EQ(world.ShotsInFlight(), 0u);
        EXPECT_FALSE(boss.CanShoot());
        EXPECT_EQ(boss.CanTurn(), c.turns);
        const float yaw = Yaw(boss.GetNode());
        // Needed beside the next check: a NaN heading compares false with 1 degree and would pass
        // as a boss that did not turn.
        EXPECT_TRUE(std::isfinite(yaw));
        EXPECT_EQ(AngleBetween(yaw, 0.f) > 1.f, c.turns) << "a bad turn speed leaves the boss facing ahead";
        // Counted over the whole two seconds, so a report repeated every frame would fail.
        size_t reports = 0;
        for (const std::string& message : log.Messages())
            if (message.find(std::string("Boss.") + c.field) != std::string::npos) ++reports;
        EXPECT_EQ(reports, 1u) << "once, naming the field";
    }
}

}  // namespace
}  // namespace Kestrune::test
