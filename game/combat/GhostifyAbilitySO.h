#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/combat/AnAbilitySO.h"
#include "game/combat/PerCaster.h"
#include "game/entities/Monster.h"

#include <string>
#include <vector>

namespace ash {
class MaterialRenderer;
}  // namespace ash

namespace Kestrune {

/// A ghostly phase: for the active period the caster's colliders are off, its body kinematic, its look
/// faded to a quarter and its layer "Default", so no detector finds it and nothing touches it.
class GhostifyAbilitySO : public AnAbilitySO {
public:
    static constexpr std::string_view kAssetType = "GhostifyAbilitySO";
    ASH_REFLECT_RECORD(GhostifyAbilitySO)

    static constexpr float GHOST_OPACITY = 0.25f;
    static constexpr float FADE_TIME = 0.5f;
    static constexpr int TRANSPARENT_QUEUE = 3000;

    std::string _prefabSound;

    template <class F>
    static void Reflect(F& f) {
        AnAbilitySO::Reflect(f);
        ASH_FIELD(f, _prefabSound);
    }

    void UseAbility(Monster& caster) const override;
    void OnEnterCooldown(Monster& caster) const override;
    bool NeedsActiveTime() const override { return true; }

    /// Fades every material of the caster's renderers to `intensity` opacity over `duration` seconds,
    /// switching them to blended drawing first (they stay blended afterwards).
    static void ActivateFade(Monster& caster, float intensity, float duration);
    /// Blended drawing in the transparent queue, without depth writes.
    static void ToFadeMode(ash::MaterialRenderer& renderer);

private:
    void DeactivateColliders(Monster& caster) const;

    /// The colliders each caster's phase switched off.
    mutable PerCaster<std::vector<ash::Ref<ash::Collider>>> _phased;
};

}  // namespace Kestrune
