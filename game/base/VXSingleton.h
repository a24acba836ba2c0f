#pragma once
#include "engine/scene/Scene.h"
#include "game/base/VXBehaviour.h"

#include <typeindex>

namespace Kestrune {

/// One instance of T per session (T derives from VXSingleton<T>). A second instance destroys its whole
/// object at creation. The slot is not cleared on destruction: a destroyed instance reads as none, so a
/// later newcomer takes the slot.
///
/// The slot lives in the session's GameContext: `T::Instance(*this)` from any game component,
/// `T::Instance(context)` from code that holds the context.
template <class T>
class VXSingleton : public VXBehaviour {
public:
    /// The live instance in `from`'s session, or none.
    static ash::Ref<T> Instance(const VXBehaviour& from) {
        const GameContext* context = from.Context();
        return context ? Instance(*context) : nullptr;
    }
    static ash::Ref<T> Instance(const GameContext& context) {
        return ash::Ref<T>::FromHandle(context.Singleton(typeid(T)));
    }

    /// False for a duplicate that is removing itself; subclasses skip their own set-up then.
    bool IsSingletonInstance() const { return Instance(*this).Get() == static_cast<const T*>(this); }

protected:
    void OnCreate() override {
        VXBehaviour::OnCreate();
        GameContext* context = Context();
        if (!context) return;
        const T* live = Instance(*context).Get();
        if (live != nullptr && live != static_cast<T*>(this)) {
            GetScene()->Destroy(&GetNode());
            return;
        }
        context->SetSingleton(typeid(T), GetHandle());
    }
};

}  // namespace Kestrune
