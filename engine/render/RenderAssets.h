#pragma once
namespace ash {

class ComponentRegistry;
class Resources;

/// Lets template files name Camera, Light, MeshRenderer, SkinnedMeshRenderer, ParticleSystem, LineRenderer
/// and Outline, and write the values of their enums (CameraClear, SimulationSpace, ParticleStopAction,
/// EmitterShapeType, LineTextureMode) by name.
void RegisterRenderTypes(ComponentRegistry& registry);

/// Loaders for the render asset types: "Mesh" from .obj files, "Material" from .json files (MaterialFile.h).
/// Call before loading templates whose renderers refer to them.
void RegisterRenderAssets(Resources& resources);

}  // namespace ash
