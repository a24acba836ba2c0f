#pragma once
#include "game/base/GameContext.h"
#include "game/base/VXBehaviour.h"

#include <typeindex>

namespace Kestrune {

/// The session's single-instance slot of T on top of the component base `Base`: what ISingleton<T> and
/// VXSingleton<T> share. They differ only in what a duplicate takes with it when it removes itself.
template <class T, class Base>
class SingletonSlot : public Base {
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
    /// Takes the session's slot; false when another live instance holds it. Outside any session there is
    /// no slot to take and nothing to compete with.
    bool ClaimSlot() {
        GameContext* context = this->Context();
        if (!context) return true;
        const T* live = Instance(*context).Get();
        if (live != nullptr && live != static_cast<T*>(this)) return false;
        context->SetSingleton(typeid(T), this->GetHandle());
        return true;
    }
    /// Empties this session's slot.
    void ReleaseSlot() {
        if (GameContext* context = this->Context()) context->SetSingleton(typeid(T), {});
    }
};

}  // namespace Kestrune
