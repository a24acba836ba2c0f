#pragma once
#include "engine/scene/Scene.h"
#include "game/core/VXBehaviour.h"

namespace Kestrune {

/// One scene-wide instance of T (T derives from VXSingleton<T>). A second instance destroys its whole
/// object at creation. The slot is not cleared on destruction: a destroyed instance reads as none, so a
/// later newcomer takes the slot.
template <class T>
class VXSingleton : public VXBehaviour {
public:
    /// The live instance, or none.
    static inline ash::Ref<T> Instance;

    /// False for a duplicate that is removing itself; subclasses skip their own set-up then.
    bool IsSingletonInstance() const { return Instance.Get() == static_cast<const T*>(this); }

protected:
    void OnCreate() override {
        VXBehaviour::OnCreate();
        if (Instance != nullptr && Instance.Get() != static_cast<T*>(this)) {
            GetScene()->Destroy(&GetNode());
            return;
        }
        Instance = static_cast<T*>(this);
    }
};

}  // namespace Kestrune
