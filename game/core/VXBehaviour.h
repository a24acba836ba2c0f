#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/core/Keyboard.h"

#include <functional>
#include <memory>
#include <string>

namespace Kestrune {

class Game;
class DataManager;
class ResourcesManager;
class Player;
class Cam;
namespace GameUtils {
class VXManager;
}

/// Base of every game component. Gives all of them the scene's shared services without wiring: the first
/// component created in a complete scene finds them below the scene's roots (inactive objects included)
/// and publishes them here; later creations only refresh the publisher root. A destroyed service reads as
/// unset and is looked up again by the next creation.
///
/// Subclasses that override OnCreate call VXBehaviour::OnCreate() first; clean-up goes into
/// OnDestroyNotQuitting, which is skipped while the application quits.
class VXBehaviour : public ash::Behaviour {
public:
    // The shared services: references to scene components, never owned, never cleared by code.
    static ash::Ref<Game> GAME;
    static ash::Ref<DataManager> DATAMANAGER;
    static ash::Ref<ResourcesManager> RESOURCESMANAGER;
    static ash::Ref<GameUtils::VXManager> VXMANAGER;
    static ash::Ref<Player> PLAYER;
    static ash::Ref<Cam> CAM;

    /// Reference size of the layouts, in pixels.
    static constexpr float REFERENCE_WIDTH = 1248.f;
    static constexpr float REFERENCE_HEIGHT = 2688.f;

    VXBehaviour() = default;
    /// Clones (template instantiation) start with no keyboard and not quitting.
    VXBehaviour(const VXBehaviour& other) : ash::Behaviour(other) {}

    /// Set once the application started to quit.
    bool isQuitting = false;

    // The services, through the instance.
    ash::Ref<Game> game() const { return GAME; }
    ash::Ref<DataManager> dataManager() const { return DATAMANAGER; }
    ash::Ref<ResourcesManager> resourcesManager() const { return RESOURCESMANAGER; }
    ash::Ref<GameUtils::VXManager> vxManager() const { return VXMANAGER; }
    ash::Ref<Player> player() const { return PLAYER; }
    ash::Ref<Cam> cam() const { return CAM; }

    /// True when the game, store, resource manager, player and camera are all set (the publisher root is
    /// not part of the test).
    static bool IsInit();

    /// Calls `callback` once after `delay` seconds of game time (real time when `unscaleTIme`); even a delay
    /// of 0 waits for a later frame. Dropped for good when this component dies or its object is deactivated.
    void InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme = false);

    /// Screen width in pixels / 1248 and height / 2688.
    static float ScreenScaleW();
    static float ScreenScaleH();

    /// Opens the on-screen keyboard; `callback` receives the text once the user confirms it. A cancelled
    /// keyboard, or one that lost focus, calls nothing. Opening again replaces the pending request.
    void OpenKeyboard(std::function<void(const std::string&)> callback, const std::string& text = "",
                      KeyboardKind keyboardType = KeyboardKind::Text, bool autocorrection = true,
                      bool multiline = false, bool secure = false, bool alert = false,
                      const std::string& textPlaceholder = "", int characterLimit = 0);

protected:
    void OnCreate() override;
    void OnQuit() override;
    void OnDestroy() override;
    /// Clean-up that must not run while the application quits (other objects may already be gone then).
    virtual void OnDestroyNotQuitting() {}

private:
    static void DiscoverServices(ash::Scene& scene);
    ash::Routine WaitKeyboardDone(std::shared_ptr<IKeyboard> keyboard);

    std::shared_ptr<IKeyboard> _keyboard;
    std::function<void(const std::string&)> _keyboardAction;
};

}  // namespace Kestrune
