#pragma once
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "engine/scene/TypeInfo.h"
#include "game/entities/ADamageable.h"

#include <string>
#include <string_view>

namespace ash {
class Animator;
class Node;
class RigidBody;
}  // namespace ash

namespace Kestrune {

class ComeToLife;
class HpBar;

/// The giant of a boss level: it stands where the level puts it, keeps turning toward the body the player
/// steers (by at most SPEED_ROTATION degrees per physics step) and, while the level is played, shoots a
/// projectile every `fireRate` seconds from the key frame of its "Shoot" animation. Its death wins the level
/// at once, whatever rivals are left.
///
/// Authored values that cannot work (a fire rate that is not above 0, a turn speed below 0, no projectile)
/// are reported once with the level file and the field; such a boss stands and takes hits but never shoots.
class Boss : public ADamageable {
    ASH_COMPONENT(Boss)

    static constexpr const char* SHOOT_TRIGGER = "Shoot";
    static constexpr float SHAKE_INTENSITY = 3.5f;
    static constexpr float SHAKE_TIME = 0.25f;
    static constexpr float EXPLOSION_SIZE = 6.f;

    /// Flashes the body when it is hit.
    ash::Ref<ComeToLife> comeToLife;
    /// What the boss turns toward; kept when the player has no body for a while.
    ash::Ref<ash::Node> target;
    ash::Ref<HpBar> hpBar;
    /// Largest turn per physics step, degrees.
    float SPEED_ROTATION = 25.f;
    /// Plays "Shoot"; its key frame (the AnimationTrigger beside it) releases the shot.
    ash::Ref<ash::Animator> bossAnimator;
    /// The shot: a flying projectile with its own damage.
    ash::Asset<ash::Template> projectile;
    /// Muzzle: the shot leaves along its forward axis.
    ash::Ref<ash::Node> firePoint;
    /// Sound of a shot (may be empty).
    std::string SoundProjectile;
    /// The launch push, as a force applied once.
    float projectileSpeed = 500.f;
    /// Seconds until the next shot; 0 shoots on the first frame of play.
    float cdShoot = 0.f;
    /// Seconds between shots.
    float fireRate = 2.f;

    template <class F>
    static void Reflect(F& f) {
        ADamageable::Reflect(f);
        ASH_FIELD(f, comeToLife);
        ASH_FIELD(f, target);
        ASH_FIELD(f, hpBar);
        ASH_FIELD(f, SPEED_ROTATION);
        ASH_FIELD(f, bossAnimator);
        ASH_FIELD(f, projectile);
        ASH_FIELD(f, firePoint);
        ASH_FIELD(f, SoundProjectile);
        ASH_FIELD(f, projectileSpeed);
        ASH_FIELD(f, cdShoot);
        ASH_FIELD(f, fireRate);
    }

    void Kill() override;
    bool FallsIntoKillZones() const override { return false; }
    /// Asks the animator for "Shoot"; the shot leaves at its key frame (at once without a key-frame relay).
    void Fire(ash::Animator* animator);
    void ShootProjectile();
    /// One physics step of turning toward `target`.
    void SteerRotation();

    /// False once an authored value was found unusable.
    bool CanShoot() const { return _canShoot; }
    bool CanTurn() const { return _canTurn; }
    /// Shots released so far.
    int ShotsFired() const { return _shotsFired; }
    /// Horizontal reach of the body from its centre (its collider's), metres; others stand off by it.
    float BodyRadius() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void _TakeDamage(float damage) override;

private:
    void Validate();
    void Fault(std::string_view field, std::string_view message);

    ash::Ref<ash::RigidBody> _rb;
    bool _canShoot = true;
    bool _canTurn = true;
    bool _dead = false;
    int _shotsFired = 0;
};

}  // namespace Kestrune

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "game/entities/ComeToLife.h"
#include "game/ui/HpBar.h"
