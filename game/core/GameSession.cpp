/*
 * Assembles a playable session: preference store, application, game context, resources and scene
 * systems are built in the constructor, Start loads the scene, and RunFrames advances it. Quit
 * stops the application and saves the store, and the destructor then takes the parts down in
 * dependency order.
 */
#include "game/core/GameSession.h"

#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PrefStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/base/GameConfig.h"
#include "game/base/SceneLoader.h"
#include "game/core/GameServices.h"
#include "game/core/GameTypes.h"
#include "game/publisher/Secrets.h"
#include "game/publisher/VXBootstrapper.h"

namespace Kestrune {

GameSession::GameSession(GameSessionOptions options) : _options(std::move(options)) {
    GameUtils::MaskSecretsInLogs();
    // Created before everything else because the platform slot below receives only a raw pointer
    // to it.
    _prefs = std::make_unique<ash::PrefStore>(_options.dataDir / PREFS_FILE);

    ash::Application::Settings settings;
    settings.seed = _options.seed;
    _app = std::make_unique<ash::Application>(settings);
    _context = &InstallGameContext(_app->GetScene());
    _context->platform.SetPrefs(_prefs.get());
    _context->platform.SetScreen(_options.screen);
    _context->platform.SetApp(_options.app);
    _context->platform.SetDevelopmentBuild(_options.developmentBuild);
    ash::Resources::Settings resourceSettings;
    // An empty root leaves the default of the resource settings in place.
    if (!_options.resourcesRoot.empty()) resourceSettings.root = _options.resourcesRoot;
    _resources = std::make_unique<ash::Resources>(*_app, resourceSettings);

    RegisterGameTypes(*_resources);

    ash::Scene& scene = _app->GetScene();
    ash::PhysicsWorld::Install(scene);
    ash::NavSystem::Install(scene);
    scene.AddSystem<ash::UISystem>().SetReferenceResolution(
        {float(GameConfig::REFERENCE_WIDTH), float(GameConfig::REFERENCE_HEIGHT)});
    scene.AddSystem<ash::TweenSystem>();
    auto& audio = scene.AddSystem<ash::AudioSystem>(ash::AudioSettings{.output = _options.audio});
    audio.Engine().SetRecording(_options.recordAudio);
}

GameSession::~GameSession() {
    // Has to come first, since it still uses the application and the store. The store is released
    // last so that it outlives the scene's components.
    Quit();
    _resources.reset();
    _context = nullptr;
    _app.reset();
    _prefs.reset();
}

bool GameSession::Start() {
    GameUtils::VXBootstrapper::ExecuteVXManager(*_app);
    return SceneLoader::LoadScene(*_app, _options.scene);
}

void GameSession::RunFrames(int n, float dt) { _app->RunFrames(n, dt); }

void GameSession::Quit() {
    // Lets an explicit Quit be followed by the destructor without stopping or saving twice.
    if (_quit) return;
    _quit = true;
    _app->Quit();
    // Saved after the application has quit, so values stored while it shuts down are included.
    _prefs->Save();
}

// Relies on the audio system the constructor added; the lookup result is not checked.
ash::AudioEngine& GameSession::Audio() { return _app->GetScene().GetSystem<ash::AudioSystem>()->Engine(); }

}  // namespace Kestrune
