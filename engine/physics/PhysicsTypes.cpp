/*
 * Makes the physics components and two of their enums known to a component registry, so template
 * files can refer to them by name. It keeps no state of its own: one call hands over the five
 * component types, then the name tables for constraints and capsule directions.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/ComponentRegistry.h"

namespace ash {

void RegisterPhysicsTypes(ComponentRegistry& registry) {
    registry.Register<RigidBody>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<MeshCollider>();
    using C = RigidBodyConstraints;
    // These strings are what template files contain, so renaming one breaks the files that use it.
    // The combined masks have names of their own beside the single axes.
    registry.RegisterEnum<C>({{"None", C::None},
                              {"FreezePositionX", C::FreezePositionX},
                              {"FreezePositionY", C::FreezePositionY},
                              {"FreezePositionZ", C::FreezePositionZ},
                              {"FreezeRotationX", C::FreezeRotationX},
                              {"FreezeRotationY", C::FreezeRotationY},
                              {"FreezeRotationZ", C::FreezeRotationZ},
                              {"FreezePosition", C::FreezePosition},
                              {"FreezeRotation", C::FreezeRotation},
                              {"FreezeAll", C::FreezeAll}});
    using D = CapsuleCollider::Direction;
    registry.RegisterEnum<D>({{"X", D::X}, {"Y", D::Y}, {"Z", D::Z}});
}

}  // namespace ash
