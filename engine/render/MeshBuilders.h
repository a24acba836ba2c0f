#pragma once
// Procedural meshes, centred on the origin, Y up. Front faces wind so that cross(b - a, c - a) points out of
// the surface (clockwise on screen in our +Z-forward view); normals are unit length and point outwards.
// Texture coordinates run left to right and top to bottom as seen from outside.
#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>

namespace ash {

/// A box of `size` (full extents), hard edges: 24 vertices, 12 triangles.
Mesh MakeBox(glm::vec3 size = glm::vec3(1.f));
/// A UV sphere. segments >= 3 around Y, rings >= 2 from pole to pole (clamped).
Mesh MakeSphere(float radius = 0.5f, int segments = 32, int rings = 16);
/// A capsule along Y: `height` is the full height including the caps (at least 2 * radius).
/// ringsPerCap >= 1 latitude bands per hemisphere.
Mesh MakeCapsule(float radius = 0.5f, float height = 2.f, int segments = 24, int ringsPerCap = 8);
/// A closed cylinder along Y with flat caps.
Mesh MakeCylinder(float radius = 0.5f, float height = 1.f, int segments = 24);
/// A closed cone along Y: base at -height/2, apex at +height/2.
Mesh MakeCone(float radius = 0.5f, float height = 1.f, int segments = 24);
/// A flat, one-sided plane in XZ facing +Y, subdivided into cells (each count >= 1).
Mesh MakePlane(float width = 1.f, float depth = 1.f, int cellsX = 1, int cellsZ = 1);
/// A box of `size` whose edges and corners are rounded with `radius` (clamped to half the smallest side),
/// each rounding made of `segments` >= 1 bands. Radius 0 gives MakeBox.
Mesh MakeRoundedBox(glm::vec3 size = glm::vec3(1.f), float radius = 0.1f, int segments = 4);

}  // namespace ash
