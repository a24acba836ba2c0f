/*
 * Looks up the owning scene through the node and tells that scene when the enabled flag really
 * changes.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace ash {

Scene* Component::GetScene() const { return _node ? _node->GetScene() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (Scene* scene = GetScene()) scene->OnComponentEnabledChanged(*this);
}

}  // namespace ash
