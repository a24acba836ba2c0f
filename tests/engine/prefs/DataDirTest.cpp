/*
 * Checks how the data folder is chosen from an override, an environment variable, XDG_DATA_HOME
 * and HOME, and that the chosen folder exists afterwards with owner-only permissions. Each test
 * works in a scratch folder and sets the process environment through scope guards, which put the
 * old values back even when an assertion leaves the test early. The environment and the working
 * folder belong to the whole process, so these tests must not run on parallel threads. Failures
 * are expected to come back as an error with an empty path.
 */
#include "engine/prefs/DataDir.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace ash::test {
namespace {

// Sets or unsets an environment variable for the scope, restoring the previous value after.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable changes, because the pointer from
    // getenv may not survive setenv. Only the pointer to the name is kept, so the name must
    // outlive the guard, as a literal does. An absent value unsets the variable, which differs
    // from setting it to an empty string.
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

class ScopedCwd {
public:
    // The initialiser records the current folder before the body changes it.
    explicit ScopedCwd(const std::filesystem::path& path) : _old(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~ScopedCwd() { std::filesystem::current_path(_old); }

private:
    std::filesystem::path _old;
};

// Keeps only the nine permission bits. A path that cannot be examined gives 0, which never equals
// the expected 0700.
unsigned ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(DataDir, ResolvesInPriorityOrderAndCreatesTheFolder) {
    ScratchDir dir;
    const std::string root = dir.Path().string();
    using Source = DataDir::Source;
    struct Case {
        const char* name;
        std::string override;
        std::optional<std::string> env, xdg, home;
        std::filesystem::path expected;
        Source source;
    };
    // The order matters for the last row: its folder already exists because the second row created
    // it. The relative override must come back absolute and normalised, so "rel/../cli2/" becomes
    // root + "/cli2" without the trailing slash.
    const Case cases[] = {
        {"override wins", root + "/cli", root + "/env", root + "/xdg", root + "/home", root + "/cli",
         Source::CommandLine},
        {"environment next", "", root + "/env", root + "/xdg", root + "/home", root + "/env", Source::Environment},
        {"empty environment is unset", "", "", root + "/xdg", root + "/home", root + "/xdg/app",
         Source::XdgDataHome},
        {"xdg next", "", std::nullopt, root + "/xdg", root + "/home", root + "/xdg/app", Source::XdgDataHome},
        {"relative xdg is ignored", "", std::nullopt, "rel/xdg", root + "/home",
         root + "/home/.local/share/app", Source::Home},
        {"home last", "", std::nullopt, std::nullopt, root + "/home", root + "/home/.local/share/app",
         Source::Home},
        {"relative override from the working folder", "rel/../cli2/", std::nullopt, std::nullopt, root + "/home",
         root + "/cli2", Source::CommandLine},
        {"existing folder", "", root + "/env", std::nullopt, std::nullopt, root + "/env", Source::Environment},
    };
    // Gives the relative override a known base. Declared after the scratch folder, it is destroyed
    // first, so the process has left that folder before it goes away.
    ScopedCwd cwd(dir.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv env("ASH_TEST_DATA_DIR", c.env);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        DataDir result = ResolveDataDir(
            DataDirOptions{.override = c.override, .environmentVariable = "ASH_TEST_DATA_DIR", .folderName = "app"});
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.path, c.expected);
        EXPECT_EQ(result.source, c.source);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        EXPECT_EQ(ModeOf(c.expected), 0700u);
    }
}

TEST(DataDir, OptionsNameTheVariableAndTheFolder) {
    ScratchDir dir;
    ScopedEnv env("ASH_TEST_DATA_DIR", dir.Path().string() + "/custom");
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path().string());
    // The variable's value is taken as the whole path, so no folder name is needed here, whereas
    // the XDG path below has the name appended.
    DataDir fromEnv = ResolveDataDir({.environmentVariable = "ASH_TEST_DATA_DIR"});
    EXPECT_EQ(fromEnv.path, dir / "custom");
    DataDir fromXdg = ResolveDataDir({.environmentVariable = "", .folderName = "other"});
    EXPECT_EQ(fromXdg.path, dir / "other");
    // Without the application's folder name the per-user data folder itself would be taken over.
    DataDir unnamed = ResolveDataDir({.environmentVariable = ""});
    EXPECT_FALSE(unnamed.Ok());
    EXPECT_TRUE(unnamed.path.empty());
}

TEST(DataDir, AFolderThatCannotBeCreatedIsAnErrorNotAFallback) {
    ScratchDir dir;
    WriteBytes(dir / "file", "x");
    ScopedEnv env("ASH_TEST_DATA_DIR", dir.Path().string() + "/env");
    // One path is a regular file and the other lies beneath it, so neither can become a folder,
    // whatever the user's permissions. Both errors must name the file that stands in the way.
    const std::string blocked[] = {(dir / "file").string(), (dir / "file/sub").string()};
    for (const auto& path : blocked) {
        SCOPED_TRACE(path);
        DataDir result = ResolveDataDir({.override = path, .environmentVariable = "ASH_TEST_DATA_DIR", .folderName = "app"});
        EXPECT_FALSE(result.Ok());
        EXPECT_NE(result.error.find((dir / "file").string()), std::string::npos) << result.error;
        EXPECT_TRUE(result.path.empty());
    }
    // The environment offered a usable folder, so its absence shows that the resolver did not move
    // on to the next source.
    EXPECT_FALSE(std::filesystem::exists(dir / "env"));
}

}  // namespace
}  // namespace ash::test
