#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

class Scene;

/// An object of the scene: name, tag, layer, activation, a transform in its parent's space, ordered children
/// and components. A node either lives in a scene (its components get lifecycle calls) or belongs to a
/// template (inert data that Scene::Instantiate clones). Children are owned by their parent, roots by the
/// scene or template. Destroy nodes with Scene::Destroy, never with delete.
class Node final : public Object {
public:
    explicit Node(std::string name = "Node");
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool HasTag(std::string_view tag) const { return _tag == tag; }
    /// Layer index 0..31 (names in Layers).
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    uint32_t LayerBit() const { return 1u << _layer; }

    // Activation --------------------------------------------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating runs creation (first time), enable and start of the components that become active;
    /// deactivating disables them and drops their waiting routines.
    void SetActive(bool active);

    Scene* GetScene() const { return _scene; }
    bool IsDestroying() const { return _destroying; }

    // Hierarchy ---------------------------------------------------------------------------------------------
    Node* Parent() const { return _parent; }
    /// Moves the node under `parent` (nullptr: a root of its scene), appended last. With keepWorldPose the
    /// world position, rotation and (approximately) scale are kept; otherwise the local values are.
    /// Not for the root of a free tree: whoever holds its unique_ptr owns it, so use AddChild instead.
    void SetParent(Node* parent, bool keepWorldPose = true);
    /// Takes a free tree (no scene, no parent) as the last child, keeping its local pose. On a node of a scene
    /// the tree joins the scene and its lifecycle runs, as with Scene::Adopt; on a free node (a template being
    /// built) it stays inert. Returns the child.
    Node* AddChild(std::unique_ptr<Node> child);
    size_t ChildCount() const { return _children.size(); }
    Node* Child(size_t index) const { return _children[index].get(); }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    /// Direct child by name, or a path of names separated by '/'. nullptr when absent.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node& ancestor) const;

    // Transform ---------------------------------------------------------------------------------------------
    glm::vec3 LocalPosition() const { return _localPosition; }
    glm::quat LocalRotation() const { return _localRotation; }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat r);
    void SetLocalScale(glm::vec3 s);
    void SetLocalPose(glm::vec3 p, glm::quat r);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 WorldScale() const;
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);
    void SetPose(glm::vec3 worldPosition, glm::quat worldRotation);
    /// SetPose for a writer that often repeats itself (the physics write-back of a body at rest): when the
    /// local pose it would store is the one stored, bit for bit, the node and its subtree are left as they
    /// are (their transform versions too).
    void SetPoseIfMoved(glm::vec3 worldPosition, glm::quat worldRotation);
    glm::vec3 EulerAngles() const;               // degrees
    void SetEulerAngles(glm::vec3 degrees);       // world rotation from degrees
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    /// +Z forward, +Y up, +X right, with right = up x forward; cameras look along their forward.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(glm::vec3 direction);
    /// Turns the node so its forward points at `target`.
    void LookAt(glm::vec3 target, glm::vec3 up = {0.f, 1.f, 0.f});
    void Translate(glm::vec3 delta, bool inWorldSpace = true);
    void Rotate(glm::vec3 eulerDegrees, bool inWorldSpace = false);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;
    /// Changes whenever this node's world matrix changes (own or an ancestor's transform). For systems
    /// that mirror transforms (physics, rendering) to notice external moves.
    uint32_t TransformVersion() const { return _transformVersion; }

    // Components --------------------------------------------------------------------------------------------
    /// Adds a component; in a scene and active, its creation and enable handlers run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(size_t index) const { return _components[index].get(); }

    /// First component of type T on this node (including one being destroyed this frame), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// Depth first, this node first, children in order. Inactive nodes only when includeInactive.
    template <class T>
    T* FindInSubtree(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->FindInSubtree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindAllInSubtree(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (auto& child : _children) child->FindAllInSubtree(out, includeInactive);
    }
    /// This node first, then its ancestors.
    template <class T>
    T* FindInAncestors(bool includeInactive = false) const {
        for (const Node* n = this; n; n = n->_parent) {
            if (!includeInactive && !n->_activeInHierarchy) continue;
            if (auto* t = n->GetComponent<T>()) return t;
        }
        return nullptr;
    }

private:
    friend class Scene;

    void MarkTransformDirty();
    void UpdateActiveInHierarchy();
    void AttachTo(Node* parent, std::unique_ptr<Node> self);
    std::unique_ptr<Node> DetachFromParent();
    void SetSceneRecursive(Scene* scene);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    Scene* _scene = nullptr;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    glm::vec3 _localPosition{0.f};
    glm::quat _localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 _localScale{1.f};
    mutable glm::mat4 _localToWorld{1.f};
    mutable bool _worldDirty = true;
    uint32_t _transformVersion = 1;
};

}  // namespace ash
