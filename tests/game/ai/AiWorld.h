#pragma once
// The combat test world plus what the brains need: eyes on the monsters, rival ghosts that carry the ghost
// AI, plain targets and walls on chosen layers.
#include "tests/game/combat/CombatWorld.h"

#include "game/ai/AIGhost.h"
#include "game/ai/AIMonster.h"
#include "game/ai/RadiusTargetDetector.h"

#include <memory>

namespace Kestrune::test {

class AiWorld : public CombatWorld {
public:
    /// An ability of this range that cools down for `cooldown` seconds.
    static ash::Asset<AnAbilitySO> Ranged(std::shared_ptr<RecordingAbility>& out, float range, float cooldown,
                                          const char* path) {
        out = std::make_shared<RecordingAbility>();
        out->range = range;
        out->cooldownTime = cooldown;
        return AbilityAsset(out, path);
    }

    /// Gives `monster` an eye that looks for ghosts within `radius`.
    static RadiusTargetDetector& GiveEyes(Monster& monster, float radius) {
        RadiusTargetDetector& detector = Eye(monster.GetNode(), radius);
        detector.seeThroughWalls = true;
        monster.aTargetDetector = &detector;
        return detector;
    }

    /// A detector on `node` looking for ghosts. The layers are resolved when a detector comes alive, so the
    /// node is switched off while it is set up.
    static RadiusTargetDetector& Eye(ash::Node& node, float radius, bool seeThroughWalls = false) {
        const bool active = node.ActiveSelf();
        node.SetActive(false);
        auto* detector = node.AddComponent<RadiusTargetDetector>();
        detector->targetedLayers = {"Ghosts"};
        detector->aggroRadius = radius;
        detector->seeThroughWalls = seeThroughWalls;
        node.SetActive(active);
        return *detector;
    }

    /// A kinematic body on `layer`; it moves only when a test moves it.
    ash::Node& Target(glm::vec3 at, const char* layer = "Ghosts", float radius = 0.4f) {
        ash::Node* node = scene.CreateNode("Target");
        node->SetLayer(ash::Layers::NameToLayer(layer));
        node->SetPosition(at);
        auto* body = node->AddComponent<ash::RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        node->AddComponent<ash::SphereCollider>()->SetRadius(radius);
        return *node;
    }

    ash::Node& Wall(glm::vec3 at, glm::vec3 size) {
        ash::Node* node = scene.CreateNode("Wall");
        node->SetPosition(at);
        node->AddComponent<ash::BoxCollider>()->SetSize(size);
        return *node;
    }

    /// A rival ghost run by the ghost AI, its detector seeing possessable monsters within `sight`.
    EnemyGhost& SmartRival(glm::vec3 at, float sight = 30.f) {
        EnemyGhost& rival = SpawnRival(at);
        static_cast<RadiusTargetDetector*>(rival.aTargetDetector.Get())->aggroRadius = sight;
        rival.GetNode().AddComponent<AIGhost>()->possessRange = 1.5f;
        return rival;
    }
};

}  // namespace Kestrune::test
