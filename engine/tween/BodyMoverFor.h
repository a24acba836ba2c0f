#pragma once
// Fills a BodyMover for a body component type with MovePosition(glm::vec3) and MoveRotation(glm::quat), so
// the tween facility needs no link to the physics library:
//   tweens.SetBodyMover(BodyMoverFor<RigidBody>());
#include "engine/scene/Node.h"
#include "engine/tween/TweenTypes.h"

namespace ash {

template <class Body>
BodyMover BodyMoverFor() {
    BodyMover mover;
    mover.findBody = [](Node& node) -> Object* { return node.GetComponent<Body>(); };
    mover.movePosition = [](Object& body, glm::vec3 p) { static_cast<Body&>(body).MovePosition(p); };
    mover.moveRotation = [](Object& body, glm::quat q) { static_cast<Body&>(body).MoveRotation(q); };
    return mover;
}

}  // namespace ash
