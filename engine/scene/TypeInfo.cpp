#include "engine/scene/TypeInfo.h"

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace ash {

bool IsNodeObject(Object* object) { return object && dynamic_cast<Node*>(object) != nullptr; }

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (auto& m : methods)
        if (m.name == method) return &m;
    return nullptr;
}

void ForEachRef(const FieldType& type, void* address, const std::function<void(Handle&)>& fn) {
    switch (type.kind) {
        case FieldKind::Ref:
            fn(*static_cast<Handle*>(address));
            break;
        case FieldKind::List:
            if (type.element->kind == FieldKind::Ref || type.element->kind == FieldKind::List ||
                type.element->kind == FieldKind::Record) {
                const size_t n = type.size(address);
                for (size_t i = 0; i < n; ++i) ForEachRef(*type.element, type.at(address, i), fn);
            }
            break;
        case FieldKind::Record:
            for (auto& f : type.record()->fields) ForEachRef(*f.type, f.access(address), fn);
            break;
        default:
            break;
    }
}

void ForEachRef(const TypeInfo& type, Component& component, const std::function<void(Handle&)>& fn) {
    void* self = type.self(&component);
    for (auto& f : type.fields) ForEachRef(*f.type, f.access(self), fn);
}

}  // namespace ash
