#pragma once
#include "engine/render/WindowEvent.h"

#include <glm/vec2.hpp>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ash {

struct WindowSettings {
    std::string title = "Game";
    /// The wanted client size in pixels; 0 for both: Window::kDefaultWidth x kDefaultHeight.
    int width = 0;
    int height = 0;
    /// Shrinks the wanted size, keeping its shape, to fit the screen's usable area when the screen is known.
    bool fitToScreen = true;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
};

/// The game's window with its OpenGL 3.3 core context (current on the creating thread from Create on),
/// and the frame's input and window events. One per program; everything GPU-side must be destroyed before it.
/// Headless runs use SDL_VIDEODRIVER=offscreen, which renders through EGL without a display.
class Window {
public:
    /// The size when the application asks for none: a portrait phone shape.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 1164;

    /// nullptr, with the reason logged under "render", when the video system, the window or a GL 3.3
    /// context cannot be created.
    static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains the platform's queue into this frame's event list (replacing the previous frame's) and keeps
    /// size, focus and quit state up to date. Call once per frame before reading input.
    std::span<const WindowEvent> PumpEvents();
    /// The events of the last PumpEvents. Transient: valid until the next PumpEvents.
    std::span<const WindowEvent> Events() const { return _events; }

    /// Presents the frame drawn into the window's framebuffer.
    void SwapBuffers();

    /// Window size in screen coordinates, and the framebuffer size in pixels (larger on high-density screens).
    glm::ivec2 Size() const { return _size; }
    glm::ivec2 DrawableSize() const { return _drawableSize; }
    bool HasFocus() const { return _focused; }
    /// True once a Quit event has been pumped.
    bool QuitRequested() const { return _quitRequested; }
    void SetTitle(const std::string& title);
    /// Text-input events (TextInput) are delivered only while enabled.
    void SetTextInput(bool enabled);

    /// `wanted` shrunk, keeping its shape, to 90% of a usable screen area of `screen` pixels (0: unknown,
    /// `wanted` as it is). Never grows.
    static glm::ivec2 FitToScreen(glm::ivec2 wanted, glm::ivec2 screen);

private:
    struct Platform;
    explicit Window(std::unique_ptr<Platform> platform);
    void RefreshSize();

    std::unique_ptr<Platform> _platform;
    std::vector<WindowEvent> _events;
    glm::ivec2 _size{0};
    glm::ivec2 _drawableSize{0};
    bool _focused = true;
    bool _quitRequested = false;
};

}  // namespace ash
