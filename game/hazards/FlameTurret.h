#pragma once
#include "engine/render/ParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// A flame thrower standing in the arena. While the level is played it either burns all the time, or (timed)
/// switches its flame on and off every `fireRate` seconds, starting with the first playing frame. The flame's
/// parent object is shown only while it burns, so a damage volume placed under it (FlameCone) hurts only then.
/// `isActivated` holds the direction of the next toggle: a timed turret authored with it false turns off on
/// its first playing frame and first burns `fireRate` seconds later.
class FlameTurret : public VXBehaviour {
    ASH_COMPONENT(FlameTurret)

    ash::Ref<ash::ParticleSystem> flame;
    /// Seconds until the next toggle of a timed turret.
    float cdFire = 0.f;
    /// Seconds between toggles of a timed turret; must be above 0.
    float fireRate = 2.f;
    bool TimedTurret = false;
    bool isActivated = false;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, flame);
        ASH_FIELD(f, cdFire);
        ASH_FIELD(f, fireRate);
        ASH_FIELD(f, TimedTurret);
        ASH_FIELD(f, isActivated);
    }

    void ActivateTurret(bool on);
    /// The flame's object is shown.
    bool IsBurning() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Kestrune
