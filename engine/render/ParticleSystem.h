#pragma once
#include "engine/core/Random.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleModules.h"
#include "engine/render/ValueCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace ash {

/// Local: particles live in the emitter's space and follow it when it moves. World: once emitted they stay
/// where they are in the world.
enum class SimulationSpace : uint8_t { Local, World };
/// What happens to the system's node once the system has stopped and its last particle has died.
enum class ParticleStopAction : uint8_t { None, Deactivate, Destroy };
enum class ParticleStopMode : uint8_t { StopEmitting, StopEmittingAndClear };

/// One live particle. Position and velocity are in the simulation space (the emitter's local space or the
/// world).
struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};  ///< units per second
    float age = 0.f;          ///< seconds since emission
    float lifetime = 1.f;     ///< seconds; the particle is gone once its age reaches this
    float startSize = 1.f;
    glm::vec4 startColor{1.f};
    float rotation = 0.f;     ///< radians
    /// Now: the start values times the over-lifetime curves at age / lifetime.
    float size = 1.f;
    glm::vec4 color{1.f};
};

/// Emits, moves and ages particles, drawn as camera-facing squares. The simulation runs every frame in the
/// after-frame handlers on the game clock, with no GPU involved, so game logic can count particles in
/// headless runs; drawing happens only when the scene renders.
///
/// A cycle lasts `duration` seconds: particles come at `rateOverTime` per second (spread evenly, also within
/// a frame) plus the bursts; a looping system starts the next cycle, another one stops emitting. Each new
/// particle draws its start lifetime, speed, size, rotation and colour, and a start point and direction from
/// the shape. Motion is ballistic under the scaled gravity (exact for any frame length). Size and colour
/// are the start values times the over-lifetime curves at age / lifetime. The node's scale scales the
/// shape, the speeds and the sizes. Randomness comes from the system's own generator, seeded from the
/// scene's random source (or `randomSeed`), so a run replays from its seed.
///
/// The node being activated (with `playOnEnable`) starts the system; deactivation stops it and clears it.
class ParticleSystem final : public Component {
    ASH_COMPONENT(ParticleSystem)

    static constexpr float kGravity = 9.81f;

    /// Seconds per cycle.
    float duration = 5.f;
    bool looping = true;
    /// Play whenever the component becomes enabled on an active node.
    bool playOnEnable = true;
    FloatRange startLifetime{5.f};
    /// Units per second along the shape's direction.
    FloatRange startSpeed{5.f};
    FloatRange startSize{1.f};
    /// Degrees, counter-clockwise on screen.
    FloatRange startRotation{0.f};
    ColorRange startColor;
    /// Times the world's gravity (kGravity, towards -Y); 0: none.
    float gravityModifier = 0.f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    /// The most particles one system holds, whatever its data says: an authored maximum beyond it is held
    /// there, so a mistyped value cannot ask for gigabytes.
    static constexpr int kMaxParticles = 100000;
    /// Emission pauses while this many particles live (at most kMaxParticles).
    int maxParticles = 1000;
    /// 0: seeded once from the scene's random source when first played. Otherwise every Play after a stop
    /// replays exactly the same particles.
    int randomSeed = 0;
    ParticleStopAction stopAction = ParticleStopAction::None;

    /// Particles per second while playing.
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
    EmitterShape shape;

    /// Multiplies the start size over the particle's life (0..1); empty: constant.
    ValueCurve sizeOverLifetime;
    /// Multiplies the start colour over the particle's life (0..1); empty: constant.
    ColorGradient colorOverLifetime;

    /// Texture, blend mode and queue of the particles; nullptr: soft round dots, alpha-blended.
    Asset<Material> material;
    /// Multiplies every particle's colour when drawn, living ones included: the run-time tint.
    glm::vec4 mainColor{1.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, duration);
        ASH_FIELD(f, looping);
        ASH_FIELD(f, playOnEnable);
        ASH_FIELD(f, startLifetime);
        ASH_FIELD(f, startSpeed);
        ASH_FIELD(f, startSize);
        ASH_FIELD(f, startRotation);
        ASH_FIELD(f, startColor);
        ASH_FIELD(f, gravityModifier);
        ASH_FIELD(f, simulationSpace);
        ASH_FIELD(f, maxParticles);
        ASH_FIELD(f, randomSeed);
        ASH_FIELD(f, stopAction);
        ASH_FIELD(f, rateOverTime);
        ASH_FIELD(f, bursts);
        ASH_FIELD(f, shape);
        ASH_FIELD(f, sizeOverLifetime);
        ASH_FIELD(f, colorOverLifetime);
        ASH_FIELD(f, material);
        ASH_FIELD(f, mainColor);
        f.Method("Play", &ParticleSystem::Play);
        f.Method("Clear", &ParticleSystem::Clear);
    }

    /// Clones copy the settings; playback and particles start afresh.

    /// Starts emitting. After a stop (or the end of a cycle that does not loop) a new cycle starts at 0;
    /// while playing it does nothing. Living particles are kept.
    void Play();
    /// Stops emitting; the living particles finish their lives unless they are cleared too.
    void Stop(ParticleStopMode mode = ParticleStopMode::StopEmitting);
    /// Removes every living particle (emission goes on if playing).
    void Clear();
    /// Emits `count` particles now, playing or not (up to the maximum).
    void Emit(int count);
    /// Advances by `seconds` of game time: what the frame handler does with the frame's delta.
    void Simulate(float seconds);

    /// Emitting.
    bool IsPlaying() const { return _run.playing; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return _run.playing || !_run.particles.empty(); }
    size_t ParticleCount() const { return _run.particles.size(); }
    /// Seconds into the current cycle.
    float CycleTime() const { return float(_run.time); }
    /// The living particles, in the simulation space. Transient: changes with every step.
    std::span<const Particle> Particles() const { return _run.particles; }
    /// A particle's position in the world now.
    glm::vec3 WorldPosition(const Particle& p) const;
    /// Sets the run-time tint (mainColor).
    void SetColor(glm::vec4 color) { mainColor = color; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterUpdate() override;

private:
    /// maxParticles held within 0..kMaxParticles.
    int Capacity() const;
    void Restart();
    void EnsureSeeded();
    /// Emits one particle `age` seconds old, from the emitter pose interpolated at `along` (0: the pose at
    /// the start of the step, 1: now).
    void Spawn(float age, float along, const glm::mat4& now);
    /// Emits what the rate and the bursts owe for cycle times [from, to), which begin `stepStart` seconds into
    /// a step of `step` seconds.
    void EmitDuring(double from, double to, double stepStart, double step, const glm::mat4& now);
    void Age(Particle& p, float seconds, glm::vec3 gravity) const;
    void UpdateLook(Particle& p) const;
    glm::vec3 GravityInSimulationSpace(const glm::mat4& world) const;

    /// Playback state: a copy starts afresh, so cloning a live system copies only its settings.
    struct Run {
        std::vector<Particle> particles;
        Random random;
        double time = 0.0;
        double emitDebt = 0.0;  // the fraction of a particle the rate owes
        glm::vec3 lastEmitterPosition{0.f};
        bool hasLastPosition = false;
        bool playing = false;
        bool seeded = false;
        bool finished = true;  // the last cycle ended (or none began): Play starts at 0
        bool wasAlive = false;

        Run() = default;
        Run(const Run&) : Run() {}
        Run& operator=(const Run&) = delete;
    };
    Run _run;
};

}  // namespace ash
