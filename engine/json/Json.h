#pragma once
// Records (see Record.h) to compact JSON text and back, without exposing a JSON library to callers.
//
//     std::string text = ash::json::ToJson(monsters);
//     ash::json::Result r = ash::json::FromJson(text, monsters);
//
// Supported values: bool, integers, enums (as their integer), float, double, std::string, std::optional
// (empty is null), std::vector (array), std::map<std::string, ...> (object), and records, nested freely.
// Reading is lenient the way save data needs: absent members keep the values the output already holds,
// unknown members are ignored, and a value of the wrong kind is reported and leaves its target as it was.
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonResult.h"
#include "engine/json/JsonWriter.h"
#include "engine/json/Record.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ash::json {
namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
inline constexpr bool kIsCharacter = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> ||
                                     std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
                                     std::is_same_v<T, char32_t>;

template <class>
inline constexpr bool kUnsupported = false;

/// Name of an integer type in error messages ("int32", "uint8").
template <class T>
constexpr std::string_view IntegerName() {
    constexpr std::size_t bits = sizeof(T) * 8;
    if constexpr (std::is_signed_v<T>) {
        return bits == 8 ? "int8" : bits == 16 ? "int16" : bits == 32 ? "int32" : "int64";
    } else {
        return bits == 8 ? "uint8" : bits == 16 ? "uint16" : bits == 32 ? "uint32" : "uint64";
    }
}

template <class T>
void Write(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        Write(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!kIsCharacter<T>, "character fields are ambiguous in JSON: use std::string or an integer type");
        if constexpr (std::is_signed_v<T>) {
            writer.Int(value);
        } else {
            writer.UInt(value);
        }
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            Write(writer, *value);
        } else {
            writer.Null();
        }
    } else if constexpr (IsVector<T>::value) {
        writer.BeginArray();
        for (const auto& element : value) Write(writer, static_cast<const typename T::value_type&>(element));
        writer.EndArray();
    } else if constexpr (IsStringMap<T>::value) {
        writer.BeginObject();
        for (const auto& [key, element] : value) {
            writer.Key(key);
            Write(writer, element);
        }
        writer.EndObject();
    } else if constexpr (Record<T>) {
        writer.BeginObject();
        std::apply([&](const auto&... field) { ((writer.Key(field.name), Write(writer, value.*(field.member))), ...); },
                   RecordFields<T>());
        writer.EndObject();
    } else {
        static_assert(kUnsupported<T>, "type has no JSON form: add ASH_RECORD to it or use a supported type");
    }
}

/// Collects errors and the path of the value being read. Path segments nest like the values.
class ReadContext {
public:
    static constexpr std::size_t kMaxDepth = 128;

    /// Enter*() returns a mark for Leave(); the path grows by ".name", "[i]" or "[\"key\"]".
    std::size_t EnterField(std::string_view name);
    std::size_t EnterIndex(std::size_t index);
    std::size_t EnterKey(std::string_view key);
    void Leave(std::size_t mark);

    /// Reports nesting beyond kMaxDepth (only recursive record types get there) and returns true if so.
    bool TooDeep();
    /// Returns true for Ok; otherwise records why `value` was not the `expected` kind (or not in the
    /// range of `type`) at the current path.
    bool Check(ReadStatus status, JsonValue value, std::string_view expected, std::string_view type);

    Result Finish(bool rootRead);

private:
    void Fail(std::string message);

    std::string _path;
    std::size_t _depth = 0;
    Result _result;
};

class PathScope {
public:
    PathScope(ReadContext& context, std::size_t mark) : _context(context), _mark(mark) {}
    ~PathScope() { _context.Leave(_mark); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    ReadContext& _context;
    std::size_t _mark;
};

/// Reads `value` into `out`. Returns false when `value` was not of the kind `out` needs: `out` is then
/// unchanged. A container or record of the right kind returns true even if some of its parts failed.
template <class T>
bool Read(ReadContext& context, JsonValue value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        return context.Check(value.GetBool(out), value, "boolean", "boolean");
    } else if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<std::underlying_type_t<T>>(out);
        if (!Read(context, value, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(!kIsCharacter<T>, "character fields are ambiguous in JSON: use std::string or an integer type");
        if constexpr (std::is_signed_v<T>) {
            int64_t number = 0;
            if (!context.Check(value.GetInt(std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), number),
                               value, "number", IntegerName<T>()))
                return false;
            out = static_cast<T>(number);
        } else {
            uint64_t number = 0;
            if (!context.Check(value.GetUInt(std::numeric_limits<T>::max(), number), value, "number",
                               IntegerName<T>()))
                return false;
            out = static_cast<T>(number);
        }
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return context.Check(value.GetFloat(out), value, "number", "float");
    } else if constexpr (std::is_same_v<T, double>) {
        return context.Check(value.GetDouble(out), value, "number", "double");
    } else if constexpr (std::is_same_v<T, std::string>) {
        return context.Check(value.GetString(out), value, "string", "string");
    } else if constexpr (IsOptional<T>::value) {
        if (value.IsNull()) {
            out.reset();
            return true;
        }
        typename T::value_type inner = out ? *out : typename T::value_type{};
        if (!Read(context, value, inner)) return false;
        out = std::move(inner);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (value.GetKind() != JsonValue::Kind::Array) return context.Check(ReadStatus::WrongKind, value, "array", "");
        if (context.TooDeep()) return false;
        // A rejected element stays default-constructed so that the positions of the others hold.
        T elements;
        elements.reserve(value.Size());
        for (std::size_t i = 0; i < value.Size(); ++i) {
            typename T::value_type element{};
            {
                PathScope scope(context, context.EnterIndex(i));
                Read(context, value.At(i), element);
            }
            elements.push_back(std::move(element));
        }
        out = std::move(elements);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (value.GetKind() != JsonValue::Kind::Object)
            return context.Check(ReadStatus::WrongKind, value, "object", "");
        if (context.TooDeep()) return false;
        T entries;
        for (std::size_t i = 0; i < value.Size(); ++i) {
            std::string_view key = value.MemberKey(i);
            typename T::mapped_type element{};
            {
                PathScope scope(context, context.EnterKey(key));
                Read(context, value.MemberValue(i), element);
            }
            entries.insert_or_assign(std::string(key), std::move(element));
        }
        out = std::move(entries);
        return true;
    } else if constexpr (Record<T>) {
        if (value.GetKind() != JsonValue::Kind::Object)
            return context.Check(ReadStatus::WrongKind, value, "object", "");
        if (context.TooDeep()) return false;
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        JsonValue member = value.Find(field.name);
                        if (!member) return;
                        PathScope scope(context, context.EnterField(field.name));
                        Read(context, member, out.*(field.member));
                    }(),
                    ...);
            },
            RecordFields<T>());
        return true;
    } else {
        static_assert(kUnsupported<T>, "type has no JSON form: add ASH_RECORD to it or use a supported type");
    }
}

Result MalformedText(std::string message);

}  // namespace detail

/// Compact one-line JSON text of `value`: record members in declaration order, map keys sorted.
template <class T>
std::string ToJson(const T& value) {
    JsonWriter writer;
    detail::Write(writer, value);
    return writer.Finish();
}

/// Reads `text` into `out` in place: members absent from the text keep the values `out` holds, so pass a
/// freshly constructed value for "defaults unless stored". Never throws on bad input; see Result.
template <class T>
Result FromJson(std::string_view text, T& out) {
    JsonDocument document;
    if (!document.Parse(text)) return detail::MalformedText(document.Error());
    detail::ReadContext context;
    bool rootRead = detail::Read(context, document.Root(), out);
    return context.Finish(rootRead);
}

}  // namespace ash::json
