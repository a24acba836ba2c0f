/*
 * Keeps one context per scene, created on demand, and answers for its shared services,
 * single-instance slots and kept roots. Services and roots are held by reference and instances by
 * handle, so none is kept alive from here. Discovery depends on the liveness test and can run
 * again once a required service is destroyed.
 */
#include "game/base/GameContext.h"

#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <memory>

namespace Kestrune {
namespace {

// The service types are only declared here: liveness is read from the handle alone.
template <class T>
bool Alive(const ash::Ref<T>& ref) {
    return ash::Object::Resolve(ref.GetHandle()) != nullptr;
}

}  // namespace

bool GameServices::IsInit() const {
    return Alive(game) && Alive(dataManager) && Alive(resourcesManager) && Alive(player) && Alive(cam);
}

GameContext& GameContext::Of(ash::Scene& scene) {
    if (GameContext* existing = scene.GetSystem<GameContext>()) return *existing;
    return scene.AddSystem<GameContext>();
}

GameContext* GameContext::Find(const ash::Scene* scene) { return scene ? scene->GetSystem<GameContext>() : nullptr; }

// A missing publisher root alone does not start discovery, since IsInit leaves it out.
void GameContext::DiscoverServices(ash::Scene& scene) {
    if (discoverServices && !services.IsInit()) discoverServices(scene, services);
}

ash::Handle GameContext::Singleton(std::type_index type) const {
    for (const auto& [key, handle] : _singletons)
        if (key == type) return handle;
    return {};
}

// Overwrites the slot of a known type, so each type has one entry and the lookup's first match is
// the current one.
void GameContext::SetSingleton(std::type_index type, ash::Handle instance) {
    for (auto& [key, handle] : _singletons)
        if (key == type) {
            handle = instance;
            return;
        }
    _singletons.emplace_back(type, instance);
}

void GameContext::KeepAcrossLoads(ash::Node& node) {
    // Roots destroyed since the last call are dropped first, which keeps the list from growing
    // across loads.
    std::erase_if(_kept, [](const ash::Ref<ash::Node>& n) { return n == nullptr; });
    if (!IsKeptAcrossLoads(node)) _kept.emplace_back(&node);
}

bool GameContext::IsKeptAcrossLoads(const ash::Node& node) const {
    return std::any_of(_kept.begin(), _kept.end(), [&](const ash::Ref<ash::Node>& n) { return n.Get() == &node; });
}

}  // namespace Kestrune
