#pragma once
// Everything one game session shares: the device facilities, the shared services of the component base
// (game, stores, resource loader, player, camera, publisher root), the single-instance slots and the roots
// kept across scene loads. It lives in the session's scene as a frame-less system, so any component reaches
// it through its scene and two sessions in one process never see each other's state.
//
// Components read it through their base class (VXBehaviour::GAME(), DATAMANAGER(), ..., Platform());
// code that holds a scene uses GameContext::Of(scene).
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/scene/System.h"
#include "game/base/GamePlatform.h"
#include "game/base/VXLogCategories.h"

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace ash {
class Node;
class Scene;
}  // namespace ash

namespace Kestrune {

class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;
namespace GameUtils {
class VXManager;
}

/// The shared services: references to scene components, never owned. A destroyed service reads as unset.
struct GameServices {
    ash::Ref<Game> game;
    ash::Ref<DataManager> dataManager;
    ash::Ref<ResourcesManager> resourcesManager;
    ash::Ref<GameUtils::VXManager> vxManager;
    ash::Ref<Player> player;
    ash::Ref<Cam> cam;

    /// True when the game, store, resource manager, player and camera are all alive (the publisher root is
    /// not part of the test).
    bool IsInit() const;
};

class GameContext final : public ash::System {
public:
    /// Fills the unset services from the scene's roots. The game layer provides it, as only it knows the
    /// service types; without one the services stay as code set them.
    using Discovery = void (*)(ash::Scene& scene, GameServices& services);

    /// The context of `scene`, created on the first request.
    static GameContext& Of(ash::Scene& scene);
    /// The context of `scene`, or nullptr when there is no scene or it has none yet.
    static GameContext* Find(const ash::Scene* scene);

    GamePlatform platform;
    GameServices services;
    Discovery discoverServices = nullptr;
    /// The publisher's diagnostic families as the live publisher root's configuration switches them.
    GameUtils::VXLogCategories publisherLogs = GameUtils::VXLogCategories::None;

    /// Runs the discovery unless every service is already set.
    void DiscoverServices(ash::Scene& scene);

    /// The single-instance slot of one type: the handle of its instance, or none.
    ash::Handle Singleton(std::type_index type) const;
    void SetSingleton(std::type_index type, ash::Handle instance);

    /// Roots that survive scene loads (the publisher root).
    void KeepAcrossLoads(ash::Node& node);
    bool IsKeptAcrossLoads(const ash::Node& node) const;

    /// The session's one T, created on first use and owned by the context: what would otherwise be a static
    /// shared by every game in the process (the event all rivals raise, for instance).
    template <class T>
    T& Shared() {
        for (auto& [key, object] : _shared)
            if (key == std::type_index(typeid(T))) return *static_cast<T*>(object.get());
        auto owned = std::make_shared<T>();
        T& ref = *owned;
        _shared.emplace_back(typeid(T), std::move(owned));
        return ref;
    }

private:
    std::vector<std::pair<std::type_index, ash::Handle>> _singletons;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _shared;
    std::vector<ash::Ref<ash::Node>> _kept;
};

}  // namespace Kestrune
