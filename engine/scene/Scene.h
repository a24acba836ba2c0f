#pragma once
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/scene/System.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ash {

class Application;
class Time;
class Random;
class RoutineScheduler;
class TickList;

/// The scene: ordered root nodes, the lifecycle of every component on them, deferred destruction, waiting
/// routines and the frame's systems. One application drives it (Application::Frame).
class Scene {
public:
    explicit Scene(Application& app);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    /// Destroys every node without calling handlers of components that were never created.
    ~Scene();

    Application& GetApplication() const { return _app; }
    const Time& GetTime() const;
    Time& GetTime();
    Random& GetRandom() const;

    // Nodes -------------------------------------------------------------------------------------------------
    /// A new active node at the end of the roots (or under parent).
    Node* CreateNode(std::string name, Node* parent = nullptr);
    /// Clones a node tree (a template's root or a live node) under parent, components and fields included;
    /// references between objects inside the tree point at the clones. The clone keeps the source's local
    /// pose relative to its new parent. Creation and enable handlers run before this returns.
    Node* Instantiate(const Node& source, Node* parent = nullptr);
    Node* Instantiate(const Node& source, glm::vec3 worldPosition, glm::quat worldRotation, Node* parent = nullptr);
    /// A free copy of a node tree (outside any scene, inert), made the way Instantiate makes its clones:
    /// components copied with their fields, references inside the tree pointing at the copies.
    static std::unique_ptr<Node> CloneFree(const Node& source);
    /// Moves a free node tree (built outside any scene) into the scene, running its lifecycle.
    Node* Adopt(std::unique_ptr<Node> tree, Node* parent = nullptr);
    /// Moves several free trees in as roots, in order, and only then runs their lifecycle: a scene being
    /// loaded is complete before its first creation handler looks around.
    void AdoptRoots(std::vector<std::unique_ptr<Node>> trees);

    /// Destroys at the end of the frame, children with their parent. Repeated calls are harmless.
    void Destroy(Node* node);
    void Destroy(Component* component);

    size_t RootCount() const { return _roots.size(); }
    Node* Root(size_t index) const { return _roots[index].get(); }
    /// First component of type T in root order, depth first.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (auto& root : _roots)
            if (auto* t = root->FindInSubtree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& root : _roots) root->FindAllInSubtree(out, includeInactive);
    }
    /// First node with this name, depth first over the roots (inactive ones included).
    Node* FindNode(std::string_view name) const;

    // Routines ----------------------------------------------------------------------------------------------
    /// Hands a started routine to the scheduler; it belongs to `owner` (see Behaviour::StartRoutine).
    void StartRoutine(Component& owner, Routine routine, std::string tag = {});
    void StopRoutines(const Component& owner, std::string_view tag = {});
    bool HasRoutine(const Component& owner, std::string_view tag) const;
    size_t RoutineCount() const;

    // Systems -----------------------------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        AddSystem(std::move(system));
        return ref;
    }
    void AddSystem(std::unique_ptr<System> system);
    template <class T>
    T* GetSystem() const {
        for (auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Runs the end-of-frame destruction now, for loaders and tools working between frames (a scene being
    /// replaced must be gone before the next one looks for its services). Asserts inside a frame, where
    /// freeing objects would pull them from under the handlers being called.
    void FlushDestroyed();

    /// True once the quit path began (Application::Quit).
    bool IsQuitting() const { return _quitting; }

private:
    // The frame's phases, in the order Application::Frame runs them, and the application's events: the
    // application drives them, so the quit path cannot be entered halfway (without the stores' save).
    friend class Application;
    /// Delivered to every created component on an active node.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    /// Every created component gets OnQuit, then everything is destroyed.
    void Quit();
    void RunStarts();
    void FixedUpdate();
    void PhysicsStep(float dt);
    void Update();
    void ResumeRoutines();
    void AfterUpdate();
    void DestroyPending();
    void Render();

    // Lifecycle and root order, kept by Node and Component.
    friend class Node;
    friend class Component;
    void OnComponentAdded(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnActivationChanged(Node& subtreeRoot);
    std::unique_ptr<Node> TakeRoot(Node& node);
    void InsertRoot(std::unique_ptr<Node> node, size_t index);
    /// Position of `node` among the roots; none when it is not one of them.
    std::optional<size_t> RootIndex(const Node& node) const;

    void Refresh(Component& component);
    void RefreshSubtree(Node& node);
    void DestroyNow(Node& node);
    void DestroyNow(Component& component);
    void FinishSubtree(Node& node);
    void FinishComponent(Component& component);
    void AddToTicks(Component& component);
    void RemoveFromTicks(Component& component);
    void MarkDestroying(Node& node);
    Node* Attach(std::unique_ptr<Node> tree, Node* parent);
    static std::unique_ptr<Node> CloneTree(const Node& source, std::unordered_map<uint64_t, Object*>& clones,
                                           std::vector<Component*>& components);
    void ForEachCreated(const std::function<void(Component&)>& fn);

    Application& _app;
    std::vector<std::unique_ptr<Node>> _roots;
    std::vector<std::unique_ptr<System>> _systems;
    std::unique_ptr<TickList> _update;
    std::unique_ptr<TickList> _fixedUpdate;
    std::unique_ptr<TickList> _afterUpdate;
    std::unique_ptr<RoutineScheduler> _routines;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Object>> _destroyQueue;
    uint64_t _nextSequence = 1;
    bool _quitting = false;
};

}  // namespace ash
