/*
 * Wraps an SDL window, its OpenGL context and its game controllers, and translates SDL's event
 * queue into the engine's flat event records. Creation starts the SDL subsystems, sets the context
 * attributes, opens the window and then the context, and gives up at the first step it cannot do
 * without. Every SDL handle lives in one platform object, whose destructor also cleans up after a
 * creation that stopped halfway. Pumping events refreshes the cached sizes, focus and quit flag
 * that the accessors return.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace ash {

struct Window::Platform {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set only when the controller subsystem started. SDL counts subsystem starts, so each quit
    // must match a successful start.
    bool gamepads = false;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers;

    // Releases in reverse order of dependence: controllers before their subsystem, the context
    // before its window, and video last. The tests matter because a failed Create destroys a
    // Platform that has no window or context yet.
    ~Platform() {
        for (auto& [id, controller] : controllers) SDL_GameControllerClose(controller);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (gamepads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// Each KMOD mask covers the left and right key, so either one sets the bit: left Shift with right
// Ctrl gives 1 | 2 = 3. Lock keys such as Caps Lock are dropped.
uint16_t Modifiers(uint16_t sdl) {
    uint16_t m = 0;
    if (sdl & KMOD_SHIFT) m |= kModShift;
    if (sdl & KMOD_CTRL) m |= kModCtrl;
    if (sdl & KMOD_ALT) m |= kModAlt;
    if (sdl & KMOD_GUI) m |= kModSuper;
    return m;
}

}  // namespace

glm::ivec2 Window::FitToScreen(glm::ivec2 wanted, glm::ivec2 screen) {
    if (wanted.x <= 0 || wanted.y <= 0 || screen.x <= 0 || screen.y <= 0) return wanted;
    // Leave room for the desktop's panels and the window frame.
    const float scale =
        std::min({1.f, 0.9f * float(screen.x) / float(wanted.x), 0.9f * float(screen.y) / float(wanted.y)});
    if (scale >= 1.f) return wanted;
    // The height is derived from the rounded width, to stay close to the wanted shape. For
    // 540x1164 on a 1920x1080 area the scale is 972 / 1164, about 0.835, which gives a width of
    // 451 and a height of 972. The lower bound of 1 keeps a very thin window from rounding to
    // nothing.
    const int width = std::max(1, int(std::lround(float(wanted.x) * scale)));
    return {width, std::max(1, int(std::lround(float(width) * float(wanted.y) / float(wanted.x))))};
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ASH_LOG_ERROR("render", "window: the video system does not start: {}", SDL_GetError());
        return nullptr;
    }
    // Created only once video has started, because its destructor quits video. From here on an
    // early return releases whatever has been acquired so far.
    auto platform = std::make_unique<Platform>();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        platform->gamepads = true;
    } else {
        ASH_LOG_WARN("render", "window: no gamepad support: {}", SDL_GetError());
    }

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    glm::ivec2 size(settings.width, settings.height);
    // One bad dimension replaces both: 800x0 becomes the default size, not 800 by the default
    // height.
    if (size.x <= 0 || size.y <= 0) size = {kDefaultWidth, kDefaultHeight};
    if (settings.fitToScreen) {
        // The offscreen driver's display is fictitious: headless runs keep the size asked for.
        SDL_Rect usable{};
        const bool offscreen = std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;
        const bool known = !offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0;
        // A zero screen stands for an unknown one, and FitToScreen then returns the size
        // unchanged.
        size = FitToScreen(size, known ? glm::ivec2(usable.w, usable.h) : glm::ivec2(0));
    }
    // High-DPI permission lets the drawable have more pixels than the window has screen units,
    // which is why two sizes are kept.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    platform->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                        size.y, flags);
    if (!platform->window) {
        ASH_LOG_ERROR("render", "window: cannot create a {}x{} window: {}", size.x, size.y, SDL_GetError());
        return nullptr;
    }
    platform->context = SDL_GL_CreateContext(platform->window);
    if (!platform->context) {
        ASH_LOG_ERROR("render", "window: no OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    // Asks the context that SDL_GL_CreateContext has just made current. The version is ten times
    // the major number plus the minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        ASH_LOG_ERROR("render", "window: OpenGL {}.{} is too old, 3.3 is needed", epoxy_gl_version() / 10,
                      epoxy_gl_version() % 10);
        return nullptr;
    }
    // A refused swap interval is not fatal, and it is reported only when vsync was asked for.
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        ASH_LOG_WARN("render", "window: vsync unavailable: {}", SDL_GetError());

    // The GL driver stays loaded until the process ends. Drivers make one-time allocations that only their
    // own globals reach; were the platform to unload them at shutdown, leak checkers would report those, and
    // unloading a driver while another window may still come buys nothing.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD loads nothing new; it only lets RTLD_NODELETE be applied to a library
            // already in the process. This covers every loaded object with a name, not just the
            // driver, and must come after context creation, which brings the driver in. Returning
            // 0 continues the iteration.
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
    // The platform starts text input on its own on desktops; it should only run while a text field asks.
    SDL_StopTextInput();
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<Window> window(new Window(std::move(platform)));
    ASH_LOG_INFO("render", "window {}x{} (drawable {}x{}), video driver {}", window->_size.x, window->_size.y,
                 window->_drawableSize.x, window->_drawableSize.y, SDL_GetCurrentVideoDriver());
    return window;
}

Window::Window(std::unique_ptr<Platform> platform) : _platform(std::move(platform)) {
    _events.reserve(64);
    // Needs the platform's window to exist already. It makes both sizes valid before the first
    // PumpEvents.
    RefreshSize();
}

// Defaulted here, where Platform is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
Window::~Window() = default;

void Window::RefreshSize() {
    SDL_GetWindowSize(_platform->window, &_size.x, &_size.y);
    SDL_GL_GetDrawableSize(_platform->window, &_drawableSize.x, &_drawableSize.y);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(_platform->window); }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(_platform->window, title.c_str()); }

void Window::SetTextInput(bool enabled) { enabled ? SDL_StartTextInput() : SDL_StopTextInput(); }

// Each SDL event yields at most one record: break leads to the push_back at the end of the loop,
// while continue drops the event. The returned span points into _events, so the next call
// invalidates it.
std::span<const WindowEvent> Window::PumpEvents() {
    _events.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A fresh record per event keeps fields of an earlier event from leaking into this one.
        WindowEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.type = WindowEventType::Quit;
                _quitRequested = true;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this for every size change, including those made by the program;
                // SDL_WINDOWEVENT_RESIZED would miss the latter.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // Must run before the sizes are read, as the event reports the drawable size
                    // and not the window size that SDL passes along.
                    RefreshSize();
                    out.type = WindowEventType::Resized;
                    out.width = _drawableSize.x;
                    out.height = _drawableSize.y;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    _focused = true;
                    out.type = WindowEventType::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    _focused = false;
                    out.type = WindowEventType::FocusLost;
                } else {
                    continue;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type = e.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
                out.key = e.key.keysym.sym;
                out.scancode = e.key.keysym.scancode;
                out.modifiers = Modifiers(e.key.keysym.mod);
                out.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                out.type = WindowEventType::TextInput;
                // Copies at most 31 bytes, so the last byte of the zero-initialised array remains
                // as the terminator.
                std::memcpy(out.text, e.text.text, std::min(sizeof(out.text) - 1, std::strlen(e.text.text)));
                break;
            case SDL_MOUSEMOTION:
                out.type = WindowEventType::MouseMove;
                out.x = float(e.motion.x), out.y = float(e.motion.y);
                out.dx = float(e.motion.xrel), out.dy = float(e.motion.yrel);
                out.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown : WindowEventType::MouseUp;
                out.x = float(e.button.x), out.y = float(e.button.y);
                out.button = e.button.button;
                out.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_MOUSEWHEEL:
                out.type = WindowEventType::MouseWheel;
                out.dx = e.wheel.preciseX, out.dy = e.wheel.preciseY;
                // A flipped wheel reports inverted values. Negating them gives one sign
                // convention: a flipped -1 becomes 1.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.dx = -out.dx, out.dy = -out.dy;
                out.fromTouch = e.wheel.which == SDL_TOUCH_MOUSEID;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                out.type = e.type == SDL_FINGERDOWN   ? WindowEventType::TouchDown
                           : e.type == SDL_FINGERUP ? WindowEventType::TouchUp
                                                    : WindowEventType::TouchMove;
                out.finger = e.tfinger.fingerId;
                out.nx = e.tfinger.x, out.ny = e.tfinger.y;
                // SDL gives finger positions as fractions of the window. Scaling by the window
                // size, not the drawable size, puts them in the same units as mouse positions: 0.5
                // across a 540-wide window is 270.
                out.x = e.tfinger.x * float(_size.x), out.y = e.tfinger.y * float(_size.y);
                out.dx = e.tfinger.dx * float(_size.x), out.dy = e.tfinger.dy * float(_size.y);
                break;
            case SDL_CONTROLLERDEVICEADDED: {
                // In an added event, which is a device index, good only for opening. The removed,
                // button and axis events carry the instance id instead, so that id is the map key
                // and the reported device.
                SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
                if (!controller) {
                    ASH_LOG_WARN("render", "gamepad {} cannot be opened: {}", e.cdevice.which, SDL_GetError());
                    continue;
                }
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                if (!_platform->controllers.emplace(id, controller).second) {
                    // Opening an open controller again raises SDL's reference count, and this
                    // close takes it back down.
                    SDL_GameControllerClose(controller);  // already open: the add was reported twice
                    continue;
                }
                out.type = WindowEventType::GamepadAdded;
                out.device = id;
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = _platform->controllers.find(e.cdevice.which);
                // Controllers that never opened are not in the map, so a removal is reported only
                // for one that was added.
                if (it == _platform->controllers.end()) continue;
                SDL_GameControllerClose(it->second);
                _platform->controllers.erase(it);
                out.type = WindowEventType::GamepadRemoved;
                out.device = e.cdevice.which;
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEventType::GamepadButtonDown
                                                              : WindowEventType::GamepadButtonUp;
                out.device = e.cbutton.which;
                out.button = e.cbutton.button;
                break;
            case SDL_CONTROLLERAXISMOTION:
                out.type = WindowEventType::GamepadAxis;
                out.device = e.caxis.which;
                out.axis = e.caxis.axis;
                // The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp
                // brings it back.
                out.value = std::clamp(float(e.caxis.value) / 32767.f, -1.f, 1.f);
                break;
            default:
                continue;
        }
        _events.push_back(out);
    }
    return _events;
}

}  // namespace ash
