#pragma once
// Run-time type information for components and plain records: a name, how to create and clone an instance,
// its execution order, which per-frame handlers it overrides, and a table of its serialisable fields and
// invocable methods. This one table serves everything that walks fields: templates, data assets, stored
// records and other JSON text (engine/json/FieldJson.h), cloning and invoke-by-name.
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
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

enum class FieldKind : uint8_t {
    Bool, Int, UInt, Float, Double, String, Vec2, Vec3, Vec4, Quat, Enum, Ref, Asset, List, Map, Optional, Record
};

/// How to read and write one kind of value through a type-erased address.
struct FieldType {
    FieldKind kind;
    // Int, UInt and Enum: the storage width in bytes, the range of values it holds and its name in
    // messages ("int32").
    uint8_t bytes = 0;
    int64_t minInt = 0;
    uint64_t maxInt = 0;
    std::string_view typeName;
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
    // List (std::vector), Map (std::map keyed by string) and Optional (std::optional): the element type.
    const FieldType* element = nullptr;
    // List and Map: the element count.
    size_t (*size)(const void*) = nullptr;
    // List: operations on the std::vector.
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // Map: empties it, adds (or resets) the default element of a key, and visits the entries in key order.
    void (*clear)(void*) = nullptr;
    void* (*insert)(void*, std::string_view key) = nullptr;
    void (*forEach)(const void*, void* context, void (*visit)(void* context, std::string_view key, const void*)) =
        nullptr;
    // Optional: the held value (nullptr when empty), and emptying or filling it (a default value when empty).
    const void* (*get)(const void*) = nullptr;
    void (*reset)(void*) = nullptr;
    void* (*emplace)(void*) = nullptr;
    // Record: the nested field table.
    const RecordInfo* (*record)() = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;

    /// Address of the field inside an owner of the reflected type (the owner passed as that type's address).
    void* access(void* owner) const { return _access(_member, owner); }

    /// For Fields<T>::Add: `member` is a pointer to a data member, kept as its bytes so that reaching a field
    /// costs one plain call (records are walked field by field on every save and load).
    template <class T, class M, class C>
    static FieldInfo Make(std::string name, const FieldType& type, M C::*member) {
        static_assert(sizeof member <= sizeof(FieldInfo::_member) && std::is_trivially_copyable_v<M C::*>);
        FieldInfo info;
        info.name = std::move(name);
        info.type = &type;
        std::memcpy(info._member, &member, sizeof member);
        info._access = [](const unsigned char* bytes, void* owner) -> void* {
            M C::*m;
            std::memcpy(&m, bytes, sizeof m);
            return &(static_cast<T*>(owner)->*m);
        };
        return info;
    }

private:
    void* (*_access)(const unsigned char*, void*) = nullptr;
    alignas(std::max_align_t) unsigned char _member[16] = {};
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

/// Names of one enum type's values, for reading and writing authored files.
struct EnumNames {
    std::vector<std::pair<std::string, int64_t>> values;

    std::optional<int64_t> ValueOf(std::string_view name) const;
    /// nullptr when the value has no name.
    const std::string* NameOf(int64_t value) const;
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
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
inline constexpr bool kIsCharacter = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> ||
                                     std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
                                     std::is_same_v<T, char32_t>;

/// Name of an integer type in messages ("int32", "uint8").
template <class T>
constexpr std::string_view IntegerName() {
    constexpr std::size_t bits = sizeof(T) * 8;
    if constexpr (std::is_signed_v<T>) {
        return bits == 8 ? "int8" : bits == 16 ? "int16" : bits == 32 ? "int32" : "int64";
    } else {
        return bits == 8 ? "uint8" : bits == 16 ? "uint16" : bits == 32 ? "uint32" : "uint64";
    }
}

template <class I>
void SetIntegerRange(FieldType& t) {
    t.bytes = sizeof(I);
    t.minInt = static_cast<int64_t>(std::numeric_limits<I>::min());
    t.maxInt = static_cast<uint64_t>(std::numeric_limits<I>::max());
    t.typeName = IntegerName<I>();
}
}  // namespace detail

/// Builder handed to a type's `template <class F> static void Reflect(F& f)`. Members of base classes may be
/// added too, so a derived type's Reflect calls its base's Reflect first and inherits its fields.
template <class T>
class Fields {
public:
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    void Add(std::string name, M C::*member) {
        _fields.push_back(FieldInfo::Make<T>(std::move(name), FieldTypeOf<M>(), member));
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

/// A reflectable type that declares itself (ASH_RECORD, ASH_REFLECT_RECORD or a component macro). A type
/// derived from a record without its own declaration is deliberately not one: it would otherwise lose its
/// new fields without a word.
template <class T>
concept Record = Reflectable<T> && requires { typename T::Self; } && std::is_same_v<typename T::Self, T>;

template <class R>
const RecordInfo& RecordInfoOf() {
    // A type derived from a record without its own declaration would inherit the table and lose its new
    // fields without a word.
    static_assert(std::is_same_v<typename R::Self, R>, "declare the record's own fields: ASH_RECORD(Type, ...)");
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
        } else if constexpr (std::is_integral_v<V>) {
            static_assert(!detail::kIsCharacter<V>,
                          "character fields are ambiguous in files: use std::string or a sized integer type");
            t.kind = std::is_signed_v<V> ? FieldKind::Int : FieldKind::UInt;
            detail::SetIntegerRange<V>(t);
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
            detail::SetIntegerRange<std::underlying_type_t<V>>(t);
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
            static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements");
            t.kind = FieldKind::List;
            t.element = &FieldTypeOf<E>();
            t.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
            t.resize = [](void* p, size_t n) { static_cast<V*>(p)->resize(n); };
            t.at = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
        } else if constexpr (detail::IsStringMap<V>::value) {
            t.kind = FieldKind::Map;
            t.element = &FieldTypeOf<typename V::mapped_type>();
            t.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
            t.clear = [](void* p) { static_cast<V*>(p)->clear(); };
            t.insert = [](void* p, std::string_view key) -> void* {
                return &static_cast<V*>(p)->insert_or_assign(std::string(key), typename V::mapped_type{}).first->second;
            };
            t.forEach = [](const void* p, void* context, void (*visit)(void*, std::string_view, const void*)) {
                for (const auto& [key, value] : *static_cast<const V*>(p)) visit(context, key, &value);
            };
        } else if constexpr (detail::IsOptional<V>::value) {
            t.kind = FieldKind::Optional;
            t.element = &FieldTypeOf<typename V::value_type>();
            t.get = [](const void* p) -> const void* {
                const auto& o = *static_cast<const V*>(p);
                return o ? &*o : nullptr;
            };
            t.reset = [](void* p) { static_cast<V*>(p)->reset(); };
            t.emplace = [](void* p) -> void* {
                auto& o = *static_cast<V*>(p);
                if (!o) o.emplace();
                return &*o;
            };
        } else if constexpr (Record<V>) {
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
