#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ash::detail {

/// Reports the errors found in one file: "<file>: <JSON pointer>: <message>" under the "resources" category,
/// each counted in the loader's total.
class Diagnostics {
public:
    Diagnostics(std::string file, size_t& errorCount) : _file(std::move(file)), _errorCount(errorCount) {}

    const std::string& File() const { return _file; }
    /// `pointer` locates the value inside the file ("/children/2/components/0/fields/speed"); empty for the
    /// file as a whole.
    void Error(std::string_view pointer, std::string_view message);
    size_t Count() const { return _count; }

private:
    std::string _file;
    size_t& _errorCount;
    size_t _count = 0;
};

/// `pointer` extended by an object key (escaped as JSON pointers require) or an array index.
std::string Child(std::string_view pointer, std::string_view key);
std::string Child(std::string_view pointer, size_t index);

}  // namespace ash::detail
