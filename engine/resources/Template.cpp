/*
 * Takes over a detached node tree and destroys it here, where Node is a complete type.
 */
#include "engine/resources/Template.h"

#include "engine/core/Assert.h"
#include "engine/scene/Node.h"

namespace ash {

Template::Template(std::string path, std::unique_ptr<Node> root) : _path(std::move(path)), _root(std::move(root)) {
    ASH_ASSERT(_root && !_root->GetScene() && !_root->Parent());
}

Template::~Template() = default;

}  // namespace ash
