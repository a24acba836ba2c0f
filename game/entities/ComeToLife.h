#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec4.hpp>

#include <vector>

namespace ash {
class MaterialRenderer;
class Node;
}  // namespace ash

namespace Kestrune {

/// The look of a monster coming to life and going back to stone: remembers the authored colours of every
/// renderer below `holeOject`, fades them to the grey of `greyMat` and back, switches the "alive" particles,
/// and flashes the body when it is hit. Works on meshes and rigs alike.
class ComeToLife : public VXBehaviour {
    ASH_COMPONENT(ComeToLife)

    static constexpr float GREY_DURATION = 0.75f;
    static constexpr float REGAIN_DURATION = 1.f;
    static constexpr float BLINK_DURATION = 0.2f;
    static constexpr int BLINK_COUNT = 2;
    /// The grey when no material gives one.
    static constexpr glm::vec4 DEFAULT_GREY{0.55f, 0.56f, 0.6f, 1.f};

    bool VFX_On = true;
    /// Root of the model whose colours are tracked; this node when none.
    ash::Ref<ash::Node> holeOject;
    ash::Asset<ash::Material> greyMat;
    glm::vec4 damageColor{1.f, 0.25f, 0.2f, 1.f};
    std::vector<ash::Ref<ash::ParticleSystem>> psystems;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, VFX_On);
        ASH_FIELD(f, holeOject);
        ASH_FIELD(f, greyMat);
        ASH_FIELD(f, damageColor);
        ASH_FIELD(f, psystems);
    }

    void GreyObject();
    void RegainColor();
    void AcivateParticuleSystems(bool state);
    void BlinkDamage();
    /// Stops every running colour fade, jumping each to its end.
    void DoKillMaterials();

    glm::vec4 GreyColor() const;
    size_t TrackedCount() const { return _materials.size(); }
    /// The authored colour of the i-th tracked material.
    glm::vec4 RecordedColor(size_t i) const { return _colors[i]; }

protected:
    void OnStart() override;

private:
    void Record();
    void FadeTo(bool authored, float duration);

    bool _recorded = false;
    std::vector<ash::Ref<ash::MaterialRenderer>> _materials;
    std::vector<glm::vec4> _colors;
};

}  // namespace Kestrune
