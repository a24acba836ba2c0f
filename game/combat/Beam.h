#pragma once
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Node.h"
#include "engine/resources/Template.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ash {
class LineRenderer;
class PhysicsWorld;
}  // namespace ash

namespace Kestrune {

class Monster;

/// A continuous ray from a muzzle to a target (or straight ahead), drawn as a scrolling line between a start
/// and an end effect. The end effect carries the damage volume (BeamDamageTrigger). Every physics step the
/// beam re-aims and stops at the first collider of `collidable` on its way; it goes out by itself as soon as
/// its caster is no longer possessed.
class Beam : public VXBehaviour {
    ASH_COMPONENT(Beam)

    ash::Asset<ash::Template> beamLineRendererPrefab;
    ash::Asset<ash::Template> beamStartPrefab;
    /// Carries the BeamDamageTrigger.
    ash::Asset<ash::Template> beamEndPrefab;
    /// How far before the hit point the end sits.
    float beamEndOffset = 1.f;
    float textureScrollSpeed = 8.f;
    /// World length of one texture repeat.
    float textureLengthScale = 3.f;
    /// Names of the layers that stop the beam.
    std::vector<std::string> collidable;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, beamLineRendererPrefab);
        ASH_FIELD(f, beamStartPrefab);
        ASH_FIELD(f, beamEndPrefab);
        ASH_FIELD(f, beamEndOffset);
        ASH_FIELD(f, textureScrollSpeed);
        ASH_FIELD(f, textureLengthScale);
        ASH_FIELD(f, collidable);
    }

    /// Reach of a beam that hits nothing.
    static constexpr float FREE_LENGTH = 100.f;

    /// Lights the beam from `start` towards `end` (none: straight along the muzzle's forward axis), `size`
    /// wide, its end dealing `damage` per hit to anyone but `caster`.
    void CreateBeam(ash::Node& start, ash::Node* end, float size, float damage, Monster& caster);
    /// Re-aims the beam: from `start` towards `aim` (the world origin means "no aim": straight ahead).
    void ShootBeamInDir(glm::vec3 start, glm::vec3 aim);
    /// Removes the three visual parts.
    void DestroyBeam();
    void StopBeam();

    bool IsCreated() const { return _isCreated; }
    /// The monster of the latest CreateBeam (the beam asks its game for its sounds through it).
    const VXBehaviour& Caster() const;
    ash::Node* beamStart() const { return _beamStart.Get(); }
    ash::Node* beamEnd() const { return _beamEnd.Get(); }
    ash::Node* beam() const { return _beam.Get(); }
    /// The end of the beam at the latest step.
    glm::vec3 EndPoint() const { return _endPoint; }

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;

private:
    /// How far round the muzzle a body counts as pressed on it, and how many colliders are looked at there.
    static constexpr float MUZZLE_PROBE = 0.05f;
    static constexpr int MUZZLE_CANDIDATES = 8;

    /// A ray sees no shape it starts inside, so a body pressed on the muzzle would let the beam through to
    /// whatever stands behind it: the beam then ends at the muzzle, where its end's trigger meets that body.
    bool PressedOnMuzzle(ash::PhysicsWorld& world, glm::vec3 muzzle) const;

    ash::Ref<ash::Node> _startPoint;
    ash::Ref<ash::Node> _target;
    ash::Ref<ash::Node> _beamStart;
    ash::Ref<ash::Node> _beamEnd;
    ash::Ref<ash::Node> _beam;
    ash::Ref<ash::LineRenderer> _line;
    ash::Ref<Monster> _caster;
    glm::vec3 _endPoint{0.f};
    uint32_t _mask = 0;
    bool _isCreated = false;
};

}  // namespace Kestrune
