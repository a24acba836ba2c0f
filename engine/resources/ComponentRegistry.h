#pragma once
// Which component types a template file may name, and the names authors may write for enum values.
#include "engine/scene/ComponentTraits.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ash {

/// Component type name -> type information. Registration is explicit: a self-registering static object in a
/// static library is dropped by the linker when nothing references it. Each engine facility offers a
/// `void Register<Facility>Types(ComponentRegistry&)`; the application calls those, then registers the game's
/// own types, before it loads the first template.
class ComponentRegistry {
public:
    /// Registers T under T::kTypeName. T must be default-constructible and copyable (templates are built
    /// empty, then cloned into scenes). Registering the same type again is harmless.
    template <class T>
    void Register() {
        Register(TypeInfoOf<T>());
    }
    void Register(const TypeInfo& type);

    /// The type registered under `name`, or nullptr.
    const TypeInfo* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    /// Every registered name, sorted (for tools and error messages).
    std::vector<std::string_view> Names() const;

    /// Lets files write enum values of E by name ("Idle") as well as by number.
    template <class E>
        requires std::is_enum_v<E>
    void RegisterEnum(std::initializer_list<std::pair<std::string_view, E>> names) {
        EnumNames table;
        for (auto& [name, value] : names) table.values.emplace_back(std::string(name), int64_t(value));
        RegisterEnum(FieldTypeOf<E>(), std::move(table));
    }
    void RegisterEnum(const FieldType& enumType, EnumNames names);
    /// The names of an enum field's type, or nullptr when none were registered.
    const EnumNames* FindEnum(const FieldType& enumType) const;

private:
    std::map<std::string, const TypeInfo*, std::less<>> _types;
    std::map<const FieldType*, EnumNames> _enums;
};

}  // namespace ash
