#pragma once
namespace ash {

class ComponentRegistry;

/// Lets template files name RigidBody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider, and
/// write RigidBodyConstraints and capsule directions by name ("FreezeRotation", "Y").
void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace ash
