#pragma once
// The window's event header and Input's key header both declare ash::MouseButton (an unscoped enum of button
// numbers there, the scoped enum Input reads here). Including the window's header through this one renames
// its enum to WindowMouseButton, so one file can use window events and Input together. It has to come before
// anything else that includes engine/render/WindowEvent.h; otherwise the clash is a compile error, never a
// silent mix-up.
#define MouseButton WindowMouseButton
#include "engine/render/WindowEvent.h"
#undef MouseButton
