#pragma once
#include "engine/scene/Scene.h"
#include "game/base/Module.h"

#include <typeindex>

namespace Kestrune {

/// One instance of T per session (T derives from ISingleton<T>), on the preference-store component base.
/// A second instance removes its own component at creation (the object it sits on survives) and never
/// becomes Instance; destroying the instance clears the slot so a later one registers normally.
///
/// The slot lives in the session's GameContext: `T::Instance(*this)` from any game component,
/// `T::Instance(context)` from code that holds the context.
template <class T>
class ISingleton : public Module {
public:
    /// The live instance in `from`'s session, or none.
    static ash::Ref<T> Instance(const VXBehaviour& from) {
        const GameContext* context = from.Context();
        return context ? Instance(*context) : nullptr;
    }
    static ash::Ref<T> Instance(const GameContext& context) {
        return ash::Ref<T>::FromHandle(context.Singleton(typeid(T)));
    }

    /// Empties this session's slot.
    void ResetInstance() {
        if (GameContext* context = Context()) context->SetSingleton(typeid(T), {});
    }
    /// False for a duplicate that is removing itself; subclasses skip their own set-up then.
    bool IsSingletonInstance() const { return Instance(*this).Get() == static_cast<const T*>(this); }

protected:
    void OnCreate() override {
        Module::OnCreate();
        GameContext* context = Context();
        if (!context) return;
        const T* live = Instance(*context).Get();
        if (live != nullptr && live != static_cast<T*>(this)) {
            GetScene()->Destroy(this);
            return;
        }
        context->SetSingleton(typeid(T), GetHandle());
    }

    void OnDestroy() override {
        Module::OnDestroy();
        if (IsSingletonInstance()) ResetInstance();
    }
};

}  // namespace Kestrune
