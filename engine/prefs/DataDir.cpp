/*
 * Resolves one folder for the user's files and makes sure it exists and can be written.
 * ResolveDataDir takes the first source that is set, turns it into an absolute, normalized path
 * and hands that to CreateOwnerOnly, whose returned text becomes the result's error. An empty
 * string means "not set" from the lookup helpers and "no problem" from CreateOwnerOnly.
 */
#include "engine/prefs/DataDir.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace ash {
namespace {

constexpr const char* kLog = "prefs";

std::string Environment(const std::string& name) {
    // An unset variable and one set to nothing both come back empty, so callers need only one
    // test.
    if (name.empty()) return {};
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

std::string HomeFromUserDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing account is not an error code: the call returns 0 and leaves `found` null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    // pw_dir points into `buffer`, so it must be copied into the returned string before the buffer
    // goes.
    return found->pw_dir;
}

// Creates each missing folder of `path` with mode 0700; reports the first problem.
std::string CreateOwnerOnly(const std::filesystem::path& path) {
    std::filesystem::path partial;
    // For /home/u/x, `partial` grows through /, /home, /home/u and /home/u/x. Folders already
    // there are passed over with their mode unchanged.
    for (const auto& part : path) {
        partial /= part;
        std::error_code ec;
        auto status = std::filesystem::status(partial, ec);
        if (std::filesystem::is_directory(status)) continue;
        if (std::filesystem::exists(status)) return partial.string() + " exists and is not a folder";
        // EEXIST is tolerated because another process may create the folder after the status
        // check; the test below then confirms that it is a folder.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot create " + partial.string() + ": " + std::strerror(errno);
        if (!std::filesystem::is_directory(partial, ec)) return "cannot create " + partial.string();
    }
    // Adding files to a folder takes both write and search permission.
    if (::access(path.c_str(), W_OK | X_OK) != 0) return path.string() + " is not writable";
    return {};
}

}  // namespace

DataDir ResolveDataDir(const DataDirOptions& options) {
    DataDir result;
    std::filesystem::path chosen;
    if (!options.override.empty()) {
        result.source = DataDir::Source::CommandLine;
        chosen = options.override;
    } else if (auto named = Environment(options.environmentVariable); !named.empty()) {
        result.source = DataDir::Source::Environment;
        chosen = named;
    } else if (options.folderName.empty()) {
        // Both remaining sources append folderName; without it the result would be the shared
        // parent folder itself.
        result.error = "no application folder name to place under the per-user data folder";
        ASH_LOG_ERROR(kLog, "user data folder: {}", result.error);
        return result;
    } else if (auto xdg = Environment("XDG_DATA_HOME"); !xdg.empty() && std::filesystem::path(xdg).is_absolute()) {
        result.source = DataDir::Source::XdgDataHome;
        chosen = std::filesystem::path(xdg) / options.folderName;
    } else {
        if (!xdg.empty()) ASH_LOG_WARN(kLog, "ignoring XDG_DATA_HOME={}: not an absolute path", xdg);
        std::string home = Environment("HOME");
        // A relative HOME is treated like an unset one.
        if (home.empty() || !std::filesystem::path(home).is_absolute()) home = HomeFromUserDatabase();
        if (home.empty()) {
            result.error = "no home folder: HOME is unset and the user database has none";
            ASH_LOG_ERROR(kLog, "user data folder: {}", result.error);
            return result;
        }
        result.source = DataDir::Source::Home;
        chosen = std::filesystem::path(home) / ".local" / "share" / options.folderName;
    }

    std::error_code ec;
    chosen = std::filesystem::absolute(chosen, ec).lexically_normal();
    // A trailing slash leaves an empty last component: /data/x/ becomes /data/x. The root has no
    // relative part and stays as it is.
    if (chosen.has_relative_path() && chosen.filename().empty()) chosen = chosen.parent_path();
    if (ec) {
        result.error = "cannot resolve " + chosen.string() + ": " + ec.message();
    } else {
        result.error = CreateOwnerOnly(chosen);
    }
    if (!result.error.empty()) {
        ASH_LOG_ERROR(kLog, "user data folder: {}", result.error);
        return result;
    }
    // Set only on success, so a result with an error keeps an empty path.
    result.path = std::move(chosen);
    return result;
}

}  // namespace ash
