/*
 * Builds a beam from three spawned parts and re-aims it every physics step. CreateBeam stores the
 * muzzle, target and caster, spawns the parts and aims once; OnFixedUpdate then repeats the aim
 * from the current positions until the caster is gone or no longer possessed. ShootBeamInDir finds
 * the end point, then moves the parts, the line and its texture to match. Each part is optional
 * and is tested before use.
 */
#include "game/combat/Beam.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/combat/BeamDamageTrigger.h"
#include "game/combat/CombatLayers.h"
#include "game/core/Game.h"
#include "game/entities/Monster.h"

#include <glm/geometric.hpp>

#include <array>

namespace Kestrune {
namespace {

ash::Node* Spawn(const Beam& beam, const ash::Asset<ash::Template>& prefab, glm::vec3 at, float size) {
    if (!prefab) return nullptr;
    ash::Scene& scene = *beam.GetScene();
    Game* game = beam.GAME().Get();
    // The parts are not children of the beam, so destroying its node would not remove them;
    // DestroyBeam does that.
    ash::Node* parent = game ? game->trash.Get() : nullptr;
    ash::Node* node = scene.Instantiate(prefab->Root(), at, glm::quat(1.f, 0.f, 0.f, 0.f), parent);
    node->SetLocalScale(glm::vec3(size));
    return node;
}

void LookAtIfApart(ash::Node* node, glm::vec3 at) {
    // Coinciding points give no direction to look in, as when the beam ends at the muzzle. The
    // squared limit 1e-10 is a distance of 0.00001.
    if (node && glm::dot(at - node->Position(), at - node->Position()) > 1e-10f) node->LookAt(at);
}

}  // namespace

// Falls back to the beam itself before CreateBeam or once the monster is gone, so callers always
// get a behaviour to ask for the sound manager.
const VXBehaviour& Beam::Caster() const {
    if (const Monster* caster = _caster.Get()) return *caster;
    return *this;
}

void Beam::OnCreate() {
    VXBehaviour::OnCreate();
    // The layer names become a mask once, so changing `collidable` later does not affect this
    // beam.
    _mask = MaskOfLayers(collidable);
}

void Beam::CreateBeam(ash::Node& start, ash::Node* end, float size, float damage, Monster& caster) {
    // These references must be set before the ShootBeamInDir call at the end, which reads the
    // muzzle and the caster.
    _caster = &caster;
    _startPoint = &start;
    _target = end;
    const glm::vec3 muzzle = start.Position();
    _beamStart = Spawn(*this, beamStartPrefab, muzzle, size);
    // The end is not known yet, so the part waits at the origin until the first aim below.
    _beamEnd = Spawn(*this, beamEndPrefab, glm::vec3(0.f), size);
    _beam = Spawn(*this, beamLineRendererPrefab, muzzle, size);
    if (ash::Node* endNode = _beamEnd.Get())
        if (BeamDamageTrigger* trigger = endNode->FindInSubtree<BeamDamageTrigger>()) {
            trigger->damage = damage;
            trigger->ignored = static_cast<IDamageable*>(&caster);
        }
    _line = _beam ? _beam->FindInSubtree<ash::LineRenderer>() : nullptr;
    if (ash::LineRenderer* line = _line.Get()) {
        line->startWidth = size;
        line->endWidth = size;
    }
    _isCreated = true;
    ShootBeamInDir(muzzle, end ? end->Position() : glm::vec3(0.f));
}

void Beam::OnFixedUpdate() {
    if (!_isCreated) return;
    const ash::Node* target = _target.Get();
    if (const ash::Node* start = _startPoint.Get())
        ShootBeamInDir(start->Position(), target ? target->Position() : glm::vec3(0.f));
    const Monster* caster = _caster.Get();
    if (!caster || caster->monsterState() != Monster::MonsterState::Possessed) StopBeam();
}

void Beam::ShootBeamInDir(glm::vec3 start, glm::vec3 aim) {
    const ash::Node* startPoint = _startPoint.Get();
    if (!startPoint) return;
    const glm::vec3 direction =
        glm::dot(aim, aim) < 1e-10f ? startPoint->Forward() : aim - startPoint->Position();
    // With the aim on the muzzle there is no direction, so the parts keep their last place.
    if (glm::dot(direction, direction) < 1e-10f) return;
    const glm::vec3 unit = glm::normalize(direction);
    glm::vec3 end = GetNode().Position() + direction * FREE_LENGTH;
    ash::RaycastHit hit;
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(*GetScene());
    if (world && PressedOnMuzzle(*world, start)) {
        end = start;
    } else if (world &&
               world->Raycast(start, direction, ash::PhysicsWorld::kInfinity, hit, _mask, ash::QueryTriggers::Ignore)) {
        // Backs off along the unit direction: a hit 6 away with an offset of 1 puts the end 5 from
        // the muzzle.
        end = hit.point - unit * beamEndOffset;
        ASH_LOG_DEBUG("combat", "Beam hit {}", hit.collider ? hit.collider->GetNode().Name() : std::string());
    }
    _endPoint = end;
    if (ash::Node* node = _beamStart.Get()) node->SetPosition(startPoint->Position());
    if (ash::Node* node = _beam.Get()) node->SetPosition(startPoint->Position());
    if (ash::Node* node = _beamEnd.Get()) node->SetPosition(end);
    // The parts are turned after they are placed, because the look direction is measured from
    // their new positions.
    LookAtIfApart(_beamStart.Get(), end);
    LookAtIfApart(_beamEnd.Get(), startPoint->Position());
    if (ash::LineRenderer* line = _line.Get()) {
        line->positions.resize(2);
        line->positions[0] = start;
        line->positions[1] = end;
        ash::Material& material = line->GetMaterial();
        material.SetTextureScale({glm::length(end - start) / textureLengthScale, 1.f});
        const glm::vec2 offset = material.TextureOffset();
        // Continues from the material's present offset, so the scroll does not restart: speed 8
        // and a delta of 0.02 s shift it by 0.16.
        material.SetTextureOffset({offset.x - GetTime().Delta() * textureScrollSpeed, offset.y});
    }
}

bool Beam::PressedOnMuzzle(ash::PhysicsWorld& world, glm::vec3 muzzle) const {
    std::array<ash::Collider*, MUZZLE_CANDIDATES> found{};
    const int n = world.OverlapSphereInto(muzzle, MUZZLE_PROBE, found.data(), int(found.size()), _mask,
                                          ash::QueryTriggers::Ignore);
    const Monster* caster = _caster.Get();
    for (int i = 0; i < n; ++i) {
        // Climbs to the nearest node with a Monster. A wall has none and counts as pressed on the
        // muzzle; the caster's own colliders are passed over, or its body could hold the beam at
        // the muzzle.
        const ash::Node* node = &found[size_t(i)]->GetNode();
        while (node && !node->GetComponent<Monster>()) node = node->Parent();
        if (!node || node->GetComponent<Monster>() != caster) return true;
    }
    return false;
}

void Beam::DestroyBeam() {
    ash::Scene& scene = *GetScene();
    for (ash::Node* part : {_beamStart.Get(), _beamEnd.Get(), _beam.Get()})
        if (part) scene.Destroy(part);
}

void Beam::StopBeam() {
    // Makes OnFixedUpdate return early, so the removed beam is no longer aimed.
    _isCreated = false;
    DestroyBeam();
}

}  // namespace Kestrune
