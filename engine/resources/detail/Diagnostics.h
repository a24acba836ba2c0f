#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ash::detail {

/// Reports the errors found in one file: "<file>: <path>: <message>" under the "resources" category, each
/// counted in the loader's total. Paths name the value from the file's root the way the field reader does
/// ("children[2].components[0].fields.speed").
class Diagnostics {
public:
    Diagnostics(std::string file, size_t& errorCount) : _file(std::move(file)), _errorCount(errorCount) {}

    const std::string& File() const { return _file; }
    /// `path` locates the value inside the file; empty for the file as a whole.
    void Error(std::string_view path, std::string_view message);
    size_t Count() const { return _count; }

private:
    std::string _file;
    size_t& _errorCount;
    size_t _count = 0;
};

/// `path` extended by an object key (".key", or ["key"] when it is not a plain name) or an array index.
std::string Child(std::string_view path, std::string_view key);
std::string Child(std::string_view path, size_t index);

}  // namespace ash::detail
