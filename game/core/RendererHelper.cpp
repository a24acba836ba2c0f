/*
 * Flashes renderers and changes their colour, opacity or material. A flash is a looping colour
 * tween keyed by the address of the material it changes, which lets a later flash or a material
 * swap find it and end it. The blink functions therefore kill the key before they start, and
 * ChangeAllMaterial does so before it lets go of the renderer's own material.
 */
#include "game/core/RendererHelper.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace Kestrune {
namespace {

// The cast is unchecked: it relies on every object behind a MaterialRenderer being a component.
const ash::Component& ComponentOf(const ash::MaterialRenderer& renderer) {
    return static_cast<const ash::Component&>(renderer.RendererObject());
}

// Null, with an error logged, when there is no scene or no tween system. Both blink functions then
// return before touching the material.
ash::TweenSystem* TweensOf(const ash::MaterialRenderer& renderer) {
    const ash::Component& component = ComponentOf(renderer);
    ash::Scene* scene = component.GetScene();
    ash::TweenSystem* tweens = scene ? scene->GetSystem<ash::TweenSystem>() : nullptr;
    if (!tweens) ASH_LOG_ERROR("game", "no tween system in the scene: '{}' does not flash", component.GetNode().Name());
    return tweens;
}

/// `nbBlinks` flashes as 2 x nbBlinks half-flashes going to `peak` and back (yoyo loops end where they began).
template <class Get, class Set>
ash::Tween Flash(ash::TweenSystem& tweens, ash::Material& material, const ash::Object& owner, Get get, Set set,
                 glm::vec4 peak, float blinkDuration, int nbBlinks) {
    // The duration covers all blinks together: 3 blinks in 0.6 s make 6 halves of 0.1 s. A count
    // below 1 still gives one blink, and the even number of halves is what brings the colour back.
    const int halves = 2 * std::max(nbBlinks, 1);
    return tweens.ColorOf(&material, owner, get, set, peak, std::max(blinkDuration, 0.f) / float(halves))
        .SetLoops(halves, ash::LoopType::Yoyo);
}

}  // namespace

// The pointers are borrowed from the nodes, so the list must not be kept longer than the subtree
// lives.
std::vector<ash::MaterialRenderer*> RendererHelper::Get3DRenderers(const ash::Node& source) {
    std::vector<ash::MaterialRenderer*> renderers;
    source.FindAllInSubtree(renderers);
    return renderers;
}

void RendererHelper::BlinkColor(ash::MaterialRenderer& renderer, glm::vec4 color, float blinkDuration, int nbBlinks) {
    ash::TweenSystem* tweens = TweensOf(renderer);
    if (!tweens) return;
    ash::Material& material = renderer.GetMaterial();
    // The old flash has to end before the new one reads its starting colour. Started from a
    // half-blended colour, the yoyo would return to that colour and leave it there.
    tweens->KillKey(&material, true);
    // The accessors hold the material by reference, so it must live as long as the tween does.
    Flash(*tweens, material, renderer.RendererObject(), [&material] { return material.MainColor(); },
          [&material](const glm::vec4& c) { material.SetMainColor(c); }, color, blinkDuration, nbBlinks);
}

void RendererHelper::BlinkEmission(ash::MaterialRenderer& renderer, glm::vec4 color, float blinkDuration, int nbBlinks,
                                   float intensity) {
    ash::TweenSystem* tweens = TweensOf(renderer);
    if (!tweens) return;
    ash::Material& material = renderer.GetMaterial();
    tweens->KillKey(&material, true);
    // Comes after the kill because a flash turns this keyword off on completion; in the other
    // order, ending the old flash could switch emission off for the new one.
    material.EnableKeyword(ash::material::kEmissionKeyword);
    Flash(*tweens, material, renderer.RendererObject(), [&material] { return material.GetColor(ash::material::kEmissionColor); },
          [&material](const glm::vec4& c) { material.SetColor(ash::material::kEmissionColor, c); },
          IntensifyColor(color, intensity), blinkDuration, nbBlinks)
        .OnComplete([&material] { material.DisableKeyword(ash::material::kEmissionKeyword); });
}

// Scales the colour so that the mean of its channels equals `intensity`, with alpha untouched: (1,
// 0.5, 0) at intensity 3 has mean 0.5 and factor 6, giving (6, 3, 0).
glm::vec4 RendererHelper::IntensifyColor(glm::vec4 color, float intensity) {
    const float average = (color.r + color.g + color.b) / 3.f;
    // Black has no hue to scale and would divide by zero, so it becomes a grey of the given
    // intensity.
    if (average <= 0.f) return {intensity, intensity, intensity, color.a};
    const float factor = intensity / average;
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

void RendererHelper::SetRendererColor(ash::MaterialRenderer& renderer, glm::vec4 color) {
    ash::Material& material = renderer.GetMaterial();
    // The colour's alpha shows only on a transparent material. SetOpacity and SetColor below do
    // not make this switch, so they rely on the material's current mode.
    material.MakeTransparent();
    material.SetMainColor(color);
}

float VxRendererExtensions::GetOpacity(ash::MaterialRenderer& renderer) {
    const ash::Material* material = renderer.DrawnMaterial();
    // A renderer that draws no material counts as fully opaque.
    return material ? material->MainColor().a : 1.f;
}

void VxRendererExtensions::SetOpacity(ash::MaterialRenderer& renderer, float opacity) {
    ash::Material& material = renderer.GetMaterial();
    // The whole colour is read and written back, so red, green and blue keep their values.
    glm::vec4 color = material.MainColor();
    color.a = opacity;
    material.SetMainColor(color);
}

void VxRendererExtensions::SetColor(ash::MaterialRenderer& renderer, glm::vec4 color) {
    renderer.GetMaterial().SetMainColor(color);
}

void VxRendererExtensions::ChangeAllMaterial(ash::MaterialRenderer& renderer,
                                             std::shared_ptr<const ash::Material> material) {
    // A flash still running on the material copy about to be dropped must not outlive it.
    if (renderer.HasOwnMaterial())
        if (ash::Scene* scene = ComponentOf(renderer).GetScene())
            if (auto* tweens = scene->GetSystem<ash::TweenSystem>()) tweens->KillKey(&renderer.GetMaterial(), false);
    // Has to follow the kill: the tween's key is the old material's address, which can no longer
    // be had from the renderer after the swap.
    renderer.SetSharedMaterial(std::move(material));
}

}  // namespace Kestrune
