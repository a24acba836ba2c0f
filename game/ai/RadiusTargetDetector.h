#pragma once
#include "engine/core/Ref.h"
#include "game/ai/ATargetDetector.h"

#include <array>

namespace ash {
class Collider;
}

namespace Kestrune {

/// The nearest candidate within `aggroRadius`, optionally only when nothing stands between the eye point
/// and it. Only the nearest is tested for sight: a hidden nearest candidate hides the others too.
class RadiusTargetDetector : public ATargetDetector {
    ASH_COMPONENT(RadiusTargetDetector)

    static constexpr int MAX_CANDIDATES = 10;
    /// How far past the target's closest point the sight search reaches, metres: room for the rounding of
    /// where the ray meets its surface.
    static constexpr float SIGHT_MARGIN = 1.f;

    float aggroRadius = 5.f;
    bool excludeSelf = true;
    bool seeThroughWalls = true;
    /// Eye point; the detector's own node when none.
    ash::Ref<ash::Node> rayCastOrigin;

    template <class F>
    static void Reflect(F& f) {
        ATargetDetector::Reflect(f);
        ASH_FIELD(f, aggroRadius);
        ASH_FIELD(f, excludeSelf);
        ASH_FIELD(f, seeThroughWalls);
        ASH_FIELD(f, rayCastOrigin);
    }

protected:
    void OnCreate() override;
    ash::Node* SearchForTarget() override;

private:
    bool WallCheck(glm::vec3 origin, ash::Collider& target) const;
    std::array<ash::Collider*, MAX_CANDIDATES> _possibleTargets{};
    uint32_t _sightMask = 0;  // the targeted layers and the walls
};

}  // namespace Kestrune
