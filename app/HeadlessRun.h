#pragma once
#include "app/AppOptions.h"

#include <filesystem>
#include <iosfwd>

namespace Kestrune::App {

/// Runs the game without a window: the scripted demo, or the scene for a number of frames. Prints what
/// happened to `out`. Returns the process exit code.
int RunHeadless(const AppOptions& options, const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace Kestrune::App
