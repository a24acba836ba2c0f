/*
 * Makes the render module usable from data files through two independent registries. One function
 * tells a ComponentRegistry which component types exist and how their enum values are spelled; the
 * other gives Resources a file loader for meshes and one for materials. No state is kept here, and
 * both loaders report failure by returning null.
 */
#include "engine/render/RenderAssets.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjLoader.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>

namespace ash {

// The quoted names are what data files contain, so changing one breaks files that use it, while
// renaming only the C++ enumerator does not. A new enumerator needs its own entry to be usable by
// name.
void RegisterRenderTypes(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshRenderer>();
    registry.Register<SkinnedMeshRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<LineRenderer>();
    registry.Register<Outline>();
    registry.RegisterEnum<CameraClear>(
        {{"Color", CameraClear::Color}, {"DepthOnly", CameraClear::DepthOnly}, {"Nothing", CameraClear::Nothing}});
    registry.RegisterEnum<SimulationSpace>({{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});
    registry.RegisterEnum<ParticleStopAction>({{"None", ParticleStopAction::None},
                                               {"Deactivate", ParticleStopAction::Deactivate},
                                               {"Destroy", ParticleStopAction::Destroy}});
    registry.RegisterEnum<EmitterShapeType>({{"Point", EmitterShapeType::Point},
                                             {"Sphere", EmitterShapeType::Sphere},
                                             {"Cone", EmitterShapeType::Cone},
                                             {"Box", EmitterShapeType::Box}});
    registry.RegisterEnum<LineTextureMode>({{"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile}});
}

void RegisterRenderAssets(Resources& resources) {
    // The parsed mesh is moved, not copied, into a shared const object, so everything that uses
    // the asset sees one unchanging mesh.
    resources.RegisterLoader<Mesh>({".obj"}, [](const std::filesystem::path& file) -> std::shared_ptr<const Mesh> {
        ObjResult r = LoadObj(file.string());
        return r.mesh ? std::make_shared<const Mesh>(std::move(*r.mesh)) : nullptr;
    });
    resources.RegisterLoader<Material>(
        {".json"}, [](const std::filesystem::path& file) -> std::shared_ptr<const Material> {
            // Binary mode hands the parser the file's bytes without newline translation.
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                ASH_LOG_ERROR("render", "material {}: cannot open the file", file.string());
                return nullptr;
            }
            std::ostringstream text;
            text << in.rdbuf();
            // Parsing works on the whole text in memory; an empty optional becomes null, the same
            // result as a file that cannot be opened.
            std::optional<Material> m = ParseMaterial(text.str(), file.string());
            return m ? std::make_shared<const Material>(*m) : nullptr;
        });
}

}  // namespace ash
