#pragma once
// The entity test world plus what combat needs: ability slots on the monsters, a recording ability asset,
// and helpers to possess a monster and to build projectiles, beams, volumes and crates in code.
#include "tests/game/entities/EntityWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/AbilityHolder.h"
#include "game/combat/AnAbilitySO.h"

#include <memory>
#include <string>
#include <vector>

namespace Kestrune::test {

/// An ability asset that writes down every hook it receives.
class RecordingAbility : public AnAbilitySO {
public:
    mutable std::vector<std::string> calls;
    void UseAbility(Monster&) const override { calls.push_back("use"); }
    void OnEnterCooldown(Monster&) const override { calls.push_back("cooldown"); }
    void OnAbilityReady(Monster&) const override { calls.push_back("ready"); }
};

template <class T>
ash::Asset<AnAbilitySO> AbilityAsset(std::shared_ptr<T> ability, std::string path = "Abilities/Test") {
    ash::Asset<AnAbilitySO> asset;
    asset.path = std::move(path);
    asset.asset = std::move(ability);
    return asset;
}

class CombatWorld : public EntityWorld {
public:
    /// A monster whose primary and secondary slots hold these abilities (either may be empty).
    Monster& ArmedMonster(glm::vec3 at, ash::Asset<AnAbilitySO> primary, ash::Asset<AnAbilitySO> secondary = {},
                          float baseHps = 200.f) {
        Monster& monster = SpawnMonster(at, baseHps);
        monster.primaryAbility = AddSlot(monster, "Primary", std::move(primary));
        monster.secondAbility = AddSlot(monster, "Second", std::move(secondary));
        return monster;
    }

    ash::Node* AddSlot(Monster& monster, const char* name, ash::Asset<AnAbilitySO> ability) {
        auto node = std::make_unique<ash::Node>(name);
        node->AddComponent<AbilityHolder>()->ability = std::move(ability);
        return monster.GetNode().AddChild(std::move(node));
    }

    /// A monster brought to life by a rival ghost that then stays out of the way.
    Monster& Possessed(Monster& monster) {
        EnemyGhost& rival = SpawnRival(monster.GetNode().Position() + glm::vec3(0.f, 0.f, 30.f));
        Frames(1);
        rival.PossessMonster(monster);
        Frames(1);
        return monster;
    }

    /// The player's ghost inside `monster`.
    Monster& PlayerIn(Monster& monster) {
        BuildLevel();
        Frames(1);
        player->playerGhost()->PossessMonster(monster);
        Frames(1);
        return monster;
    }

    static AbilityHolder& Primary(Monster& monster) { return *SlotOf(monster.primaryAbility); }
    static AbilityHolder& Second(Monster& monster) { return *SlotOf(monster.secondAbility); }
};

}  // namespace Kestrune::test
