/*
 * Finds reflected fields, methods and enum names by linear search, and walks a value's fields to
 * hand the Refs it holds to a callback. The walk turns each entry of a field table into an
 * address, then recurses through the function pointers of its FieldType until it meets a Ref. The
 * callback gets the stored Handle itself, so it can rewrite references in place.
 */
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

namespace {
// Looks only at the outer kind. False means no Ref can be inside, so a list of floats is skipped
// whole; true means only that there may be one, as a Record counts whatever its fields are.
bool CanHoldRefs(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Ref:
        case FieldKind::List:
        case FieldKind::Map:
        case FieldKind::Optional:
        case FieldKind::Record: return true;
        default: return false;
    }
}
}  // namespace

std::optional<int64_t> EnumNames::ValueOf(std::string_view name) const {
    for (auto& [n, v] : values)
        if (n == name) return v;
    return std::nullopt;
}

const std::string* EnumNames::NameOf(int64_t value) const {
    // When two names share a value, the first one listed is returned.
    for (auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

void ForEachRef(const FieldType& type, void* address, const std::function<void(Handle&)>& fn) {
    switch (type.kind) {
        case FieldKind::Ref:
            fn(*static_cast<Handle*>(address));
            break;
        case FieldKind::List:
            if (CanHoldRefs(*type.element)) {
                // The count is read once, so fn must not shrink the list being walked.
                const size_t n = type.size(address);
                for (size_t i = 0; i < n; ++i) ForEachRef(*type.element, type.at(address, i), fn);
            }
            break;
        case FieldKind::Map:
            if (CanHoldRefs(*type.element)) {
                // forEach takes a plain function pointer, which cannot capture, so the element
                // type and fn travel through its context argument.
                struct Visit {
                    const FieldType& element;
                    const std::function<void(Handle&)>& fn;
                } visit{*type.element, fn};
                // The entries are reached through the map the caller handed over as mutable.
                type.forEach(address, &visit, [](void* context, std::string_view, const void* value) {
                    auto& v = *static_cast<Visit*>(context);
                    ForEachRef(v.element, const_cast<void*>(value), v.fn);
                });
            }
            break;
        case FieldKind::Optional:
            if (const void* value = type.get(address)) ForEachRef(*type.element, const_cast<void*>(value), fn);
            break;
        case FieldKind::Record:
            for (auto& f : type.record()->fields) ForEachRef(*f.type, f.access(address), fn);
            break;
        default:
            break;
    }
}

void ForEachRef(const TypeInfo& type, Component& component, const std::function<void(Handle&)>& fn) {
    // Field accessors cast the owner back to the reflected type, so they need the address from
    // self(), which can differ from the Component's.
    void* self = type.self(&component);
    for (auto& f : type.fields) ForEachRef(*f.type, f.access(self), fn);
}

}  // namespace ash
