#pragma once
// Shared fixtures of the game tests: a private folder, a preference store wired into a session's context, a
// resource folder written by the test, and a log capture.
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Scene.h"
#include "game/base/GameContext.h"

#include <spdlog/sinks/base_sink.h>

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
class LogCapture {
public:
    explicit LogCapture(std::string category) : _logger(ash::log::Get(category)), _sink(std::make_shared<Sink>()) {
        _logger->sinks().push_back(_sink);
    }
    ~LogCapture() {
        auto& sinks = _logger->sinks();
        std::erase(sinks, _sink);
    }

    std::vector<std::string> Messages() const {
        std::lock_guard lock(_sink->mutex);
        return _sink->messages;
    }
    size_t Count(const std::string& fragment) const {
        size_t n = 0;
        for (const std::string& m : Messages()) n += m.find(fragment) != std::string::npos;
        return n;
    }
    size_t Size() const { return Messages().size(); }
    void Clear() {
        std::lock_guard lock(_sink->mutex);
        _sink->messages.clear();
    }

private:
    struct Sink final : spdlog::sinks::base_sink<std::mutex> {
        std::mutex mutex;
        std::vector<std::string> messages;

    protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            std::lock_guard lock(mutex);
            messages.emplace_back(msg.payload.data(), msg.payload.size());
        }
        void flush_() override {}
    };

    std::shared_ptr<spdlog::logger> _logger;
    std::shared_ptr<Sink> _sink;
};

}  // namespace Kestrune::test
