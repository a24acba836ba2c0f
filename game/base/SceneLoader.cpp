#include "game/base/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/base/GameContext.h"


namespace Kestrune {

void SceneLoader::KeepAcrossLoads(ash::Node& node) {
    if (ash::Scene* scene = node.GetScene()) GameContext::Of(*scene).KeepAcrossLoads(node);
}

bool SceneLoader::IsKeptAcrossLoads(const ash::Node& node) {
    const GameContext* context = GameContext::Find(node.GetScene());
    return context && context->IsKeptAcrossLoads(node);
}

bool SceneLoader::LoadScene(ash::Application& app, std::string_view path) {
    ash::Resources* resources = ash::Resources::Of(app);
    if (!resources) {
        ASH_LOG_ERROR("game", "cannot load scene '{}': the application has no resource loader", path);
        return false;
    }
    std::shared_ptr<const ash::Template> scene = resources->Load<ash::Template>(path);
    if (!scene) {
        ASH_LOG_ERROR("game", "scene '{}' could not be loaded", path);
        return false;
    }
    ash::Scene& live = app.GetScene();
    for (size_t i = 0; i < live.RootCount(); ++i)
        if (!IsKeptAcrossLoads(*live.Root(i))) live.Destroy(live.Root(i));
    // The old scene must be gone before the new one's services are looked up.
    live.FlushDestroyed();

    // Built under an inactive staging node, nothing is created yet; each root then comes alive as it moves
    // out, with the rest of the scene already in place.
    ash::Node* staging = live.CreateNode("SceneLoading");
    staging->SetActive(false);
    ash::Node* holder = live.Instantiate(scene->Root(), staging);
    while (holder->ChildCount() > 0) holder->Child(0)->SetParent(nullptr, true);
    live.Destroy(staging);
    return true;
}

}  // namespace Kestrune
