/*
 * Fills a set of static service references from the scene and gives components delayed calls and
 * keyboard input. A creation that finds the set incomplete walks the scene's roots and fills only
 * the empty slots, so services may sit under different roots. Keyboard requests keep their
 * callback and keyboard in members, while a routine polls for the end and compares its own
 * keyboard with the current one.
 */
#include "game/core/VXBehaviour.h"

#include "engine/scene/Scene.h"
#include "game/core/Cam.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GamePlatform.h"
#include "game/core/Player.h"
#include "game/core/ResourcesManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune {

ash::Ref<Game> VXBehaviour::GAME;
ash::Ref<DataManager> VXBehaviour::DATAMANAGER;
ash::Ref<ResourcesManager> VXBehaviour::RESOURCESMANAGER;
ash::Ref<GameUtils::VXManager> VXBehaviour::VXMANAGER;
ash::Ref<Player> VXBehaviour::PLAYER;
ash::Ref<Cam> VXBehaviour::CAM;

bool VXBehaviour::IsInit() {
    return GAME != nullptr && DATAMANAGER != nullptr && RESOURCESMANAGER != nullptr && PLAYER != nullptr &&
           CAM != nullptr;
}

void VXBehaviour::OnCreate() {
    // Comes before the early return, so the publisher root is refreshed even when the other
    // services are already set.
    VXMANAGER = GameUtils::VXManager::instance;
    if (IsInit()) return;
    if (ash::Scene* scene = GetScene()) DiscoverServices(*scene);
}

void VXBehaviour::DiscoverServices(ash::Scene& scene) {
    // A lookup that finds nothing leaves its service unset, so the next creation scans again.
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        const ash::Node& root = *scene.Root(i);
        // Filled slots are skipped, so the first root that holds a service wins over later ones.
        if (GAME == nullptr) GAME = root.FindInSubtree<Game>(true);
        if (DATAMANAGER == nullptr) DATAMANAGER = root.FindInSubtree<DataManager>(true);
        if (RESOURCESMANAGER == nullptr) RESOURCESMANAGER = root.FindInSubtree<ResourcesManager>(true);
        if (PLAYER == nullptr) PLAYER = root.FindInSubtree<Player>(true);
        if (CAM == nullptr) CAM = root.FindInSubtree<Cam>(true);
        if (IsInit()) return;
    }
}

void VXBehaviour::OnQuit() { isQuitting = true; }

void VXBehaviour::OnDestroy() {
    // Relies on OnQuit having set the flag before destruction starts; otherwise the clean-up runs
    // as in normal play.
    if (!isQuitting) OnDestroyNotQuitting();
}

void VXBehaviour::InvokeCallback(float delay, std::function<void()> callback, bool unscaleTIme) {
    RunAfter(delay, std::move(callback), unscaleTIme);
}

// Width and height scale separately: a screen 624 pixels wide gives 0.5 here, whatever its height.
float VXBehaviour::ScreenScaleW() { return float(GamePlatform::Screen().width) / REFERENCE_WIDTH; }
float VXBehaviour::ScreenScaleH() { return float(GamePlatform::Screen().height) / REFERENCE_HEIGHT; }

void VXBehaviour::OpenKeyboard(std::function<void(const std::string&)> callback, const std::string& text,
                               KeyboardKind keyboardType, bool autocorrection, bool multiline, bool secure,
                               bool alert, const std::string& textPlaceholder, int characterLimit) {
    _keyboardAction = std::move(callback);
    KeyboardRequest request{text,  keyboardType, autocorrection, multiline, secure,
                            alert, textPlaceholder, characterLimit};
    _keyboard = GamePlatform::Keyboard().Open(request);
    // The routine receives its own shared pointer, which keeps this keyboard alive while it waits
    // even if a newer request replaces the member.
    if (_keyboard) StartRoutine(WaitKeyboardDone(_keyboard));
}

ash::Routine VXBehaviour::WaitKeyboardDone(std::shared_ptr<IKeyboard> keyboard) {
    while (keyboard->IsActive()) co_await ash::NextFrame{};
    // A keyboard replaced by a newer one while it was open reports to nobody.
    if (keyboard != _keyboard) co_return;
    if (keyboard->Status() == KeyboardStatus::Done && _keyboardAction) _keyboardAction(keyboard->Text());
}

}  // namespace Kestrune
