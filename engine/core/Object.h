#pragma once
#include "engine/core/Handle.h"

namespace ash {

/// Base of everything a handle can point at (scene nodes, components). Constructing an object gives it a
/// fresh handle; destroying it retires the handle, so every Ref to it reads as none from then on.
/// A copy is a new object with a new handle. Single-threaded, like the rest of the scene.
class Object {
public:
    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }  // identity is never assigned
    virtual ~Object();

    Handle GetHandle() const { return _handle; }

    /// The live object behind a handle, or nullptr when it is none or has died.
    static Object* Resolve(Handle handle);
    /// Number of live objects (diagnostics and leak checks).
    static size_t LiveCount();

private:
    Handle _handle;
};

}  // namespace ash
