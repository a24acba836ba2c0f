/*
 * Makes a hidden sphere as a child node at start and shows it while the key is held. OnUpdate
 * relies on _visual alone: when OnStart returned early, because this build draws nothing or the
 * radius is invalid, the reference is empty and the update ends at once.
 */
#include "game/hazards/PointGizmo.h"

#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/hazards/HazardReport.h"

#include <cmath>
#include <memory>

namespace Kestrune {

bool PointGizmo::Draws() {
#ifdef KESTRUNE_STORE_BUILD
    return false;
#else
    return true;
#endif
}

void PointGizmo::OnStart() {
    if (!Draws()) return;
    if (!(std::isfinite(_radius) && _radius > 0.f))
        return DisableHazard(*this, "PointGizmo", "_radius", "must be more than 0");
    auto node = std::make_unique<ash::Node>(VISUAL_NAME);
    // Made inactive before it joins the scene, so the sphere cannot appear before OnUpdate has
    // looked at the key.
    node->SetActive(false);
    auto* renderer = node->AddComponent<ash::MeshRenderer>();
    renderer->SetMesh(std::make_shared<const ash::Mesh>(ash::MakeSphere(_radius, 12, 8)));
    renderer->GetMaterial().SetMainColor(_color);
    _visual = GetNode().AddChild(std::move(node));
}

void PointGizmo::OnUpdate() {
    ash::Node* visual = _visual.Get();
    if (!visual) return;
    const ash::Input* input = GetScene()->GetSystem<ash::Input>();
    const bool shown = input && input->KeyDown(SHOW_KEY);
    // The node is touched only when the key state changes, not on every frame.
    if (visual->ActiveSelf() != shown) visual->SetActive(shown);
}

}  // namespace Kestrune
