#pragma once
// Values described by the reflection tables (engine/scene/TypeInfo.h) to and from JSON. Every format built
// on field tables reads and writes through here: stored records, data assets, the fields of template
// components, other JSON resources. Errors carry the path of the value from the root ("monsters[2].level").
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonResult.h"
#include "engine/json/JsonWriter.h"
#include "engine/scene/TypeInfo.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ash::json {

class ReadContext;

/// What only authored files can hold: enum values by name, references to objects of the same file and
/// assets loaded by path. Without hooks (stored records) enums are numbers, references are refused and
/// asset fields keep their path only.
class FieldHooks {
public:
    virtual ~FieldHooks() = default;
    /// The value names of an enum field's type, or nullptr when it has none.
    virtual const EnumNames* NamesOf(const FieldType& enumType) const = 0;
    /// Takes a reference written as {"ref": "<id>"} (already checked) into `slot`.
    virtual void ReadRef(Handle& slot, std::string id, const FieldType& type, ReadContext& context) = 0;
    /// Loads the asset a field names; reports through `context` when it cannot.
    virtual void ReadAsset(void* address, const FieldType& type, std::string path, ReadContext& context) = 0;
    /// Writes a reference (null when it has no form in the file).
    virtual void WriteRef(JsonWriter& writer, Handle handle) = 0;
};

/// The state of one read: the path of the value being read, the errors found so far and how lenient to be.
class ReadContext {
public:
    /// Containers nested deeper than this in the field tables themselves (only recursive record types get
    /// there) are reported and skipped.
    static constexpr std::size_t kMaxDepth = 128;

    struct Options {
        /// Authored files report members that name no field; stored records ignore them, so that a record
        /// written by a later version still loads.
        bool reportUnknownFields = false;
        FieldHooks* hooks = nullptr;
        /// Called with each error as it is found (the Result keeps only the first ones).
        std::function<void(const std::string& path, const std::string& message)> onError;
        /// Where the value read sits in a larger document ("components[0].fields"), for the paths.
        std::string path;
    };

    ReadContext() = default;
    explicit ReadContext(Options options) : _options(std::move(options)), _path(_options.path) {}

    const Options& GetOptions() const { return _options; }
    /// The path of the value being read ("monsters[2].level"; empty at the root).
    const std::string& Path() const { return _path; }

    /// Enter*() returns a mark for Leave(); the path grows by ".name", "[i]" or "[\"key\"]".
    std::size_t EnterField(std::string_view name);
    std::size_t EnterIndex(std::size_t index);
    std::size_t EnterKey(std::string_view key);
    void Leave(std::size_t mark);

    /// Records an error at the current path.
    void Fail(std::string message);
    /// Records why `value` is not of the `expected` kind ("expected number, got string"); returns false.
    bool WrongKind(JsonValue value, std::string_view expected);
    /// Reports nesting beyond kMaxDepth and returns true if so.
    bool TooDeep();

    std::size_t ErrorCount() const { return _result.errorCount; }
    /// Ok, Partial (errors were found) or Failed (`rootRead` false: nothing was read).
    Result Finish(bool rootRead);

private:
    Options _options;
    std::string _path;
    std::size_t _depth = 0;
    Result _result;
};

/// Enters a path segment for the lifetime of the scope.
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

/// Reads [x, y] ... up to four numbers into `out` (untouched on failure, with `error` saying why).
bool ReadFloats(JsonValue value, std::size_t n, float* out, std::string& error);
/// A rotation written as [x, y, z] Euler degrees or an [x, y, z, w] quaternion (normalised).
bool ReadRotation(JsonValue value, glm::quat& out, std::string& error);

/// Reads `value` into the value of `type` at `address`. Returns false when `value` was not of the kind it
/// needs: the target is then unchanged. A container or record of the right kind returns true even if some
/// of its parts were rejected (those keep their defaults; list and map positions hold).
bool ReadValue(ReadContext& context, const FieldType& type, void* address, JsonValue value);
/// Reads an object of field values into `owner`. Absent fields keep what they hold.
bool ReadFields(ReadContext& context, const std::vector<FieldInfo>& fields, void* owner, JsonValue value);

/// Writes the value of `type` at `address`: records as objects in field order, maps with sorted keys,
/// floats as their shortest text, enums as numbers (as names where the hooks have them).
void WriteValue(JsonWriter& writer, const FieldType& type, const void* address, FieldHooks* hooks = nullptr);
void WriteFields(JsonWriter& writer, const std::vector<FieldInfo>& fields, const void* owner,
                 FieldHooks* hooks = nullptr);

}  // namespace ash::json
