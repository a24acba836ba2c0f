#pragma once
#include "app/AppOptions.h"

#include <filesystem>
#include <functional>

namespace Kestrune {
class GameSession;
}

namespace Kestrune::App {

/// Plays the game in a window: events to input, the frame on the real clock, the scene rendered and
/// presented. With a screenshot path, renders `frames` frames, writes the PNG and quits. Returns the exit
/// code; 2 when no window could be opened (the caller may fall back to a headless run).
/// `beforeFrame`, when set, runs before every frame with the session and the number of frames run so far
/// (tests drive the game into the screen they look at).
int RunWindow(const AppOptions& options, const std::filesystem::path& dataDir,
              const std::function<void(GameSession&, int frame)>& beforeFrame = {});

constexpr int kNoWindow = 2;

}  // namespace Kestrune::App
