#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ash {
namespace {

// Cycles shorter than this would make a looping system spin through thousands of cycles per frame.
constexpr double kShortestCycle = 1e-3;
// What is left of a step after whole cycles, below this, is rounding (0.3 s is not quite three 0.1 s
// cycles in floats); running it would fire the next cycle's bursts a frame early.
constexpr double kStepRounding = 1e-7;

float LargestAxisScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace

void ParticleSystem::OnEnable() {
    _run.hasLastPosition = false;
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    Stop(ParticleStopMode::StopEmittingAndClear);
    _run.wasAlive = false;
}

void ParticleSystem::OnAfterUpdate() { Simulate(GetScene()->GetTime().Delta()); }

void ParticleSystem::EnsureSeeded() {
    if (_run.seeded) return;
    uint64_t seed = uint64_t(uint32_t(randomSeed));
    if (seed == 0) {
        Scene* scene = GetScene();
        seed = scene ? scene->GetRandom().NextU64() : 0x5eedull;
    }
    _run.random.Seed(seed);
    _run.seeded = true;
}

void ParticleSystem::Restart() {
    _run.time = 0.0;
    _run.emitDebt = 0.0;
    _run.finished = false;
    if (randomSeed != 0) _run.random.Seed(uint64_t(uint32_t(randomSeed)));
}

void ParticleSystem::Play() {
    if (_run.playing) return;
    EnsureSeeded();
    if (_run.finished) Restart();
    _run.playing = true;
}

void ParticleSystem::Stop(ParticleStopMode mode) {
    _run.playing = false;
    _run.finished = true;
    if (mode == ParticleStopMode::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { _run.particles.clear(); }

int ParticleSystem::Capacity() const { return std::clamp(maxParticles, 0, kMaxParticles); }

void ParticleSystem::Emit(int count) {
    EnsureSeeded();
    const glm::mat4& now = GetNode().LocalToWorld();
    count = std::min(count, Capacity() - int(_run.particles.size()));
    for (int i = 0; i < count; ++i) Spawn(0.f, 1.f, now);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    return glm::vec3(GetNode().LocalToWorld() * glm::vec4(p.position, 1.f));
}

glm::vec3 ParticleSystem::GravityInSimulationSpace(const glm::mat4& world) const {
    const glm::vec3 g(0.f, -kGravity * gravityModifier, 0.f);
    if (simulationSpace == SimulationSpace::World || gravityModifier == 0.f) return g;
    // Local particles are drawn through the node's matrix: pull them by the world's gravity seen from there.
    const glm::mat3 linear(world);
    if (std::abs(glm::determinant(linear)) < 1e-12f) return glm::vec3(0.f);
    return glm::inverse(linear) * g;
}

void ParticleSystem::Age(Particle& p, float seconds, glm::vec3 gravity) const {
    p.position += p.velocity * seconds + 0.5f * gravity * seconds * seconds;
    p.velocity += gravity * seconds;
    p.age += seconds;
}

void ParticleSystem::UpdateLook(Particle& p) const {
    const float t = p.lifetime > 0.f ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
    p.size = p.startSize * sizeOverLifetime.Evaluate(t);
    p.color = p.startColor * colorOverLifetime.Evaluate(t);
}

void ParticleSystem::Spawn(float age, float along, const glm::mat4& now) {
    // Every draw happens whether or not the particle survives, so the sequence never depends on frame length.
    Random& random = _run.random;
    Particle p;
    p.lifetime = startLifetime.Draw(random);
    const float speed = startSpeed.Draw(random);
    p.startSize = startSize.Draw(random);
    p.rotation = glm::radians(startRotation.Draw(random));
    p.startColor = startColor.Draw(random);
    const EmitterShape::Sample start = shape.Draw(random);
    if (int(_run.particles.size()) >= Capacity() || p.lifetime <= 0.f || age >= p.lifetime) return;

    if (simulationSpace == SimulationSpace::World) {
        const glm::vec3 current(now[3]);
        const glm::vec3 origin =
            _run.hasLastPosition ? glm::mix(_run.lastEmitterPosition, current, along) : current;
        const glm::mat3 linear(now);
        p.position = origin + linear * start.position;
        p.velocity = linear * (start.direction * speed);
        p.startSize *= LargestAxisScale(now);
    } else {
        p.position = start.position;
        p.velocity = start.direction * speed;
    }
    Age(p, age, GravityInSimulationSpace(now));
    UpdateLook(p);
    _run.particles.push_back(p);
}

void ParticleSystem::EmitDuring(double from, double to, double stepStart, double step, const glm::mat4& now) {
    const auto emitAt = [&](double cycleTime) {
        const double intoStep = stepStart + (cycleTime - from);
        Spawn(float(std::max(step - intoStep, 0.0)), step > 0.0 ? float(intoStep / step) : 1.f, now);
    };
    // Nothing is drawn once the system is full, so an authored count of millions costs no more than the room.
    const auto room = [&] { return std::max<int64_t>(int64_t(Capacity()) - int64_t(_run.particles.size()), 0); };
    for (const ParticleBurst& b : bursts) {
        const double interval = double(std::max(b.interval, 0.f));
        for (int c = 0; c < std::max(b.cycles, 1); ++c) {
            const double t = double(b.time) + double(c) * interval;
            // Cycles come in time order, so an authored cycle count of billions is never walked: the walk
            // stops at the first cycle past the step (or once the system is full) and jumps to the first due.
            if (t >= to || t >= double(duration) || room() == 0) break;
            if (t < from) {
                if (interval <= 0.0) break;  // every cycle is at this same, past time
                c = std::max(c, int(std::min(std::ceil((from - double(b.time)) / interval) - 1.0, double(INT_MAX - 1))));
                continue;
            }
            for (int64_t i = std::min<int64_t>(b.count, room()); i > 0; --i) emitAt(t);
        }
    }
    const double rate = std::max(double(rateOverTime), 0.0);
    if (rate <= 0.0) return;
    const double owed = _run.emitDebt + rate * (to - from);
    // The tolerance keeps 60 steps of 1/60 s at 60 per second from ending one particle short.
    const double count = std::floor(owed + 1e-6);
    const int64_t emitted = std::min<int64_t>(int64_t(std::min(count, 1e12)), room());
    for (int64_t k = 1; k <= emitted; ++k) emitAt(std::min(from + (double(k) - _run.emitDebt) / rate, to));
    _run.emitDebt = std::max(owed - count, 0.0);
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0.f)) return;
    const glm::mat4& now = GetNode().LocalToWorld();
    const glm::vec3 gravity = GravityInSimulationSpace(now);

    auto& particles = _run.particles;
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        if (p.age + seconds >= p.lifetime) {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        Age(p, seconds, gravity);
        UpdateLook(p);
        ++i;
    }

    if (_run.playing) {
        const double cycle = std::max(double(duration), kShortestCycle);
        double done = 0.0;
        while (double(seconds) - done > kStepRounding && _run.playing) {
            const double segment = std::min(double(seconds) - done, cycle - _run.time);
            EmitDuring(_run.time, _run.time + segment, done, double(seconds), now);
            _run.time += segment;
            done += segment;
            if (_run.time >= cycle - 1e-9) {
                if (looping) {
                    _run.time = 0.0;
                } else {
                    _run.time = cycle;
                    _run.playing = false;
                    _run.finished = true;
                }
            }
        }
    }
    _run.lastEmitterPosition = glm::vec3(now[3]);
    _run.hasLastPosition = true;

    const bool alive = IsAlive();
    if (_run.wasAlive && !alive && GetScene()) {
        _run.wasAlive = false;
        if (stopAction == ParticleStopAction::Destroy) {
            GetScene()->Destroy(&GetNode());
        } else if (stopAction == ParticleStopAction::Deactivate) {
            GetNode().SetActive(false);
        }
        return;
    }
    _run.wasAlive = alive;
}

}  // namespace ash
