#pragma once
#include "engine/core/Assert.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace ash {

/// A weak reference to an engine object of type T (or to an interface T that such an object implements).
/// It never dangles: once the object is destroyed the Ref compares equal to nullptr, and it never aliases a
/// later object that reuses the slot. Cheap to copy (8 bytes).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _handle(HandleOf(object)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or nullptr when it is none or dead. Transient: do not store the pointer across frames.
    T* Get() const {
        Object* object = Object::Resolve(_handle);
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    /// The live object. Going through a none or dead Ref is a programmer mistake and asserts: test the Ref
    /// (or use Get) wherever the object may be gone.
    T* operator->() const { return Live(); }
    T& operator*() const { return *Live(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    /// Two refs are equal when they name the same live object, or are both none/dead.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

    Handle GetHandle() const { return _handle; }
    static Ref FromHandle(Handle handle) {
        Ref r;
        r._handle = handle;
        return r;
    }

private:
    T* Live() const {
        T* object = Get();
        ASH_ASSERT(object && "dereferenced a none or dead Ref");
        return object;
    }

    static Handle HandleOf(T* object) {
        if (!object) return {};
        if constexpr (std::is_base_of_v<Object, T>) {
            return object->GetHandle();
        } else {
            auto* base = dynamic_cast<Object*>(object);
            return base ? base->GetHandle() : Handle{};
        }
    }

    Handle _handle;
};

/// Checked down-cast: none when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace ash
