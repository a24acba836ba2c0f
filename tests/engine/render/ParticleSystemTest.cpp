/*
 * Runs particle systems in a small application and compares their particles with values worked out
 * by hand. The fixture creates emitters that are fully configured before they are enabled, and a
 * test then advances them either through application frames, which follow the game clock, or by
 * calling Simulate directly. Emission counts, ages, flight, shapes, simulation spaces and the play
 * and stop states are covered first, then stop actions, cloning and seeded randomness. The last
 * test covers the colour gradient and value curve on their own. Time steps such as 0.25 are exact
 * in binary, which lets tests check what happens precisely on a boundary.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace ash {
namespace {

/// A scene and a helper that builds a particle system configured before it first plays (it plays as it is
/// enabled, like a template being instantiated).
class ParticleTest : public ::testing::Test {
protected:
    // The seed is fixed by default, so tests with random settings draw the same numbers in every
    // run.
    explicit ParticleTest(uint64_t seed = 0x5eed) : app(Application::Settings{.seed = seed}) {}

    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure, glm::vec3 position = glm::vec3(0.f)) {
        Node* node = app.GetScene().CreateNode("emitter");
        node->SetPosition(position);
        // Must come before AddComponent. On an active node the system would be enabled at once and
        // start playing with its default settings, before configure has run.
        node->SetActive(false);
        auto* ps = node->AddComponent<ParticleSystem>();
        // Quiet defaults: nothing but what a test asks for.
        ps->rateOverTime = 0.f;
        // Long enough that no particle dies and no cycle ends in a test that does not set these
        // itself.
        ps->startLifetime = 100.f;
        ps->startSpeed = 0.f;
        ps->duration = 100.f;
        configure(*ps);
        // Enabling starts playback unless configure turned playOnEnable off.
        node->SetActive(true);
        return ps;
    }

    // Owns the scene, and with it the emitters that Make returns as plain pointers.
    Application app;
};

TEST_F(ParticleTest, EmitsTheRateAndBurstsOverTime) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        float duration;
        bool looping;
        int maxParticles;
        int frames;
        float dt;
        size_t expected;
        bool playingAfter;
    };
    // A burst lists its time, count, number of cycles and the interval between them. {0.5, 4, 3,
    // 0.25} is due at 0.5, 0.75 and 1.0 s. Four frames of 0.25 s end exactly at 1.0, and a burst
    // at the very end of a frame waits for the next one, so 8 particles exist then and 12 a frame
    // later. In the same way, a burst at 0 in a 1 s loop has fired at 0, 1 and 2 s after 3 s,
    // giving 15. The absurd rows must give the capped count without looping over the requested
    // number.
    const Case cases[] = {
        {"rate over one second at 60 fps", 10.f, {}, 100.f, true, 1000, 60, 1.f / 60.f, 10, true},
        {"rate over 2.5 s in quarter seconds", 10.f, {}, 100.f, true, 1000, 10, 0.25f, 25, true},
        {"burst at the start", 0.f, {{0.f, 30, 1, 0.f}}, 100.f, true, 1000, 1, 1.f / 60.f, 30, true},
        {"repeated burst, two of three cycles due", 0.f, {{0.5f, 4, 3, 0.25f}}, 100.f, true, 1000, 4, 0.25f, 8, true},
        {"repeated burst, all three cycles", 0.f, {{0.5f, 4, 3, 0.25f}}, 100.f, true, 1000, 5, 0.25f, 12, true},
        {"burst once per loop", 0.f, {{0.f, 5, 1, 0.f}}, 1.f, true, 1000, 12, 0.25f, 15, true},
        {"one long frame spans three loops", 0.f, {{0.f, 5, 1, 0.f}}, 0.1f, true, 1000, 1, 0.3f, 15, true},
        {"no loop: emission ends with the duration", 10.f, {}, 1.f, false, 1000, 12, 0.25f, 10, false},
        {"burst past the duration never comes", 0.f, {{2.f, 5, 1, 0.f}}, 1.f, false, 1000, 12, 0.25f, 0, false},
        {"the maximum caps a burst", 0.f, {{0.f, 20, 1, 0.f}}, 100.f, true, 7, 1, 0.25f, 7, true},
        {"the maximum caps the rate", 100.f, {}, 100.f, true, 7, 20, 0.25f, 7, true},
        {"an absurd burst only fills the room", 0.f, {{0.f, 2000000000, 1, 0.f}}, 100.f, true, 50, 3, 0.25f, 50, true},
        {"an absurd rate only fills the room", 1e12f, {}, 100.f, true, 50, 3, 0.25f, 50, true},
        {"an absurd cycle count, two cycles due", 0.f, {{0.5f, 4, std::numeric_limits<int>::max(), 0.25f}}, 100.f, true,
         1000, 4, 0.25f, 8, true},
        {"an absurd maximum is held at the limit", 0.f, {{0.f, 2000000000, 1, 0.f}}, 100.f, true,
         std::numeric_limits<int>::max(), 1, 0.25f, size_t(ParticleSystem::kMaxParticles), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.rateOverTime = c.rate;
            p.bursts = c.bursts;
            p.duration = c.duration;
            p.looping = c.looping;
            p.maxParticles = c.maxParticles;
        });
        app.RunFrames(c.frames, c.dt);
        EXPECT_EQ(ps->ParticleCount(), c.expected);
        EXPECT_EQ(ps->IsPlaying(), c.playingAfter);
        // The rows share one application, so the old emitter is removed before the next is made.
        // The extra frame has zero length and passes no game time.
        app.GetScene().Destroy(&ps->GetNode());
        app.RunFrames(1, 0.f);
    }
}

TEST_F(ParticleTest, ParticlesFromOneFrameAreSpreadOverIt) {
    // 10 particles come in one 0.1 s frame: each is as old as the time since its own moment, not the frame's.
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 100.f;
        p.startSpeed = 1.f;
        // A cone without radius or angle emits from the origin straight along +Z, so at speed 1
        // the z coordinate equals the age.
        p.shape.type = EmitterShapeType::Cone;
        p.shape.angle = 0.f;
        p.shape.radius = 0.f;
    });
    // Called directly, so the step is exactly 0.1 s and does not depend on the application clock.
    ps->Simulate(0.1f);
    ASSERT_EQ(ps->ParticleCount(), 10u);
    std::vector<float> ages;
    for (const Particle& p : ps->Particles()) {
        ages.push_back(p.age);
        EXPECT_NEAR(p.position.z, p.age, 1e-5f) << "moved for its own age at speed 1";
    }
    // Sorted so that the check does not depend on the order in which particles are stored.
    std::sort(ages.begin(), ages.end());
    // At 100 per second the particles are born at 0.01, 0.02 and so on up to 0.1 s. At the end of
    // the frame the first is 0.09 s old and the last 0 s.
    for (size_t i = 0; i < ages.size(); ++i) EXPECT_NEAR(ages[i], 0.01f * float(i), 1e-5f);
}

TEST_F(ParticleTest, ParticlesDieWhenTheirLifetimeIsUp) {
    // The duration of 0.5 s is shorter than the lifetime of 1 s, so there is a span in which the
    // system no longer plays but is still alive.
    ParticleSystem* fixed = Make([](ParticleSystem& p) {
        p.bursts = {{0.f, 5, 1, 0.f}};
        p.startLifetime = 1.f;
        p.duration = 0.5f;
        p.looping = false;
    });
    ParticleSystem* ranged = Make([](ParticleSystem& p) {
        p.bursts = {{0.f, 50, 1, 0.f}};
        p.startLifetime = FloatRange(0.5f, 1.5f);
    });
    // 0.75 s in: past the end of emission for the first system, and inside the range of 0.5 to 1.5
    // s from which the second draws its lifetimes.
    app.RunFrames(3, 0.25f);
    EXPECT_EQ(fixed->ParticleCount(), 5u);
    EXPECT_FLOAT_EQ(fixed->Particles()[0].age, 0.75f);
    EXPECT_FALSE(fixed->IsPlaying());
    EXPECT_TRUE(fixed->IsAlive()) << "stopped emitting, particles still alive";
    const size_t rangedAt075 = ranged->ParticleCount();
    EXPECT_GT(rangedAt075, 0u);
    EXPECT_LT(rangedAt075, 50u) << "some random lifetimes were under 0.75 s";
    // Strictly greater, since a particle whose age has reached its lifetime is already removed.
    for (const Particle& p : ranged->Particles()) EXPECT_GT(p.lifetime, 0.75f);

    app.RunFrames(1, 0.25f);
    EXPECT_EQ(fixed->ParticleCount(), 0u) << "an age of exactly the lifetime is dead";
    EXPECT_FALSE(fixed->IsAlive());
    // Two more frames bring the total to 1.5 s.
    app.RunFrames(2, 0.25f);
    EXPECT_EQ(ranged->ParticleCount(), 0u) << "1.5 s is the longest life drawn";
}

TEST_F(ParticleTest, SizeAndColourFollowTheirCurvesOverLife) {
    const glm::vec4 red(1.f, 0.f, 0.f, 1.f), clearBlue(0.f, 0.f, 1.f, 0.f);
    struct Case {
        float age;
        float size;
        glm::vec4 color;
    };
    // Lifetime 2 s, start size 4, size curve 1 -> 0.5 -> 0 (keys listed out of order), colour red -> clear blue.
    for (const Case& c : {Case{0.f, 4.f, red}, Case{0.5f, 3.f, glm::mix(red, clearBlue, 0.25f)},
                          Case{1.f, 2.f, glm::mix(red, clearBlue, 0.5f)}, Case{1.5f, 1.f, glm::mix(red, clearBlue, 0.75f)}}) {
        SCOPED_TRACE(c.age);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.playOnEnable = false;
            p.startLifetime = 2.f;
            p.startSize = 4.f;
            // The start colour's alpha of 0.5 is multiplied with the gradient, which shows that
            // the gradient scales the start colour and does not replace it.
            p.startColor = ColorRange(glm::vec4(1.f, 1.f, 1.f, 0.5f));
            p.sizeOverLifetime = {{1.f, 0.f}, {0.f, 1.f}, {0.5f, 0.5f}};
            p.colorOverLifetime = ColorGradient::Between(red, clearBlue);
        });
        ps->Emit(1);
        // The curves are read at age divided by lifetime. At 0.5 s of 2 s that is 0.25, where the
        // size curve lies halfway between 1 and 0.5. So the size is 4 x 0.75 = 3. The row with age
        // 0 also shows that a step of zero length leaves size and colour set.
        ps->Simulate(c.age);
        ASSERT_EQ(ps->ParticleCount(), 1u);
        const Particle& p = ps->Particles()[0];
        EXPECT_FLOAT_EQ(p.size, c.size);
        const glm::vec4 expected = c.color * glm::vec4(1.f, 1.f, 1.f, 0.5f);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(p.color[k], expected[k], 1e-6f) << "channel " << k;
    }
}

TEST_F(ParticleTest, FlightUnderGravityIsTheSameWhateverTheFrameLength) {
    // Flies one particle for one second in total, cut into the given number of equal steps.
    const auto flight = [&](int steps) {
        ParticleSystem* ps = Make([](ParticleSystem& p) {
            p.playOnEnable = false;
            p.startSpeed = 2.f;
            p.gravityModifier = 1.f;
            p.shape.type = EmitterShapeType::Cone;
            p.shape.radius = 0.f;
            p.shape.angle = 0.f;
        });
        ps->Emit(1);
        for (int i = 0; i < steps; ++i) ps->Simulate(1.f / float(steps));
        return ps->Particles()[0].position;
    };
    // Distance under constant acceleration is v*t + g*t*t/2, so after 1 s the particle is 2
    // forward and half of kGravity down. Updating the velocity first and then moving by it would
    // fall the full kGravity in a single step, and only approach half as the steps get shorter.
    // Matching at 1, 7 and 60 steps rules that out.
    const glm::vec3 expected(0.f, -0.5f * ParticleSystem::kGravity, 2.f);
    for (int steps : {1, 7, 60}) {
        SCOPED_TRACE(steps);
        const glm::vec3 p = flight(steps);
        EXPECT_NEAR(glm::distance(p, expected), 0.f, 1e-4f);
    }
}

TEST_F(ParticleTest, LocalParticlesFollowTheEmitterWorldParticlesStayBehind) {
    // Returns a configure function for particles that do not move by themselves: Make leaves the
    // start speed at 0, so a change of world position can only come from the emitter.
    const auto still = [](SimulationSpace space) {
        return [space](ParticleSystem& p) {
            p.playOnEnable = false;
            p.simulationSpace = space;
            p.shape.type = EmitterShapeType::Point;
        };
    };
    ParticleSystem* local = Make(still(SimulationSpace::Local), {1.f, 0.f, 0.f});
    ParticleSystem* world = Make(still(SimulationSpace::World), {1.f, 0.f, 0.f});
    // Emitted before the nodes move, so both particles are born at x = 1.
    for (ParticleSystem* ps : {local, world}) ps->Emit(1);
    for (ParticleSystem* ps : {local, world}) {
        ps->GetNode().SetPosition({4.f, 0.f, 0.f});
        ps->GetNode().SetEulerAngles({0.f, 90.f, 0.f});
    }
    // Neither system is playing, yet the frame still updates them. Playback controls emission, not
    // the particles that exist.
    app.RunFrames(1, 0.1f);
    EXPECT_NEAR(glm::distance(local->WorldPosition(local->Particles()[0]), glm::vec3(4.f, 0.f, 0.f)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(world->WorldPosition(world->Particles()[0]), glm::vec3(1.f, 0.f, 0.f)), 0.f, 1e-5f);

    // A world emitter moving during a frame leaves its particles along the way it went, not in a clump.
    ParticleSystem* trail = Make(
        [](ParticleSystem& p) {
            p.playOnEnable = false;
            p.simulationSpace = SimulationSpace::World;
            p.shape.type = EmitterShapeType::Point;
            p.rateOverTime = 10.f;
        },
        {0.f, 0.f, 0.f});
    // The system is not playing yet, so this emits nothing.
    trail->Simulate(1e-4f);  // the emitter's pose at the start of the next step
    trail->Play();
    trail->GetNode().SetPosition({1.f, 0.f, 0.f});
    trail->Simulate(1.f);
    ASSERT_EQ(trail->ParticleCount(), 10u);
    std::vector<float> xs;
    for (const Particle& p : trail->Particles()) xs.push_back(p.position.x);
    std::sort(xs.begin(), xs.end());
    // At 10 per second over one second, births fall at 0.1, 0.2 and so on up to 1.0 s. The emitter
    // goes from x = 0 to 1 in that time, so each particle's x equals the moment of its birth.
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 0.1f * float(i + 1), 1e-4f);
}

TEST_F(ParticleTest, GravityAndScaleActTheSameInLocalAndWorldSpace) {
    // A node scaled by 2 and turned upside down: local particles must still fall down the world, and both
    // spaces must scale the shape, the speed and the size.
    const auto make = [&](SimulationSpace space) {
        ParticleSystem* ps = Make([space](ParticleSystem& p) {
            p.playOnEnable = false;
            p.simulationSpace = space;
            p.startSpeed = 1.f;
            p.startSize = 0.5f;
            p.gravityModifier = 1.f;
            p.shape.type = EmitterShapeType::Cone;
            p.shape.radius = 0.f;
            p.shape.angle = 0.f;
        });
        // The transform is set before Emit, so the particle is born with the scale and rotation
        // already in place.
        ps->GetNode().SetLocalScale(glm::vec3(2.f));
        ps->GetNode().SetEulerAngles({0.f, 0.f, 180.f});
        ps->Emit(1);
        ps->Simulate(0.5f);
        return ps;
    };
    // Turning by 180 degrees about z leaves forward alone but flips up, so gravity applied along
    // the node's own axes would make the particle rise. In 0.5 s it falls kGravity x 0.25 / 2, not
    // doubled by the scale, while its speed of 1 is doubled and carries it 1 unit forward.
    const glm::vec3 expected(0.f, -0.5f * ParticleSystem::kGravity * 0.25f, 2.f * 0.5f);
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        SCOPED_TRACE(int(space));
        ParticleSystem* ps = make(space);
        EXPECT_NEAR(glm::distance(ps->WorldPosition(ps->Particles()[0]), expected), 0.f, 1e-4f);
    }
    // Local particles keep the start size of 0.5, so code that reads the size directly has to know
    // which space the system uses.
    EXPECT_FLOAT_EQ(make(SimulationSpace::World)->Particles()[0].size, 1.f) << "world particles carry the scale";
    EXPECT_FLOAT_EQ(make(SimulationSpace::Local)->Particles()[0].size, 0.5f) << "local ones get it when drawn";
}

TEST_F(ParticleTest, ShapesPlaceAndAimTheirParticles) {
    struct Case {
        const char* name;
        EmitterShape shape;
        std::function<void(const Particle&)> check;
    };
    // With a start speed of 1 the velocity is also the direction of flight.
    const auto unit = [](const Particle& p) { EXPECT_NEAR(glm::length(p.velocity), 1.f, 1e-5f); };
    // The shape's values are, in order, type, radius, cone angle, box size and whether to emit
    // from the shell only. The box size is the full extent, so a box of 2 x 4 x 6 keeps its
    // particles within 1, 2 and 3 of the centre.
    const Case cases[] = {
        {"point", {EmitterShapeType::Point},
         [&](const Particle& p) {
             unit(p);
             EXPECT_EQ(p.position, glm::vec3(0.f));
         }},
        {"sphere", {EmitterShapeType::Sphere, 2.f},
         [&](const Particle& p) {
             unit(p);
             EXPECT_LE(glm::length(p.position), 2.f + 1e-5f);
             // Close to the centre the position is too short to give a reliable direction, so the
             // outward check is left out there.
             if (glm::length(p.position) > 1e-3f) {
                 EXPECT_NEAR(glm::dot(glm::normalize(p.position), p.velocity), 1.f, 1e-4f) << "flies outwards";
             }
         }},
        {"sphere shell", {EmitterShapeType::Sphere, 2.f, 25.f, glm::vec3(1.f), true},
         [&](const Particle& p) { EXPECT_NEAR(glm::length(p.position), 2.f, 1e-5f); }},
        {"cone", {EmitterShapeType::Cone, 1.f, 30.f},
         [&](const Particle& p) {
             unit(p);
             EXPECT_EQ(p.position.z, 0.f);
             EXPECT_LE(glm::length(glm::vec2(p.position)), 1.f + 1e-5f);
             EXPECT_GE(p.velocity.z, std::cos(glm::radians(30.f)) - 1e-5f) << "within 30 degrees of forward";
             // The spread grows with the distance from the axis, so the rim flies out at the full angle.
             const float off = std::acos(std::clamp(p.velocity.z, -1.f, 1.f));
             // The tangent of the spread grows linearly with the distance from the axis. At the
             // rim of radius 1 the angle is 30 degrees, and halfway out it is atan(0.5 x 0.577),
             // about 16 degrees.
             const float expected = std::atan(glm::length(glm::vec2(p.position)) * std::tan(glm::radians(30.f)));
             EXPECT_NEAR(off, expected, 1e-3f);
         }},
        {"box", {EmitterShapeType::Box, 1.f, 25.f, glm::vec3(2.f, 4.f, 6.f)},
         [&](const Particle& p) {
             EXPECT_LE(std::abs(p.position.x), 1.f);
             EXPECT_LE(std::abs(p.position.y), 2.f);
             EXPECT_LE(std::abs(p.position.z), 3.f);
             EXPECT_EQ(p.velocity, glm::vec3(0.f, 0.f, 1.f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.playOnEnable = false;
            p.startSpeed = 1.f;
            p.shape = c.shape;
        });
        // No Simulate follows, so the particles are checked as they were born.
        ps->Emit(200);
        ASSERT_EQ(ps->ParticleCount(), 200u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const Particle& p : ps->Particles()) {
            c.check(p);
            // Position and velocity are added because a shape may vary in just one of them: point
            // particles share a position and box particles share a velocity. The sum spreads out
            // in both cases.
            lo = glm::min(lo, p.position + p.velocity);
            hi = glm::max(hi, p.position + p.velocity);
        }
        EXPECT_GT(glm::length(hi - lo), 0.5f) << "spread out, not all alike";
    }
}

TEST_F(ParticleTest, PlayStopClearAndAliveness) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 10.f;
        p.startLifetime = 1.f;
    });
    EXPECT_TRUE(ps->IsPlaying()) << "played when enabled";
    app.RunFrames(2, 0.25f);
    // 10 per second for 0.5 s.
    EXPECT_EQ(ps->ParticleCount(), 5u);
    ps->Stop();
    app.RunFrames(1, 0.25f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // The oldest particle is under the 1 s lifetime after the third frame, so none has died
    // either.
    EXPECT_EQ(ps->ParticleCount(), 5u) << "no new particles, the old ones live on";
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    EXPECT_EQ(ps->CycleTime(), 0.f) << "a stopped system starts its cycle again";
    app.RunFrames(1, 0.25f);
    EXPECT_EQ(ps->ParticleCount(), 2u);  // 2.5 owed: the half carries over
    // Had this call restarted the cycle, the cycle time would be back at 0.
    ps->Play();
    EXPECT_FLOAT_EQ(ps->CycleTime(), 0.25f) << "playing again while playing changes nothing";
    ps->Stop(ParticleStopMode::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    app.RunFrames(1, 0.25f);
    ps->GetNode().SetActive(false);
    // Read straight after SetActive, with no frame in between, so the clearing has to happen at
    // once.
    EXPECT_FALSE(ps->IsAlive()) << "deactivation stops and clears";
    app.RunFrames(1, 0.25f);
    ps->GetNode().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying()) << "and activation plays again";

    // The system is playing again at this point. Four frames of 0.25 s would bring 10 new
    // particles if the clock ran.
    app.GetTime().SetTimeScale(0.f);
    const size_t before = ps->ParticleCount();
    app.RunFrames(4, 0.25f);
    EXPECT_EQ(ps->ParticleCount(), before) << "the game clock is stopped";
}

TEST_F(ParticleTest, FinishedSystemsCanRemoveThemselves) {
    // For the Destroy row the active value is not looked at, since there is no node left to ask.
    struct Case {
        ParticleStopAction action;
        bool destroyed;
        bool active;
    };
    for (const Case& c : {Case{ParticleStopAction::None, false, true}, Case{ParticleStopAction::Deactivate, false, false},
                          Case{ParticleStopAction::Destroy, true, false}}) {
        SCOPED_TRACE(int(c.action));
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.bursts = {{0.f, 3, 1, 0.f}};
            p.startLifetime = 1.f;
            p.duration = 0.5f;
            p.looping = false;
            p.stopAction = c.action;
        });
        // The Ref turns null when the node is destroyed, which the check below relies on. The raw
        // ps pointer must not be used after that.
        const Ref<Node> node = &ps->GetNode();
        // At 0.75 s emission ended long ago, but the particles live until 1 s. The stop action has
        // to wait for the last particle and not just for the end of emission.
        app.RunFrames(3, 0.25f);
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->ActiveSelf()) << "particles still alive";
        // Now at 1.25 s, after the last particle has died.
        app.RunFrames(2, 0.25f);
        EXPECT_EQ(node == nullptr, c.destroyed);
        if (node) {
            EXPECT_EQ(node->ActiveSelf(), c.active);
        }
    }
}

TEST_F(ParticleTest, ClonesCopyTheSettingsNotThePlayback) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.bursts = {{0.f, 8, 1, 0.f}};
        p.startSize = 3.f;
    });
    app.RunFrames(1, 0.25f);
    ASSERT_EQ(ps->ParticleCount(), 8u);
    // The source is cloned while it is playing with 8 live particles, so anything copied from its
    // playback would show in the count or in a missing first burst.
    auto* clone = app.GetScene().Instantiate(ps->GetNode())->GetComponent<ParticleSystem>();
    EXPECT_EQ(clone->ParticleCount(), 0u);
    // Assigning the single number 3 to startSize made a range that starts at 3.
    EXPECT_EQ(clone->startSize.min, 3.f);
    EXPECT_TRUE(clone->IsPlaying());
    app.RunFrames(1, 0.25f);
    EXPECT_EQ(clone->ParticleCount(), 8u) << "its own first burst";
}

/// The particles of a system with every random setting, after a second of frames.
std::vector<Particle> RandomRun(uint64_t appSeed, int systemSeed) {
    // Each run has an application of its own, so no random state can pass from one run to the
    // next.
    Application app(Application::Settings{.seed = appSeed});
    Node* node = app.GetScene().CreateNode("emitter");
    // The node is inactive while the settings are made, as in the fixture, because seed and ranges
    // have to be in place when playback starts.
    node->SetActive(false);
    auto* ps = node->AddComponent<ParticleSystem>();
    // 0 leaves the choice to the application's seed, and the other values used here fix the
    // sequence whatever that seed is.
    ps->randomSeed = systemSeed;
    ps->rateOverTime = 30.f;
    ps->startLifetime = FloatRange(1.f, 3.f);
    ps->startSpeed = FloatRange(1.f, 2.f);
    ps->startSize = FloatRange(0.1f, 0.3f);
    ps->startRotation = FloatRange(0.f, 360.f);
    ps->startColor = ColorRange(glm::vec4(1.f, 0.f, 0.f, 1.f), glm::vec4(0.f, 0.f, 1.f, 0.5f));
    ps->shape.type = EmitterShapeType::Sphere;
    node->SetActive(true);
    // One second at 30 per second gives 30 particles. The shortest lifetime is 1 s and the first
    // birth comes after the start, so all of them are still alive.
    app.RunFrames(60, 1.f / 60.f);
    // Returns a copy, because the system and its particles go away with the local application.
    return std::vector<Particle>(ps->Particles().begin(), ps->Particles().end());
}

bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    // Has to come first: the loop reads both lists up to the length of a.
    if (a.size() != b.size()) return false;
    // Values are compared exactly and in storage order, since a replay must repeat the same draws
    // in the same sequence. A tolerance could hide a small drift.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].color != b[i].color ||
            a[i].size != b[i].size || a[i].rotation != b[i].rotation || a[i].lifetime != b[i].lifetime)
            return false;
    return true;
}

TEST(ParticleDeterminism, TheSameSeedReplaysTheSameParticles) {
    const std::vector<Particle> first = RandomRun(42, 0);
    // Guards the comparisons below, as two empty runs would also count as the same.
    ASSERT_EQ(first.size(), 30u);
    EXPECT_TRUE(Same(first, RandomRun(42, 0))) << "the run's seed decides everything";
    EXPECT_FALSE(Same(first, RandomRun(43, 0)));
    EXPECT_TRUE(Same(RandomRun(42, 7), RandomRun(43, 7))) << "an explicit seed ignores the run's";
    EXPECT_FALSE(Same(RandomRun(42, 7), RandomRun(42, 8)));
}

TEST_F(ParticleTest, AnExplicitSeedReplaysAfterEveryStop) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.randomSeed = 99;
        p.bursts = {{0.f, 5, 1, 0.f}};
        // Random speeds and directions make the result depend on the draws. With fixed values the
        // replay would match even if the generator had not been restarted.
        p.startSpeed = FloatRange(0.f, 10.f);
        p.shape.type = EmitterShapeType::Sphere;
    });
    app.RunFrames(1, 0.1f);
    const std::vector<Particle> first(ps->Particles().begin(), ps->Particles().end());
    ps->Stop(ParticleStopMode::StopEmittingAndClear);
    // Playing after a stop must start the random sequence over from the explicit seed. If it
    // carried on, the second burst would get later numbers and differ from the first.
    ps->Play();
    app.RunFrames(1, 0.1f);
    EXPECT_TRUE(Same(first, {ps->Particles().begin(), ps->Particles().end()}));
}

TEST(ColorGradient, EvaluatesBetweenKeysInAnyOrder) {
    const glm::vec4 red(1.f, 0.f, 0.f, 1.f), green(0.f, 1.f, 0.f, 0.5f), blue(0.f, 0.f, 1.f, 0.f);
    // The keys are listed out of order on purpose, so evaluation cannot rely on the order they
    // were given in.
    const ColorGradient g{{1.f, blue}, {0.f, red}, {0.5f, green}};
    struct Case {
        float t;
        glm::vec4 expected;
    };
    // Outside the keys the nearest one holds: -1 gives red and 2 gives blue. Between keys the mix
    // is relative to the two neighbours, so 0.25 lies halfway from red at 0 to green at 0.5.
    for (const Case& c : {Case{-1.f, red}, Case{0.f, red}, Case{0.25f, glm::mix(red, green, 0.5f)}, Case{0.5f, green},
                          Case{0.75f, glm::mix(green, blue, 0.5f)}, Case{2.f, blue}}) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(g.Evaluate(c.t), c.expected);
    }
    // White and 1 are the neutral factors, so a system with no gradient or curve set shows its
    // start colour and size unchanged.
    EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), glm::vec4(1.f)) << "no key: white";
    EXPECT_EQ(ColorGradient({{0.7f, green}}).Evaluate(0.1f), green) << "one key: constant";
    EXPECT_FLOAT_EQ(ValueCurve{}.Evaluate(0.3f), 1.f) << "no key: changes nothing";
    // A quarter of the way from 2 to 0 is 1.5.
    EXPECT_FLOAT_EQ(ValueCurve::Linear(2.f, 0.f).Evaluate(0.25f), 1.5f);
}

}  // namespace
}  // namespace ash
