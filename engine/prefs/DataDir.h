#pragma once
// Where the game keeps the user's files (preferences, saves): resolved once at start-up.
#include <filesystem>
#include <string>

namespace ash {

struct DataDirOptions {
    /// From the command line; wins over everything when not empty. Relative paths are taken from the
    /// working directory.
    std::string override;
    /// Environment variable that names the folder when there is no override (relative: as above); empty
    /// for none. The application names it.
    std::string environmentVariable;
    /// Sub-folder of the per-user data folder ($XDG_DATA_HOME, else $HOME/.local/share), the application's
    /// own name. Required when neither the override nor the variable gives the folder.
    std::string folderName;
};

struct DataDir {
    enum class Source { CommandLine, Environment, XdgDataHome, Home };

    std::filesystem::path path;  ///< absolute; empty when `error` is set
    Source source = Source::Home;
    std::string error;           ///< why no folder could be had

    bool Ok() const { return error.empty(); }
};

/// Picks the user data folder: the override, else the environment variable, else
/// $XDG_DATA_HOME/<folder> (ignored unless absolute), else $HOME/.local/share/<folder> (the account's
/// home from the user database when HOME is unset). Creates missing folders owner-only (0700). The first
/// candidate that is set is the answer: when it cannot be created the result carries the error (also
/// logged, "prefs") rather than silently falling back to another place.
DataDir ResolveDataDir(const DataDirOptions& options = {});

}  // namespace ash
