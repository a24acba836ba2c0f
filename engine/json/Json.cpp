#include "engine/json/Json.h"

namespace ash::json {

std::string Result::Message() const {
    std::string text;
    for (const auto& error : errors) {
        if (!text.empty()) text += "; ";
        if (!error.path.empty()) text += error.path + ": ";
        text += error.message;
    }
    if (errorCount > errors.size()) text += "; and " + std::to_string(errorCount - errors.size()) + " more";
    return text;
}

namespace detail {

std::size_t ReadContext::EnterField(std::string_view name) {
    std::size_t mark = _path.size();
    if (!_path.empty()) _path += '.';
    _path += name;
    ++_depth;
    return mark;
}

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
    for (char c : key) {
        if (c == '"' || c == '\\') _path += '\\';
        _path += c;
    }
    _path += "\"]";
    ++_depth;
    return mark;
}

void ReadContext::Leave(std::size_t mark) {
    _path.resize(mark);
    --_depth;
}

bool ReadContext::TooDeep() {
    if (_depth < kMaxDepth) return false;
    Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return true;
}

bool ReadContext::Check(ReadStatus status, JsonValue value, std::string_view expected, std::string_view type) {
    switch (status) {
        case ReadStatus::Ok: return true;
        case ReadStatus::WrongKind:
            Fail("expected " + std::string(expected) + ", got " + std::string(value.KindName()));
            break;
        case ReadStatus::NotInteger: Fail("expected integer, got a number with a fraction"); break;
        case ReadStatus::OutOfRange: Fail("number out of range for " + std::string(type)); break;
    }
    return false;
}

void ReadContext::Fail(std::string message) {
    ++_result.errorCount;
    if (_result.errors.size() < Result::kMaxKeptErrors) _result.errors.push_back({_path, std::move(message)});
}

Result ReadContext::Finish(bool rootRead) {
    if (!rootRead) {
        _result.status = Result::Status::Failed;
    } else if (_result.errorCount > 0) {
        _result.status = Result::Status::Partial;
    }
    return std::move(_result);
}

Result MalformedText(std::string message) {
    Result result;
    result.status = Result::Status::Failed;
    result.errors.push_back({"", std::move(message)});
    result.errorCount = 1;
    return result;
}

}  // namespace detail
}  // namespace ash::json
