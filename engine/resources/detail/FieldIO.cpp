/*
 * Converts values between JSON and C++ objects, driven by the type-erased field tables. Reading
 * enters at ReadFields for an object or at Read for one value; the two call each other to descend
 * into lists and records, and the path string grows with each step so that an error names its
 * place. The helper readers signal failure by returning false and leave reporting to their caller.
 * Writing runs the same recursion through WriteFields and Write, with null standing for a number
 * that is not finite.
 */
#include "engine/resources/detail/FieldIO.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ash::detail {
namespace {

using json = nlohmann::ordered_json;

// The JSON library stores parsed integers as unsigned when they are not negative and as signed
// otherwise, so both kinds are handled, plus floats with a whole value.
bool ReadInteger(const json& value, int64_t min, int64_t max, int64_t& out, std::string& error) {
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        // Compared while still unsigned: 18446744073709551615 cast to int64_t first would become
        // -1 and pass the range check. The lower bound needs no test here, since the callers pass
        // a negative min.
        if (u > uint64_t(max)) {
            error = fmt::format("{} is out of range ({} to {})", u, min, max);
            return false;
        }
        out = int64_t(u);
        return true;
    }
    if (value.is_number_integer()) {
        // Stored before the range check below, so `out` can hold a rejected value after a failure.
        // Callers pass a local and copy it only on success.
        out = value.get<int64_t>();
    } else if (value.is_number_float()) {
        // 3.0 is an integer an editor happened to write with a point; 3.5 is not.
        const double d = value.get<double>();
        // The range is tested before the cast because converting a double that does not fit into
        // an integer is undefined. The 32-bit limits the callers pass are exact as doubles.
        if (std::floor(d) != d || d < double(min) || d > double(max)) {
            error = fmt::format("expected an integer, got {}", value.dump());
            return false;
        }
        out = int64_t(d);
        return true;
    } else {
        error = fmt::format("expected an integer, got {}", KindName(value));
        return false;
    }
    if (out < min || out > max) {
        error = fmt::format("{} is out of range ({} to {})", out, min, max);
        return false;
    }
    return true;
}

bool ReadFloat(const json& value, float& out, std::string& error) {
    if (!value.is_number()) {
        error = fmt::format("expected a number, got {}", KindName(value));
        return false;
    }
    const double d = value.get<double>();
    // Checked as a double, since narrowing 1e39 to float would be out of range. Digits beyond
    // float precision are rounded without an error.
    if (std::abs(d) > double(std::numeric_limits<float>::max())) {
        error = fmt::format("{} is out of range for a float", value.dump());
        return false;
    }
    out = float(d);
    return true;
}

// Reads exactly `n` numbers, all or nothing. `n` must be at most 4, the size of the temporary
// buffer.
bool ReadFloats(const json& value, size_t n, float* out, std::string& error) {
    if (!value.is_array() || value.size() != n) {
        error = fmt::format("expected an array of {} numbers, got {}", n,
                            value.is_array() ? fmt::format("{} elements", value.size()) : std::string(KindName(value)));
        return false;
    }
    float tmp[4];
    for (size_t i = 0; i < n; ++i) {
        if (!ReadFloat(value[i], tmp[i], error)) {
            // Puts the index in front of the element's own message, as in "element 1: expected a
            // number, got a string".
            error = fmt::format("element {}: {}", i, error);
            return false;
        }
    }
    // Copied only after all elements were read, so a bad third number does not leave the target
    // with two new components and one old.
    for (size_t i = 0; i < n; ++i) out[i] = tmp[i];
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or, when alpha is allowed, "#RRGGBBAA" into components 0..1.
bool ReadHexColour(std::string_view text, bool allowAlpha, float* out, size_t n) {
    // The length test must come first, as an empty string has no text[0].
    if (text.size() < 1 || text[0] != '#') return false;
    text.remove_prefix(1);
    if (text.size() != 6 && !(allowAlpha && text.size() == 8)) return false;
    // Alpha starts at 1, so a six-digit colour read into four components is opaque.
    float rgba[4] = {0.f, 0.f, 0.f, 1.f};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one byte, scaled so that FF is exactly 1: "80" gives 8 * 16 + 0 = 128,
        // and 128 / 255 is about 0.502.
        rgba[i] = float(hi * 16 + lo) / 255.f;
    }
    for (size_t i = 0; i < n; ++i) out[i] = rgba[i];
    return true;
}

bool ReadVector(const json& value, FieldKind kind, float* out, std::string& error) {
    const size_t n = kind == FieldKind::Vec2 ? 2 : kind == FieldKind::Vec3 ? 3 : 4;
    // Strings are taken as colours for three and four components only. For a Vec2 a string falls
    // through to ReadFloats, which reports that it expected an array.
    if (value.is_string() && n >= 3) {
        if (ReadHexColour(value.get_ref<const std::string&>(), n == 4, out, n)) return true;
        error = n == 4 ? R"(expected a colour "#RRGGBB" or "#RRGGBBAA", or an array of 4 numbers)"
                       : R"(expected a colour "#RRGGBB", or an array of 3 numbers)";
        return false;
    }
    return ReadFloats(value, n, out, error);
}

std::string KnownNames(const std::vector<FieldInfo>& fields) {
    std::string names;
    for (auto& f : fields) {
        if (!names.empty()) names += ", ";
        names += f.name;
    }
    return names.empty() ? "none" : names;
}

}  // namespace

// The phrases carry their article because they are put straight after "got" in messages. Integer,
// unsigned and float are storage details of the library, so all three read as "a number".
std::string_view KindName(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

bool ReadVec3(const json& value, float* out, std::string& error) { return ReadFloats(value, 3, out, error); }

// The element count selects the form: three numbers are Euler angles in degrees, four are a
// quaternion. `out` is assigned only on success.
bool ReadRotation(const json& value, glm::quat& out, std::string& error) {
    float v[4];
    if (value.is_array() && value.size() == 3) {
        if (!ReadFloats(value, 3, v, error)) return false;
        out = glm::quat(glm::radians(glm::vec3(v[0], v[1], v[2])));
        return true;
    }
    if (value.is_array() && value.size() == 4) {
        if (!ReadFloats(value, 4, v, error)) return false;
        // The file order is x, y, z, w, but this constructor takes w first, so [0, 0, 0, 1]
        // becomes the identity rotation.
        const glm::quat q(v[3], v[0], v[1], v[2]);
        const float length = glm::length(q);
        // Written as a negated comparison so that a NaN length is refused too; a plain `length <=
        // 1e-6f` would let it through to the division.
        if (!(length > 1e-6f)) {
            error = "the quaternion has zero length";
            return false;
        }
        out = q / length;
        return true;
    }
    error = fmt::format("expected [x, y, z] Euler degrees or an [x, y, z, w] quaternion, got {}",
                        value.is_array() ? fmt::format("{} elements", value.size()) : std::string(KindName(value)));
    return false;
}

json FloatJson(float value) {
    // JSON has no infinities or NaNs: null makes the bad value visible when the file is read back.
    if (!std::isfinite(value)) return nullptr;
    // The shortest form of a float fits well within 32 characters, which leaves room for the
    // terminator that to_chars does not write and strtod needs.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    *end = '\0';
    // Going through text gives the double nearest to the short decimal. Converting 0.1f directly
    // would give 0.10000000149011612 in the file instead of 0.1.
    return std::strtod(buffer, nullptr);
}

// Each case returns once it has dealt with the value; a `break` means `error` is set and leads to
// the single report at the end. `pointer` is the path of `value` within the file.
void FieldReader::Read(const FieldType& type, void* address, const json& value, const std::string& pointer) {
    std::string error;
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) {
                error = fmt::format("expected a boolean, got {}", KindName(value));
                break;
            }
            *static_cast<bool*>(address) = value.get<bool>();
            return;
        case FieldKind::Int: {
            int64_t v = 0;
            if (!ReadInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v, error)) break;
            *static_cast<int*>(address) = int(v);
            return;
        }
        case FieldKind::Float:
            if (!ReadFloat(value, *static_cast<float*>(address), error)) break;
            return;
        case FieldKind::Double:
            if (!value.is_number()) {
                error = fmt::format("expected a number, got {}", KindName(value));
                break;
            }
            *static_cast<double*>(address) = value.get<double>();
            return;
        case FieldKind::String:
            if (!value.is_string()) {
                error = fmt::format("expected a string, got {}", KindName(value));
                break;
            }
            *static_cast<std::string*>(address) = value.get<std::string>();
            return;
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
            // glm vectors are plain arrays of floats.
            if (!ReadVector(value, type.kind, static_cast<float*>(address), error)) break;
            return;
        case FieldKind::Quat:
            if (!ReadRotation(value, *static_cast<glm::quat*>(address), error)) break;
            return;
        case FieldKind::Enum: {
            // May be null for an enum without registered names. Such a field can still be read
            // from a number, but not from a string.
            const EnumNames* names = registry.FindEnum(type);
            if (value.is_string()) {
                const auto& name = value.get_ref<const std::string&>();
                if (!names) {
                    error = fmt::format("'{}': this enum has no value names, write its number", name);
                    break;
                }
                auto v = names->ValueOf(name);
                if (!v) {
                    std::string known;
                    for (auto& [n, x] : names->values) known += (known.empty() ? "" : ", ") + n;
                    error = fmt::format("unknown value '{}' (known: {})", name, known);
                    break;
                }
                type.setEnum(address, *v);
                return;
            }
            int64_t v = 0;
            if (!ReadInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v,
                             error)) {
                // ReadInteger's message does not mention that names are accepted, so it is
                // replaced for other kinds of value. For a number that is fractional or out of
                // range its message is kept.
                if (!value.is_number()) error = fmt::format("expected an enum name or number, got {}", KindName(value));
                break;
            }
            type.setEnum(address, v);
            return;
        }
        case FieldKind::Ref: {
            Handle& slot = *static_cast<Handle*>(address);
            if (value.is_null()) {
                slot = {};
                return;
            }
            // An empty callback means this reader does not take references. Null was handled
            // above, so it can clear the slot even then.
            if (!deferRef) {
                error = "references to scene objects are not allowed here";
                break;
            }
            // The object must hold "ref" and nothing else; other shapes give end() and share the
            // error below.
            auto it = value.is_object() && value.size() == 1 ? value.find("ref") : value.end();
            if (it == value.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
                error = fmt::format(R"(expected {{"ref": "<id>"}} or null, got {})", KindName(value));
                break;
            }
            // The slot is passed by reference and is not written here, so its object has to stay
            // in place until the callback's owner has resolved the id.
            deferRef(slot, it->get<std::string>(), type, pointer);
            return;
        }
        case FieldKind::Asset: {
            if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
                type.setAsset(address, {}, nullptr);
                return;
            }
            if (!value.is_string()) {
                error = fmt::format("expected a resource path or null, got {}", KindName(value));
                break;
            }
            std::string path = value.get<std::string>();
            AssetOutcome outcome = loadAsset(type.assetType, path);
            // Reported here instead of through `error` and `break`, because the field must still
            // be set afterwards.
            if (!outcome.asset) diagnostics.Error(pointer, outcome.error);
            // The path is kept even when loading failed, so saving the file again does not lose it.
            type.setAsset(address, std::move(path), std::move(outcome.asset));
            return;
        }
        case FieldKind::List: {
            if (!value.is_array()) {
                error = fmt::format("expected an array, got {}", KindName(value));
                break;
            }
            // Emptied first so that an element that fails to read holds its type's default, not an old value.
            type.resize(address, 0);
            // The full size is set before the first element is read, so this loop never moves
            // elements whose reference slots were already handed to deferRef.
            type.resize(address, value.size());
            // A bad element is reported under its own path, such as "points[2]", and the remaining
            // ones are still read.
            for (size_t i = 0; i < value.size(); ++i) Read(*type.element, type.at(address, i), value[i], Child(pointer, i));
            return;
        }
        case FieldKind::Record:
            ReadFields(type.record()->fields, address, value, pointer);
            return;
    }
    diagnostics.Error(pointer, error);
}

void FieldReader::ReadFields(const std::vector<FieldInfo>& fields, void* owner, const json& object,
                             const std::string& pointer) {
    if (!object.is_object()) {
        diagnostics.Error(pointer, fmt::format("expected an object of field values, got {}", KindName(object)));
        return;
    }
    // Walks the keys of the file, not the field table, so a field the file leaves out is not
    // touched. An unknown key is reported and skipped without stopping the others.
    for (auto& [key, value] : object.items()) {
        const FieldInfo* field = nullptr;
        for (auto& f : fields)
            if (f.name == key) field = &f;
        if (!field) {
            diagnostics.Error(Child(pointer, key), fmt::format("unknown field (fields: {})", KnownNames(fields)));
            continue;
        }
        Read(*field->type, field->access(owner), value, Child(pointer, key));
    }
}

json FieldWriter::Write(const FieldType& type, const void* address) {
    switch (type.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(address);
        case FieldKind::Int: return *static_cast<const int*>(address);
        case FieldKind::Float: return FloatJson(*static_cast<const float*>(address));
        case FieldKind::Double: {
            const double d = *static_cast<const double*>(address);
            return std::isfinite(d) ? json(d) : json(nullptr);
        }
        case FieldKind::String: return *static_cast<const std::string*>(address);
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4: {
            // Vectors are written as number arrays, so a colour read from "#RRGGBB" comes back out
            // as its components. `n` has to match the count ReadVector expects for the kind.
            const size_t n = type.kind == FieldKind::Vec2 ? 2 : type.kind == FieldKind::Vec3 ? 3 : 4;
            const float* v = static_cast<const float*>(address);
            json out = json::array();
            for (size_t i = 0; i < n; ++i) out.push_back(FloatJson(v[i]));
            return out;
        }
        case FieldKind::Quat: {
            const auto& q = *static_cast<const glm::quat*>(address);
            // The order x, y, z, w must match the four-element form in ReadRotation, which is why
            // a rotation read from Euler degrees is saved as a quaternion.
            return json::array({FloatJson(q.x), FloatJson(q.y), FloatJson(q.z), FloatJson(q.w)});
        }
        case FieldKind::Enum: {
            const int64_t v = type.getEnum(address);
            if (const EnumNames* names = registry.FindEnum(type))
                if (const std::string* name = names->NameOf(v)) return *name;
            // A value without a name is written as its number, which Read accepts for enums as
            // well.
            return v;
        }
        case FieldKind::Ref: return writeRef(*static_cast<const Handle*>(address));
        case FieldKind::Asset: {
            // Only the path is consulted, so an asset that failed to load is still written with
            // the path the file gave.
            const std::string& path = *type.assetPath(address);
            return path.empty() ? json(nullptr) : json(path);
        }
        case FieldKind::List: {
            json out = json::array();
            // The `at` accessor is called with a mutable pointer, so the const is cast away; the
            // elements are only read here.
            void* list = const_cast<void*>(address);
            const size_t n = type.size(address);
            for (size_t i = 0; i < n; ++i) out.push_back(Write(*type.element, type.at(list, i)));
            return out;
        }
        case FieldKind::Record: return WriteFields(type.record()->fields, address);
    }
    return nullptr;
}

json FieldWriter::WriteFields(const std::vector<FieldInfo>& fields, const void* owner) {
    json out = json::object();
    // Each field is written, including those still at their default. The ordered JSON type keeps
    // insertion order, so keys appear in the order of the field table and repeated saves stay
    // comparable.
    for (auto& f : fields) out[f.name] = Write(*f.type, f.access(const_cast<void*>(owner)));
    return out;
}

}  // namespace ash::detail
