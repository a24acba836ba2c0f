/*
 * Looks up effect templates by name and spawns them under the game's trash node. The other play
 * methods go through PlayVfx, which returns nullptr when the template, game, trash or scene is
 * missing, so a failed lookup simply ends as no effect. The possession and exit effects also take
 * a tint, chosen by comparing the owner with the player's current ghost.
 */
#include "game/entities/VfxManager.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/Game.h"
#include "game/core/Player.h"
#include "game/entities/AGhost.h"
#include "game/entities/PlayerGhost.h"

#include <algorithm>

namespace Kestrune {

const ash::Node* VfxManager::GetPrefab(std::string_view name) {
    // An entry whose template is unset gives nullptr without a log line; the error below is for
    // unknown names.
    for (const Dictionary& entry : prefabs)
        if (entry.name == name) return entry.prefab ? &entry.prefab->Root() : nullptr;
    if (std::find(_missing.begin(), _missing.end(), name) == _missing.end()) {
        _missing.emplace_back(name);
        ASH_LOG_ERROR("game", "effect '{}' is not in the effects catalogue", name);
    }
    return nullptr;
}

ash::Node* VfxManager::PlayVfx(const ash::Node* prefab, glm::vec3 position, glm::quat rotation, float size) {
    Game* game = GAME().Get();
    ash::Scene* scene = GetScene();
    if (!prefab || !game || !game->trash || !scene) return nullptr;
    ash::Node* fx = scene->Instantiate(*prefab, position, rotation, game->trash.Get());
    // This replaces the root's local scale, so the size is absolute and not a factor on the scale
    // authored in the template.
    fx->SetLocalScale(glm::vec3(size));
    return fx;
}

ash::Node* VfxManager::GetNPlayVfx(std::string_view name, glm::vec3 position, glm::quat rotation, float size) {
    return PlayVfx(GetPrefab(name), position, rotation, size);
}

ash::Node* VfxManager::PlayVfxWithColor(const ash::Node* prefab, glm::vec3 position, glm::quat rotation, float size,
                                        glm::vec4 color) {
    ash::Node* fx = PlayVfx(prefab, position, rotation, size);
    if (!fx) return nullptr;
    std::vector<ash::ParticleSystem*> systems;
    fx->FindAllInSubtree(systems);
    for (ash::ParticleSystem* system : systems) SetColorMain(*system, color);
    return fx;
}

void VfxManager::SetColorMain(ash::ParticleSystem& system, glm::vec4 color) {
    // A range collapses to one plain colour; the alpha that shapes the effect is its lower bound's.
    const float alpha = system.startColor.min.a;
    // The alpha passed in is ignored. A start range with alphas 0.4 to 0.9, tinted cyan, becomes
    // the single colour (0, 1, 1, 0.4).
    system.startColor = ash::ColorRange(glm::vec4(color.r, color.g, color.b, alpha));
}

void VfxManager::PlayPocessVFX(const ash::Node& fxPos, const AGhost* owner) {
    const glm::vec3 at = fxPos.Position();
    PlayVfxWithColor(GetPrefab("Pocess2"), at, FlatRotation(), 5.f, GhostColor(owner));
    GetNPlayVfx("PocessGround", at, FlatRotation(), 2.f);
}

void VfxManager::PlayExitVFX(const ash::Node& fxPos, const AGhost* owner) {
    PlayVfxWithColor(GetPrefab("Exit"), fxPos.Position() + glm::vec3(0.f, 0.2f, 0.f), FlatRotation(), 0.75f,
                     GhostColor(owner));
}

glm::vec4 VfxManager::GhostColor(const AGhost* owner) const {
    const Player* player = PLAYER().Get();
    // The owner must be tested first: a null owner could otherwise equal the missing ghost of a
    // player who has none, and get the player's colour.
    const bool isPlayer = owner && player && player->playerGhost() == owner;
    return glm::vec4(isPlayer ? PLAYER_COLOR : RIVAL_COLOR, 1.f);
}

glm::quat VfxManager::FlatRotation() { return glm::angleAxis(glm::radians(-90.f), glm::vec3(1.f, 0.f, 0.f)); }

}  // namespace Kestrune
