#pragma once
// Simple authored meshes in the Wavefront OBJ text format: positions (optionally with vertex colours),
// texture coordinates, normals and polygonal faces (triangulated as fans). Materials, groups, smoothing
// groups, lines and points are ignored. OBJ files are right-handed with +Z towards the viewer; on load x is
// negated and the winding reversed so a model looks as it was authored in our +Z-forward space, and v is
// flipped because our texture rows run top to bottom.
#include "engine/render/Mesh.h"

#include <optional>
#include <string>
#include <string_view>

namespace ash {

struct ObjResult {
    /// The mesh, or nullopt when the text is malformed (nothing partial is returned).
    std::optional<Mesh> mesh;
    /// "<source>:<line>: <what is wrong>" when mesh is nullopt.
    std::string error;
};

/// Parses OBJ text. `source` names the text in messages (usually the file path). Errors are logged under
/// "render" and returned; vertices without normals get smooth normals computed from their faces.
ObjResult ParseObj(std::string_view text, std::string_view source);

/// Reads and parses an OBJ file; a missing or unreadable file is an error like a malformed one.
ObjResult LoadObj(const std::string& path);

}  // namespace ash
