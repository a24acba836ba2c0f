#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/UIText.h"
#include "game/base/VXBehaviour.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace Kestrune {

/// A coin counter that pops when the balance changes: it swells (a gain) or shrinks (a loss) while showing
/// the old figure, then settles back on the new one.
class CoinAnimated : public VXBehaviour {
    ASH_COMPONENT(CoinAnimated)

    static constexpr float POP_GAIN = 1.2f;
    static constexpr float POP_LOSS = 0.8f;
    /// Seconds of a whole pop; each half takes half of it.
    static constexpr float POP_SPEED = 0.25f;

    /// The element that pops.
    ash::Ref<ash::Node> _scaler;
    ash::Ref<ash::UIText> _tCoin;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _scaler);
        ASH_FIELD(f, _tCoin);
    }

    /// Shows a change from `previous` to `total`: a pop when they differ, else the figure at once.
    void ShowChange(int32_t previous, int32_t total);
    /// The element's resting scale, taken at creation.
    glm::vec3 BaseScale() const { return _baseScale; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Listen();
    void Pop(float factor, int32_t previous, int32_t total);
    void SetText(int32_t value);

    glm::vec3 _baseScale{1.f};
    bool _listening = false;
};

}  // namespace Kestrune
