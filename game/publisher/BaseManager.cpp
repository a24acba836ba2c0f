#include "game/publisher/BaseManager.h"

#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

GameContext* BaseManager::Context() const {
    // A component never changes scene (clones start uncached), so the first lookup holds for its life.
    if (!_context)
        if (ash::Scene* scene = GetScene()) _context = &GameContext::Of(*scene);
    return _context;
}

GamePlatform& BaseManager::Platform() const {
    GameContext* context = Context();
    ASH_ASSERT(context != nullptr);
    return context->platform;
}

ash::Ref<VXManager> BaseManager::VXMANAGER() const {
    const GameContext* context = Context();
    return context ? context->services.vxManager : nullptr;
}

namespace {

// The session's slot for the cross-promotion box, kept in its context.
struct CrossPromoSlot {
    ash::Ref<BaseManager> box;
};

}  // namespace

ash::Ref<BaseManager> BaseManager::CROSSPROMO() const {
    GameContext* context = Context();
    return context ? context->Shared<CrossPromoSlot>().box : nullptr;
}

void BaseManager::SetCrossPromo(ash::Ref<BaseManager> box) {
    if (GameContext* context = Context()) context->Shared<CrossPromoSlot>().box = box;
}

VXManager* BaseManager::OwningRoot() const { return VXManager::RootOf(*this); }

}  // namespace Kestrune::GameUtils
