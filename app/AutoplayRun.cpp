#include "app/AutoplayRun.h"

#include "app/InputBindings.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "game/ai/OfferBot.h"
#include "game/ai/PlayerBot.h"
#include "game/base/GameContext.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/Player.h"
#include "game/core/ResourcesManager.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/PlayerGhost.h"
#include "game/progression/CoinModule.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

namespace Kestrune::App {
namespace {

constexpr float kStep = 1.f / 60.f;
/// Frames allowed for a menu step (an interstitial, a level being built) before the run gives up.
constexpr int kStepFrames = 600;
/// Frames allowed for the home screen's offers (a chest room with its videos, the bonus offer).
constexpr int kOfferFrames = 60 * 120;

std::string JsonLine(const LevelReport& r) {
    return fmt::format(R"({{"level":{},"template":"{}","boss":{},"result":"{}","seconds":{:.2f},"possessions":{},)"
                       R"("rivalsKilled":{},"playerDeaths":{},"abilitiesUsed":{},"coins":{}}})",
                       r.level, r.templatePath, r.boss ? "true" : "false", r.result, r.seconds, r.possessions,
                       r.rivalsKilled, r.playerDeaths, r.abilitiesUsed, r.coins);
}

/// Runs frames until `done` holds; false if it never did.
template <class Done>
bool RunUntil(GameSession& session, Done&& done, int maxFrames = kStepFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        session.RunFrames(1, kStep);
    }
    return done();
}

}  // namespace

AutoplayResult RunAutoplay(const AutoplayOptions& options, std::ostream& out) {
    AutoplayResult result;
    GameSession session(GameSessionOptions{.dataDir = options.dataDir,
                                           .resourcesRoot = options.resourcesDir,
                                           .seed = options.seed});
    ash::Scene& scene = session.App().GetScene();
    ash::Input& input = scene.AddSystem<ash::Input>();
    BindGameActions(input);
    // Nothing is drawn: the interface is laid out only when the bot taps a button (which lays it out).
    if (ash::UISystem* ui = scene.GetSystem<ash::UISystem>()) ui->SetLayoutEveryFrame(false);
    if (!session.Start()) {
        out << R"({"error":"the game scene could not be loaded"})" << '\n';
        return result;
    }
    session.RunFrames(2, kStep);
    const GameServices& services = session.Context().services;
    Game* game = services.game.Get();
    DataManager* data = services.dataManager.Get();
    if (!game || !data || !RunUntil(session, [&] { return game->state() == Game::States::Home; })) {
        out << R"({"error":"the game did not reach its home screen"})" << '\n';
        return result;
    }

    PlayerBot bot;
    OfferBot offers;
    LevelReport current;
    // The event belongs to this session, so the listener goes with it at the end of the run.
    EnemyGhost::onEnemyKilled(*game).Subscribe(game, [&current](AGhost*) { ++current.rivalsKilled; });
    int wins = 0, losses = 0, timeouts = 0;
    double totalSeconds = 0.0;
    for (int i = 0; i < options.levels; ++i) {
        current = LevelReport{};
        current.level = data->GetLevel();
        const ResourcesManager* resources = services.resourcesManager.Get();
        current.templatePath = resources && resources->mapLast() ? resources->mapLast()->Path() : "";
        current.boss = game->IsBossMap();
        bot.ResetCounters();
        const CoinModule* wallet = CoinModule::Instance(session.Context()).Get();
        const int coinsBefore = wallet ? wallet->Total() : 0;

        // The play button, pressed like a finger would (through the interstitial it asks for), once the bot
        // has dealt with the bonus offer; a chest room it opens is played through before the level starts.
        if (!RunUntil(session, [&] { return !offers.Tick(scene) && PlayerBot::PressPlay(scene); }, kOfferFrames)) {
            out << R"({"error":"the play button could not be pressed"})" << '\n';
            return result;
        }
        if (!RunUntil(session, [&] { return !offers.Tick(scene) && game->state() == Game::States::Playing; },
                      kOfferFrames)) {
            out << R"({"error":"a level did not start"})" << '\n';
            return result;
        }
        const double start = session.App().GetTime().GameTime();
        ash::Ref<PlayerGhost> watched;
        while (game->state() == Game::States::Playing) {
            const double now = session.App().GetTime().GameTime();
            if (now - start > options.timeLimitSeconds) break;
            const Player* player = services.player.Get();
            PlayerGhost* ghost = player ? player->playerGhost() : nullptr;
            if (ghost && ghost != watched.Get()) {
                watched = ghost;
                ghost->onMonsterPossessed().Subscribe(ghost, [&current](Monster*) { ++current.possessions; });
                ghost->onKilled().Subscribe(ghost, [&current] { ++current.playerDeaths; });
            }
            if (options.beforeFrame) options.beforeFrame(session, current.level, now - start);
            bot.Tick(scene, input);
            session.RunFrames(1, kStep);
        }
        bot.Release(input);
        if (const CoinModule* wallet = CoinModule::Instance(session.Context()).Get())
            current.coins = std::max(0, wallet->Total() - coinsBefore);
        current.seconds = session.App().GetTime().GameTime() - start;
        current.abilitiesUsed = bot.AbilitiesUsed();
        switch (game->state()) {
            case Game::States::Win: current.result = "win"; ++wins; break;
            case Game::States::Lose: current.result = "lose"; ++losses; break;
            default: current.result = "timeout"; ++timeouts; break;
        }
        totalSeconds += current.seconds;
        out << JsonLine(current) << '\n';
        result.levels.push_back(current);

        // Let the result screen play out, then home builds the next level.
        session.RunFrames(30, kStep);
        if (game->state() == Game::States::Lose) {
            if (!RunUntil(session, [&] { return PlayerBot::PressRetry(scene); })) {
                out << R"({"error":"the retry button could not be pressed"})" << '\n';
                return result;
            }
        } else if (game->state() == Game::States::Win) {
            if (!RunUntil(session, [&] { return PlayerBot::PressNext(scene); })) {
                out << R"({"error":"the next button could not be pressed"})" << '\n';
                return result;
            }
        } else {
            // A level past the time limit has no screen of its own to leave: it is ended here.
            game->SetState(Game::States::Home);
        }
        if (!RunUntil(session, [&] { return game->state() == Game::States::Home; })) {
            out << R"({"error":"the game did not return home"})" << '\n';
            return result;
        }
        session.RunFrames(2, kStep);
    }
    result.storedLevel = data->GetLevel();
    if (const CoinModule* wallet = CoinModule::Instance(session.Context()).Get()) result.coinBalance = wallet->Total();
    const int played = int(result.levels.size());
    out << fmt::format(R"({{"summary":true,"levels":{},"wins":{},"losses":{},"timeouts":{},"meanSeconds":{:.2f},)"
                       R"("storedLevel":{},"coinBalance":{}}})",
                       played, wins, losses, timeouts, played ? totalSeconds / played : 0.0, result.storedLevel,
                       result.coinBalance)
        << '\n';
    session.Quit();
    result.ok = true;
    return result;
}

}  // namespace Kestrune::App
