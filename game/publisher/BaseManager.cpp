#include "game/publisher/BaseManager.h"

#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {

ash::Ref<VXManager> BaseManager::VXMANAGER;
ash::Ref<BaseManager> BaseManager::CROSSPROMO;

VXManager* BaseManager::OwningRoot() const { return VXManager::RootOf(*this); }

}  // namespace Kestrune::GameUtils
