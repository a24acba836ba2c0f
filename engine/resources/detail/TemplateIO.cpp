#include "engine/resources/detail/TemplateIO.h"

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace ash::detail {
namespace {

using json = nlohmann::ordered_json;

// Deeper than any authored level; a guard against runaway files, not a design limit.
constexpr int kMaxDepth = 100;

constexpr std::string_view kNodeKeys =
    "id, name, tag, layer, active, position, rotation, scale, template, components, children";
constexpr std::string_view kComponentKeys = "type, id, enabled, fields";

std::string StemOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

class TreeReader {
public:
    explicit TreeReader(FieldReader& reader) : _reader(reader) {}

    std::unique_ptr<Node> ReadNode(const json& j, const std::string& pointer, int depth, const std::string& name);
    void ResolveRefs();
    void Defer(Handle& slot, std::string id, const FieldType& type, std::string pointer) {
        _refs.push_back({&slot, std::move(id), &type, std::move(pointer)});
    }

private:
    struct PendingRef {
        Handle* slot;  // inside a component of the tree being built; stable until the tree is done
        std::string id;
        const FieldType* type;
        std::string pointer;
    };
    struct Id {
        Object* object;
        std::string pointer;
    };

    void Error(std::string_view pointer, std::string_view message) { _reader.diagnostics.Error(pointer, message); }
    void AddId(const json& value, Object& object, const std::string& pointer);
    void ReadNodeKey(Node& node, const std::string& key, const json& value, const std::string& at, int depth);
    void ReadComponent(Node& node, const json& j, const std::string& pointer);

    FieldReader& _reader;
    std::map<std::string, Id, std::less<>> _ids;
    std::vector<PendingRef> _refs;
};

void TreeReader::AddId(const json& value, Object& object, const std::string& pointer) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        Error(pointer, fmt::format("expected a non-empty string, got {}", KindName(value)));
        return;
    }
    const auto& id = value.get_ref<const std::string&>();
    auto [it, inserted] = _ids.emplace(id, Id{&object, pointer});
    if (!inserted) Error(pointer, fmt::format("duplicate id '{}' (first used at {}); this one is ignored", id, it->second.pointer));
}

std::unique_ptr<Node> TreeReader::ReadNode(const json& j, const std::string& pointer, int depth,
                                           const std::string& name) {
    if (!j.is_object()) {
        Error(pointer, fmt::format("expected an object describing a node, got {}", KindName(j)));
        return nullptr;
    }
    if (depth > kMaxDepth) {
        Error(pointer, fmt::format("nodes are nested more than {} levels deep; this subtree is skipped", kMaxDepth));
        return nullptr;
    }
    std::unique_ptr<Node> node;
    std::string defaultName = name;
    if (auto t = j.find("template"); t != j.end()) {
        const std::string at = Child(pointer, "template");
        if (!t->is_string() || t->get_ref<const std::string&>().empty()) {
            Error(at, fmt::format("expected a template path, got {}", KindName(*t)));
        } else {
            const auto& path = t->get_ref<const std::string&>();
            AssetOutcome nested = _reader.loadAsset(Template::kAssetType, path);
            if (nested.asset) {
                node = Scene::CloneFree(static_cast<const Template*>(nested.asset.get())->Root());
            } else {
                // An empty stand-in keeps the overrides, children and ids below it usable.
                Error(at, nested.error);
                defaultName = StemOf(path);
            }
        }
    }
    if (!node) node = std::make_unique<Node>(defaultName);
    for (auto& [key, value] : j.items()) ReadNodeKey(*node, key, value, Child(pointer, key), depth);
    return node;
}

void TreeReader::ReadNodeKey(Node& node, const std::string& key, const json& value, const std::string& at,
                             int depth) {
    std::string error;
    if (key == "template") {
        return;  // read first, above
    } else if (key == "id") {
        AddId(value, node, at);
    } else if (key == "name" || key == "tag") {
        if (!value.is_string()) {
            Error(at, fmt::format("expected a string, got {}", KindName(value)));
        } else if (key == "name") {
            node.SetName(value.get<std::string>());
        } else {
            node.SetTag(value.get<std::string>());
        }
    } else if (key == "layer") {
        if (value.is_string()) {
            const int layer = Layers::NameToLayer(value.get_ref<const std::string&>());
            if (layer < 0) {
                Error(at, fmt::format("unknown layer '{}'", value.get_ref<const std::string&>()));
            } else {
                node.SetLayer(layer);
            }
        } else if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < Layers::kCount) {
            node.SetLayer(int(value.get<int64_t>()));
        } else {
            Error(at, fmt::format("expected a layer name or a number from 0 to {}", Layers::kCount - 1));
        }
    } else if (key == "active") {
        if (!value.is_boolean()) {
            Error(at, fmt::format("expected a boolean, got {}", KindName(value)));
        } else {
            node.SetActive(value.get<bool>());
        }
    } else if (key == "position") {
        glm::vec3 p;
        if (ReadVec3(value, &p.x, error)) {
            node.SetLocalPosition(p);
        } else {
            Error(at, error);
        }
    } else if (key == "rotation") {
        glm::quat q;
        if (ReadRotation(value, q, error)) {
            node.SetLocalRotation(q);
        } else {
            Error(at, error);
        }
    } else if (key == "scale") {
        // One number is a uniform scale, read as [n, n, n] so that it gets the same checks.
        glm::vec3 s;
        if (ReadVec3(value.is_number() ? json::array({value, value, value}) : value, &s.x, error)) {
            node.SetLocalScale(s);
        } else {
            Error(at, value.is_array() || value.is_number()
                          ? error
                          : fmt::format("expected one number or an array of 3 numbers, got {}", KindName(value)));
        }
    } else if (key == "components") {
        if (!value.is_array()) {
            Error(at, fmt::format("expected an array of components, got {}", KindName(value)));
            return;
        }
        for (size_t i = 0; i < value.size(); ++i) ReadComponent(node, value[i], Child(at, i));
    } else if (key == "children") {
        if (!value.is_array()) {
            Error(at, fmt::format("expected an array of nodes, got {}", KindName(value)));
            return;
        }
        for (size_t i = 0; i < value.size(); ++i)
            if (auto child = ReadNode(value[i], Child(at, i), depth + 1, "Node")) node.AddChild(std::move(child));
    } else {
        Error(at, fmt::format("unknown key (a node has: {})", kNodeKeys));
    }
}

void TreeReader::ReadComponent(Node& node, const json& j, const std::string& pointer) {
    if (!j.is_object()) {
        Error(pointer, fmt::format("expected an object describing a component, got {}", KindName(j)));
        return;
    }
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
        Error(pointer, R"(a component needs "type": "<component type name>"; skipped)");
        return;
    }
    const TypeInfo* type = _reader.registry.Find(t->get_ref<const std::string&>());
    if (!type) {
        Error(Child(pointer, "type"),
              fmt::format("unknown component type '{}'; skipped", t->get_ref<const std::string&>()));
        return;
    }
    Component* component = node.AddComponent(type->create());
    for (auto& [key, value] : j.items()) {
        const std::string at = Child(pointer, key);
        if (key == "type") continue;
        if (key == "id") {
            AddId(value, *component, at);
        } else if (key == "enabled") {
            if (!value.is_boolean()) {
                Error(at, fmt::format("expected a boolean, got {}", KindName(value)));
            } else {
                component->SetEnabled(value.get<bool>());
            }
        } else if (key == "fields") {
            _reader.ReadFields(type->fields, type->self(component), value, at);
        } else {
            Error(at, fmt::format("unknown key (a component has: {})", kComponentKeys));
        }
    }
}

void TreeReader::ResolveRefs() {
    for (auto& ref : _refs) {
        auto it = _ids.find(ref.id);
        if (it == _ids.end()) {
            Error(ref.pointer, fmt::format("broken reference: no node or component has the id '{}'", ref.id));
            continue;
        }
        Object* target = it->second.object;
        const FieldType& type = *ref.type;
        if (type.accepts(target)) {
            *ref.slot = target->GetHandle();
        } else if (auto* node = dynamic_cast<Node*>(target)) {
            // An id on a node stands for its first component of the kind the field holds.
            Object* found = nullptr;
            for (size_t i = 0; i < node->ComponentCount() && !found; ++i)
                if (type.accepts(node->ComponentAt(i))) found = node->ComponentAt(i);
            if (found) {
                *ref.slot = found->GetHandle();
            } else {
                Error(ref.pointer, fmt::format("the node '{}' (id '{}') has no component this reference can hold",
                                               node->Name(), ref.id));
            }
        } else if (auto* component = dynamic_cast<Component*>(target); component && type.refToNode) {
            *ref.slot = component->GetNode().GetHandle();
        } else {
            Error(ref.pointer, fmt::format("the id '{}' names a {} component, which this reference cannot hold",
                                           ref.id, component ? component->Type().name : "different"));
        }
    }
    _refs.clear();
}

// Writing --------------------------------------------------------------------------------------------------

class TreeWriter {
public:
    TreeWriter(const Node& root, const ComponentRegistry& registry, const std::string& file)
        : _registry(registry), _file(file) {
        Collect(root);
        AssignIds(root);
    }

    json WriteNode(const Node& node);

private:
    void Collect(const Node& node);
    void AssignIds(const Node& node);
    void AssignId(const Object& object, const std::string& wanted);
    json WriteRef(Handle handle);

    const ComponentRegistry& _registry;
    const std::string& _file;
    std::unordered_set<uint64_t> _inTree;
    std::unordered_set<uint64_t> _referenced;
    std::unordered_map<uint64_t, std::string> _ids;
    std::set<std::string> _usedIds;
    bool _warnedOutside = false;
};

void TreeWriter::Collect(const Node& node) {
    _inTree.insert(node.GetHandle().value);
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component& c = *node.ComponentAt(i);
        _inTree.insert(c.GetHandle().value);
        ForEachRef(c.Type(), c, [&](Handle& h) {
            if (!h.IsNull()) _referenced.insert(h.value);
        });
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i));
}

void TreeWriter::AssignId(const Object& object, const std::string& wanted) {
    if (!_referenced.count(object.GetHandle().value)) return;
    const std::string base = wanted.empty() ? "node" : wanted;
    std::string id = base;
    for (int n = 2; _usedIds.count(id); ++n) id = fmt::format("{}_{}", base, n);
    _usedIds.insert(id);
    _ids[object.GetHandle().value] = id;
}

void TreeWriter::AssignIds(const Node& node) {
    AssignId(node, node.Name());
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& c = *node.ComponentAt(i);
        AssignId(c, fmt::format("{}.{}", node.Name(), c.Type().name));
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) AssignIds(*node.Child(i));
}

json TreeWriter::WriteRef(Handle handle) {
    if (auto it = _ids.find(handle.value); it != _ids.end()) return json{{"ref", it->second}};
    if (Object::Resolve(handle) && !_inTree.count(handle.value) && !_warnedOutside) {
        _warnedOutside = true;
        ASH_LOG_WARN("resources", "{}: references to objects outside the saved tree are written as none", _file);
    }
    return nullptr;
}

json TreeWriter::WriteNode(const Node& node) {
    json j = json::object();
    j["name"] = node.Name();
    if (auto it = _ids.find(node.GetHandle().value); it != _ids.end()) j["id"] = it->second;
    if (node.Tag() != "Untagged") j["tag"] = node.Tag();
    if (node.Layer() != 0) {
        const std::string& layer = Layers::LayerToName(node.Layer());
        j["layer"] = layer.empty() ? json(node.Layer()) : json(layer);
    }
    if (!node.ActiveSelf()) j["active"] = false;
    FieldWriter fields{_registry, [this](Handle h) { return WriteRef(h); }};
    const glm::vec3 p = node.LocalPosition();
    if (p != glm::vec3(0.f)) j["position"] = fields.Write(FieldTypeOf<glm::vec3>(), &p);
    const glm::quat r = node.LocalRotation();
    if (r != glm::quat(1.f, 0.f, 0.f, 0.f)) j["rotation"] = fields.Write(FieldTypeOf<glm::quat>(), &r);
    const glm::vec3 s = node.LocalScale();
    if (s != glm::vec3(1.f)) j["scale"] = fields.Write(FieldTypeOf<glm::vec3>(), &s);
    if (node.ComponentCount() > 0) {
        json& components = j["components"] = json::array();
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            Component* c = node.ComponentAt(i);
            const TypeInfo& type = c->Type();
            if (!_registry.Contains(type.name))
                ASH_LOG_WARN("resources", "{}: component type '{}' is not registered; loading will skip it", _file,
                             type.name);
            json entry = json::object();
            entry["type"] = type.name;
            if (auto it = _ids.find(c->GetHandle().value); it != _ids.end()) entry["id"] = it->second;
            if (!c->IsEnabled()) entry["enabled"] = false;
            if (!type.fields.empty()) entry["fields"] = fields.WriteFields(type.fields, type.self(c));
            components.push_back(std::move(entry));
        }
    }
    if (node.ChildCount() > 0) {
        json& children = j["children"] = json::array();
        for (size_t i = 0; i < node.ChildCount(); ++i) children.push_back(WriteNode(*node.Child(i)));
    }
    return j;
}

}  // namespace

std::unique_ptr<Node> ReadTemplate(const json& document, const std::string& defaultName, FieldReader& reader) {
    TreeReader tree(reader);
    auto previous = std::move(reader.deferRef);
    reader.deferRef = [&tree](Handle& slot, std::string id, const FieldType& type, std::string pointer) {
        tree.Defer(slot, std::move(id), type, std::move(pointer));
    };
    std::unique_ptr<Node> root = tree.ReadNode(document, "", 0, defaultName);
    reader.deferRef = std::move(previous);
    if (root) tree.ResolveRefs();
    return root;
}

json WriteTemplate(const Node& root, const ComponentRegistry& registry, const std::string& file) {
    TreeWriter writer(root, registry, file);
    return writer.WriteNode(root);
}


}  // namespace ash::detail
