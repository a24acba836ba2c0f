#pragma once
// The combat test world plus builders for the hazards, made in code the way the level templates make them.
#include "tests/game/combat/CombatWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/hazards/Elevator.h"
#include "game/hazards/FlameCone.h"
#include "game/hazards/FlameTurret.h"
#include "game/hazards/Parachute.h"
#include "game/hazards/Wall.h"
#include "game/hazards/Whirlwind.h"

#include <memory>
#include <vector>

namespace Kestrune::test {

class HazardWorld : public CombatWorld {
public:
    /// A node under the map (or loose) that comes alive when `ready` has filled it.
    template <class Fill>
    ash::Node& Build(const char* name, glm::vec3 at, Fill&& ready) {
        ash::Node* parent = game->map() ? &game->map()->GetNode() : nullptr;
        ash::Node* node = scene.CreateNode(name, parent);
        node->SetActive(false);
        node->SetPosition(at);
        ready(*node);
        node->SetActive(true);
        return *node;
    }

    /// A turret at `at` whose flame points along +Z: turret / FlameObject (FlameCone) / Flame (particles).
    FlameTurret& Turret(glm::vec3 at, bool timed, bool isActivated = false, float fireRate = 1.f) {
        FlameTurret* turret = nullptr;
        Build("Turret", at, [&](ash::Node& root) {
            ash::Node* object = scene.CreateNode("FlameObject", &root);
            object->SetLocalPosition({0.f, 0.6f, 0.f});
            // As authored: the flame shows only once the turret lights it in play.
            object->SetActive(false);
            auto* cone = object->AddComponent<FlameCone>();
            cone->damage = 5.f;
            cone->range = 4.f;
            cone->halfAngle = 20.f;
            ash::Node* flame = scene.CreateNode("Flame", object);
            turret = root.AddComponent<FlameTurret>();
            turret->flame = flame->AddComponent<ash::ParticleSystem>();
            turret->TimedTurret = timed;
            turret->isActivated = isActivated;
            turret->fireRate = fireRate;
        });
        return *turret;
    }

    /// A whirlwind with a trigger of `radius` gliding through `points` (a sibling path node, as levels have).
    Whirlwind& Twister(glm::vec3 at, std::vector<glm::vec3> points, float speed, float upForce, float attract,
                       float radius = 1.5f) {
        ash::Node* path = scene.CreateNode("Path");
        for (glm::vec3 p : points) scene.CreateNode("Point", path)->SetPosition(p);
        Whirlwind* wind = nullptr;
        Build("Whirlwind", at, [&](ash::Node& root) {
            auto* body = root.AddComponent<ash::RigidBody>();
            body->SetKinematic(true);
            auto* trigger = root.AddComponent<ash::SphereCollider>();
            trigger->SetRadius(radius);
            trigger->SetTrigger(true);
            wind = root.AddComponent<Whirlwind>();
            wind->_path = path;
            wind->_speed = speed;
            wind->_upForce = upForce;
            wind->_attractForce = attract;
        });
        return *wind;
    }

    /// A loose ball with its own body: what hazards push around.
    ash::RigidBody& Ball(glm::vec3 at, bool gravity = true, float radius = 0.4f) {
        ash::RigidBody* body = nullptr;
        Build("Ball", at, [&](ash::Node& root) {
            body = root.AddComponent<ash::RigidBody>();
            body->SetUseGravity(gravity);
            root.AddComponent<ash::SphereCollider>()->SetRadius(radius);
        });
        return *body;
    }

    /// A kinematic platform 4 x 0.4 x 4 whose top is at `at.y`.
    Elevator& Lift(glm::vec3 at, float duration, float distance, float interval) {
        Elevator* lift = nullptr;
        Build("Lift", at, [&](ash::Node& root) {
            root.AddComponent<ash::RigidBody>()->SetKinematic(true);
            auto* box = root.AddComponent<ash::BoxCollider>();
            box->SetSize({4.f, 0.4f, 4.f});
            box->SetCenter({0.f, -0.2f, 0.f});
            lift = root.AddComponent<Elevator>();
            lift->_moveUpDuration = duration;
            lift->_moveUpDistance = distance;
            lift->_moveInterval = interval;
        });
        return *lift;
    }

    /// A wall of `count` stacked bricks held by kinematic bodies.
    Wall& BrickWall(glm::vec3 at, int count) {
        Wall* wall = nullptr;
        Build("Wall", at, [&](ash::Node& root) {
            wall = root.AddComponent<Wall>();
            for (int i = 0; i < count; ++i) {
                ash::Node* brick = scene.CreateNode("Brick", &root);
                brick->SetLocalPosition({float(i % 2) * 1.1f, 0.25f + 0.5f * float(i / 2), 0.f});
                brick->AddComponent<ash::RigidBody>()->SetKinematic(true);
                brick->AddComponent<ash::BoxCollider>()->SetSize({1.f, 0.5f, 0.5f});
            }
        });
        return *wall;
    }

    /// A monster floating down under a canopy from `at`.
    Monster& Parachutist(glm::vec3 at) {
        Monster& monster = SpawnMonster(at);
        ash::Node& node = monster.GetNode();
        node.GetComponent<ash::RigidBody>()->SetUseGravity(true);
        node.SetActive(false);
        ash::Node* canopy = scene.CreateNode("Canopy", &node);
        canopy->SetLocalPosition({0.f, 2.f, 0.f});
        node.AddComponent<Parachute>()->parachute = canopy;
        node.SetActive(true);
        return monster;
    }

    /// A block of ground (layer Default) whose top is at `height`.
    void Ground(glm::vec3 centre, float height, glm::vec3 size = {6.f, 0.f, 6.f}) {
        ash::Node* block = scene.CreateNode("Block");
        block->SetPosition({centre.x, height / 2.f, centre.z});
        block->AddComponent<ash::BoxCollider>()->SetSize({size.x, height, size.z});
    }
};

inline float Lost(const Monster& monster) { return monster.baseHps - monster.hps(); }

}  // namespace Kestrune::test
