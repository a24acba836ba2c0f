#pragma once
// The settings records of a particle system: ranges drawn per particle, bursts and the emitter's shape.
#include "engine/scene/ComponentTraits.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace ash {

class Random;

/// A value drawn uniformly between min and max for each particle; equal bounds give a constant.
struct FloatRange {
    ASH_REFLECT_RECORD(FloatRange)
    float min = 1.f;
    float max = 1.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, min);
        ASH_FIELD(f, max);
    }

    FloatRange() = default;
    FloatRange(float constant) : min(constant), max(constant) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}

    /// Draws nothing from `random` when constant, so a constant setting never shifts the other draws.
    float Draw(Random& random) const;
};

/// A colour between two colours for each particle (one random mix of the pair, alpha included); equal
/// colours give a constant.
struct ColorRange {
    ASH_REFLECT_RECORD(ColorRange)
    glm::vec4 min{1.f};
    glm::vec4 max{1.f};

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, min);
        ASH_FIELD(f, max);
    }

    ColorRange() = default;
    ColorRange(glm::vec4 constant) : min(constant), max(constant) {}
    ColorRange(glm::vec4 a, glm::vec4 b) : min(a), max(b) {}

    glm::vec4 Draw(Random& random) const;
};

/// `count` particles at once, `time` seconds into each cycle of the system; repeated `cycles` times,
/// `interval` seconds apart (times past the system's duration never come).
struct ParticleBurst {
    ASH_REFLECT_RECORD(ParticleBurst)
    float time = 0.f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, time);
        ASH_FIELD(f, count);
        ASH_FIELD(f, cycles);
        ASH_FIELD(f, interval);
    }
};

/// Where particles start and which way they fly, in the emitter's own space (its +Z is forward).
/// - Point: at the origin, in any direction.
/// - Sphere: inside the ball of `radius` (on its surface with `fromShell`), flying outwards from the centre.
/// - Cone: from the disc of `radius` across the origin facing +Z, flying forward and spreading out, up to
///   `angle` degrees off +Z at the disc's rim (a radius of 0 spreads from a point).
/// - Box: inside the box of `boxSize` centred on the origin, flying along +Z.
enum class EmitterShapeType : uint8_t { Point, Sphere, Cone, Box };

struct EmitterShape {
    ASH_REFLECT_RECORD(EmitterShape)
    EmitterShapeType type = EmitterShapeType::Cone;
    float radius = 1.f;
    /// Degrees, 0..89 (cone).
    float angle = 25.f;
    glm::vec3 boxSize{1.f};
    bool fromShell = false;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, type);
        ASH_FIELD(f, radius);
        ASH_FIELD(f, angle);
        ASH_FIELD(f, boxSize);
        ASH_FIELD(f, fromShell);
    }

    struct Sample {
        glm::vec3 position;
        glm::vec3 direction;  ///< unit length
    };
    /// One start point and direction.
    Sample Draw(Random& random) const;
};

}  // namespace ash
