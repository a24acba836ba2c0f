#include "app/WindowRun.h"

#include "app/InputBindings.h"
#include "game/ai/OfferBot.h"
#include "game/ai/PlayerBot.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/WindowInput.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Font.h"
#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/draw/UIFontAtlas.h"
#include "engine/ui/draw/UIRenderSystem.h"
#include "engine/ui/draw/UIRenderer.h"
#include "game/base/GameConfig.h"
#include "game/core/Game.h"
#include "game/base/GameContext.h"
#include "game/base/GamePlatform.h"
#include "game/hazards/InvisibleForceGun.h"
#include "game/core/GameSession.h"
#include "game/progression/ChestManager.h"
#include "game/ui/FocusGroup.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/PublisherPanels.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/VXManager.h"
#include "game/ui/ProgressionScreens.h"

#include <chrono>
#include <thread>

namespace Kestrune::App {
namespace {

// Seconds between two calls, for the real clock of a windowed run.
class FrameClock {
public:
    float Tick() {
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - _last).count();
        _last = now;
        return dt;
    }

    /// Waits out the rest of a frame of `minimum` seconds: the cap for displays where vsync is unavailable,
    /// so the game does not spin the processor (and drain a battery) drawing frames nobody sees.
    void Cap(float minimum) {
        const auto until = _last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<float>(minimum));
        if (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
    }

private:
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};

constexpr float kMinimumFrameSeconds = 1.f / 120.f;

/// Window autoplay: the bot presses play on the home screen and closes the adverts; a result stays on screen
/// for a moment, then retry (or, after a win, next) builds the next level.
class AutoplayFlow {
public:
    static constexpr double RESULT_SECONDS = 3.0;
    /// Between two presses of one button: an advert asked for by the first may take a moment to cover it.
    static constexpr double PRESS_INTERVAL = 1.0;

    void Tick(ash::Scene& scene, Game* game, double now) {
        if (!game) return;
        // The adverts its presses bring up are closed as a player would, with their close button.
        if (PlayerBot::PressAdvertClose(scene)) return;
        const Game::States state = game->state();
        if (state == Game::States::Home && _offers.Tick(scene)) return;
        if (state == Game::States::Home && now - _pressedAt >= PRESS_INTERVAL && PlayerBot::PressPlay(scene))
            _pressedAt = now;
        if (state != Game::States::Win && state != Game::States::Lose) {
            _resultSince = -1.0;
            return;
        }
        if (_resultSince < 0.0) _resultSince = now;
        if (now - _resultSince < RESULT_SECONDS || now - _pressedAt < PRESS_INTERVAL) return;
        if (state == Game::States::Lose ? PlayerBot::PressRetry(scene) : PlayerBot::PressNext(scene)) _pressedAt = now;
    }

private:
    double _resultSince = -1.0;
    double _pressedAt = -1e9;
    OfferBot _offers;
};

/// The program's keys outside the screens' own: Esc (or the gamepad's back button) leaves a level or the
/// win screen for home, and quits from home; a screen with a back button of its own (the monster menu, the
/// lose screen) takes those keys itself, as the menus take Enter, Space and the pad to press their buttons.
/// Space, Enter or Start on the win screen plays on. True when the run should end.
bool handleScreenKeys(ash::Scene& scene, const ash::Input& input, const GameContext& context) {
    // An open publisher panel or advert takes these keys for itself (Escape closes it, Space skips an ad).
    if (const GameUtils::VXManager* vx = context.services.vxManager.Get()) {
        const GameUtils::SettingManager* settings = vx->settingManager().Get();
        const GameUtils::GdprManager* consent = vx->gdprManager().Get();
        const GameUtils::AdsManager* ads = vx->adsManager().Get();
        if ((settings && settings->IsShown()) || (consent && consent->IsShown()) ||
            (ads && ads->IsInterstitialOrRewardedVisible()))
            return false;
    }
    Game* game = context.services.game.Get();
    if (!game) return input.ActionPressed("Back");
    const FocusGroup* screen = FocusGroup::Top(scene);
    if (input.ActionPressed("Back") && !(screen && screen->TakesBack())) {
        if (game->state() == Game::States::Home) return true;
        game->SetState(Game::States::Home);
        return false;
    }
    // From a win, the same key builds the next level and plays it.
    if (game->state() == Game::States::Win && !screen && input.ActionPressed("Play")) {
        game->SetState(Game::States::Home);
        game->SetState(Game::States::Playing);
    }
    return false;
}

/// Opens a game screen by name over the home screen, for checking it by eye and in screenshots.
void OpenMenu(GameSession& session, const std::string& name) {
    Game* game = session.Context().services.game.Get();
    if (!game || game->state() != Game::States::Home) return;
    if (IsProgressionScreen(name)) OpenProgressionScreen(session.App().GetScene(), name);
    else if (name == "lose") game->SetState(Game::States::Lose);
    else if (name == "chests") {
        if (ChestManager* room = ChestManager::Instance(session.Context()).Get()) room->OpenRoom();
    } else if (AMenu* menu = game->menuMonster.Get()) menu->Display();
}

}  // namespace

int RunWindow(const AppOptions& options, const std::filesystem::path& dataDir,
              const std::function<void(GameSession&, int frame)>& beforeFrame) {
    const bool screenshot = !options.screenshot.empty();
    // An asked size is kept exactly (it is there to check and measure at that size); the default one
    // shrinks to fit the screen.
    const bool sizeAsked = options.width > 0 && options.height > 0;
    std::unique_ptr<ash::Window> window = ash::Window::Create(
        ash::WindowSettings{.title = GameConfig::WINDOW_TITLE,
                            .width = sizeAsked ? options.width : GameConfig::WINDOW_WIDTH,
                            .height = sizeAsked ? options.height : GameConfig::WINDOW_HEIGHT,
                            .fitToScreen = !sizeAsked});
    if (!window) return kNoWindow;

    // GPU objects go before the window: declared after it, destroyed first.
    ash::GpuDevice device;
    ash::Renderer renderer(device);
    const ash::FontSet fonts;
    ash::UIFontAtlas fontAtlas(fonts);
    ash::UIRenderer uiRenderer(device, &fontAtlas);

    GameSessionOptions sessionOptions;
    sessionOptions.dataDir = dataDir;
    sessionOptions.resourcesRoot = options.resourcesDir;
    sessionOptions.seed = options.seed;
    sessionOptions.scene = options.scene;
    sessionOptions.audio = screenshot ? ash::AudioOutputMode::Silent : ash::AudioOutputMode::Auto;
    sessionOptions.recordAudio = false;
    const glm::ivec2 drawable = window->DrawableSize();
    sessionOptions.screen = ScreenSize{drawable.x, drawable.y};
    GameSession session(sessionOptions);

    ash::Application& app = session.App();
    ash::Scene& scene = app.GetScene();
    app.SetRendering(true);
    scene.AddSystem<ash::RenderSystem>(renderer, *window);
    ash::UISystem& ui = *scene.GetSystem<ash::UISystem>();
    ui.SetFont(&fontAtlas);
    scene.AddSystem<ash::UIRenderSystem>(uiRenderer, ui, *window);
    ash::Input& input = scene.AddSystem<ash::Input>();
    BindGameActions(input);
    ash::WindowInput windowInput(input);

    if (!session.Start()) {
        ASH_LOG_ERROR("app", "the scene '{}' could not be loaded", options.scene);
        return 1;
    }
    // The desktop testing tool: hold Ctrl to push the body under the mouse pointer.
    if (!GamePlatform::IsStoreBuild()) AttachForceGun(scene);

    GameUtils::VXManager* publisher = session.Context().services.vxManager.Get();
    if (publisher && !options.language.empty())
        if (GameUtils::I18nManager* i18n = publisher->i18nManager().Get()) i18n->SwitchLanguage(options.language);
    bool panelPending = publisher && !options.panel.empty();

    PlayerBot bot;
    AutoplayFlow autoplayFlow;
    FrameClock clock;
    bool focused = window->HasFocus();
    int frames = 0;
    int exitCode = 0;
    while (!app.QuitRequested()) {
        window->PumpEvents();
        if (window->QuitRequested()) break;
        windowInput.Feed(*window);
        if (handleScreenKeys(scene, input, session.Context())) break;
        // The interface takes the pointers it is under; the rest stay with the game.
        for (const ash::PointerEvent& pointer : input.TakePointers()) ui.HandlePointer(scene, pointer);
        if (window->HasFocus() != focused) {
            focused = window->HasFocus();
            app.SetFocused(focused);
            app.SetPaused(!focused);
        }
        session.Context().platform.SetScreen(ScreenSize{window->DrawableSize().x, window->DrawableSize().y});
        if (!options.menu.empty() && frames == 1) OpenMenu(session, options.menu);
        if (options.play && frames == 1)
            if (Game* game = session.Context().services.game.Get(); game && game->state() == Game::States::Home)
                game->SetState(Game::States::Playing);
        if (options.autoplay) {
            bot.Tick(scene, input);
            autoplayFlow.Tick(scene, session.Context().services.game.Get(), app.GetTime().RealTime());
        }
        if (beforeFrame) beforeFrame(session, frames);
        // A screenshot run uses the manual clock so the picture does not depend on the machine's speed.
        app.Frame(screenshot ? 1.f / 60.f : clock.Tick());
        // After the frame: the panels are built at the publisher's start, and ads need a few seconds to load.
        if (panelPending) panelPending = GameUtils::OpenPanel(*publisher, options.panel) == GameUtils::PanelOpen::NotYet;
        ++frames;
        if (screenshot && frames >= options.frames) {
            const ash::OverlayTarget target{nullptr, window->DrawableSize()};
            exitCode = ash::SaveScreenshot(device, target, options.screenshot) ? 0 : 1;
            break;
        }
        window->SwapBuffers();
        if (options.frames > 0 && frames >= options.frames) break;
        clock.Cap(kMinimumFrameSeconds);
    }
    session.Quit();
    return exitCode;
}

}  // namespace Kestrune::App
