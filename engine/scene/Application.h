#pragma once
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ash {

class Scene;

/// Owns the clocks, the random source and the scene, and runs the frame in its fixed order:
/// fixed steps (each: fixed-step handlers, physics step, contacts) -> per-frame handlers -> systems' update ->
/// routines -> after-frame handlers -> systems' after-update -> end-of-frame destruction -> render.
class Application {
public:
    struct Settings {
        uint64_t seed = 0x5eed;
        float fixedDelta = Time::kDefaultFixedDelta;
        bool render = false;
    };

    Application();
    explicit Application(Settings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Scene& GetScene() { return *_scene; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return _random; }

    /// Whether frames end with the systems' render phase (a window or an offscreen target is attached).
    void SetRendering(bool render) { _settings.render = render; }
    bool IsRendering() const { return _settings.render; }

    /// Replaces the scene by a new, empty one (the old one takes the quit-free destruction path).
    Scene& ResetScene();

    /// One frame that lasted `realDelta` seconds of real time.
    void Frame(float realDelta);
    /// True while Frame runs (inside any handler, routine or system the frame calls).
    bool InFrame() const { return _inFrame; }
    /// n frames of `dt` seconds each: the manual clock of tests and headless runs.
    void RunFrames(int n, float dt = 1.f / 60.f);
    /// Frames of `dt` until `seconds` of real time have passed (or quit was requested).
    void RunSeconds(double seconds, float dt = 1.f / 60.f);

    /// Asks the frame loop to stop; the quit path runs in Quit().
    void RequestQuit() { _quitRequested = true; }
    /// True once RequestQuit was called or SIGINT/SIGTERM arrived (after InstallSignalHandlers).
    bool QuitRequested();
    /// The quit path: quit handlers of every component, destruction of the scene, then the OnQuitting
    /// listeners (stores save there). Runs once; later calls do nothing.
    void Quit();
    bool HasQuit() const { return _hasQuit; }
    /// Raised at the end of the quit path, after the scene is destroyed.
    Event<> onQuitting;

    /// The application lost or regained focus / was paused or resumed.
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    /// SIGINT and SIGTERM request quit instead of killing the process (and are unblocked). Install them
    /// before anything else runs: a signal that arrives while the game starts is then kept for the first
    /// QuitRequested check, so even an early one ends through the quit path and the stores are saved.
    static void InstallSignalHandlers();

private:
    Settings _settings;
    Time _time;
    Random _random;
    std::unique_ptr<Scene> _scene;
    bool _quitRequested = false;
    bool _hasQuit = false;
    bool _inFrame = false;
};

}  // namespace ash
