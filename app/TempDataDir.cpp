/*
 * Creates a uniquely named folder on construction and deletes it on destruction; an empty _path
 * marks failure.
 */
#include "app/TempDataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace Kestrune::App {

TempDataDir::TempDataDir() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "kestrune-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
        _error = std::string("cannot create a temporary folder in ") + base.string() + ": " + std::strerror(errno);
        return;
    }
    _path = pattern;
}

TempDataDir::~TempDataDir() {
    if (_path.empty()) return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace Kestrune::App
