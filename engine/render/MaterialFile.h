#pragma once
// Material assets as JSON text:
//
//     { "shader": "Lit", "color": "#C8C8C8", "blend": "Transparent", "queue": 3000, "depthWrite": false,
//       "doubleSided": false, "keywords": ["EMISSION"], "colors": { "emissionColor": "#FF000080" },
//       "floats": { "rimStrength": 0.4 } }
//
// Every member is optional. "blend" defaults to what the shader kind starts with, "queue" and
// "depthWrite" to what the blend mode implies.
#include "engine/render/Material.h"

#include <optional>
#include <string_view>

namespace ash {

/// The material described by the text. Bad members (an unknown shader or blend name, a colour that does not
/// parse, a value of the wrong kind) are logged under "render" with `source` and the member, and keep their
/// defaults; nullopt only when the text is not a JSON object at all.
std::optional<Material> ParseMaterial(std::string_view json, std::string_view source);

}  // namespace ash
