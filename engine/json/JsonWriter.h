#pragma once
// Builds one JSON document value by value and turns it into text. The field walker in FieldJson.h drives
// it; code that assembles a document of its own (templates) uses it directly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ash::json {

class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    /// Inside an object every value is preceded by Key(); keys are written in call order and must be
    /// unique within their object (not checked: records and std::map give unique keys).
    /// `expected` is how many members or elements will follow, when known: room for them is made at once.
    void BeginObject(std::size_t expected = 0);
    void Key(std::string_view key);
    void EndObject();
    void BeginArray(std::size_t expected = 0);
    void EndArray();

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    /// The shortest decimal text that reads back as the same float ("0.1", "1.0", "1e-07"). NaN and
    /// infinities have no JSON form and are written as null.
    void Float(float value);
    /// As Float, for the shortest text that reads back as the same double.
    void Double(double value);
    /// Invalid UTF-8 bytes are replaced by U+FFFD: JSON text must be valid UTF-8.
    void String(std::string_view value);

    /// The compact text of the finished document (one line, no spaces). Every object and array must
    /// be closed and exactly one root value written. The writer is empty again afterwards.
    std::string Finish();
    /// As Finish, indented for files people edit, ending in a newline: short arrays and objects of plain
    /// values ([1, 2, 3], {"ref": "id"}) stay on one line.
    std::string FinishIndented();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace ash::json
