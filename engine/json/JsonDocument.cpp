#include "engine/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

namespace ash::json {
namespace {

using Json = nlohmann::ordered_json;

// A number whose float reading differs from its double reading narrowed to float is kept as its text,
// in a binary value (JSON text never yields one). Narrowing the double rounds twice, and for a few
// texts (7.038531e-26, the shortest text of a float) the second rounding lands on the wrong float.
constexpr std::uint64_t kNumberTextSubtype = 0x4e;

// Doubles at or beyond this magnitude round to infinity as floats (half an ulp above FLT_MAX).
constexpr double kFloatOverflow = 0x1.ffffffp127;

constexpr std::size_t kObjectRoom = 4;

const Json& NodeOf(const void* node) { return *static_cast<const Json*>(node); }

std::string_view NumberText(const Json& node) {
    const auto& bytes = node.get_binary();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <class Number>
Number ParseNumberText(std::string_view text) {
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The value of any number node as a double.
double AsDouble(const Json& node) {
    switch (node.type()) {
        case Json::value_t::number_integer: return static_cast<double>(node.get<int64_t>());
        case Json::value_t::number_unsigned: return static_cast<double>(node.get<uint64_t>());
        case Json::value_t::binary: return ParseNumberText<double>(NumberText(node));
        default: return node.get<double>();
    }
}

bool IsNumber(const Json& node) { return node.is_number() || node.is_binary(); }

// Builds the document from parser events. Like the library's own builder, but it keeps the text of the
// numbers that need it and appends object members without a duplicate search (Find takes the last).
class Builder final : public nlohmann::json_sax<Json> {
public:
    explicit Builder(Json& root) : _root(root) {}

    bool null() override { return Place(Json(nullptr)); }
    bool boolean(bool value) override { return Place(Json(value)); }
    bool number_integer(number_integer_t value) override { return Place(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Place(Json(value)); }

    bool number_float(number_float_t value, const string_t& text) override {
        float narrow = 0;
        auto parsed = std::from_chars(text.data(), text.data() + text.size(), narrow);
        if (parsed.ec == std::errc() && std::fabs(value) < kFloatOverflow) {
            float twice = static_cast<float>(value);
            if (std::memcmp(&narrow, &twice, sizeof narrow) != 0) {
                std::vector<std::uint8_t> bytes(text.begin(), text.end());
                return Place(Json::binary(std::move(bytes), kNumberTextSubtype));
            }
        }
        return Place(Json(value));
    }

    bool string(string_t& value) override { return Place(Json(std::move(value))); }
    bool binary(binary_t&) override { return true; }

    bool start_object(std::size_t) override {
        if (!Open(Json(Json::value_t::object))) return false;
        // Members hold constant keys, so a growing member list copies every key it moves; most objects
        // are small records.
        static_cast<Json::object_t::Container&>(_open.back()->get_ref<Json::object_t&>()).reserve(kObjectRoom);
        return true;
    }
    bool key(string_t& key) override {
        auto& members = static_cast<Json::object_t::Container&>(_open.back()->get_ref<Json::object_t&>());
        members.emplace_back(std::move(key), nullptr);
        _slot = &members.back().second;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json(Json::value_t::array)); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep the position and reason.
        std::string_view message = error.what();
        if (auto tagEnd = message.find("] "); !message.empty() && message[0] == '[' && tagEnd != message.npos)
            message.remove_prefix(tagEnd + 2);
        constexpr std::string_view kTag = "parse error";
        if (message.starts_with(kTag)) message.remove_prefix(kTag.size());
        _error = "malformed JSON";
        _error.append(message);
        return false;
    }

    std::string TakeError() { return std::move(_error); }

private:
    Json* Add(Json value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Json& top = *_open.back();
        if (top.is_array()) {
            auto& elements = top.get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *_slot = std::move(value);
        return _slot;
    }
    bool Place(Json value) {
        Add(std::move(value));
        return true;
    }
    bool Open(Json container) {
        if (_open.size() >= JsonDocument::kMaxDepth) {
            // Stopping here keeps every later walk of the document (reading, freeing) shallow.
            _error = "malformed JSON: nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels";
            return false;
        }
        _open.push_back(Add(std::move(container)));
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    Json& _root;
    // Only the innermost open container grows, so pointers into the outer ones stay valid.
    std::vector<Json*> _open;
    Json* _slot = nullptr;
    std::string _error;
};

}  // namespace

JsonValue::Kind JsonValue::GetKind() const {
    if (!_node) return Kind::Null;
    switch (NodeOf(_node).type()) {
        case Json::value_t::boolean: return Kind::Bool;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
        case Json::value_t::binary: return Kind::Number;
        case Json::value_t::string: return Kind::String;
        case Json::value_t::array: return Kind::Array;
        case Json::value_t::object: return Kind::Object;
        default: return Kind::Null;
    }
}

std::string_view JsonValue::KindName() const {
    if (!_node) return "nothing";
    switch (GetKind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return "boolean";
        case Kind::Number: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
    }
    return "nothing";
}

ReadStatus JsonValue::GetBool(bool& out) const {
    if (!_node || !NodeOf(_node).is_boolean()) return ReadStatus::WrongKind;
    out = NodeOf(_node).get<bool>();
    return ReadStatus::Ok;
}

ReadStatus JsonValue::GetInt(int64_t min, int64_t max, int64_t& out) const {
    if (!_node || !IsNumber(NodeOf(_node))) return ReadStatus::WrongKind;
    const Json& node = NodeOf(_node);
    int64_t value = 0;
    if (node.is_number_integer() && !node.is_number_unsigned()) {
        value = node.get<int64_t>();
    } else if (node.is_number_unsigned()) {
        uint64_t u = node.get<uint64_t>();
        if (max < 0 || u > static_cast<uint64_t>(max)) return ReadStatus::OutOfRange;
        value = static_cast<int64_t>(u);
    } else {
        double d = AsDouble(node);
        if (std::trunc(d) != d) return ReadStatus::NotInteger;
        if (d < -0x1p63 || d >= 0x1p63) return ReadStatus::OutOfRange;
        value = static_cast<int64_t>(d);
    }
    if (value < min || value > max) return ReadStatus::OutOfRange;
    out = value;
    return ReadStatus::Ok;
}

ReadStatus JsonValue::GetUInt(uint64_t max, uint64_t& out) const {
    if (!_node || !IsNumber(NodeOf(_node))) return ReadStatus::WrongKind;
    const Json& node = NodeOf(_node);
    uint64_t value = 0;
    if (node.is_number_unsigned()) {
        value = node.get<uint64_t>();
    } else if (node.is_number_integer()) {
        int64_t i = node.get<int64_t>();
        if (i < 0) return ReadStatus::OutOfRange;
        value = static_cast<uint64_t>(i);
    } else {
        double d = AsDouble(node);
        if (std::trunc(d) != d) return ReadStatus::NotInteger;
        if (d < 0 || d >= 0x1p64) return ReadStatus::OutOfRange;
        value = static_cast<uint64_t>(d);
    }
    if (value > max) return ReadStatus::OutOfRange;
    out = value;
    return ReadStatus::Ok;
}

ReadStatus JsonValue::GetFloat(float& out) const {
    if (!_node || !IsNumber(NodeOf(_node))) return ReadStatus::WrongKind;
    const Json& node = NodeOf(_node);
    if (node.is_binary()) {
        out = ParseNumberText<float>(NumberText(node));
        return ReadStatus::Ok;
    }
    double d = AsDouble(node);
    if (std::fabs(d) >= kFloatOverflow) return ReadStatus::OutOfRange;
    out = static_cast<float>(d);
    return ReadStatus::Ok;
}

ReadStatus JsonValue::GetDouble(double& out) const {
    if (!_node || !IsNumber(NodeOf(_node))) return ReadStatus::WrongKind;
    out = AsDouble(NodeOf(_node));
    return ReadStatus::Ok;
}

ReadStatus JsonValue::GetString(std::string& out) const {
    if (!_node || !NodeOf(_node).is_string()) return ReadStatus::WrongKind;
    out = NodeOf(_node).get_ref<const std::string&>();
    return ReadStatus::Ok;
}

std::size_t JsonValue::Size() const {
    if (!_node) return 0;
    const Json& node = NodeOf(_node);
    return node.is_array() || node.is_object() ? node.size() : 0;
}

JsonValue JsonValue::At(std::size_t i) const {
    if (!_node || !NodeOf(_node).is_array()) return {};
    const auto& elements = NodeOf(_node).get_ref<const Json::array_t&>();
    return i < elements.size() ? JsonValue(&elements[i]) : JsonValue();
}

JsonValue JsonValue::Find(std::string_view key) const {
    if (!_node || !NodeOf(_node).is_object()) return {};
    const auto& members = NodeOf(_node).get_ref<const Json::object_t&>();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->first == key) return JsonValue(&it->second);
    }
    return {};
}

std::string_view JsonValue::MemberKey(std::size_t i) const {
    if (!_node || !NodeOf(_node).is_object() || i >= NodeOf(_node).size()) return {};
    return (NodeOf(_node).get_ref<const Json::object_t&>().begin() + static_cast<std::ptrdiff_t>(i))->first;
}

JsonValue JsonValue::MemberValue(std::size_t i) const {
    if (!_node || !NodeOf(_node).is_object() || i >= NodeOf(_node).size()) return {};
    return JsonValue(&(NodeOf(_node).get_ref<const Json::object_t&>().begin() + static_cast<std::ptrdiff_t>(i))->second);
}

struct JsonDocument::Impl {
    Json root;
    bool parsed = false;
    std::string error;
};

JsonDocument::JsonDocument() : _impl(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

bool JsonDocument::Parse(std::string_view text) { return Parse(text, Options{}); }

bool JsonDocument::Parse(std::string_view text, Options options) {
    _impl->root = Json();
    _impl->parsed = false;
    _impl->error.clear();
    // The parser stops at a NUL byte as if the text ended there, which would accept whatever follows.
    if (auto nul = text.find('\0'); nul != text.npos) {
        _impl->error = "malformed JSON: NUL byte at offset " + std::to_string(nul);
        return false;
    }
    Builder builder(_impl->root);
    try {
        // Strict: anything but white space after the document is an error, not ignored. The parser skips one
        // byte-order mark where the text begins, and only there.
        _impl->parsed = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                        /*strict=*/true, options.allowComments);
        if (!_impl->parsed) _impl->error = builder.TakeError();
    } catch (const std::exception& error) {
        // The parser reports through the builder; this only keeps the unexpected from escaping.
        _impl->parsed = false;
        _impl->error = error.what();
    }
    if (!_impl->parsed) {
        if (_impl->error.empty()) _impl->error = "malformed JSON text";
        _impl->root = Json();
    }
    return _impl->parsed;
}

const std::string& JsonDocument::Error() const { return _impl->error; }

JsonValue JsonDocument::Root() const { return _impl->parsed ? JsonValue(&_impl->root) : JsonValue(); }

}  // namespace ash::json
