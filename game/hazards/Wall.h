#pragma once
#include "engine/scene/TypeInfo.h"
#include "game/base/VXBehaviour.h"

namespace Kestrune {

/// A wall of loose pieces held in place (kinematic bodies) that collapses COLLAPSE_DELAY seconds after its
/// first frame: every physics body among its children becomes dynamic and gets a small shove, so the wall
/// topples instead of standing as a neat stack.
class Wall : public VXBehaviour {
    ASH_COMPONENT(Wall)

    static constexpr float COLLAPSE_DELAY = 2.f;

    /// Speed of the shove each piece gets as the wall gives way, m/s (0: the pieces just drop).
    float scatter = 2.f;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, scatter);
        f.Method("Collapse", &Wall::Collapse);
    }

    void Collapse();
    bool HasCollapsed() const { return _collapsed; }

protected:
    void OnStart() override;

private:
    bool _collapsed = false;
};

}  // namespace Kestrune
