/*
 * Builds a JSON document as a tree in memory and prints it once the caller finishes. The value
 * calls wrap their argument in a Json and hand it to Impl::Add, which makes it the root, an array
 * element or the member named by the pending key. Opening a container also pushes it on a stack,
 * so later values land inside it until the matching End call pops it. Finish prints with the
 * library's dump, FinishIndented with the recursive Indented; both need a root and an empty stack,
 * and leave a fresh Impl behind.
 */
#include "engine/json/JsonWriter.h"

#include "engine/core/Assert.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

namespace ash::json {

using Json = nlohmann::ordered_json;

struct JsonWriter::Impl {
    Json root;
    bool hasRoot = false;
    // Containers still open, innermost last. Only the innermost one grows, so pointers into the
    // outer ones stay valid.
    std::vector<Json*> open;
    // Holds the name given to Key() until the next value takes it. hasKey tells a pending key from
    // none, since an empty string is a legal key.
    std::string key;
    bool hasKey = false;

    void Add(Json value, bool isContainer) {
        Json* placed = nullptr;
        if (open.empty()) {
            ASH_ASSERT(!hasRoot);
            root = std::move(value);
            hasRoot = true;
            placed = &root;
        } else if (open.back()->is_array()) {
            ASH_ASSERT(!hasKey);
            auto& elements = open.back()->get_ref<Json::array_t&>();
            elements.push_back(std::move(value));
            placed = &elements.back();
        } else {
            ASH_ASSERT(hasKey);
            // Appending to the underlying vector skips the ordered map's linear duplicate search.
            auto& members = static_cast<Json::object_t::Container&>(open.back()->get_ref<Json::object_t&>());
            members.emplace_back(std::move(key), std::move(value));
            placed = &members.back().second;
            // The move leaves the string in an unspecified state, so it is emptied before the next
            // Key().
            key.clear();
            hasKey = false;
        }
        // The pointer must be to the value inside the tree, since the parameter has been moved
        // from.
        if (isContainer) open.push_back(placed);
    }

    void Close(bool isArray) {
        // A pending key here would mean a member was named but never given a value.
        ASH_ASSERT(!open.empty() && open.back()->is_array() == isArray && !hasKey);
        open.pop_back();
    }
};

JsonWriter::JsonWriter() : _impl(std::make_unique<Impl>()) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::BeginObject(std::size_t expected) {
    _impl->Add(Json(Json::value_t::object), true);
    // Members hold constant keys, so a growing member list copies every key it moves.
    if (expected > 0)
        static_cast<Json::object_t::Container&>(_impl->open.back()->get_ref<Json::object_t&>()).reserve(expected);
}

void JsonWriter::Key(std::string_view key) {
    ASH_ASSERT(!_impl->open.empty() && _impl->open.back()->is_object() && !_impl->hasKey);
    _impl->key.assign(key);
    _impl->hasKey = true;
}

void JsonWriter::EndObject() { _impl->Close(false); }
void JsonWriter::BeginArray(std::size_t expected) {
    _impl->Add(Json(Json::value_t::array), true);
    // Add has just pushed the new array, so the innermost container is the one to reserve in.
    if (expected > 0) _impl->open.back()->get_ref<Json::array_t&>().reserve(expected);
}
void JsonWriter::EndArray() { _impl->Close(true); }
void JsonWriter::Null() { _impl->Add(Json(nullptr), false); }
void JsonWriter::Bool(bool value) { _impl->Add(Json(value), false); }
void JsonWriter::Int(int64_t value) { _impl->Add(Json(value), false); }
void JsonWriter::UInt(uint64_t value) { _impl->Add(Json(value), false); }

void JsonWriter::Float(float value) {
    if (!std::isfinite(value)) {
        // Going through Null() still uses up a pending key, so the object stays well formed.
        Null();
        return;
    }
    // The document stores doubles and prints the shortest text of the double it holds. Holding the
    // double nearest to the float's own shortest text makes that print the float's shortest text
    // ("0.1", where the float widened exactly would print 0.10000000149011612).
    char text[32];
    // to_chars writes no terminating zero; printed.ptr marks the end of the text for from_chars.
    auto printed = std::to_chars(text, text + sizeof text, value);
    double nearest = value;
    auto parsed = std::from_chars(text, printed.ptr, nearest);
    ASH_ASSERT(printed.ec == std::errc() && parsed.ec == std::errc());
    _impl->Add(Json(nearest), false);
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    _impl->Add(Json(value), false);
}

void JsonWriter::String(std::string_view value) { _impl->Add(Json(std::string(value)), false); }

namespace {

constexpr std::size_t kLineWidth = 100;

// Also used for keys, wrapped in a Json so that they come out quoted and escaped. The replace
// handler matters because the default one throws on invalid UTF-8.
std::string Scalar(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool IsFlat(const Json& value) {
    // An empty container counts as structured too, so [[], 1] is not flat and gets one element per
    // line.
    for (auto& element : value)
        if (element.is_structured()) return false;
    return true;
}

std::string OneLine(const Json& value) {
    std::string out(1, value.is_array() ? '[' : '{');
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        if (value.is_object()) out += Scalar(Json(it.key())) + ": ";
        out += Scalar(*it);
    }
    return out + (value.is_array() ? ']' : '}');
}

// Recursion is bounded by the writer's callers: the documents written are as deep as the trees they hold.
void Indented(const Json& value, std::size_t indent, std::string& out) {
    if (!value.is_structured()) {
        out += Scalar(value);
        return;
    }
    // Handled first because the multi-line form below would leave a blank line between the
    // brackets.
    if (value.empty()) {
        out += value.is_array() ? "[]" : "{}";
        return;
    }
    if (IsFlat(value)) {
        std::string line = OneLine(value);
        // At indent 2 a text of 98 characters still fits (2 + 98 = 100); one of 99 is spread over
        // several lines.
        if (indent + line.size() <= kLineWidth) {
            out += line;
            return;
        }
    }
    const std::string inner(indent + 2, ' ');
    out += value.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        if (value.is_object()) out += Scalar(Json(it.key())) + ": ";
        // The child starts right after its indent and key, so it writes no leading spaces of its
        // own; the deeper indent applies to the lines that follow.
        Indented(*it, indent + 2, out);
    }
    out += '\n' + std::string(indent, ' ') + (value.is_array() ? ']' : '}');
}

}  // namespace

std::string JsonWriter::FinishIndented() {
    ASH_ASSERT(_impl->hasRoot && _impl->open.empty());
    std::string text;
    Indented(_impl->root, 0, text);
    text += '\n';
    _impl = std::make_unique<Impl>();
    return text;
}

std::string JsonWriter::Finish() {
    ASH_ASSERT(_impl->hasRoot && _impl->open.empty());
    std::string text = _impl->root.dump(-1, ' ', false, Json::error_handler_t::replace);
    _impl = std::make_unique<Impl>();
    return text;
}

}  // namespace ash::json
