#pragma once
// Values to compact JSON text and back, without exposing a JSON library to callers.
//
//     std::string text = ash::json::ToJson(monsters);
//     ash::json::Result r = ash::json::FromJson(text, monsters);
//
// Supported values: bool, integers, enums (as their integer), float, double, std::string, glm vectors,
// std::optional (empty is null), std::vector (array), std::map<std::string, ...> (object), and records
// (ASH_RECORD, engine/scene/Record.h), nested freely: whatever the reflection tables describe.
// Reading is lenient the way save data needs: absent members keep the values the output already holds,
// unknown members are ignored, and a value of the wrong kind is reported and leaves its target as it was.
#include "engine/json/FieldJson.h"
#include "engine/json/JsonResult.h"
#include "engine/scene/Record.h"

#include <string>
#include <string_view>

namespace ash::json {

/// Compact one-line JSON text of `value`: record members in declaration order, map keys sorted.
template <class T>
std::string ToJson(const T& value) {
    JsonWriter writer;
    WriteValue(writer, FieldTypeOf<T>(), &value);
    return writer.Finish();
}

/// Reads `text` (one JSON document; a leading byte-order mark is skipped) into `out` in place: members
/// absent from the text keep the values `out` holds, so pass a freshly constructed value for "defaults
/// unless stored". Never throws on bad input; see Result.
Result FromJson(std::string_view text, const FieldType& type, void* out);

template <class T>
Result FromJson(std::string_view text, T& out) {
    return FromJson(text, FieldTypeOf<T>(), &out);
}

}  // namespace ash::json
