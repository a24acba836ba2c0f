/*
 * Relays each attribution call to the registered services in the order they were added, skipping a
 * reference whose Get() gives null.
 */
#include "game/publisher/MmpManager.h"

#include "engine/scene/Node.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

void MmpManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetMmpManager(this);
}

void MmpManager::AddService(ash::Ref<MmpBaseManager> service) {
    if (service != nullptr) _mmps.push_back(service);
}

void MmpManager::Init() {
    for (auto& service : _mmps) {
        if (MmpBaseManager* s = service.Get()) {
            // Activated ahead of its own Init, so the service initialises on an active node.
            s->GetNode().SetActive(true);
            s->Init();
        }
    }
    // Set before the event, so a handler that asks IsInitialised() gets true.
    _initialised = true;
    OnMmpsInit.Raise();
}

void MmpManager::SendEvent(const std::string& eventName) {
    for (auto& service : _mmps)
        if (MmpBaseManager* s = service.Get()) s->SendEvent(eventName);
}

void MmpManager::SetConsent(bool consent) {
    for (auto& service : _mmps)
        if (MmpBaseManager* s = service.Get()) s->SetConsent(consent);
}

}  // namespace Kestrune::GameUtils
