#pragma once
// Node trees to and from the template file format (docs/resources.md).
#include "engine/resources/detail/FieldIO.h"

#include <memory>
#include <string>

namespace ash {
class Node;
}

namespace ash::detail {

/// Builds the free tree described by `document`; nullptr when the document is not a node at all. Everything
/// else that is wrong is reported and skipped. `reader.deferRef` is replaced for the duration: references
/// are resolved against the ids of this document once it has been read. Nested templates are loaded through
/// `reader.loadAsset` with the asset type "Template".
std::unique_ptr<Node> ReadTemplate(const nlohmann::ordered_json& document, const std::string& defaultName,
                                   FieldReader& reader);

/// The document of a tree. References to objects outside the tree are written as none, with a warning
/// naming `file`.
nlohmann::ordered_json WriteTemplate(const Node& root, const ComponentRegistry& registry, const std::string& file);

}  // namespace ash::detail
