#include "engine/scene/Application.h"

#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"

#include <atomic>
#include <csignal>
#include <signal.h>

namespace ash {
namespace {

std::atomic<bool> g_signalled{false};

void onSignal(int) { g_signalled = true; }

}  // namespace

Application::Application() : Application(Settings{}) {}

Application::Application(Settings settings) : _settings(settings), _random(settings.seed) {
    _time.SetFixedDelta(settings.fixedDelta);
    _scene = std::make_unique<Scene>(*this);
}

Application::~Application() { _scene.reset(); }

Scene& Application::ResetScene() {
    _scene.reset();
    _scene = std::make_unique<Scene>(*this);
    return *_scene;
}

void Application::Frame(float realDelta) {
    ASH_ASSERT(!_inFrame && "Frame called from inside a frame");
    _inFrame = true;
    Scene& scene = *_scene;
    _time.BeginFrame(realDelta);
    scene.RunStarts();
    while (_time.NextFixedStep()) {
        scene.FixedUpdate();
        scene.PhysicsStep(_time.FixedDelta());
        // Objects made by contact handlers start before their first per-frame call.
        scene.RunStarts();
    }
    _time.EndFixedSteps();
    scene.RunStarts();
    scene.Update();
    scene.ResumeRoutines();
    scene.AfterUpdate();
    scene.DestroyPending();
    if (_settings.render) scene.Render();
    _inFrame = false;
}

void Application::RunFrames(int n, float dt) {
    for (int i = 0; i < n && !QuitRequested(); ++i) Frame(dt);
}

void Application::RunSeconds(double seconds, float dt) {
    const double end = _time.RealTime() + seconds - 1e-9;
    while (_time.RealTime() < end && !QuitRequested()) Frame(dt);
}

bool Application::QuitRequested() {
    // The signal is taken over by the application that sees it, so it is handled once.
    if (g_signalled.exchange(false)) _quitRequested = true;
    return _quitRequested;
}

void Application::Quit() {
    if (_hasQuit) return;
    _hasQuit = true;
    _scene->Quit();
    onQuitting.Raise();
}

void Application::SetPaused(bool paused) { _scene->SendPause(paused); }
void Application::SetFocused(bool focused) { _scene->SendFocus(focused); }

void Application::InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A launcher may have started us with these blocked; one that arrived already is handled now, by the
    // handler above, and ends the run through the quit path like any later one.
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &quitSignals, nullptr);
}

}  // namespace ash
