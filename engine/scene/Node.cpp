/*
 * Implements the node tree: ownership of children, activation, the cached transform and component
 * attachment. Edits to the local pose mark the whole subtree dirty, and the world matrix is
 * rebuilt only when LocalToWorld is next asked for it, pulling in the ancestors it needs.
 * World-space setters convert into the parent's space and store local values. Changes of parent or
 * activation first settle the tree and the cached active flags, and only then notify the scene, so
 * its handlers see a consistent hierarchy.
 */
#include "engine/scene/Node.h"

#include "engine/core/Assert.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ash {

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Components go before children so a component's destructor can still look at its subtree.
    _components.clear();
    _children.clear();
}

// Clamping keeps the shift in LayerBit within 32 bits: 40 becomes 31, -1 becomes 0.
void Node::SetLayer(int layer) { _layer = std::clamp(layer, 0, Layers::kCount - 1); }

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    const bool before = _activeInHierarchy;
    UpdateActiveInHierarchy();
    // The scene hears only of a change in the effective state. Under an inactive parent,
    // SetActive(true) just stores the flag for later.
    if (_scene && before != _activeInHierarchy) _scene->OnActivationChanged(*this);
}

void Node::UpdateActiveInHierarchy() {
    // Reads the parent's cached flag, so parents must be updated before their children; the
    // recursion below keeps that order.
    _activeInHierarchy = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    for (auto& child : _children) child->UpdateActiveInHierarchy();
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = _parent; n; n = n->_parent)
        if (n == &ancestor) return true;
    return false;
}

std::unique_ptr<Node> Node::DetachFromParent() {
    ASH_ASSERT(_parent);
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    // Ownership is moved out before the erase; erasing the slot while it still held the pointer
    // would destroy this node.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    return self;
}

void Node::AttachTo(Node* parent, std::unique_ptr<Node> self) {
    _parent = parent;
    parent->_children.push_back(std::move(self));
}

void Node::SetSceneRecursive(Scene* scene) {
    // Changes only the back pointers; no lifecycle handler runs from here.
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
    if (parent == _parent) return;
    // Moving a node under itself or a descendant would make a cycle that owns itself, and the
    // recursive walks would never end.
    ASH_ASSERT(parent != this && !(parent && parent->IsChildOf(*this)));
    ASH_ASSERT(!parent || parent->_scene == _scene);
    ASH_ASSERT(parent || _scene);
    ASH_ASSERT(_parent || _scene);  // a free root is owned by its caller's unique_ptr: see AddChild

    // Read before detaching, because these getters go through the old parent.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = WorldScale();
    const bool wasActive = _activeInHierarchy;

    std::unique_ptr<Node> self = _parent ? DetachFromParent() : _scene->TakeRoot(*this);
    if (parent) {
        AttachTo(parent, std::move(self));
    } else {
        _scene->InsertRoot(std::move(self), _scene->RootCount());
    }

    if (keepWorldPose) {
        SetPose(worldPosition, worldRotation);
        const glm::vec3 parentScale = _parent ? _parent->WorldScale() : glm::vec3(1.f);
        // Divides out the new parent's scale per axis: world 6 under parent 2 stores 3. A zero
        // parent axis cannot be divided out, so the world value is stored as it is.
        _localScale = glm::vec3(parentScale.x != 0.f ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0.f ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0.f ? worldScale.z / parentScale.z : worldScale.z);
    }
    // Needed even after SetPose: the scale was written directly since then, and without
    // keepWorldPose nothing has marked the subtree yet.
    MarkTransformDirty();
    UpdateActiveInHierarchy();
    if (_scene && wasActive != _activeInHierarchy) _scene->OnActivationChanged(*this);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    ASH_ASSERT(child && !child->_scene && !child->_parent && !IsChildOf(*child) && child.get() != this);
    if (_scene) return _scene->Adopt(std::move(child), this);
    Node* raw = child.get();
    raw->AttachTo(this, std::move(child));
    // The tree worked out its active flags as a root, so they are recomputed now that it has a
    // parent.
    raw->UpdateActiveInHierarchy();
    raw->MarkTransformDirty();
    return raw;
}

size_t Node::SiblingIndex() const {
    if (!_parent) {
        if (!_scene) return 0;  // a free root is alone
        const std::optional<size_t> index = _scene->RootIndex(*this);
        ASH_ASSERT(index && "a scene node with no parent must be one of the scene's roots");
        return index.value_or(0);
    }
    auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(size_t index) {
    if (!_parent) {
        if (_scene) _scene->InsertRoot(_scene->TakeRoot(*this), index);
        return;
    }
    auto& siblings = _parent->_children;
    const size_t current = SiblingIndex();
    std::unique_ptr<Node> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + long(current));
    // The index counts positions with this node already removed: in A, B, C, moving A to 2 gives
    // B, C, A. Larger values mean last.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + long(index), std::move(self));
}

// Follows the first child matching each name and never backtracks, so a later sibling of the same
// name is not searched. "a/b" looks for a here, then b under it; a trailing slash is ignored.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& child : node->_children)
            if (child->_name == name) {
                next = child.get();
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // The walk is still at this node only if the path was empty, which counts as not found.
    return const_cast<Node*>(node == this ? nullptr : node);
}

// Transform -------------------------------------------------------------------------------------------------

void Node::MarkTransformDirty() {
    _worldDirty = true;
    ++_transformVersion;
    // Descends even into nodes already dirty, since each descendant's version must change as well.
    for (auto& child : _children) child->MarkTransformDirty();
}

void Node::SetLocalPosition(glm::vec3 p) {
    _localPosition = p;
    MarkTransformDirty();
}
void Node::SetLocalRotation(glm::quat r) {
    _localRotation = glm::normalize(r);
    MarkTransformDirty();
}
void Node::SetLocalScale(glm::vec3 s) {
    _localScale = s;
    MarkTransformDirty();
}
void Node::SetLocalPose(glm::vec3 p, glm::quat r) {
    _localPosition = p;
    _localRotation = glm::normalize(r);
    MarkTransformDirty();
}

const glm::mat4& Node::LocalToWorld() const {
    if (_worldDirty) {
        // Applied right to left: scale, then rotation, then translation.
        glm::mat4 local = glm::translate(glm::mat4(1.f), _localPosition) * glm::toMat4(_localRotation) *
                          glm::scale(glm::mat4(1.f), _localScale);
        // The recursive call refreshes dirty ancestors first, so a clean node never sits below a
        // dirty one.
        _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
        _worldDirty = false;
    }
    return _localToWorld;
}

glm::mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

// Built from the quaternions rather than the matrix, so scale cannot distort it; normalizing stops
// rounding errors from growing down the chain.
glm::quat Node::Rotation() const { return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation; }

// A per-axis product that ignores rotation, hence only approximate when a rotated node sits under
// a non-uniformly scaled parent.
glm::vec3 Node::WorldScale() const { return _parent ? _parent->WorldScale() * _localScale : _localScale; }

void Node::SetPosition(glm::vec3 world) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world); }

void Node::SetRotation(glm::quat world) {
    // Rotation() multiplies by the parent's rotation again, which cancels this inverse and leaves
    // `world`.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * world : world);
}

void Node::SetPose(glm::vec3 worldPosition, glm::quat worldRotation) {
    if (_parent) {
        SetLocalPose(_parent->InverseTransformPoint(worldPosition), glm::inverse(_parent->Rotation()) * worldRotation);
    } else {
        SetLocalPose(worldPosition, worldRotation);
    }
}

void Node::SetPoseIfMoved(glm::vec3 worldPosition, glm::quat worldRotation) {
    // The very arithmetic of SetPose, so that a pose it would change is stored exactly as SetPose stores it.
    const glm::vec3 position = _parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
    const glm::quat rotation =
        glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * worldRotation : worldRotation);
    // Compares bits, not values: 0 and -0 count as a move, while an identical NaN does not.
    if (std::memcmp(&position, &_localPosition, sizeof position) == 0 &&
        std::memcmp(&rotation, &_localRotation, sizeof rotation) == 0)
        return;
    _localPosition = position;
    _localRotation = rotation;
    MarkTransformDirty();
}

// Several angle triples describe one rotation, so the angles read back may differ from those set.
glm::vec3 Node::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void Node::SetEulerAngles(glm::vec3 degrees) { SetRotation(glm::quat(glm::radians(degrees))); }
glm::vec3 Node::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(_localRotation)); }
void Node::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0.f, 0.f, 1.f); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1.f, 0.f, 0.f); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0.f, 1.f, 0.f); }

void Node::SetForward(glm::vec3 direction) {
    const float length = glm::length(direction);
    // Too short to give a direction; the rotation stays as it was and the division below avoids
    // zero.
    if (length < 1e-6f) return;
    direction /= length;
    glm::vec3 up(0.f, 1.f, 0.f);
    // Within about 0.8 degrees of vertical, +Y is nearly parallel to the direction and gives no
    // usable right axis. Taking -Z when looking up and +Z when looking down keeps right at +X in
    // both cases.
    if (std::abs(glm::dot(direction, up)) > 0.9999f) up = glm::vec3(0.f, 0.f, direction.y > 0.f ? -1.f : 1.f);
    SetRotation(glm::quatLookAtLH(direction, up));
}

void Node::LookAt(glm::vec3 target, glm::vec3 up) {
    glm::vec3 direction = target - Position();
    const float length = glm::length(direction);
    if (length < 1e-6f) return;
    direction /= length;
    // The given up is unusable when almost parallel to the view direction, so SetForward picks one
    // instead.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) {
        SetForward(direction);
        return;
    }
    SetRotation(glm::quatLookAtLH(direction, up));
}

void Node::Translate(glm::vec3 delta, bool inWorldSpace) {
    // Rotation() carries no scale, so a local delta of 2 moves 2 world units even on a node scaled
    // by 3.
    SetPosition(Position() + (inWorldSpace ? delta : Rotation() * delta));
}

void Node::Rotate(glm::vec3 eulerDegrees, bool inWorldSpace) {
    const glm::quat delta(glm::radians(eulerDegrees));
    if (inWorldSpace) {
        // Multiplying on the left turns about the world axes, on the right, as below, about the
        // node's own axes.
        SetRotation(delta * Rotation());
    } else {
        SetLocalRotation(_localRotation * delta);
    }
}

// The w of 1 lets translation apply, and scale does too; the direction versions below use rotation
// alone and keep length.
glm::vec3 Node::TransformPoint(glm::vec3 local) const { return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f)); }
glm::vec3 Node::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}
glm::vec3 Node::TransformDirection(glm::vec3 local) const { return Rotation() * local; }
glm::vec3 Node::InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }

// Components ------------------------------------------------------------------------------------------------

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    ASH_ASSERT(component && !component->_node);
    Component* raw = component.get();
    // The back pointer and the list entry must be in place before the scene is told, since
    // handlers run from that call may use GetNode or search the node.
    raw->_node = this;
    _components.push_back(std::move(component));
    if (_scene) _scene->OnComponentAdded(*raw);
    return raw;
}

}  // namespace ash
