#pragma once
// The game's identity and presentation defaults: what the engine is told at start-up rather than assuming.

namespace Kestrune {

struct GameConfig {
    /// Shown in the window's title bar.
    static constexpr const char* WINDOW_TITLE = "Kestrune";
    /// Folder of the saved progress under the per-user data folder, and the variable that overrides it.
    static constexpr const char* DATA_FOLDER = "kestrune";
    static constexpr const char* DATA_DIR_VARIABLE = "KESTRUNE_DATA_DIR";
    /// Size the layouts are designed at, in pixels (portrait).
    static constexpr int REFERENCE_WIDTH = 1248;
    static constexpr int REFERENCE_HEIGHT = 2688;
    /// The window when none is asked for: portrait, of the reference shape, shrunk to fit smaller screens.
    static constexpr int WINDOW_WIDTH = 540;
    static constexpr int WINDOW_HEIGHT = 1164;
};

}  // namespace Kestrune
