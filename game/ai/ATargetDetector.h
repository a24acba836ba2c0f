#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/base/VXBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrune {

/// Refreshes, every physics step, the candidate its owner should care about: the ghosts possess it, the AIs
/// chase it, the abilities aim at it. Remembers nothing between steps.
class ATargetDetector : public VXBehaviour {
    ASH_ABSTRACT_COMPONENT(ATargetDetector)
public:
    /// Names of the layers searched (resolved once, at creation).
    std::vector<std::string> targetedLayers;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, targetedLayers);
    }

    /// The result of the latest search, or none.
    ash::Node* currentTarget() const { return _currentTarget.Get(); }
    uint32_t TargetedMask() const { return _mask; }
    /// Searches now instead of waiting for the next physics step.
    void Refresh() { _currentTarget = SearchForTarget(); }

protected:
    void OnCreate() override;
    void OnFixedUpdate() override { Refresh(); }
    virtual ash::Node* SearchForTarget() = 0;

private:
    ash::Ref<ash::Node> _currentTarget;
    uint32_t _mask = 0;
};

}  // namespace Kestrune
