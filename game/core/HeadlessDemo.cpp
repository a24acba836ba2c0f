/*
 * Plays a scripted series of levels and gathers what happened into a result. RunHeadlessDemo owns
 * the session and the result, while a Script borrows both to change states, step frames and
 * narrate. The game advances when RunFrames is called, so each state change is followed by a batch
 * of frames before its effects are read. Quit requests are polled between steps, and leaving the
 * run early returns the result as filled so far.
 */
#include "game/core/HeadlessDemo.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/ResourcesManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <fmt/format.h>

#include <ostream>

namespace Kestrune {
namespace {

// At RunFrames' default step of 1/60 s, 30 frames make half a second of game time.
constexpr int kFramesPerStep = 30;

// Holds references only, so the session, the options and the result must outlive it.
class Script {
public:
    Script(GameSession& session, const HeadlessDemoOptions& options, HeadlessDemoResult& result)
        : _session(session), _options(options), _result(result) {}

    void Say(const std::string& line) {
        // The narration is read like the log, so it keeps the log's secrets out too.
        if (_options.log) *_options.log << ash::log::Mask(line) << '\n';
    }

    /// A quit request (a signal) ends the script at its next step; the session then quits as usual.
    bool Quitting() { return _session.App().QuitRequested(); }

    /// Moves to `state` through the interstitial step, as the menus' buttons do.
    void Go(Game::States state) {
        // Once a quit is requested, each further Go does nothing. That is why the lose branch can
        // chain Lose and Home without testing in between.
        if (Quitting()) return;
        Game* game = Services().game.Get();
        GameUtils::VXManager* root = Services().vxManager.Get();
        GameUtils::AdsManager* ads = root ? root->adsManager().Get() : nullptr;
        // Captures the pointer and the state by value, so the callback does not depend on this
        // call's locals if the ad layer runs it after Go has returned.
        auto change = [game, state] { game->SetState(state); };
        if (ads && state != Game::States::Win && state != Game::States::Lose) {
            ads->ShowInterstitial(change);
        } else {
            // Result screens come up without an interstitial, and so does every state when there
            // is no ads manager.
            change();
        }
        // NoteLevel reads the current map, so these frames have to run between the change to Home
        // and that reading.
        _session.RunFrames(kFramesPerStep);
        if (state == Game::States::Home) NoteLevel();
    }

    // Needs a live DataManager and Game, which RunHeadlessDemo tests before its first call. A
    // missing map is recorded as "(none)", so levelsBuilt gains one entry per call either way.
    void NoteLevel() {
        const ResourcesManager* resources = Services().resourcesManager.Get();
        const DataManager* data = Services().dataManager.Get();
        const Game* game = Services().game.Get();
        const std::string path = resources && resources->mapLast() ? resources->mapLast()->Path() : "(none)";
        _result.levelsBuilt.push_back(path);
        Say(fmt::format("home: level {} (boss level {}) builds {}{}", data->GetLevel(), data->BossLevel(), path,
                        game->IsBossMap() ? " [boss]" : ""));
    }

private:
    const GameServices& Services() const { return _session.Context().services; }

    GameSession& _session;
    const HeadlessDemoOptions& _options;
    HeadlessDemoResult& _result;
};

// Returns a copy of what was gathered so far: `ok` stays false and the end-of-run figures keep
// their zeros.
HeadlessDemoResult Stopped(Script& script, HeadlessDemoResult& result) {
    script.Say("quit requested: the demo stops here");
    result.quitRequested = true;
    return result;
}

}  // namespace

HeadlessDemoResult RunHeadlessDemo(const HeadlessDemoOptions& options) {
    HeadlessDemoResult result;
    GameSession session(GameSessionOptions{.dataDir = options.dataDir,
                                           .resourcesRoot = options.resourcesRoot,
                                           .seed = options.seed});
    Script script(session, options, result);
    if (!session.Start()) {
        script.Say("the game scene could not be loaded");
        return result;
    }
    // Components do their first-frame work here, so the services and the home state are looked up
    // only afterwards.
    session.RunFrames(2);
    if (script.Quitting()) return Stopped(script, result);
    Game* game = session.Context().services.game.Get();
    DataManager* data = session.Context().services.dataManager.Get();
    // Covers the script's preconditions too: Go and NoteLevel use these services without a test of
    // their own.
    if (!game || !data || game->state() != Game::States::Home) {
        script.Say("the game did not reach its home screen");
        return result;
    }
    result.levelAtStart = data->GetLevel();
    result.bossLevelAtStart = data->BossLevel();
    script.NoteLevel();

    // With 9 wins and loseFirst, an uninterrupted run records 11 levels: one at the start, one
    // after the loss and one after each win. With 0 wins the loss is skipped as well.
    for (int i = 0; i < options.wins; ++i) {
        if (i == 0 && options.loseFirst) {
            script.Go(Game::States::Playing);
            if (script.Quitting()) return Stopped(script, result);
            script.Say("playing, then the player's ghost dies: lose");
            script.Go(Game::States::Lose);
            script.Go(Game::States::Home);
        }
        script.Go(Game::States::Playing);
        if (script.Quitting()) return Stopped(script, result);
        script.Say(fmt::format("playing level {}, no rival left: win", data->GetLevel()));
        // The same call Map::CheckWin makes when no rival is left. The loss above sets its state
        // directly instead, as Player does when the ghost dies.
        game->Win();
        session.RunFrames(kFramesPerStep);
        script.Go(Game::States::Home);
    }

    result.levelAtEnd = data->GetLevel();
    result.bossLevelAtEnd = data->BossLevel();
    // Without a publisher root or its data manager, the four counters stay at zero and the run
    // still counts as complete.
    if (GameUtils::VXManager* root = session.Context().services.vxManager.Get()) {
        if (const GameUtils::VXDataManager* counters = root->dataManager().Get()) {
            result.launchCount = counters->GetPlayerLaunchCount();
            result.gamesStarted = counters->GetPlayerGameCount();
            result.levelsPlayed = counters->GetLevelPlayed();
            result.levelsWon = counters->GetLevelWon();
        }
    }
    result.winSounds = session.Audio().CountPlayed("Win");
    result.loseSounds = session.Audio().CountPlayed("Lose");
    script.Say(fmt::format("stored: level {}, boss level {}; publisher: launches {}, games {}, played {}, won {}; "
                           "sounds: Win x{}, Lose x{}",
                           result.levelAtEnd, result.bossLevelAtEnd, result.launchCount, result.gamesStarted,
                           result.levelsPlayed, result.levelsWon, result.winSounds, result.loseSounds));
    // Set at this one place, so every earlier return reports false.
    result.ok = true;
    return result;
}

}  // namespace Kestrune
