#pragma once
// Compile-time facts about component types, and the one place that calls their protected handlers.
#include "engine/scene/Record.h"
#include "engine/scene/TypeInfo.h"

namespace ash {

class Collider;
struct Collision;

struct ComponentTraits {
    template <class T>
    static constexpr bool OverridesUpdate() {
        return !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
    }
    template <class T>
    static constexpr bool OverridesFixedUpdate() {
        return !std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>;
    }
    template <class T>
    static constexpr bool OverridesAfterUpdate() {
        return !std::is_same_v<decltype(&T::OnAfterUpdate), void (Component::*)()>;
    }

    // Dispatch of the handlers, for the scene and the engine's systems (physics delivers contacts).
    static void Create(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void Start(Component& c);
    static void Update(Component& c);
    static void FixedUpdate(Component& c);
    static void AfterUpdate(Component& c);
    static void Pause(Component& c, bool paused);
    static void Focus(Component& c, bool focused);
    static void Quit(Component& c);
    static void Destroy(Component& c);
    static void TriggerEnter(Component& c, Collider& other);
    static void TriggerStay(Component& c, Collider& other);
    static void TriggerExit(Component& c, Collider& other);
    static void CollisionEnter(Component& c, const Collision& collision);
    static void CollisionExit(Component& c, const Collision& collision);
};

template <class T>
const TypeInfo& TypeInfoOf() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = T::kTypeName;
        t.executionOrder = T::kExecutionOrder;
        t.hasUpdate = ComponentTraits::OverridesUpdate<T>();
        t.hasFixedUpdate = ComponentTraits::OverridesFixedUpdate<T>();
        t.hasAfterUpdate = ComponentTraits::OverridesAfterUpdate<T>();
        if constexpr (!std::is_abstract_v<T>) {
            if constexpr (std::is_default_constructible_v<T>) {
                t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            }
            if constexpr (std::is_copy_constructible_v<T>) {
                t.clone = [](const Component& c) -> std::unique_ptr<Component> {
                    return std::make_unique<T>(static_cast<const T&>(c));
                };
            }
        }
        t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (Reflectable<T>) {
            Fields<T> f;
            T::Reflect(f);
            t.fields = f.TakeFields();
            t.methods = f.TakeMethods();
        }
        return t;
    }();
    return info;
}

}  // namespace ash

/// Declares a component type: its registered name and type information, and gives the engine access to its
/// protected handlers. Put it first in the class body; it leaves the access at `public`.
#define ASH_COMPONENT(T)                                                                     \
public:                                                                                      \
    static constexpr std::string_view kTypeName = #T;                                        \
    const ::ash::TypeInfo& Type() const override { return ::ash::TypeInfoOf<T>(); }          \
                                                                                             \
private:                                                                                     \
    friend struct ::ash::ComponentTraits;                                                    \
    using Self = T;                                                                          \
                                                                                             \
public:

/// For abstract component bases: gives the engine access and `Self` for ASH_FIELD, without type information
/// (only concrete types are created, cloned or registered).
#define ASH_ABSTRACT_COMPONENT(T)          \
private:                                   \
    friend struct ::ash::ComponentTraits;  \
    using Self = T;                        \
                                           \
public:

