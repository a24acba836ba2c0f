/*
 * Holds the untemplated half of the loader: finding the application's resources, the delayed
 * release and the log messages. The load templates get their loader from GetResources and treat
 * null as nothing to load. A release request only sets a flag, which the next update consumes.
 */
#include "game/base/AResourcesManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Kestrune {

void AResourcesManager::OnUpdate() {
    if (!_needUnload) return;
    // Cleared before the release, so a request raised while it runs is kept for the following
    // update.
    _needUnload = false;
    if (ash::Resources* resources = GetResources()) resources->ReleaseUnused();
}

ash::Resources* AResourcesManager::GetResources() const {
    ash::Scene* scene = GetScene();
    ash::Resources* resources = scene ? ash::Resources::Of(scene->GetApplication()) : nullptr;
    if (!resources) ASH_LOG_ERROR("resources", "'{}' found no resource loader attached to the application",
                                  GetNode().Name());
    return resources;
}

void AResourcesManager::DebugLog(const std::string& message) const {
    const GameContext* context = Context();
    // Without a context the diagnostics count as switched off.
    if (!context || !HasFlag(context->publisherLogs, GameUtils::VXLogCategories::GUResourceLoad)) return;
    ASH_LOG_INFO("GameUtils", "[GameUtils - Ressource Loader] {}", message);
}

void AResourcesManager::LogLoaded(const std::string& path, size_t count, std::string_view typeName) const {
    DebugLog("[" + path + "] : " + std::to_string(count) + " " + std::string(typeName) + " load !");
}

// Also reached when there is no loader at all, after GetResources has logged its own error.
void AResourcesManager::LogJsonMissing(const std::string& file) {
    ASH_LOG_WARN("resources", "[JSON]: {} not found !", file);
}

void AResourcesManager::LogJsonBad(const std::string& file, const std::string& message) {
    ASH_LOG_ERROR("resources", "[JSON]: {} could not be read fully ({}); defaults kept", file, message);
}

}  // namespace Kestrune
