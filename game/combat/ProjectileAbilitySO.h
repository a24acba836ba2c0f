#pragma once
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "game/combat/AnAbilitySO.h"
#include "game/entities/Monster.h"

namespace Kestrune {

/// A shot: plays the "Shoot" animation and, at its key frame, fires one `projectile` from the muzzle at the
/// caster's current target (aimed in 3D), or straight ahead without one. The shooter is never hurt by its
/// own shot; a rival's shots deal half damage.
class ProjectileAbilitySO : public AnAbilitySO {
public:
    static constexpr std::string_view kAssetType = "ProjectileAbilitySO";
    ASH_REFLECT_RECORD(ProjectileAbilitySO)

    static constexpr const char* SHOOT_TRIGGER = "Shoot";
    static constexpr float RIVAL_DAMAGE_FACTOR = 0.5f;

    /// Template with ProjectileFlight, ProjectileDamageHandler and a physics body.
    ash::Asset<ash::Template> projectile;
    /// Sound played at the shot (may be empty).
    std::string SoundProjectile;
    /// Strength of the single push given to the shot.
    float projectileSpeed = 500.f;

    template <class F>
    static void Reflect(F& f) {
        AnAbilitySO::Reflect(f);
        ASH_FIELD(f, projectile);
        ASH_FIELD(f, SoundProjectile);
        ASH_FIELD(f, projectileSpeed);
    }

    void UseAbility(Monster& caster) const override;
    void Validate(const AbilityFault& fault) const override;
    /// Fires now from `caster` (its key frame calls it).
    void ShootProjectile(Monster& caster) const;
};

}  // namespace Kestrune
