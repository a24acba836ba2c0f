#pragma once
#include "engine/render/Camera.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/TypeInfo.h"

namespace ash {
class Scene;
}

namespace Kestrune {

/// Desktop testing tool on a camera: while the "Fire1" action is held, the body under the mouse pointer (up to
/// RANGE metres away, any layer) is pushed at the point hit, away from the camera, with a force of
/// `forceMultiplier` newtons. A plain engine component: it needs none of the game's services.
class InvisibleForceGun : public ash::Behaviour {
    ASH_COMPONENT(InvisibleForceGun)

    static constexpr float RANGE = 50.f;
    static constexpr const char* FIRE_ACTION = "Fire1";

    float forceMultiplier = 900.f;
    ash::Ref<ash::Camera> cam;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, forceMultiplier);
        ASH_FIELD(f, cam);
    }

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
};

/// Puts the gun on the camera of the game's camera rig, for a run in a window; returns it, or nullptr when
/// the scene has no rig camera.
InvisibleForceGun* AttachForceGun(ash::Scene& scene);

}  // namespace Kestrune
