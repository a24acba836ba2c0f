#include "engine/resources/ComponentRegistry.h"

#include "engine/core/Assert.h"

namespace ash {

void ComponentRegistry::Register(const TypeInfo& type) {
    // A file can only name a type the loader can build and the scene can clone.
    ASH_ASSERT(type.create && type.clone);
    auto [it, inserted] = _types.emplace(std::string(type.name), &type);
    ASH_ASSERT(inserted || it->second == &type);  // two types under one name
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = _types.find(name);
    return it == _types.end() ? nullptr : it->second;
}

std::vector<std::string_view> ComponentRegistry::Names() const {
    std::vector<std::string_view> names;
    names.reserve(_types.size());
    for (auto& [name, type] : _types) names.push_back(name);
    return names;
}

void ComponentRegistry::RegisterEnum(const FieldType& enumType, EnumNames names) {
    ASH_ASSERT(enumType.kind == FieldKind::Enum);
    _enums[&enumType] = std::move(names);
}

const EnumNames* ComponentRegistry::FindEnum(const FieldType& enumType) const {
    auto it = _enums.find(&enumType);
    return it == _enums.end() ? nullptr : &it->second;
}

}  // namespace ash
