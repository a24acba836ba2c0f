/*
 * Records each model renderer's main colour once, then fades the materials between that colour and
 * grey. GreyObject and RegainColor both go through FadeTo and switch the particle objects to
 * match. Fades are keyed by material address, which lets a later fade or a blink end the one still
 * running.
 */
#include "game/entities/ComeToLife.h"

#include "engine/render/MaterialRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/RendererHelper.h"

namespace Kestrune {

void ComeToLife::OnStart() { Record(); }

void ComeToLife::Record() {
    // A second pass would append every renderer again, and could store a half-faded grey as the
    // authored colour.
    if (_recorded) return;
    _recorded = true;
    const ash::Node* root = holeOject ? holeOject.Get() : &GetNode();
    for (ash::MaterialRenderer* renderer : RendererHelper::Get3DRenderers(*root)) {
        // The two lists grow together: _colors[i] belongs to _materials[i], so neither may be
        // filtered or reordered alone.
        _materials.emplace_back(renderer);
        _colors.push_back(renderer->GetMaterial().MainColor());
    }
}

glm::vec4 ComeToLife::GreyColor() const { return greyMat ? greyMat->MainColor() : DEFAULT_GREY; }

void ComeToLife::FadeTo(bool authored, float duration) {
    // The grey can be asked for before the start handler ran (a monster spawned and left in one frame).
    Record();
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    const glm::vec4 grey = GreyColor();
    for (size_t i = 0; i < _materials.size(); ++i) {
        ash::MaterialRenderer* renderer = _materials[i].Get();
        // A renderer destroyed since recording is skipped, not erased, which keeps the indices
        // paired.
        if (!renderer) continue;
        ash::Material& material = renderer->GetMaterial();
        const glm::vec4 target = authored ? _colors[i] : grey;
        if (!tweens) {
            material.SetMainColor(target);
            continue;
        }
        // Ends the earlier fade first; otherwise two tweens would write the same colour each
        // frame.
        tweens->KillKey(&material, true);
        tweens->ColorOf(
            &material, renderer->RendererObject(), [&material] { return material.MainColor(); },
            [&material](const glm::vec4& c) { material.SetMainColor(c); }, target, duration);
    }
}

void ComeToLife::GreyObject() {
    FadeTo(false, GREY_DURATION);
    AcivateParticuleSystems(false);
}

void ComeToLife::RegainColor() {
    FadeTo(true, REGAIN_DURATION);
    AcivateParticuleSystems(true);
}

void ComeToLife::AcivateParticuleSystems(bool state) {
    // VFX_On blocks only switching on; switching off still goes through.
    if (state && !VFX_On) return;
    for (const auto& system : psystems)
        if (ash::ParticleSystem* p = system.Get()) p->GetNode().SetActive(state);
}

void ComeToLife::DoKillMaterials() {
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    if (!tweens) return;
    for (const auto& ref : _materials)
        if (ash::MaterialRenderer* renderer = ref.Get()) tweens->KillKey(&renderer->GetMaterial(), true);
}

void ComeToLife::BlinkDamage() {
    // Running fades jump to their end first, so the blink does not start from a half-faded colour.
    DoKillMaterials();
    for (ash::MaterialRenderer* renderer : RendererHelper::Get3DRenderers(GetNode()))
        RendererHelper::BlinkColor(*renderer, damageColor, BLINK_DURATION, BLINK_COUNT);
}

}  // namespace Kestrune
