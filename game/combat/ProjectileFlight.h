#pragma once
#include "engine/core/Event.h"
#include "engine/physics/RaycastHit.h"
#include "engine/resources/Template.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrune {

/// A shot in flight. The ability pushes its body once; every physics step the projectile sweeps a sphere
/// along the distance its body will cover, against `collidableLayers`, so a fast shot never tunnels through
/// a thin wall or a monster. At the first hit it stops just off the surface, spawns its impact effect, raises
/// onProjectileCollision once and removes itself; its effects linger briefly and then go too. A shot that
/// hits nothing flies on until the level is cleared.
class ProjectileFlight : public ash::Behaviour {
    ASH_COMPONENT(ProjectileFlight)

    /// Scale of the flight, muzzle and impact effects.
    float size = 1.f;
    /// Names of the layers that stop the shot.
    std::vector<std::string> collidableLayers;
    ash::Asset<ash::Template> impactParticle;
    /// Flight effect, spawned as a child at start.
    ash::Asset<ash::Template> projectileParticle;
    ash::Asset<ash::Template> muzzleParticle;
    /// Cast radius when the projectile has no sphere collider of its own.
    float colliderRadius = 1.f;
    /// How far off the hit surface, along its normal, the shot stops.
    float collideOffset = 0.15f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, size);
        ASH_FIELD(f, collidableLayers);
        ASH_FIELD(f, impactParticle);
        ASH_FIELD(f, projectileParticle);
        ASH_FIELD(f, muzzleParticle);
        ASH_FIELD(f, colliderRadius);
        ASH_FIELD(f, collideOffset);
    }

    ProjectileFlight() = default;
    ProjectileFlight(const ProjectileFlight& other)
        : ash::Behaviour(other), size(other.size), collidableLayers(other.collidableLayers),
          impactParticle(other.impactParticle), projectileParticle(other.projectileParticle),
          muzzleParticle(other.muzzleParticle), colliderRadius(other.colliderRadius),
          collideOffset(other.collideOffset) {}

    /// Raised once, at the hit. The hit's pointers are valid during the call only.
    ash::Event<const ash::RaycastHit&>& onProjectileCollision() { return _onProjectileCollision; }
    bool HasCollided() const { return _collided; }
    /// The spawned flight effect, or none.
    ash::Node* FlightEffect() const { return _flight.Get(); }

    /// Life of the flight effect, the impact effect and the trails after the hit, in seconds.
    static constexpr float FLIGHT_EFFECT_LINGER = 3.f;
    static constexpr float IMPACT_EFFECT_LINGER = 5.f;
    static constexpr float TRAIL_LINGER = 2.f;
    static constexpr float MUZZLE_LIFETIME = 1.5f;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;

private:
    void Collide(const ash::RaycastHit& hit);

    ash::Event<const ash::RaycastHit&> _onProjectileCollision;
    ash::Ref<ash::Node> _flight;
    uint32_t _mask = 0;
    bool _collided = false;
};

}  // namespace Kestrune
