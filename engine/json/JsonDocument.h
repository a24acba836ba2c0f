#pragma once
// A parsed JSON document and read-only views into it. Parsing never throws: malformed text is reported
// with the parser's message and byte position.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ash::json {

/// Why a typed read of a value failed.
enum class ReadStatus : uint8_t {
    Ok,
    WrongKind,   ///< e.g. a string where a number was asked for
    NotInteger,  ///< a number with a fractional part where an integer was asked for
    OutOfRange,  ///< a number that the requested type cannot hold
};

/// A view of one value of a JsonDocument; valid only while that document lives and is not re-parsed.
/// A default-constructed view is "absent" (a missing member) and false in a boolean context.
class JsonValue {
public:
    enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;
    explicit operator bool() const { return _node != nullptr; }

    Kind GetKind() const;
    /// "null", "boolean", "number", "string", "array", "object" (or "nothing" for an absent view).
    std::string_view KindName() const;
    bool IsNull() const { return _node && GetKind() == Kind::Null; }

    /// Typed reads: on anything but Ok, `out` is left unchanged. Integers accept numbers written with
    /// a zero fraction ("3.0"); floats and doubles accept any number that fits their range.
    ReadStatus GetBool(bool& out) const;
    ReadStatus GetInt(int64_t min, int64_t max, int64_t& out) const;
    ReadStatus GetUInt(uint64_t max, uint64_t& out) const;
    ReadStatus GetFloat(float& out) const;
    ReadStatus GetDouble(double& out) const;
    ReadStatus GetString(std::string& out) const;

    /// Element count of an array, member count of an object, 0 for anything else.
    std::size_t Size() const;
    /// The i-th array element (absent when out of range or not an array).
    JsonValue At(std::size_t i) const;
    /// The member named `key` of an object (the last one when the text repeats a key), or absent.
    JsonValue Find(std::string_view key) const;
    /// Object members in text order; the key view lives as long as the document.
    std::string_view MemberKey(std::size_t i) const;
    JsonValue MemberValue(std::size_t i) const;

private:
    friend class JsonDocument;
    explicit JsonValue(const void* node) : _node(node) {}
    const void* _node = nullptr;
};

class JsonDocument {
public:
    /// Containers nested deeper than this are malformed text: far beyond anything authored or stored, and
    /// low enough that every reader of the document can walk it recursively.
    static constexpr std::size_t kMaxDepth = 512;

    struct Options {
        /// Skips // and /* */ comments (files people edit); stored text is strict.
        bool allowComments = false;
    };

    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    /// Parses one JSON document: valid UTF-8, nothing but white space after it, nested at most kMaxDepth
    /// deep. A leading UTF-8 byte-order mark is skipped. Returns false on malformed text; Error() then says
    /// why and where ("malformed JSON at line 3, column 7: ...").
    bool Parse(std::string_view text);
    bool Parse(std::string_view text, Options options);
    const std::string& Error() const;
    /// The root value; absent before a successful Parse.
    JsonValue Root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace ash::json
