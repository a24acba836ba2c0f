#pragma once
#include "engine/core/Object.h"
#include "engine/scene/ComponentTraits.h"

#include <cstdint>

namespace ash {

class Node;
class Scene;

/// Base of everything attached to a node. The scene calls the handlers below at fixed moments (the order is
/// written down in docs/engine.md); they are protected so only the engine calls them. Concrete types declare
/// themselves with ASH_COMPONENT(T) and may set `static constexpr int kExecutionOrder` (lower runs earlier).
/// Components are created by Node::AddComponent or by instantiating a template, and destroyed by
/// Scene::Destroy at the end of the frame. Copy construction is how templates are cloned: it copies fields,
/// never identity or lifecycle state.
class Component : public Object {
public:
    static constexpr int kExecutionOrder = 0;

    Component() = default;
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual const TypeInfo& Type() const = 0;

    /// The node this component is attached to. Always valid while the component lives.
    Node& GetNode() const { return *_node; }
    /// The scene of the node, or nullptr for a node of a template.
    Scene* GetScene() const;

    bool IsEnabled() const { return _enabled; }
    /// Enabling calls OnEnable (and OnStart before the next frame, the first time); disabling calls OnDisable.
    void SetEnabled(bool enabled);
    /// Enabled, on a node active in the hierarchy, created and not being destroyed. (A destroyed component
    /// stays `_live` until its OnDisable at the end of the frame, so the destroying flag is checked too.)
    bool IsActiveAndEnabled() const { return _live && !_destroying; }
    bool IsCreated() const { return _created; }
    bool IsStarted() const { return _started; }
    /// True from the Destroy call on; the component still exists until the end of the frame.
    bool IsDestroying() const { return _destroying; }

    /// Insertion sequence number: ties between equal execution orders run oldest first.
    uint64_t Sequence() const { return _sequence; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnAfterUpdate() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class Node;
    friend class Scene;
    friend struct ComponentTraits;

    Node* _node = nullptr;
    uint64_t _sequence = 0;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _live = false;        // OnEnable ran and OnDisable has not
    bool _ticking = false;     // registered in the scene's tick lists
    bool _destroying = false;
};

}  // namespace ash
