#pragma once
// The one way game code reaches the JSON record layer: ASH_RECORD to declare a record's fields, and
// ash::json::ToJson / FromJson to write and read it.
#include "engine/json/Json.h"
