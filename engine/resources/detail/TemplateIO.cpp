/*
 * Turns a parsed template document into a tree of nodes, and a tree back into text. Reading takes
 * two passes: ReadNode builds the tree recursively, filling a table of ids and a list of pending
 * references on the way, and ResolveRefs then turns those ids into handles. The split lets a
 * reference name an object further down the file. Writing looks ahead too: TreeWriter searches the
 * whole tree for referenced handles and gives their targets ids before WriteNode puts out the
 * first node. Bad input is reported with its path, and reading goes on with what is left.
 */
#include "engine/resources/detail/TemplateIO.h"

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace ash::detail {
namespace {

using json::JsonValue;
using Kind = json::JsonValue::Kind;

// These two lists serve only the error messages. The keys really accepted are the branches of
// ReadNodeKey and ReadComponent, so a new branch needs its name added here as well.
constexpr std::string_view kNodeKeys =
    "id, name, tag, layer, active, position, rotation, scale, template, components, children";
constexpr std::string_view kComponentKeys = "type, id, enabled, fields";

// Keeps all that follows the last slash, an extension included: "props/crate.json" gives
// "crate.json", and a path without a slash comes back whole.
std::string StemOf(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Levels of nodes at and below `node`. Loaded templates are bounded by kMaxNodeDepth, so this stays shallow.
size_t Height(const Node& node) {
    size_t below = 0;
    for (size_t i = 0; i < node.ChildCount(); ++i) below = std::max(below, Height(*node.Child(i)));
    return below + 1;
}

// Reads one document: call ReadNode for the root, then ResolveRefs once. The hooks capture `this`,
// so a reader must stay where it was constructed.
class TreeReader {
public:
    TreeReader(Diagnostics& diagnostics, const ComponentRegistry& registry, const AssetLoader& loadAsset)
        : _diagnostics(diagnostics),
          _registry(registry),
          _loadAsset(loadAsset),
          _hooks(registry, loadAsset, [this](Handle& slot, std::string id, const FieldType& type, std::string path) {
              // Only the address of `type` is stored, so the field descriptions must stay alive
              // until ResolveRefs has run.
              _refs.push_back({&slot, std::move(id), &type, std::move(path)});
          }) {}

    std::unique_ptr<Node> ReadNode(JsonValue j, const std::string& path, size_t depth, const std::string& name);
    void ResolveRefs();

private:
    struct PendingRef {
        Handle* slot;  // inside a component of the tree being built; stable until the tree is done
        std::string id;
        const FieldType* type;
        std::string path;
    };
    // `path` is where the id was first used, kept so that a later duplicate can point back to it.
    struct Id {
        Object* object;
        std::string path;
    };

    void Error(std::string_view path, std::string_view message) { _diagnostics.Error(path, message); }
    void AddId(JsonValue value, Object& object, const std::string& path);
    void ReadNodeKey(Node& node, std::string_view key, JsonValue value, const std::string& at, size_t depth);
    void ReadComponent(Node& node, JsonValue j, const std::string& path);

    Diagnostics& _diagnostics;
    const ComponentRegistry& _registry;
    const AssetLoader& _loadAsset;
    FileHooks _hooks;
    // Nodes and components share this one table, so an id must be unique across both kinds.
    std::map<std::string, Id, std::less<>> _ids;
    std::vector<PendingRef> _refs;
};

void TreeReader::AddId(JsonValue value, Object& object, const std::string& path) {
    std::string id;
    if (value.GetString(id) != json::ReadStatus::Ok || id.empty()) {
        Error(path, fmt::format("expected a non-empty string, got {}", value.KindName()));
        return;
    }
    // emplace leaves an existing entry alone, so the first object in reading order keeps the id
    // and references to it stay unambiguous.
    auto [it, inserted] = _ids.emplace(id, Id{&object, path});
    if (!inserted) Error(path, fmt::format("duplicate id '{}' (first used at {}); this one is ignored", id, it->second.path));
}

// Returns nullptr if this value gives no node; the caller then drops the subtree and carries on.
// `depth` is 0 for the root, so a node at depth 100 is still read and one at 101 is refused.
// `name` is used for a node made here, not for one cloned from a template.
std::unique_ptr<Node> TreeReader::ReadNode(JsonValue j, const std::string& path, size_t depth,
                                           const std::string& name) {
    if (j.GetKind() != Kind::Object) {
        Error(path, fmt::format("expected an object describing a node, got {}", j.KindName()));
        return nullptr;
    }
    if (depth > kMaxNodeDepth) {
        Error(path, fmt::format("nodes are nested more than {} levels deep; this subtree is skipped", kMaxNodeDepth));
        return nullptr;
    }
    std::unique_ptr<Node> node;
    std::string defaultName = name;
    // Looked up ahead of the other members, wherever it stands in the object, because they are
    // applied on top of the cloned tree. Handled in file order, a "name" before "template" would
    // have no node to go to.
    if (JsonValue t = j.Find("template")) {
        const std::string at = Child(path, "template");
        std::string nestedPath;
        if (t.GetString(nestedPath) != json::ReadStatus::Ok || nestedPath.empty()) {
            Error(at, fmt::format("expected a template path, got {}", t.KindName()));
        } else {
            AssetOutcome nested = _loadAsset(Template::kAssetType, nestedPath);
            // The loader hands back an untyped pointer. The cast holds only if it returns a
            // Template whenever it is asked for Template::kAssetType.
            const Node* nestedRoot = nested.asset ? &static_cast<const Template*>(nested.asset.get())->Root() : nullptr;
            // The sum is the depth of the deepest nested node, as Height counts the nested root
            // itself as 1. At depth 98 a template of height 3 ends at 98 + 3 - 1 = 100 and fits;
            // height 4 ends at 101 and is refused.
            if (nestedRoot && depth + Height(*nestedRoot) - 1 > kMaxNodeDepth) {
                nested.error = fmt::format("'{}' would nest nodes more than {} levels deep here; an empty stand-in is used",
                                           nestedPath, kMaxNodeDepth);
                nestedRoot = nullptr;
            }
            if (nestedRoot) {
                // The loaded template is shared and const, so the overrides below go to a copy of
                // its tree.
                node = Scene::CloneFree(*nestedRoot);
            } else {
                // An empty stand-in keeps the overrides, children and ids below it usable.
                Error(at, nested.error);
                defaultName = StemOf(nestedPath);
            }
        }
    }
    // Reached without a template, with a template value that is not a usable path, or after a
    // failed load. Only the failed load has changed the default name, to the last part of the
    // nested path.
    if (!node) node = std::make_unique<Node>(defaultName);
    for (size_t i = 0; i < j.Size(); ++i) {
        const std::string_view key = j.MemberKey(i);
        ReadNodeKey(*node, key, j.MemberValue(i), Child(path, key), depth);
    }
    return node;
}

// Applies one member to the node. A bad value is reported and leaves the node's property as it
// was, which is the value from the template if the node was cloned.
void TreeReader::ReadNodeKey(Node& node, std::string_view key, JsonValue value, const std::string& at,
                             size_t depth) {
    std::string error;
    std::string text;
    if (key == "template") {
        return;  // read first, above
    } else if (key == "id") {
        AddId(value, node, at);
    } else if (key == "name" || key == "tag") {
        if (value.GetString(text) != json::ReadStatus::Ok) {
            Error(at, fmt::format("expected a string, got {}", value.KindName()));
        } else if (key == "name") {
            node.SetName(std::move(text));
        } else {
            node.SetTag(std::move(text));
        }
    } else if (key == "layer") {
        int64_t number = 0;
        // The name is tried first and a number second. A string that names no layer ends here with
        // its own error and is not tried as a number.
        if (value.GetString(text) == json::ReadStatus::Ok) {
            const int layer = Layers::NameToLayer(text);
            if (layer < 0) {
                Error(at, fmt::format("unknown layer '{}'", text));
            } else {
                node.SetLayer(layer);
            }
        } else if (value.GetInt(0, Layers::kCount - 1, number) == json::ReadStatus::Ok) {
            node.SetLayer(int(number));
        } else {
            Error(at, fmt::format("expected a layer name or a number from 0 to {}", Layers::kCount - 1));
        }
    } else if (key == "active") {
        bool active = true;
        if (value.GetBool(active) != json::ReadStatus::Ok) {
            Error(at, fmt::format("expected a boolean, got {}", value.KindName()));
        } else {
            node.SetActive(active);
        }
    } else if (key == "position") {
        glm::vec3 p;
        // Writes three floats starting at `p.x`, relying on the vector's components lying next to
        // each other. `p` starts uninitialized and is used only on success.
        if (json::ReadFloats(value, 3, &p.x, error)) {
            node.SetLocalPosition(p);
        } else {
            Error(at, error);
        }
    } else if (key == "rotation") {
        glm::quat q;
        if (json::ReadRotation(value, q, error)) {
            node.SetLocalRotation(q);
        } else {
            Error(at, error);
        }
    } else if (key == "scale") {
        // One number is a uniform scale.
        glm::vec3 s;
        float uniform = 0.f;
        // WrongKind here just means "not a number" and sends the value on to the array checks. A
        // number too large for a float gets its own message instead of being told that an array
        // was expected. The number 2 becomes the scale (2, 2, 2).
        const json::ReadStatus status = value.GetKind() == Kind::Number ? value.GetFloat(uniform) : json::ReadStatus::WrongKind;
        if (status == json::ReadStatus::Ok) {
            node.SetLocalScale(glm::vec3(uniform));
        } else if (status == json::ReadStatus::OutOfRange) {
            Error(at, "number out of range for float");
        } else if (value.GetKind() != Kind::Array) {
            Error(at, fmt::format("expected one number or an array of 3 numbers, got {}", value.KindName()));
        } else if (json::ReadFloats(value, 3, &s.x, error)) {
            node.SetLocalScale(s);
        } else {
            Error(at, error);
        }
    } else if (key == "components") {
        if (value.GetKind() != Kind::Array) {
            Error(at, fmt::format("expected an array of components, got {}", value.KindName()));
            return;
        }
        // Entries are not matched with components the node got from its template: each valid entry
        // adds another one, and a bad entry is skipped without stopping the rest.
        for (size_t i = 0; i < value.Size(); ++i) ReadComponent(node, value.At(i), Child(at, i));
    } else if (key == "children") {
        if (value.GetKind() != Kind::Array) {
            Error(at, fmt::format("expected an array of nodes, got {}", value.KindName()));
            return;
        }
        // A child that could not be read is left out and its siblings are still added. Error paths
        // use the index in the file, which can then differ from the child's index in the node.
        for (size_t i = 0; i < value.Size(); ++i)
            if (auto child = ReadNode(value.At(i), Child(at, i), depth + 1, "Node")) node.AddChild(std::move(child));
    } else {
        Error(at, fmt::format("unknown key (a node has: {})", kNodeKeys));
    }
}

// The type is found before the other members are read, whatever their order, since the component
// must exist before an id, a flag or fields can be applied to it.
void TreeReader::ReadComponent(Node& node, JsonValue j, const std::string& path) {
    if (j.GetKind() != Kind::Object) {
        Error(path, fmt::format("expected an object describing a component, got {}", j.KindName()));
        return;
    }
    std::string typeName;
    // A missing "type" and one that is not a string both end here with the same message.
    if (j.Find("type").GetString(typeName) != json::ReadStatus::Ok) {
        Error(path, R"(a component needs "type": "<component type name>"; skipped)");
        return;
    }
    const TypeInfo* type = _registry.Find(typeName);
    if (!type) {
        Error(Child(path, "type"), fmt::format("unknown component type '{}'; skipped", typeName));
        return;
    }
    // From here on the component stays on the node, even if some of its members turn out to be
    // bad.
    Component* component = node.AddComponent(type->create());
    for (size_t i = 0; i < j.Size(); ++i) {
        const std::string_view key = j.MemberKey(i);
        const JsonValue value = j.MemberValue(i);
        const std::string at = Child(path, key);
        if (key == "type") continue;
        if (key == "id") {
            AddId(value, *component, at);
        } else if (key == "enabled") {
            bool enabled = true;
            if (value.GetBool(enabled) != json::ReadStatus::Ok) {
                Error(at, fmt::format("expected a boolean, got {}", value.KindName()));
            } else {
                component->SetEnabled(enabled);
            }
        } else if (key == "fields") {
            // Errors inside the fields are located below `at`. Passing this reader's own hooks is
            // what puts the references found there into `_refs`.
            json::ReadContext context(FileReadOptions(_diagnostics, _hooks, at));
            json::ReadFields(context, type->fields, type->self(component), value);
        } else {
            Error(at, fmt::format("unknown key (a component has: {})", kComponentKeys));
        }
    }
}

// Needs the finished tree and the full id table. Each reference tries its target directly, then,
// for a node, a component on it, then, for a component, the node that owns it. If none fits, the
// slot keeps the value it had and the error names the field.
void TreeReader::ResolveRefs() {
    for (auto& ref : _refs) {
        auto it = _ids.find(ref.id);
        if (it == _ids.end()) {
            Error(ref.path, fmt::format("broken reference: no node or component has the id '{}'", ref.id));
            continue;
        }
        Object* target = it->second.object;
        const FieldType& type = *ref.type;
        if (type.accepts(target)) {
            *ref.slot = target->GetHandle();
        } else if (auto* node = dynamic_cast<Node*>(target)) {
            // An id on a node stands for its first component of the kind the field holds.
            Object* found = nullptr;
            // Stops at the first match, so the order of the components on the node decides which
            // one an ambiguous node id means.
            for (size_t i = 0; i < node->ComponentCount() && !found; ++i)
                if (type.accepts(node->ComponentAt(i))) found = node->ComponentAt(i);
            if (found) {
                *ref.slot = found->GetHandle();
            } else {
                Error(ref.path, fmt::format("the node '{}' (id '{}') has no component this reference can hold",
                                            node->Name(), ref.id));
            }
        } else if (auto* component = dynamic_cast<Component*>(target); component && type.refToNode) {
            *ref.slot = component->GetNode().GetHandle();
        } else {
            Error(ref.path, fmt::format("the id '{}' names a {} component, which this reference cannot hold",
                                        ref.id, component ? component->Type().name : "different"));
        }
    }
    // The slots point into components of the tree, so they are dropped before the tree is handed
    // on and can change.
    _refs.clear();
}

// Writing --------------------------------------------------------------------------------------------------

class TreeWriter {
public:
    // Keeps references to `registry` and `file`, so both must outlive the writer.
    TreeWriter(const Node& root, const ComponentRegistry& registry, const std::string& file)
        : _registry(registry),
          _file(file),
          _hooks(registry, {}, {}, [this](json::JsonWriter& writer, Handle h) { WriteRef(writer, h); }) {
        // Collect must cover the whole tree before any id is given out: AssignId skips objects
        // that nothing refers to, and a reference can sit anywhere in relation to its target.
        Collect(root);
        AssignIds(root);
    }

    void WriteNode(json::JsonWriter& writer, const Node& node);

private:
    void Collect(const Node& node);
    void AssignIds(const Node& node);
    void AssignId(const Object& object, const std::string& wanted);
    void WriteRef(json::JsonWriter& writer, Handle handle);

    const ComponentRegistry& _registry;
    const std::string& _file;
    FileHooks _hooks;
    std::unordered_set<uint64_t> _inTree;
    // Can also hold handles of objects outside the tree; these never get an id, because AssignIds
    // visits only the tree.
    std::unordered_set<uint64_t> _referenced;
    // Maps a handle value to the id written for that object. Both the "id" member and each {"ref":
    // id} are taken from here, which keeps them in agreement.
    std::unordered_map<uint64_t, std::string> _ids;
    std::set<std::string> _usedIds;
    // Limits the warning about outside references to one for each written tree, however many there
    // are.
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

// Gives a referenced object a unique id based on `wanted`, adding a number from 2 upwards until it
// is free. Three referenced nodes named "Door", "Door" and "Door_2" get "Door", "Door_2" and
// "Door_2_2". Objects without references get none, which keeps the file short.
void TreeWriter::AssignId(const Object& object, const std::string& wanted) {
    if (!_referenced.count(object.GetHandle().value)) return;
    const std::string base = wanted.empty() ? "node" : wanted;
    std::string id = base;
    for (int n = 2; _usedIds.count(id); ++n) id = fmt::format("{}_{}", base, n);
    _usedIds.insert(id);
    _ids[object.GetHandle().value] = id;
}

// Goes through a node, its components and then its children, so an unchanged tree gets the same
// ids each time it is written. A component asks for an id such as "Door.Light", made of node name
// and type name.
void TreeWriter::AssignIds(const Node& node) {
    AssignId(node, node.Name());
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component& c = *node.ComponentAt(i);
        AssignId(c, fmt::format("{}.{}", node.Name(), c.Type().name));
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) AssignIds(*node.Child(i));
}

void TreeWriter::WriteRef(json::JsonWriter& writer, Handle handle) {
    if (auto it = _ids.find(handle.value); it != _ids.end()) {
        writer.BeginObject();
        writer.Key("ref");
        writer.String(it->second);
        writer.EndObject();
        return;
    }
    // Only a target that still resolves is worth a warning. A handle whose object no longer exists
    // is written as null silently.
    if (Object::Resolve(handle) && !_inTree.count(handle.value) && !_warnedOutside) {
        _warnedOutside = true;
        ASH_LOG_WARN("resources", "{}: references to objects outside the saved tree are written as none", _file);
    }
    writer.Null();
}

// Writes only what differs from a plain node, apart from the name, which is always present. Nodes
// that came from a nested template are written out in full, since no "template" key is produced.
// The values compared against must match those a new Node starts with, or a value left out here
// would load differently.
void TreeWriter::WriteNode(json::JsonWriter& w, const Node& node) {
    w.BeginObject();
    w.Key("name");
    w.String(node.Name());
    if (auto it = _ids.find(node.GetHandle().value); it != _ids.end()) {
        w.Key("id");
        w.String(it->second);
    }
    if (node.Tag() != "Untagged") {
        w.Key("tag");
        w.String(node.Tag());
    }
    if (node.Layer() != 0) {
        const std::string& layer = Layers::LayerToName(node.Layer());
        w.Key("layer");
        // A layer without a name is written by its number, a form ReadNodeKey accepts too.
        if (layer.empty()) {
            w.Int(node.Layer());
        } else {
            w.String(layer);
        }
    }
    if (!node.ActiveSelf()) {
        w.Key("active");
        w.Bool(false);
    }
    const glm::vec3 p = node.LocalPosition();
    if (p != glm::vec3(0.f)) {
        w.Key("position");
        json::WriteValue(w, FieldTypeOf<glm::vec3>(), &p);
    }
    const glm::quat r = node.LocalRotation();
    // The constructor takes w first, so this is the identity. The comparison is exact: a rotation
    // with w = -1 and zeros turns nothing either, yet is written.
    if (r != glm::quat(1.f, 0.f, 0.f, 0.f)) {
        w.Key("rotation");
        json::WriteValue(w, FieldTypeOf<glm::quat>(), &r);
    }
    const glm::vec3 s = node.LocalScale();
    if (s != glm::vec3(1.f)) {
        w.Key("scale");
        json::WriteValue(w, FieldTypeOf<glm::vec3>(), &s);
    }
    if (node.ComponentCount() > 0) {
        w.Key("components");
        w.BeginArray();
        for (size_t i = 0; i < node.ComponentCount(); ++i) {
            Component* c = node.ComponentAt(i);
            const TypeInfo& type = c->Type();
            // The component is written all the same, so its data stays in the file for a time when
            // the type is registered.
            if (!_registry.Contains(type.name))
                ASH_LOG_WARN("resources", "{}: component type '{}' is not registered; loading will skip it", _file,
                             type.name);
            w.BeginObject();
            w.Key("type");
            w.String(type.name);
            if (auto it = _ids.find(c->GetHandle().value); it != _ids.end()) {
                w.Key("id");
                w.String(it->second);
            }
            if (!c->IsEnabled()) {
                w.Key("enabled");
                w.Bool(false);
            }
            if (!type.fields.empty()) {
                w.Key("fields");
                // The hooks lead each reference among the fields back to WriteRef, which looks up
                // the ids assigned earlier.
                json::WriteFields(w, type.fields, type.self(c), &_hooks);
            }
            w.EndObject();
        }
        w.EndArray();
    }
    if (node.ChildCount() > 0) {
        w.Key("children");
        w.BeginArray();
        for (size_t i = 0; i < node.ChildCount(); ++i) WriteNode(w, *node.Child(i));
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace

std::unique_ptr<Node> ReadTemplate(JsonValue document, const std::string& defaultName, Diagnostics& diagnostics,
                                   const ComponentRegistry& registry, const AssetLoader& loadAsset) {
    TreeReader tree(diagnostics, registry, loadAsset);
    std::unique_ptr<Node> root = tree.ReadNode(document, "", 0, defaultName);
    // Without a root there is no tree to hold references, so nothing is resolved and the caller
    // gets nullptr.
    if (root) tree.ResolveRefs();
    return root;
}

std::string WriteTemplate(const Node& root, const ComponentRegistry& registry, const std::string& file) {
    // The constructor has already collected references and assigned ids, so the tree must not
    // change before WriteNode below. `file` is used only in warnings; nothing is saved to disk
    // here.
    TreeWriter tree(root, registry, file);
    json::JsonWriter writer;
    tree.WriteNode(writer, root);
    return writer.FinishIndented();
}

}  // namespace ash::detail
