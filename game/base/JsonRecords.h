#pragma once
// The one way game code reaches the JSON record layer. The scene's reflection header defines its own
// ASH_RECORD macro with a different meaning; game records use the JSON one, so the scene header is
// included first and its macro dropped before the JSON headers define theirs.
#include "engine/scene/ComponentTraits.h"
#undef ASH_RECORD
#include "engine/json/Json.h"
