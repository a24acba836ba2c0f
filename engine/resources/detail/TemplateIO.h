#pragma once
// Node trees to and from the template file format (docs/resources.md).
#include "engine/json/JsonDocument.h"
#include "engine/resources/detail/FileFields.h"

#include <memory>
#include <string>

namespace ash {
class Node;
}

namespace ash::detail {

/// Deeper node trees than this are refused, counting the trees of nested templates: a guard against
/// runaway files, far beyond any authored level.
inline constexpr size_t kMaxNodeDepth = 100;

/// Builds the free tree described by `document`; nullptr when the document is not a node at all. Everything
/// else that is wrong is reported and skipped. References are resolved against the ids of this document
/// once it has been read. Nested templates are loaded through `loadAsset` with the asset type "Template".
std::unique_ptr<Node> ReadTemplate(json::JsonValue document, const std::string& defaultName, Diagnostics& diagnostics,
                                   const ComponentRegistry& registry, const AssetLoader& loadAsset);

/// The indented text of a tree. References to objects outside the tree are written as none, with a warning
/// naming `file`.
std::string WriteTemplate(const Node& root, const ComponentRegistry& registry, const std::string& file);

}  // namespace ash::detail
