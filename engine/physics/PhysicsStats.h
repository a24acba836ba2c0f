#pragma once
// What a physics world holds and what its latest step cost: for benchmarks and diagnostics.
#include <cstdint>

namespace ash {

struct PhysicsStats {
    int bodies = 0;            // simulated rigid bodies, kinematic ones included
    int awakeBodies = 0;       // of those, the ones not asleep
    int ownObjects = 0;        // colliders outside any body's shape: static geometry and triggers
    int pairs = 0;             // broadphase pairs (boxes that overlap and may collide)
    int manifolds = 0;         // pairs with contact points
    int contacts = 0;          // contact points in them
    uint64_t steps = 0;        // steps taken so far
    double stepSeconds = 0.0;  // time spent inside the rigid-body library in the latest step
};

}  // namespace ash
