#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/base/GameConfig.h"
#include "game/base/GameContext.h"
#include "game/base/Keyboard.h"

#include <functional>
#include <memory>
#include <string>

namespace Kestrune {

/// Base of every game component. Gives all of them their session's shared services without wiring: the
/// first component created in a complete scene asks the scene's GameContext to find them below the scene's
/// roots (inactive objects included); later creations find them set. A destroyed service reads as unset
/// and is looked up again by the next creation.
///
/// The services are member accessors, `GAME()`, `DATAMANAGER()`, `RESOURCESMANAGER()`, `VXMANAGER()`,
/// `PLAYER()`, `CAM()` (and the lower-case `game()` ... `cam()`), reading this component's scene context:
/// one cached pointer and one handle check each. A component outside any scene reads every service as none.
///
/// Subclasses that override OnCreate call VXBehaviour::OnCreate() first; clean-up goes into
/// OnDestroyNotQuitting, which is skipped while the application quits.
class VXBehaviour : public ash::Behaviour {
public:
    /// Reference size of the layouts, in pixels.
    static constexpr float REFERENCE_WIDTH = float(GameConfig::REFERENCE_WIDTH);
    static constexpr float REFERENCE_HEIGHT = float(GameConfig::REFERENCE_HEIGHT);

    VXBehaviour() = default;
    /// Clones (template instantiation) start with no keyboard, not quitting, and find their own scene's
    /// context.
    VXBehaviour(const VXBehaviour& other) : ash::Behaviour(other) {}

    /// Set once the application started to quit.
    bool isQuitting = false;

    // The shared services of this component's session.
    ash::Ref<Game> GAME() const { return Services().game; }
    ash::Ref<DataManager> DATAMANAGER() const { return Services().dataManager; }
    ash::Ref<ResourcesManager> RESOURCESMANAGER() const { return Services().resourcesManager; }
    ash::Ref<GameUtils::VXManager> VXMANAGER() const { return Services().vxManager; }
    ash::Ref<Player> PLAYER() const { return Services().player; }
    ash::Ref<Cam> CAM() const { return Services().cam; }
    ash::Ref<Game> game() const { return GAME(); }
    ash::Ref<DataManager> dataManager() const { return DATAMANAGER(); }
    ash::Ref<ResourcesManager> resourcesManager() const { return RESOURCESMANAGER(); }
    ash::Ref<GameUtils::VXManager> vxManager() const { return VXMANAGER(); }
    ash::Ref<Player> player() const { return PLAYER(); }
    ash::Ref<Cam> cam() const { return CAM(); }

    /// The context of this component's scene (created on first use); nullptr outside a scene.
    GameContext* Context() const;
    /// The session's device facilities. Asserts outside a scene: only live components reach the device.
    GamePlatform& Platform() const;

    /// True when the game, store, resource manager, player and camera are all set (the publisher root is
    /// not part of the test).
    bool IsInit() const { return Services().IsInit(); }

    /// Calls `callback` once after `delay` seconds of game time (real time when `unscaleTIme`); even a delay
    /// of 0 waits for a later frame. Dropped for good when this component dies or its object is deactivated.
    void InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme = false);

    /// Screen width in pixels / 1248 and height / 2688.
    float ScreenScaleW() const;
    float ScreenScaleH() const;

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
    const GameServices& Services() const;
    ash::Routine WaitKeyboardDone(std::shared_ptr<ash::TextKeyboard> keyboard);

    mutable GameContext* _context = nullptr;
    std::shared_ptr<ash::TextKeyboard> _keyboard;
    std::function<void(const std::string&)> _keyboardAction;
};

}  // namespace Kestrune
