#pragma once
// Declares which public fields of a plain record are serialised, and in which order. Light on purpose:
// a record's own header includes only this; the JSON code that walks the table lives in Json.h.
//
//     struct MonsterData {
//         int id = 0;
//         float xp = 0;
//         ASH_RECORD(MonsterData, id, xp)
//     };
#include <string_view>
#include <tuple>
#include <type_traits>

namespace ash::json {

/// One serialised field: its name in the text and the member it maps to.
template <class Owner, class Member>
struct Field {
    std::string_view name;
    Member Owner::*member;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> MakeField(std::string_view name, Member Owner::*member) {
    return {name, member};
}

namespace detail {
// The leading int absorbs the comma that the field macro puts before every field.
template <class... Fields>
constexpr auto MakeFields(int, Fields... fields) {
    return std::tuple<Fields...>(fields...);
}
}  // namespace detail

/// A type whose body holds ASH_RECORD(...) naming itself. A type derived from a record without its own
/// declaration is deliberately not a record: it would otherwise lose its new fields without a word.
template <class T>
concept Record = requires {
    AshRecordFields(static_cast<const T*>(nullptr));
    requires std::is_same_v<typename T::AshRecordSelf, T>;
};

/// The field table of a record, in declaration order: a std::tuple of Field.
template <Record T>
constexpr auto RecordFields() {
    return AshRecordFields(static_cast<const T*>(nullptr));
}

}  // namespace ash::json

// Up to 256 fields: each level of expansion rescans four times.
#define ASH_JSON_PARENS ()
#define ASH_JSON_EXPAND(...) ASH_JSON_EXPAND3(ASH_JSON_EXPAND3(ASH_JSON_EXPAND3(ASH_JSON_EXPAND3(__VA_ARGS__))))
#define ASH_JSON_EXPAND3(...) ASH_JSON_EXPAND2(ASH_JSON_EXPAND2(ASH_JSON_EXPAND2(ASH_JSON_EXPAND2(__VA_ARGS__))))
#define ASH_JSON_EXPAND2(...) ASH_JSON_EXPAND1(ASH_JSON_EXPAND1(ASH_JSON_EXPAND1(ASH_JSON_EXPAND1(__VA_ARGS__))))
#define ASH_JSON_EXPAND1(...) __VA_ARGS__
#define ASH_JSON_FOR_EACH(type, ...) __VA_OPT__(ASH_JSON_EXPAND(ASH_JSON_FOR_EACH_STEP(type, __VA_ARGS__)))
#define ASH_JSON_FOR_EACH_STEP(type, field, ...) \
    , ::ash::json::MakeField(#field, &type::field) __VA_OPT__(ASH_JSON_FOR_EACH_AGAIN ASH_JSON_PARENS(type, __VA_ARGS__))
#define ASH_JSON_FOR_EACH_AGAIN() ASH_JSON_FOR_EACH_STEP

/// Inside the body of `Type`: lists the fields written to and read from JSON, in text order. Each name is
/// both the member and its key in the text.
#define ASH_RECORD(Type, ...)                                                               \
    using AshRecordSelf = Type;                                                             \
    friend constexpr auto AshRecordFields(const Type*) {                                    \
        return ::ash::json::detail::MakeFields(0 ASH_JSON_FOR_EACH(Type, __VA_ARGS__));    \
    }
