#pragma once
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec3.hpp>

#include <array>

namespace ash {
class Collider;
}

namespace Kestrune {

/// The burning part of a flame: every physics step of play it hurts each damageable entity (monster or ghost;
/// nobody is spared) that reaches into the cone ahead of its object, along the object's forward axis. Placed
/// under a turret's flame object, it acts only while that object is shown, that is while the turret burns.
/// The entities' own 0.1 s invincibility sets the rate: about `damage` every 0.1 s.
class FlameCone : public VXBehaviour {
    ASH_COMPONENT(FlameCone)

    static constexpr int MAX_TOUCHED = 32;
    /// Width of the nozzle the cone starts from, metres.
    static constexpr float NOZZLE_RADIUS = 0.25f;

    float damage = 3.f;
    /// Reach of the flame, metres; must be above 0.
    float range = 4.f;
    /// Degrees from the axis to the cone's side; must be above 0 and below 90.
    float halfAngle = 20.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, damage);
        ASH_FIELD(f, range);
        ASH_FIELD(f, halfAngle);
    }

    /// Whether `point` lies in the cone that starts at `origin` along the unit vector `axis`.
    static bool InCone(glm::vec3 origin, glm::vec3 axis, float range, float halfAngleDegrees, glm::vec3 point);

protected:
    void OnStart() override;
    void OnFixedUpdate() override;

private:
    std::array<ash::Collider*, MAX_TOUCHED> _touched{};
};

}  // namespace Kestrune
