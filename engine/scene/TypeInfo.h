#pragma once
// Run-time type information for components and plain records: a name, how to create and clone an instance,
// its execution order, which per-frame handlers it overrides, and a table of its serialisable fields and
// invocable methods. Templates, cloning and invoke-by-name are built on it.
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ash {

class Component;
class Node;
struct TypeInfo;
struct RecordInfo;

/// A reference from a field to a loaded resource (a template, a data asset, a mesh...). The resources layer
/// fills `asset` from `path` when a template is loaded; code may also set both.
template <class T>
struct Asset {
    std::string path;
    std::shared_ptr<const T> asset;

    const T* Get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

enum class FieldKind : uint8_t { Bool, Int, Float, Double, String, Vec2, Vec3, Vec4, Quat, Enum, Ref, Asset, List, Record };

/// How to read and write one kind of value through a type-erased address.
struct FieldType {
    FieldKind kind;
    // Enum: the value as an integer.
    int64_t (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int64_t) = nullptr;
    // Ref: whether an object can be stored in this Ref (its target type). The Ref's storage is a Handle.
    bool (*accepts)(Object*) = nullptr;
    bool refToNode = false;
    // Asset: the type name the resources layer loads, and how to store a loaded asset.
    std::string_view assetType;
    void (*setAsset)(void*, std::string, std::shared_ptr<const void>) = nullptr;
    const std::string* (*assetPath)(const void*) = nullptr;
    // List: element type and operations on the std::vector.
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // Record: the nested field table.
    const RecordInfo* (*record)() = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type;
    /// Address of the field inside an owner of the reflected type (the owner passed as that type's address).
    std::function<void*(void*)> access;
};

using MethodArg = std::variant<std::monostate, int, float, std::string>;

struct MethodInfo {
    std::string name;
    std::function<void(void* self, const MethodArg&)> call;
};

/// Field table of a plain record (a struct with a static Reflect).
struct RecordInfo {
    std::string_view name;
    std::vector<FieldInfo> fields;
};

struct TypeInfo {
    std::string_view name;
    int executionOrder = 0;
    bool hasUpdate = false;
    bool hasFixedUpdate = false;
    bool hasAfterUpdate = false;
    std::unique_ptr<Component> (*create)() = nullptr;            // null for abstract types
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    void* (*self)(Component*) = nullptr;                         // the component as the reflected type's address
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
};

template <class V>
const FieldType& FieldTypeOf();

/// True when the object is a scene node (no dynamic_cast in headers: Node may be incomplete there).
bool IsNodeObject(Object* object);

namespace detail {
// A separate function template, so its body (which needs T complete) is only instantiated at the end of the
// translation unit. A type whose Reflect lists a Ref<X> field therefore needs X defined somewhere in every
// file that includes it; when two headers refer to each other, include the other one at the end.
template <class T>
bool RefAccepts(Object* o) {
    return o && dynamic_cast<T*>(o) != nullptr;
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
}  // namespace detail

/// Builder handed to a type's `template <class F> static void Reflect(F& f)`. Members of base classes may be
/// added too, so a derived type's Reflect calls its base's Reflect first and inherits its fields.
template <class T>
class Fields {
public:
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    void Add(std::string name, M C::*member) {
        _fields.push_back(FieldInfo{std::move(name), &FieldTypeOf<M>(),
                                    [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    void Method(std::string name, void (C::*method)()) {
        _methods.push_back(MethodInfo{std::move(name), [method](void* self, const MethodArg&) {
                                          (static_cast<T*>(self)->*method)();
                                      }});
    }
    template <class C, class A>
        requires std::is_base_of_v<C, T>
    void Method(std::string name, void (C::*method)(A)) {
        using Arg = std::decay_t<A>;
        _methods.push_back(MethodInfo{std::move(name), [method](void* self, const MethodArg& arg) {
                                          const Arg* value = std::get_if<Arg>(&arg);
                                          (static_cast<T*>(self)->*method)(value ? *value : Arg{});
                                      }});
    }

    std::vector<FieldInfo> TakeFields() { return std::move(_fields); }
    std::vector<MethodInfo> TakeMethods() { return std::move(_methods); }

private:
    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
};

template <class T>
concept Reflectable = requires(Fields<T>& f) { T::Reflect(f); };

template <class R>
const RecordInfo& RecordInfoOf() {
    static const RecordInfo info = [] {
        RecordInfo r;
        r.name = R::kTypeName;
        Fields<R> f;
        R::Reflect(f);
        r.fields = f.TakeFields();
        return r;
    }();
    return info;
}

template <class V>
const FieldType& FieldTypeOf() {
    static const FieldType type = [] {
        FieldType t{};
        if constexpr (std::is_same_v<V, bool>) {
            t.kind = FieldKind::Bool;
        } else if constexpr (std::is_same_v<V, int>) {
            t.kind = FieldKind::Int;
        } else if constexpr (std::is_same_v<V, float>) {
            t.kind = FieldKind::Float;
        } else if constexpr (std::is_same_v<V, double>) {
            t.kind = FieldKind::Double;
        } else if constexpr (std::is_same_v<V, std::string>) {
            t.kind = FieldKind::String;
        } else if constexpr (std::is_same_v<V, glm::vec2>) {
            t.kind = FieldKind::Vec2;
        } else if constexpr (std::is_same_v<V, glm::vec3>) {
            t.kind = FieldKind::Vec3;
        } else if constexpr (std::is_same_v<V, glm::vec4>) {
            t.kind = FieldKind::Vec4;
        } else if constexpr (std::is_same_v<V, glm::quat>) {
            t.kind = FieldKind::Quat;
        } else if constexpr (std::is_enum_v<V>) {
            t.kind = FieldKind::Enum;
            t.getEnum = [](const void* p) { return int64_t(*static_cast<const V*>(p)); };
            t.setEnum = [](void* p, int64_t v) { *static_cast<V*>(p) = V(v); };
        } else if constexpr (detail::IsRef<V>::value) {
            using Target = typename detail::IsRef<V>::Target;
            static_assert(sizeof(V) == sizeof(Handle), "a Ref is stored as a bare Handle");
            t.kind = FieldKind::Ref;
            t.refToNode = std::is_same_v<Target, Node>;
            if constexpr (std::is_same_v<Target, Node>) {
                t.accepts = &IsNodeObject;
            } else {
                t.accepts = &detail::RefAccepts<Target>;
            }
        } else if constexpr (detail::IsAsset<V>::value) {
            using Target = typename detail::IsAsset<V>::Target;
            t.kind = FieldKind::Asset;
            t.assetType = Target::kAssetType;
            t.setAsset = [](void* p, std::string path, std::shared_ptr<const void> asset) {
                auto* a = static_cast<V*>(p);
                a->path = std::move(path);
                a->asset = std::static_pointer_cast<const Target>(asset);
            };
            t.assetPath = [](const void* p) { return &static_cast<const V*>(p)->path; };
        } else if constexpr (detail::IsVector<V>::value) {
            using E = typename detail::IsVector<V>::Element;
            t.kind = FieldKind::List;
            t.element = &FieldTypeOf<E>();
            t.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
            t.resize = [](void* p, size_t n) { static_cast<V*>(p)->resize(n); };
            t.at = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
        } else if constexpr (Reflectable<V>) {
            t.kind = FieldKind::Record;
            t.record = [] { return &RecordInfoOf<V>(); };
        } else {
            static_assert(sizeof(V) == 0, "field type not supported by reflection");
        }
        return t;
    }();
    return type;
}

/// Calls fn(Handle&) for every Ref stored in the value at `address` (recursing into lists and records).
void ForEachRef(const FieldType& type, void* address, const std::function<void(Handle&)>& fn);
/// The same for every field of a component.
void ForEachRef(const TypeInfo& type, Component& component, const std::function<void(Handle&)>& fn);

}  // namespace ash
