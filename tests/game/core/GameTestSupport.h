#pragma once
// Shared fixtures of the game tests: a private folder, a preference store wired into a session's context, a
// resource folder written by the test, and a log capture.
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "game/base/GameContext.h"
#include "tests/engine/core/LogRecorder.h"


#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace Kestrune::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrune-test-XXXXXX").string();
        _path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    /// Writes `text` to `relative` (folders created).
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::filesystem::path _path;
};

/// A preference store in its own folder. Declare it before the application whose context it is wired into.
class PrefsScope {
public:
    PrefsScope() : _store(std::make_unique<ash::PrefStore>(_dir.Path() / "prefs.db")) {}

    /// Makes this store the preference store of `context`'s session; returns the context.
    GameContext& Wire(GameContext& context) {
        context.platform.SetPrefs(_store.get());
        return context;
    }
    GameContext& Wire(ash::Scene& scene) { return Wire(GameContext::Of(scene)); }

    ash::PrefStore& Store() { return *_store; }
    const std::filesystem::path& Folder() const { return _dir.Path(); }

private:
    TempDir _dir;
    std::unique_ptr<ash::PrefStore> _store;
};

/// Collects the messages logged in one category while it lives.
struct LogCapture : ash::test::LogRecorder {
    explicit LogCapture(std::string category) : LogRecorder(std::move(category)) {}
};

}  // namespace Kestrune::test
