/*
 * Builds the log messages for authored values a hazard cannot use. AuthoredPlace walks from the
 * component's node up to its nearest Map and joins the node names, and LevelFile puts the level's
 * name in front. DisableHazard logs an error and then switches the component off; WarnHazard only
 * logs, so the caller must supply its own fallback.
 */
#include "game/hazards/HazardReport.h"

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"
#include "game/core/Map.h"
#include "game/core/ResourcesManager.h"

#include <vector>

namespace Kestrune {
namespace {

// The catalogue's last map is used only when its file name equals the root's name: path
// "Maps/Map3" with a root named "Map3" gives "Maps/Map3.json". Otherwise the bare root name is
// returned, so a message never points at a different level's file.
std::string LevelFile(const VXBehaviour& component, const ash::Node& levelRoot) {
    if (const ResourcesManager* catalogue = component.RESOURCESMANAGER().Get())
        if (const ash::Template* level = catalogue->mapLast().get()) {
            const std::string& path = level->Path();
            const size_t slash = path.rfind('/');
            const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            if (name == levelRoot.Name()) return path + ".json";
        }
    return levelRoot.Name();
}

}  // namespace

std::string AuthoredPlace(const VXBehaviour& component) {
    const ash::Node& node = component.GetNode();
    const Map* level = node.FindInAncestors<Map>(true);
    const ash::Node* root = level ? &level->GetNode() : nullptr;
    std::vector<const ash::Node*> chain;
    // The root is left out because LevelFile already names it. With no Map above, the walk runs to
    // the topmost node and the plain path is returned.
    for (const ash::Node* n = &node; n && n != root; n = n->Parent()) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
    if (!root) return path;
    return LevelFile(component, *root) + ": " + path;
}

void DisableHazard(VXBehaviour& hazard, std::string_view type, std::string_view field, std::string_view problem) {
    ASH_LOG_ERROR("hazards", "{}: {}.{}: {}; the hazard is disabled", AuthoredPlace(hazard), type, field, problem);
    hazard.SetEnabled(false);
}

void WarnHazard(const VXBehaviour& hazard, std::string_view type, std::string_view field, std::string_view problem) {
    ASH_LOG_WARN("hazards", "{}: {}.{}: {}", AuthoredPlace(hazard), type, field, problem);
}

}  // namespace Kestrune
