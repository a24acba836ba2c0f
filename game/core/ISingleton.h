#pragma once
#include "engine/scene/Scene.h"
#include "game/core/Module.h"

namespace Kestrune {

/// One scene-wide instance of T (T derives from ISingleton<T>), on the preference-store component base.
/// A second instance removes its own component at creation (the object it sits on survives) and never
/// becomes Instance; destroying the instance clears the slot so a later one registers normally.
template <class T>
class ISingleton : public Module {
public:
    /// The live instance, or none.
    static inline ash::Ref<T> Instance;

    static void ResetInstance() { Instance = nullptr; }
    /// False for a duplicate that is removing itself; subclasses skip their own set-up then.
    bool IsSingletonInstance() const { return Instance.Get() == static_cast<const T*>(this); }

protected:
    void OnCreate() override {
        Module::OnCreate();
        if (Instance != nullptr && Instance.Get() != static_cast<T*>(this)) {
            GetScene()->Destroy(this);
            return;
        }
        Instance = static_cast<T*>(this);
    }

    void OnDestroy() override {
        Module::OnDestroy();
        if (IsSingletonInstance()) ResetInstance();
    }
};

}  // namespace Kestrune
