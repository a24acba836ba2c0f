/*
 * Reads JSON into C++ objects and writes them back, guided by FieldType descriptions and raw
 * addresses instead of code per type. ReadFields and ReadValue call each other down through
 * records, lists, maps and optionals, and WriteFields and WriteValue do the same in the other
 * direction. Errors are collected in the ReadContext together with the path where they arose, and
 * reading goes on with the next sibling. Finish then turns the error count and the root's result
 * into a status. Enum names, references and assets go through the optional FieldHooks.
 */
#include "engine/json/FieldJson.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ash::json {
namespace {

// Copies bytes instead of casting the pointer, because the field may be declared as another type
// of the same width, such as long beside long long, and reading through the wrong one breaks the
// aliasing rules.
template <class I>
I Load(const void* p) {
    I v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class I>
void Store(void* p, I v) {
    std::memcpy(p, &v, sizeof v);
}

// The width picks the type, so the sign carries over into 64 bits: a single byte 0xFF loads as -1.
// Widths other than 1, 2 and 4 are treated as 8.
int64_t LoadSigned(const void* p, uint8_t bytes) {
    switch (bytes) {
        case 1: return Load<int8_t>(p);
        case 2: return Load<int16_t>(p);
        case 4: return Load<int32_t>(p);
        default: return Load<int64_t>(p);
    }
}

// The narrowing casts do no checking. The caller must have limited v to the field's range first,
// as ReadValue does through GetInt.
void StoreSigned(void* p, uint8_t bytes, int64_t v) {
    switch (bytes) {
        case 1: Store(p, static_cast<int8_t>(v)); break;
        case 2: Store(p, static_cast<int16_t>(v)); break;
        case 4: Store(p, static_cast<int32_t>(v)); break;
        default: Store(p, v); break;
    }
}

// Extends with zeros, unlike LoadSigned: a single byte 0xFF loads as 255.
uint64_t LoadUnsigned(const void* p, uint8_t bytes) {
    switch (bytes) {
        case 1: return Load<uint8_t>(p);
        case 2: return Load<uint16_t>(p);
        case 4: return Load<uint32_t>(p);
        default: return Load<uint64_t>(p);
    }
}

void StoreUnsigned(void* p, uint8_t bytes, uint64_t v) {
    switch (bytes) {
        case 1: Store(p, static_cast<uint8_t>(v)); break;
        case 2: Store(p, static_cast<uint16_t>(v)); break;
        case 4: Store(p, static_cast<uint32_t>(v)); break;
        default: Store(p, v); break;
    }
}

// Returns true for Ok; otherwise reports why a number could not be read as `typeName`.
bool CheckNumber(ReadContext& context, ReadStatus status, JsonValue value, std::string_view expected,
                 std::string_view typeName) {
    // Booleans and strings come through here as well, which is why the expected kind is passed in
    // as text. Each status other than Ok reports one error at the current path.
    switch (status) {
        case ReadStatus::Ok: return true;
        case ReadStatus::WrongKind: return context.WrongKind(value, expected);
        case ReadStatus::NotInteger: context.Fail("expected integer, got a number with a fraction"); break;
        case ReadStatus::OutOfRange: context.Fail("number out of range for " + std::string(typeName)); break;
    }
    return false;
}

// Both letter cases are accepted; -1 marks a character that is no hex digit, since 0 is a valid
// result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or, when alpha is allowed, "#RRGGBBAA" into components 0..1.
bool ReadHexColour(std::string_view text, bool allowAlpha, float* out, std::size_t n) {
    if (text.empty() || text[0] != '#') return false;
    text.remove_prefix(1);
    // Short forms such as "#FFF" are refused. Eight digits pass only if alpha is allowed, so a
    // three-component field does not silently lose its alpha.
    if (text.size() != 6 && !(allowAlpha && text.size() == 8)) return false;
    // Alpha starts at 1, so six digits read into a four-component field give an opaque colour.
    float rgba[4] = {0.f, 0.f, 0.f, 1.f};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Each pair of digits is one byte: in "#FF8000" the middle pair 80 is 8 * 16 + 0 = 128,
        // which gives about 0.502.
        rgba[i] = float(hi * 16 + lo) / 255.f;
    }
    // Copied only after every digit has parsed, so a bad colour leaves the field as it was. n may
    // be at most 4.
    for (std::size_t i = 0; i < n; ++i) out[i] = rgba[i];
    return true;
}

std::string KnownNames(const std::vector<FieldInfo>& fields) {
    std::string names;
    for (auto& f : fields) {
        if (!names.empty()) names += ", ";
        names += f.name;
    }
    return names.empty() ? "none" : names;
}

// Accepts a value's name or its number. Names need hooks to look them up; without hooks a string
// goes on to the number path below.
bool ReadEnum(ReadContext& context, const FieldType& type, void* address, JsonValue value) {
    FieldHooks* hooks = context.GetOptions().hooks;
    std::string name;
    if (hooks && value.GetString(name) == ReadStatus::Ok) {
        const EnumNames* names = hooks->NamesOf(type);
        if (!names) {
            // The value was a string but there is no table to look it up in, so the message asks
            // for the number instead.
            context.Fail("'" + name + "': this enum has no value names, write its number");
            return false;
        }
        auto v = names->ValueOf(name);
        if (!v) {
            // Lists every known name in the message, so that whoever edits the data can see the
            // valid choices.
            std::string known;
            for (auto& [n, x] : names->values) known += (known.empty() ? "" : ", ") + n;
            context.Fail("unknown value '" + name + "' (known: " + known + ")");
            return false;
        }
        type.setEnum(address, *v);
        return true;
    }
    int64_t v = 0;
    // maxInt is unsigned while GetInt takes a signed limit, so it is capped at INT64_MAX. A plain
    // cast would turn a limit of 2^64 - 1 into -1 and refuse every positive number.
    const auto max = static_cast<int64_t>(std::min<uint64_t>(type.maxInt, uint64_t(INT64_MAX)));
    const ReadStatus status = value.GetInt(type.minInt, max, v);
    if (!CheckNumber(context, status, value, hooks ? "an enum name or number" : "number", type.typeName))
        return false;
    // A number only has to lie in the type's range; it is not checked against the names, so a
    // value without a name is accepted.
    type.setEnum(address, v);
    return true;
}

// Null clears the handle and works even without hooks. Any other value needs hooks, since only
// they can turn an id into an object.
bool ReadRef(ReadContext& context, const FieldType& type, void* address, JsonValue value) {
    Handle& slot = *static_cast<Handle*>(address);
    if (value.IsNull()) {
        slot = {};
        return true;
    }
    FieldHooks* hooks = context.GetOptions().hooks;
    if (!hooks) {
        context.Fail("references to scene objects are not allowed here");
        return false;
    }
    std::string id;
    // The kind is tested first, then the rest in order. The object must have "ref" as its only
    // member, so {"ref": "a", "x": 1} is refused, and so is an empty id.
    if (value.GetKind() != JsonValue::Kind::Object || value.Size() != 1 ||
        value.Find("ref").GetString(id) != ReadStatus::Ok || id.empty()) {
        context.Fail(R"(expected {"ref": "<id>"} or null, got )" + std::string(value.KindName()));
        return false;
    }
    // What ends up in slot is up to the hook. It also gets the context for reporting its own
    // errors, while this function returns true either way.
    hooks->ReadRef(slot, std::move(id), type, context);
    return true;
}

bool ReadAsset(ReadContext& context, const FieldType& type, void* address, JsonValue value) {
    std::string path;
    // Null and an empty string both mean no asset. If the value is a longer string, this condition
    // has already filled path for the code below.
    if (value.IsNull() || (value.GetString(path) == ReadStatus::Ok && path.empty())) {
        type.setAsset(address, {}, nullptr);
        return true;
    }
    if (value.GetKind() != JsonValue::Kind::String) {
        context.Fail("expected a resource path or null, got " + std::string(value.KindName()));
        return false;
    }
    if (FieldHooks* hooks = context.GetOptions().hooks) {
        hooks->ReadAsset(address, type, std::move(path), context);
    } else {
        // Without hooks only the path is kept, with a null pointer in place of a loaded asset, so
        // the field can still be written out again.
        type.setAsset(address, std::move(path), nullptr);
    }
    return true;
}

}  // namespace

// Returns the path's old length, which Leave needs to cut the name off again. Entering "hp" under
// "player" gives "player.hp" and the mark 6; at the root no dot is added.
std::size_t ReadContext::EnterField(std::string_view name) {
    std::size_t mark = _path.size();
    if (!_path.empty()) _path += '.';
    _path += name;
    ++_depth;
    return mark;
}

// Index 2 under "items" gives "items[2]". Like the other Enter methods it also adds one to the
// depth that TooDeep checks.
std::size_t ReadContext::EnterIndex(std::size_t index) {
    std::size_t mark = _path.size();
    _path += '[';
    _path += std::to_string(index);
    _path += ']';
    ++_depth;
    return mark;
}

std::size_t ReadContext::EnterKey(std::string_view key) {
    std::size_t mark = _path.size();
    _path += "[\"";
    // Quotes and backslashes in the key are escaped, so that the end of the key stays clear in the
    // error path.
    for (char c : key) {
        if (c == '"' || c == '\\') _path += '\\';
        _path += c;
    }
    _path += "\"]";
    ++_depth;
    return mark;
}

// A mark is just a length, so levels have to be left in the reverse order of entering. PathScope
// takes the mark at each call site for this.
void ReadContext::Leave(std::size_t mark) {
    _path.resize(mark);
    --_depth;
}

// Called before going into a list, map or record, so that deeply nested input ends in an error
// instead of using up the stack. It reports the error itself; the caller only has to return.
bool ReadContext::TooDeep() {
    if (_depth < kMaxDepth) return false;
    Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return true;
}

// Always returns false, so a caller can report and give up in one return statement.
bool ReadContext::WrongKind(JsonValue value, std::string_view expected) {
    Fail("expected " + std::string(expected) + ", got " + std::string(value.KindName()));
    return false;
}

// Every error is counted and passed to onError, but only the first kMaxKeptErrors are stored,
// which bounds the memory used for badly broken input. The callback has to come first, because
// message is moved into the list.
void ReadContext::Fail(std::string message) {
    ++_result.errorCount;
    if (_options.onError) _options.onError(_path, message);
    if (_result.errors.size() < Result::kMaxKeptErrors) _result.errors.push_back({_path, std::move(message)});
}

// Failed means that the root itself could not be read, Partial that it was read with errors
// somewhere inside. The result is moved out, so this must be the last call on the context.
Result ReadContext::Finish(bool rootRead) {
    if (!rootRead) {
        _result.status = Result::Status::Failed;
    } else if (_result.errorCount > 0) {
        _result.status = Result::Status::Partial;
    }
    return std::move(_result);
}

// Reads exactly n numbers or changes nothing in out. n must not exceed 4, the size of the buffer
// below.
bool ReadFloats(JsonValue value, std::size_t n, float* out, std::string& error) {
    if (value.GetKind() != JsonValue::Kind::Array || value.Size() != n) {
        error = "expected an array of " + std::to_string(n) + " numbers, got " +
                (value.GetKind() == JsonValue::Kind::Array ? std::to_string(value.Size()) + " elements"
                                                           : std::string(value.KindName()));
        return false;
    }
    // Elements are collected here first, so a bad third number does not leave the first two
    // already overwritten.
    float tmp[4];
    for (std::size_t i = 0; i < n; ++i) {
        const JsonValue element = value.At(i);
        const ReadStatus status = element.GetFloat(tmp[i]);
        if (status != ReadStatus::Ok) {
            error = "element " + std::to_string(i) + ": " +
                    (status == ReadStatus::WrongKind ? "expected number, got " + std::string(element.KindName())
                                                     : std::string("number out of range for float"));
            return false;
        }
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = tmp[i];
    return true;
}

// The array's length picks the form: three numbers are Euler angles in degrees, four are a
// quaternion. Any other length is an error, and out keeps its value on failure.
bool ReadRotation(JsonValue value, glm::quat& out, std::string& error) {
    float v[4];
    if (value.GetKind() == JsonValue::Kind::Array && value.Size() == 3) {
        if (!ReadFloats(value, 3, v, error)) return false;
        // [0, 90, 0] becomes a quarter turn around y, with w and y both about 0.707.
        out = glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2])));
        return true;
    }
    if (value.GetKind() == JsonValue::Kind::Array && value.Size() == 4) {
        if (!ReadFloats(value, 4, v, error)) return false;
        // The JSON has w last but the constructor takes it first, hence v[3] in front.
        const glm::quat q(v[3], v[0], v[1], v[2]);
        const float length = glm::length(q);
        // Has to come before the division. The comparison is negated so that a NaN length is
        // refused too.
        if (!(length > 1e-6f)) {
            error = "the quaternion has zero length";
            return false;
        }
        // Hand-written quaternions need not have unit length: [0, 0, 0, 2] is stored as [0, 0, 0,
        // 1].
        out = q / length;
        return true;
    }
    error = "expected [x, y, z] Euler degrees or an [x, y, z, w] quaternion, got " +
            (value.GetKind() == JsonValue::Kind::Array ? std::to_string(value.Size()) + " elements"
                                                       : std::string(value.KindName()));
    return false;
}

// The address must point to an object of the kind that type describes, since it is cast without a
// check. False means that this value itself could not be read; errors in the elements of a list,
// map or record are reported but still give true.
bool ReadValue(ReadContext& context, const FieldType& type, void* address, JsonValue value) {
    switch (type.kind) {
        case FieldKind::Bool:
            return CheckNumber(context, value.GetBool(*static_cast<bool*>(address)), value, "boolean", "boolean");
        case FieldKind::Int: {
            int64_t v = 0;
            // Capped for the same reason as in ReadEnum: GetInt needs a signed upper limit.
            const auto max = static_cast<int64_t>(std::min<uint64_t>(type.maxInt, uint64_t(INT64_MAX)));
            if (!CheckNumber(context, value.GetInt(type.minInt, max, v), value, "number", type.typeName))
                return false;
            StoreSigned(address, type.bytes, v);
            return true;
        }
        case FieldKind::UInt: {
            uint64_t v = 0;
            if (!CheckNumber(context, value.GetUInt(type.maxInt, v), value, "number", type.typeName)) return false;
            StoreUnsigned(address, type.bytes, v);
            return true;
        }
        case FieldKind::Float:
            return CheckNumber(context, value.GetFloat(*static_cast<float*>(address)), value, "number", "float");
        case FieldKind::Double:
            return CheckNumber(context, value.GetDouble(*static_cast<double*>(address)), value, "number", "double");
        case FieldKind::String:
            return CheckNumber(context, value.GetString(*static_cast<std::string*>(address)), value, "string",
                               "string");
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4: {
            // glm vectors are plain arrays of floats.
            const std::size_t n = type.kind == FieldKind::Vec2 ? 2 : type.kind == FieldKind::Vec3 ? 3 : 4;
            float* out = static_cast<float*>(address);
            std::string error;
            std::string text;
            // Only three and four components can be colours. A string given for a Vec2 goes on to
            // ReadFloats, which reports that it expected an array.
            if (n >= 3 && value.GetString(text) == ReadStatus::Ok) {
                if (ReadHexColour(text, n == 4, out, n)) return true;
                context.Fail(n == 4 ? R"(expected a colour "#RRGGBB" or "#RRGGBBAA", or an array of 4 numbers)"
                                    : R"(expected a colour "#RRGGBB", or an array of 3 numbers)");
                return false;
            }
            if (ReadFloats(value, n, out, error)) return true;
            context.Fail(std::move(error));
            return false;
        }
        case FieldKind::Quat: {
            std::string error;
            if (ReadRotation(value, *static_cast<glm::quat*>(address), error)) return true;
            context.Fail(std::move(error));
            return false;
        }
        case FieldKind::Enum: return ReadEnum(context, type, address, value);
        case FieldKind::Ref: return ReadRef(context, type, address, value);
        case FieldKind::Asset: return ReadAsset(context, type, address, value);
        case FieldKind::List: {
            if (value.GetKind() != JsonValue::Kind::Array) return context.WrongKind(value, "array");
            // Checked before the list is emptied, so a list nested too deep keeps its old
            // contents.
            if (context.TooDeep()) return false;
            // Emptied first, so that an element that fails to read holds its type's default, not an old value,
            // and the positions of the others hold.
            const std::size_t n = value.Size();
            type.resize(address, 0);
            type.resize(address, n);
            for (std::size_t i = 0; i < n; ++i) {
                PathScope scope(context, context.EnterIndex(i));
                // The result is ignored on purpose, as the error is already recorded. Reading [1,
                // "x", 3] into integers keeps 1 and 3, leaves the middle element at its default
                // and reports one error at index 1.
                ReadValue(context, *type.element, type.at(address, i), value.At(i));
            }
            return true;
        }
        case FieldKind::Map: {
            if (value.GetKind() != JsonValue::Kind::Object) return context.WrongKind(value, "object");
            if (context.TooDeep()) return false;
            // The JSON replaces the whole map, so keys it does not mention disappear. Record
            // fields that are not mentioned keep their values instead.
            type.clear(address);
            for (std::size_t i = 0; i < value.Size(); ++i) {
                const std::string_view key = value.MemberKey(i);
                // The entry is created before its value is read, so a key whose value fails to
                // read still stays in the map.
                void* element = type.insert(address, key);
                PathScope scope(context, context.EnterKey(key));
                ReadValue(context, *type.element, element, value.MemberValue(i));
            }
            return true;
        }
        case FieldKind::Optional: {
            if (value.IsNull()) {
                type.reset(address);
                return true;
            }
            // Must be asked before emplace, which makes a value exist. If the read fails, a value
            // created only for this attempt is removed again, while an optional that already held
            // one stays filled.
            const bool wasHeld = type.get(address) != nullptr;
            if (ReadValue(context, *type.element, type.emplace(address), value)) return true;
            if (!wasHeld) type.reset(address);
            return false;
        }
        case FieldKind::Record: return ReadFields(context, type.record()->fields, address, value);
    }
    return false;
}

// Fields missing from the JSON are left alone in both modes, so an object can be filled with
// defaults first and then overlaid with partial data.
bool ReadFields(ReadContext& context, const std::vector<FieldInfo>& fields, void* owner, JsonValue value) {
    if (value.GetKind() != JsonValue::Kind::Object) return context.WrongKind(value, "object");
    if (context.TooDeep()) return false;
    // To find unknown names it walks the JSON members instead of the declared fields. Fields are
    // then read in the order of the JSON, and a name that appears twice is applied twice, the
    // later one on top.
    if (context.GetOptions().reportUnknownFields) {
        for (std::size_t i = 0; i < value.Size(); ++i) {
            const std::string_view key = value.MemberKey(i);
            const FieldInfo* field = nullptr;
            for (auto& f : fields)
                if (f.name == key) field = &f;
            // Opened before the test for an unknown name, so that the error's path includes that
            // name.
            PathScope scope(context, context.EnterField(key));
            if (!field) {
                context.Fail("unknown field (fields: " + KnownNames(fields) + ")");
                continue;
            }
            ReadValue(context, *field->type, field->access(owner), value.MemberValue(i));
        }
        return true;
    }
    // This mode looks up each declared field, so fields are read in declaration order and extra
    // JSON members are ignored without an error.
    for (auto& field : fields) {
        const JsonValue member = value.Find(field.name);
        if (!member) continue;
        PathScope scope(context, context.EnterField(field.name));
        ReadValue(context, *field.type, field.access(owner), member);
    }
    return true;
}

// Writes each kind in a form that ReadValue accepts. No errors are reported here; what cannot be
// named or resolved without hooks is written as a number or null.
void WriteValue(JsonWriter& writer, const FieldType& type, const void* address, FieldHooks* hooks) {
    switch (type.kind) {
        case FieldKind::Bool: writer.Bool(*static_cast<const bool*>(address)); return;
        case FieldKind::Int: writer.Int(LoadSigned(address, type.bytes)); return;
        case FieldKind::UInt: writer.UInt(LoadUnsigned(address, type.bytes)); return;
        case FieldKind::Float: writer.Float(*static_cast<const float*>(address)); return;
        case FieldKind::Double: writer.Double(*static_cast<const double*>(address)); return;
        case FieldKind::String: writer.String(*static_cast<const std::string*>(address)); return;
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4: {
            const std::size_t n = type.kind == FieldKind::Vec2 ? 2 : type.kind == FieldKind::Vec3 ? 3 : 4;
            const float* v = static_cast<const float*>(address);
            writer.BeginArray();
            for (std::size_t i = 0; i < n; ++i) writer.Float(v[i]);
            writer.EndArray();
            return;
        }
        case FieldKind::Quat: {
            const auto& q = *static_cast<const glm::quat*>(address);
            writer.BeginArray();
            // Written in the order x, y, z, w that ReadRotation expects. A rotation read from
            // Euler angles comes back out as four numbers, not three.
            writer.Float(q.x);
            writer.Float(q.y);
            writer.Float(q.z);
            writer.Float(q.w);
            writer.EndArray();
            return;
        }
        case FieldKind::Enum: {
            const int64_t v = type.getEnum(address);
            // The name is used only if there are hooks, a table for this type and an entry for the
            // value; otherwise the number is written, which ReadEnum also accepts.
            if (hooks)
                if (const EnumNames* names = hooks->NamesOf(type))
                    if (const std::string* name = names->NameOf(v)) {
                        writer.String(*name);
                        return;
                    }
            writer.Int(v);
            return;
        }
        case FieldKind::Ref:
            if (hooks) {
                hooks->WriteRef(writer, *static_cast<const Handle*>(address));
            } else {
                // Without hooks no id can be given for the object, so the reference is lost and
                // reads back as an empty handle.
                writer.Null();
            }
            return;
        case FieldKind::Asset: {
            const std::string& path = *type.assetPath(address);
            // An empty path is written as null, which ReadAsset takes as no asset.
            if (path.empty()) {
                writer.Null();
            } else {
                writer.String(path);
            }
            return;
        }
        case FieldKind::List: {
            // type.at is called with a non-const pointer, so const is cast away; the elements are
            // only read here.
            void* list = const_cast<void*>(address);
            const std::size_t n = type.size(address);
            writer.BeginArray(n);
            for (std::size_t i = 0; i < n; ++i) WriteValue(writer, *type.element, type.at(list, i), hooks);
            writer.EndArray();
            return;
        }
        case FieldKind::Map: {
            // The lambda below captures nothing and gets its state through a void pointer, so what
            // it needs is packed into this struct. visit lives on the stack and is valid only
            // during the forEach call.
            struct Visit {
                JsonWriter& writer;
                const FieldType& element;
                FieldHooks* hooks;
            } visit{writer, *type.element, hooks};
            writer.BeginObject(type.size(address));
            type.forEach(address, &visit, [](void* context, std::string_view key, const void* value) {
                auto& v = *static_cast<Visit*>(context);
                v.writer.Key(key);
                WriteValue(v.writer, v.element, value, v.hooks);
            });
            writer.EndObject();
            return;
        }
        case FieldKind::Optional:
            if (const void* value = type.get(address)) {
                WriteValue(writer, *type.element, value, hooks);
            } else {
                writer.Null();
            }
            return;
        case FieldKind::Record: WriteFields(writer, type.record()->fields, address, hooks); return;
    }
}

// Writes every field in declaration order, with no check for default values, so the object's size
// is known before the first key.
void WriteFields(JsonWriter& writer, const std::vector<FieldInfo>& fields, const void* owner, FieldHooks* hooks) {
    writer.BeginObject(fields.size());
    for (auto& f : fields) {
        writer.Key(f.name);
        // access is called with a non-const owner, as ReadFields needs it; the field is only read
        // here.
        WriteValue(writer, *f.type, f.access(const_cast<void*>(owner)), hooks);
    }
    writer.EndObject();
}

}  // namespace ash::json
