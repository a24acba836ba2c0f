/*
 * Forwards calls from the scene and other engine systems to the protected handlers of a component,
 * which works because Component befriends this struct. Each function is a single virtual call that
 * tests no state, so whether the component is created, enabled or started has to be settled by the
 * caller.
 */
#include "engine/scene/ComponentTraits.h"

#include "engine/scene/Component.h"

namespace ash {

void ComponentTraits::Create(Component& c) { c.OnCreate(); }
void ComponentTraits::Enable(Component& c) { c.OnEnable(); }
void ComponentTraits::Disable(Component& c) { c.OnDisable(); }
void ComponentTraits::Start(Component& c) { c.OnStart(); }
// Reaches the empty base handler when the type has no override; TypeInfo::hasUpdate tells that
// beforehand.
void ComponentTraits::Update(Component& c) { c.OnUpdate(); }
void ComponentTraits::FixedUpdate(Component& c) { c.OnFixedUpdate(); }
void ComponentTraits::AfterUpdate(Component& c) { c.OnAfterUpdate(); }
void ComponentTraits::Pause(Component& c, bool paused) { c.OnPause(paused); }
void ComponentTraits::Focus(Component& c, bool focused) { c.OnFocus(focused); }
void ComponentTraits::Quit(Component& c) { c.OnQuit(); }
void ComponentTraits::Destroy(Component& c) { c.OnDestroy(); }
void ComponentTraits::TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
void ComponentTraits::TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
void ComponentTraits::TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
void ComponentTraits::CollisionEnter(Component& c, const Collision& collision) { c.OnCollisionEnter(collision); }
void ComponentTraits::CollisionExit(Component& c, const Collision& collision) { c.OnCollisionExit(collision); }

}  // namespace ash
