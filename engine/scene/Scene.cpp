/*
 * Takes each component through creation, enabling, starting, ticking, disabling and destruction,
 * with the progress kept in flags on the component itself. Adding a component, toggling it or
 * changing a node's activation all lead to Refresh, which compares the wanted state with the
 * current one and calls handlers for the difference. Destruction has two halves: Destroy marks and
 * queues, then DestroyPending runs the last handlers and frees the memory. Handlers may change the
 * tree at almost any point, so flags are set before the handler they concern, and pending work is
 * held as Refs that are looked up again before use.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/detail/RoutineScheduler.h"
#include "engine/scene/detail/TickList.h"

#include <algorithm>
#include <unordered_map>

namespace ash {

// The header only forward declares the tick lists and the scheduler, so they are built here, where
// their types are complete.
Scene::Scene(Application& app)
    : _app(app),
      _update(std::make_unique<TickList>()),
      _fixedUpdate(std::make_unique<TickList>()),
      _afterUpdate(std::make_unique<TickList>()),
      _routines(std::make_unique<RoutineScheduler>()) {}

Scene::~Scene() {
    // Components may still talk to systems while they are torn down, so nodes go first.
    if (!_quitting) {
        while (!_roots.empty()) {
            FinishSubtree(*_roots.back());
            _roots.pop_back();
        }
    }
    _roots.clear();
    _systems.clear();
}

const Time& Scene::GetTime() const { return _app.GetTime(); }
Time& Scene::GetTime() { return _app.GetTime(); }
Random& Scene::GetRandom() const { return _app.GetRandom(); }

// Nodes -----------------------------------------------------------------------------------------------------

Node* Scene::CreateNode(std::string name, Node* parent) {
    return Adopt(std::make_unique<Node>(std::move(name)), parent);
}

// Copies depth first and records every source handle with its copy in `clones`. References in the
// copied fields still point at the source when this returns; CloneFree redirects them.
std::unique_ptr<Node> Scene::CloneTree(const Node& source, std::unordered_map<uint64_t, Object*>& clones,
                                     std::vector<Component*>& components) {
    auto node = std::make_unique<Node>(source.Name());
    clones[source.GetHandle().value] = node.get();
    node->_tag = source._tag;
    node->_layer = source._layer;
    // Only the node's own flag is copied. Whether the clone is active in the hierarchy depends on
    // its future parent and is settled in Attach.
    node->_activeSelf = source._activeSelf;
    node->_localPosition = source._localPosition;
    node->_localRotation = source._localRotation;
    node->_localScale = source._localScale;
    for (auto& original : source._components) {
        const TypeInfo& type = original->Type();
        if (!type.clone) {
            ASH_LOG_ERROR("scene", "component type '{}' on '{}' cannot be cloned; skipped", type.name, source.Name());
            clones[original->GetHandle().value] = nullptr;  // references to it become none in the clone
            continue;
        }
        // Added while the clone is outside any scene, so no handler runs yet.
        Component* copy = node->AddComponent(type.clone(*original));
        clones[original->GetHandle().value] = copy;
        components.push_back(copy);
    }
    for (auto& child : source._children) {
        std::unique_ptr<Node> copy = CloneTree(*child, clones, components);
        // The raw pointer is taken first because AttachTo is called on the same node whose
        // ownership it receives.
        Node* raw = copy.get();
        raw->AttachTo(node.get(), std::move(copy));
    }
    return node;
}

// Works in two passes because a reference may point forward: a component on the first child can
// refer to the second child, whose clone does not exist yet while the first is copied.
std::unique_ptr<Node> Scene::CloneFree(const Node& source) {
    std::unordered_map<uint64_t, Object*> clones;
    std::vector<Component*> components;
    std::unique_ptr<Node> tree = CloneTree(source, clones, components);
    // References inside the source tree now point at the matching clones; outside references stay.
    for (Component* c : components) {
        ForEachRef(c->Type(), *c, [&](Handle& h) {
            auto it = clones.find(h.value);
            // Three outcomes: a handle missing from the map points outside the tree and is kept,
            // one mapped to a clone is redirected, and one mapped to null (a skipped component)
            // becomes an empty handle.
            if (it != clones.end()) h = it->second ? it->second->GetHandle() : Handle{};
        });
    }
    return tree;
}

Node* Scene::Instantiate(const Node& source, Node* parent) { return Adopt(CloneFree(source), parent); }

Node* Scene::Instantiate(const Node& source, glm::vec3 worldPosition, glm::quat worldRotation, Node* parent) {
    // Placed before the lifecycle runs, so creation handlers already see the final pose.
    std::unique_ptr<Node> tree = CloneFree(source);
    // The tree has no parent yet, so the world pose is first expressed in the parent's space. With
    // a parent turned 90 degrees about an axis and 120 requested about the same axis, the local
    // rotation is 30.
    if (parent) {
        tree->SetLocalPose(parent->InverseTransformPoint(worldPosition),
                           glm::inverse(parent->Rotation()) * worldRotation);
    } else {
        tree->SetLocalPose(worldPosition, worldRotation);
    }
    return Adopt(std::move(tree), parent);
}

// Does the structural half of adoption and leaves the lifecycle to the caller, which is what lets
// AdoptRoots put several trees in place before refreshing the first. The tree must be free and the
// parent, if given, must belong to this scene.
Node* Scene::Attach(std::unique_ptr<Node> tree, Node* parent) {
    ASH_ASSERT(tree && !tree->GetScene() && !tree->Parent());
    ASH_ASSERT(!parent || parent->GetScene() == this);
    Node* node = tree.get();
    node->SetSceneRecursive(this);
    // Every component gets its sequence before any handler runs, so ties in execution order follow the tree.
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (auto& c : n->_components) c->_sequence = _nextSequence++;
        // Pushed in reverse so the first child is popped first: for children A and B the stack
        // receives B, then A, and all of A's subtree is numbered before B.
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
    }
    if (parent) {
        node->AttachTo(parent, std::move(tree));
    } else {
        _roots.push_back(std::move(tree));
    }
    // Has to follow the linking above, since the result depends on the parent.
    node->UpdateActiveInHierarchy();
    node->MarkTransformDirty();
    // A tree placed under a dying parent is marked as well, so Refresh creates nothing in it and
    // it is freed along with the parent.
    if (parent && parent->IsDestroying()) MarkDestroying(*node);
    return node;
}

Node* Scene::Adopt(std::unique_ptr<Node> tree, Node* parent) {
    Node* node = Attach(std::move(tree), parent);
    RefreshSubtree(*node);
    return node;
}

void Scene::AdoptRoots(std::vector<std::unique_ptr<Node>> trees) {
    // Held as Refs because the handlers of an earlier tree run before the later trees are
    // refreshed; a tree freed by then is passed over.
    std::vector<Ref<Node>> attached;
    for (auto& tree : trees) attached.emplace_back(Attach(std::move(tree), nullptr));
    for (auto& ref : attached)
        if (Node* node = ref.Get()) RefreshSubtree(*node);
}

void Scene::MarkDestroying(Node& node) {
    node._destroying = true;
    for (auto& c : node._components) c->_destroying = true;
    for (auto& child : node._children) MarkDestroying(*child);
}

// Only the top node is queued, as its subtree is finished and freed with it. Destroying a child
// after its parent does nothing because the child is already marked; child first and then parent
// queues both, and they are handled in that order.
void Scene::Destroy(Node* node) {
    if (!node || node->_destroying) return;
    ASH_ASSERT(node->GetScene() == this);
    MarkDestroying(*node);
    // Marked objects stop ticking at once; their handlers run at the end of the frame.
    _destroyQueue.emplace_back(node);
}

void Scene::Destroy(Component* component) {
    if (!component || component->_destroying) return;
    ASH_ASSERT(component->GetScene() == this);
    component->_destroying = true;
    _destroyQueue.emplace_back(component);
}

Node* Scene::FindNode(std::string_view name) const {
    std::vector<Node*> stack;
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Nodes marked for destruction are still found until the end-of-frame phase removes them.
        if (n->Name() == name) return n;
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

// Transfers ownership out of the root list without calling any handler. The remaining roots keep
// their order.
std::unique_ptr<Node> Scene::TakeRoot(Node& node) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == &node; });
    ASH_ASSERT(it != _roots.end());
    std::unique_ptr<Node> owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

void Scene::InsertRoot(std::unique_ptr<Node> node, size_t index) {
    // An index past the end appends: index 9 with three roots becomes 3.
    index = std::min(index, _roots.size());
    _roots.insert(_roots.begin() + long(index), std::move(node));
}

std::optional<size_t> Scene::RootIndex(const Node& node) const {
    for (size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i].get() == &node) return i;
    return std::nullopt;
}

// Lifecycle -------------------------------------------------------------------------------------------------

void Scene::OnComponentAdded(Component& component) {
    component._sequence = _nextSequence++;
    // Keeps Refresh from creating a component that was added to a node already on its way out.
    if (component.GetNode().IsDestroying()) component._destroying = true;
    Refresh(component);
}

void Scene::OnComponentEnabledChanged(Component& component) { Refresh(component); }

void Scene::OnActivationChanged(Node& subtreeRoot) { RefreshSubtree(subtreeRoot); }

// Safe to call repeatedly, since it acts only on a difference. Creation happens once, the first
// time the node is active, even for a disabled component; going live also needs the component to
// be enabled.
void Scene::Refresh(Component& c) {
    Node& node = c.GetNode();
    if (!c._created) {
        if (!node.ActiveInHierarchy() || c._destroying || _quitting) return;
        // Set before the handler, so a nested Refresh caused by the creation handler cannot create
        // the component twice.
        c._created = true;
        ComponentTraits::Create(c);
    }
    // Evaluated after creation because that handler may have disabled the component, deactivated
    // its node or destroyed it.
    const bool want = c._enabled && node.ActiveInHierarchy() && !c._destroying && !_quitting;
    if (want && !c._live) {
        c._live = true;
        ComponentTraits::Enable(c);
        if (!c._live) return;  // the enable handler turned it off again
        if (!c._started) {
            // Ticking waits until RunStarts has called the start handler. A component turned off
            // and on again inside its enable handler can be queued twice; the `_started` test
            // there drops the second entry.
            _startQueue.emplace_back(&c);
        } else {
            AddToTicks(c);
        }
    } else if (!want && c._live) {
        c._live = false;
        RemoveFromTicks(c);
        ComponentTraits::Disable(c);
    }
}

void Scene::RefreshSubtree(Node& node) {
    // A subtree that comes alive together is handled in execution order, ties in tree order (depth first,
    // parent before children), so lower orders are created and enabled first. Collected up front: handlers
    // may add or destroy objects, and those take their own path.
    std::vector<Ref<Component>> batch;
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (auto& c : n->_components) batch.emplace_back(c.get());
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
    }
    // No handler has run since the batch was filled, so the Refs can be dereferenced unchecked
    // here. Orders 10, 0, 10 become 0, 10, 10, with the two tens still in tree order.
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        return a->Type().executionOrder < b->Type().executionOrder;
    });
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c) continue;
        Refresh(*c);
        // Routines end when the node goes inactive. Disabling just the component goes through
        // Refresh alone and leaves its routines waiting.
        if (!c->GetNode().ActiveInHierarchy()) _routines->Stop(c->GetHandle());
    }
}

void Scene::AddToTicks(Component& c) {
    // One flag covers all three lists, so a repeated call cannot enter the component twice.
    if (c._ticking) return;
    const TypeInfo& type = c.Type();
    if (type.hasUpdate) _update->Add(c, type.executionOrder);
    if (type.hasFixedUpdate) _fixedUpdate->Add(c, type.executionOrder);
    if (type.hasAfterUpdate) _afterUpdate->Add(c, type.executionOrder);
    c._ticking = true;
}

void Scene::RemoveFromTicks(Component& c) {
    if (!c._ticking) return;
    const TypeInfo& type = c.Type();
    if (type.hasUpdate) _update->Remove(c, type.executionOrder);
    if (type.hasFixedUpdate) _fixedUpdate->Remove(c, type.executionOrder);
    if (type.hasAfterUpdate) _afterUpdate->Remove(c, type.executionOrder);
    c._ticking = false;
}

void Scene::RunStarts() {
    while (!_startQueue.empty()) {
        // The queue is moved out because start handlers may queue more components. Those land in
        // the emptied queue and are started by the next round of the outer loop, within this same
        // call.
        std::vector<Ref<Component>> batch = std::move(_startQueue);
        _startQueue.clear();
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            Component* x = a.Get();
            Component* y = b.Get();
            // Dead entries sort to the back and count as equal to each other, which keeps the
            // comparison a valid ordering.
            if (!x || !y) return x != nullptr && y == nullptr;
            const int ox = x->Type().executionOrder;
            const int oy = y->Type().executionOrder;
            // Order 0 with sequence 7 starts before order 5 with sequence 2; the sequence decides
            // only between equal orders.
            return ox != oy ? ox < oy : x->Sequence() < y->Sequence();
        });
        for (auto& ref : batch) {
            Component* c = ref.Get();
            // A component switched off while queued is dropped here without being marked started,
            // so Refresh queues it again when it next goes live.
            if (!c || c->_started || !c->_live || c->_destroying) continue;
            c->_started = true;
            ComponentTraits::Start(*c);
            if (c->_live) AddToTicks(*c);
        }
    }
}

void Scene::FixedUpdate() {
    // The test is needed because a destroyed component stays in its tick lists until
    // FinishComponent removes it.
    _fixedUpdate->Run([](Component& c) {
        if (!c._destroying) ComponentTraits::FixedUpdate(c);
    });
}

void Scene::PhysicsStep(float dt) {
    for (auto& s : _systems) s->FixedStep(*this, dt);
    // A separate loop, so every system has finished the step before any contact is delivered.
    for (auto& s : _systems) s->DeliverContacts(*this);
}

void Scene::Update() {
    _update->Run([](Component& c) {
        if (!c._destroying) ComponentTraits::Update(c);
    });
    for (auto& s : _systems) s->Update(*this);
}

void Scene::ResumeRoutines() { _routines->Resume(GetTime()); }

void Scene::AfterUpdate() {
    _afterUpdate->Run([](Component& c) {
        if (!c._destroying) ComponentTraits::AfterUpdate(c);
    });
    for (auto& s : _systems) s->AfterUpdate(*this);
}

void Scene::Render() {
    for (auto& s : _systems) s->Render(*this);
}

void Scene::FlushDestroyed() {
    ASH_ASSERT(!_app.InFrame() && "FlushDestroyed is for work between frames");
    if (_app.InFrame()) return;  // under a handler that returns, the frame's own destruction phase does it
    DestroyPending();
}

void Scene::DestroyPending() {
    // Destruction handlers may destroy more: keep going until the queue stays empty.
    while (!_destroyQueue.empty()) {
        std::vector<Ref<Object>> batch = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : batch) {
            Object* object = ref.Get();
            if (!object) continue;  // went with a parent destroyed earlier in the batch
            // The queue is filled only by the two Destroy overloads, so whatever is not a node is
            // a component and the static cast below holds.
            if (auto* node = dynamic_cast<Node*>(object)) {
                DestroyNow(*node);
            } else {
                DestroyNow(*static_cast<Component*>(object));
            }
        }
    }
}

// Calls the closing handlers but frees nothing; that is left to the caller. Routines are stopped
// even when the component is not live, since they outlast disabling. A component that was never
// created gets neither handler.
void Scene::FinishComponent(Component& c) {
    if (c._live) {
        c._live = false;
        RemoveFromTicks(c);
        ComponentTraits::Disable(c);
    }
    _routines->Stop(c.GetHandle());
    if (c._created) ComponentTraits::Destroy(c);
}

// For a node with components A and B and a child holding X, the order is X, B, A.
void Scene::FinishSubtree(Node& node) {
    // Children first, each node's components last-added first: the reverse of creation.
    for (size_t i = node._children.size(); i-- > 0;) FinishSubtree(*node._children[i]);
    for (size_t i = node._components.size(); i-- > 0;) FinishComponent(*node._components[i]);
}

void Scene::DestroyNow(Node& node) {
    // Handlers run while the node is still linked to its parent or the root list, so they can
    // still reach their surroundings.
    FinishSubtree(node);
    // The unique_ptr going out of scope frees the subtree and retires every handle in it.
    std::unique_ptr<Node> owned = node.Parent() ? node.DetachFromParent() : TakeRoot(node);
}

void Scene::DestroyNow(Component& component) {
    FinishComponent(component);
    auto& list = component.GetNode()._components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

// Routines --------------------------------------------------------------------------------------------------

void Scene::StartRoutine(Component& owner, Routine routine, std::string tag) {
    // On refusal the routine is destroyed with the parameter, though its body has already run up
    // to the first wait. A disabled component on an active node may still start one.
    if (!owner._created || owner._destroying || !owner.GetNode().ActiveInHierarchy()) return;
    _routines->Add(owner.GetHandle(), std::move(routine), std::move(tag), GetTime());
}

void Scene::StopRoutines(const Component& owner, std::string_view tag) { _routines->Stop(owner.GetHandle(), tag); }

bool Scene::HasRoutine(const Component& owner, std::string_view tag) const {
    return _routines->Has(owner.GetHandle(), tag);
}

size_t Scene::RoutineCount() const { return _routines->Count(); }

// Systems and application events ----------------------------------------------------------------------------

void Scene::AddSystem(std::unique_ptr<System> system) {
    const int order = system->Order();
    // Finds the place after all systems of equal order, so ties run in the order they were added:
    // with orders 0, 5, 5, 10 a new 5 goes just before the 10.
    auto it = std::upper_bound(_systems.begin(), _systems.end(), order,
                               [](int o, const std::unique_ptr<System>& s) { return o < s->Order(); });
    _systems.insert(it, std::move(system));
}

// Includes components on inactive nodes. Pause and focus filter those out themselves, while
// quitting reaches them too.
void Scene::ForEachCreated(const std::function<void(Component&)>& fn) {
    // Collected first: handlers may create or destroy objects while we deliver.
    std::vector<Ref<Component>> targets;
    std::vector<Node*> stack;
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (auto& c : n->_components)
            if (c->_created && !c->_destroying) targets.emplace_back(c.get());
        for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& ref : targets)
        if (Component* c = ref.Get()) fn(*c);
}

void Scene::SendPause(bool paused) {
    // Activity is tested at delivery, not at collection, because an earlier handler may have
    // deactivated the node.
    ForEachCreated([paused](Component& c) {
        if (c.GetNode().ActiveInHierarchy()) ComponentTraits::Pause(c, paused);
    });
}

void Scene::SendFocus(bool focused) {
    ForEachCreated([focused](Component& c) {
        if (c.GetNode().ActiveInHierarchy()) ComponentTraits::Focus(c, focused);
    });
}

void Scene::Quit() {
    if (_quitting) return;
    ForEachCreated([](Component& c) { ComponentTraits::Quit(c); });
    // Set after the quit handlers, which therefore still see a running scene, and before the
    // teardown, so that Refresh neither creates nor enables anything from here on. The destructor
    // also reads it to skip a second teardown.
    _quitting = true;
    while (!_roots.empty()) {
        FinishSubtree(*_roots.back());
        _roots.pop_back();
    }
    _destroyQueue.clear();
    _startQueue.clear();
}

}  // namespace ash
