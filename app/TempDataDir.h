#pragma once
#include <filesystem>
#include <string>

namespace Kestrune::App {

/// A fresh folder under the system's temporary folder, removed with its contents when this object goes.
/// Keeps throwaway runs from touching a player's saved progress.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    bool Ok() const { return !_path.empty(); }
    const std::filesystem::path& Path() const { return _path; }
    const std::string& Error() const { return _error; }

private:
    std::filesystem::path _path;
    std::string _error;
};

}  // namespace Kestrune::App
