#pragma once
// Declares the fields of a plain record (catalogue entries, data assets, stored progress) in one line.
// Light on purpose: a record's own header includes only this. The table it declares is the same one
// components list in their Reflect, so templates, data assets and stored JSON records all read and write
// records the same way (engine/json/Json.h).
//
//     struct MonsterData {
//         int32_t id = 0;
//         float xp = 0;
//         ASH_RECORD(MonsterData, id, xp)
//     };
#include <string_view>

/// Inside Reflect: adds a member under its own name (ASH_FIELD(f, speed)). Needs `Self`, which
/// ASH_COMPONENT, ASH_ABSTRACT_COMPONENT, ASH_REFLECT_RECORD and ASH_RECORD declare.
#define ASH_FIELD(f, member) (f).Add(#member, &Self::member)

/// Declares a plain record type for reflection whose fields a hand-written static Reflect lists (for a
/// record that inherits the fields of a base record, or names a field unlike its member).
#define ASH_REFLECT_RECORD(T)                         \
    static constexpr std::string_view kTypeName = #T; \
    using Self = T;

// Up to 256 fields: each level of expansion rescans four times.
#define ASH_RECORD_PARENS ()
#define ASH_RECORD_EXPAND(...) ASH_RECORD_EXPAND3(ASH_RECORD_EXPAND3(ASH_RECORD_EXPAND3(ASH_RECORD_EXPAND3(__VA_ARGS__))))
#define ASH_RECORD_EXPAND3(...) ASH_RECORD_EXPAND2(ASH_RECORD_EXPAND2(ASH_RECORD_EXPAND2(ASH_RECORD_EXPAND2(__VA_ARGS__))))
#define ASH_RECORD_EXPAND2(...) ASH_RECORD_EXPAND1(ASH_RECORD_EXPAND1(ASH_RECORD_EXPAND1(ASH_RECORD_EXPAND1(__VA_ARGS__))))
#define ASH_RECORD_EXPAND1(...) __VA_ARGS__
#define ASH_RECORD_FOR_EACH(f, ...) __VA_OPT__(ASH_RECORD_EXPAND(ASH_RECORD_STEP(f, __VA_ARGS__)))
#define ASH_RECORD_STEP(f, field, ...) \
    ASH_FIELD(f, field);               \
    __VA_OPT__(ASH_RECORD_AGAIN ASH_RECORD_PARENS(f, __VA_ARGS__))
#define ASH_RECORD_AGAIN() ASH_RECORD_STEP

/// Inside the body of `Type`: declares it a record and lists its fields in text order. Each name is both
/// the member and its key in the text.
#define ASH_RECORD(Type, ...)                  \
    ASH_REFLECT_RECORD(Type)                   \
    template <class AshFields>                 \
    static void Reflect(AshFields& ashFields) { \
        (void)ashFields;                        \
        ASH_RECORD_FOR_EACH(ashFields, __VA_ARGS__) \
    }
