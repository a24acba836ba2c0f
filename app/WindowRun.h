#pragma once
#include "app/AppOptions.h"

#include <filesystem>

namespace Kestrune::App {

/// Plays the game in a window: events to input, the frame on the real clock, the scene rendered and
/// presented. With a screenshot path, renders `frames` frames, writes the PNG and quits. Returns the exit
/// code; 2 when no window could be opened (the caller may fall back to a headless run).
int RunWindow(const AppOptions& options, const std::filesystem::path& dataDir);

constexpr int kNoWindow = 2;

}  // namespace Kestrune::App
