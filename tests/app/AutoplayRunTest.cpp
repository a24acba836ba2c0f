#include "app/AutoplayRun.h"
#include "app/TempDataDir.h"
#include "game/base/GameContext.h"
#include "game/combat/Boss.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/Map.h"
#include "game/core/Player.h"
#include "game/entities/PlayerGhost.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace Kestrune::App {
namespace {

constexpr int kLevels = 5;

AutoplayOptions Options(const TempDataDir& dir, int levels, uint64_t seed) {
    AutoplayOptions options;
    options.dataDir = dir.Path();
    options.resourcesDir = ASH_TEST_RESOURCES;
    options.levels = levels;
    options.seed = seed;
    return options;
}

/// Level 2's player ghost dies 2 s in, the first time that level is played (early: the bot takes level 2's
/// bonus, and the extra monster can make that level short).
void LoseLevelTwoOnce(AutoplayOptions& options) {
    auto lost = std::make_shared<bool>(false);
    options.beforeFrame = [lost](GameSession& session, int level, double seconds) {
        if (*lost || level != 2 || seconds < 2.0) return;
        const Player* player = session.Context().services.player.Get();
        if (PlayerGhost* ghost = player ? player->playerGhost() : nullptr) {
            ghost->Kill();
            *lost = true;
        }
    };
}

// A bot run over the real levels, with one level lost on purpose: the results must include both endings,
// the stored level must count the wins, and a second run with the same seed on a fresh folder must print
// the same bytes.
TEST(AutoplayRun, SeededLevelsWinLoseAndRepeatByteForByte) {
    TempDataDir first;
    ASSERT_TRUE(first.Ok()) << first.Error();
    std::ostringstream out;
    AutoplayOptions options = Options(first, kLevels, 1);
    LoseLevelTwoOnce(options);
    const AutoplayResult result = RunAutoplay(options, out);
    ASSERT_TRUE(result.ok) << out.str();
    ASSERT_EQ(result.levels.size(), size_t(kLevels));
    int wins = 0, losses = 0, coins = 0;
    for (const LevelReport& level : result.levels) {
        wins += level.result == "win";
        losses += level.result == "lose";
        EXPECT_FALSE(level.templatePath.empty());
        EXPECT_EQ(level.coins > 0, level.result == "win") << "only a win pays: " << out.str();
        coins += level.coins;
    }
    EXPECT_EQ(result.coinBalance, coins) << "every coin of the run came from its wins";
    EXPECT_GT(wins, 0) << out.str();
    // The bot may lose a level of its own as well (a new monster is unlocked and chosen on the way).
    EXPECT_GE(losses, 1) << out.str();
    EXPECT_EQ(result.levels[1].result, "lose") << out.str();
    EXPECT_EQ(result.levels[1].playerDeaths, 1);
    // Levels start at 1 and only wins advance them; a lost level is played again with the same number.
    EXPECT_EQ(result.storedLevel, result.levels.front().level + wins);
    for (size_t i = 1; i < result.levels.size(); ++i)
        EXPECT_EQ(result.levels[i].level, result.levels[i - 1].level + (result.levels[i - 1].result == "win"));

    TempDataDir second;
    std::ostringstream again;
    AutoplayOptions repeat = Options(second, kLevels, 1);
    LoseLevelTwoOnce(repeat);
    ASSERT_TRUE(RunAutoplay(repeat, again).ok);
    EXPECT_EQ(again.str(), out.str());
}

TEST(AutoplayRun, ALevelPastTheLimitIsReportedAsATimeout) {
    TempDataDir dir;
    AutoplayOptions options = Options(dir, 1, 3);
    options.timeLimitSeconds = 2.f;
    std::ostringstream out;
    const AutoplayResult result = RunAutoplay(options, out);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.levels.size(), 1u);
    EXPECT_EQ(result.levels[0].result, "timeout");
    EXPECT_NE(out.str().find(R"("timeouts":1)"), std::string::npos) << out.str();
}

// The bot plays a boss level to its end and goes for the boss; the level's line reports it as a boss level.
// A boss level lost (here the player's ghost is killed 10 s in) is played again on the same arena.
TEST(AutoplayRun, TheBotTakesOnTheBossAndALostBossLevelIsPlayedAgain) {
    TempDataDir dir;
    ASSERT_TRUE(dir.Ok()) << dir.Error();
    {
        // Level 5 is the first boss level.
        GameSession session{GameSessionOptions{.dataDir = dir.Path(), .resourcesRoot = ASH_TEST_RESOURCES}};
        ASSERT_TRUE(session.Start());
        for (int i = 0; i < 4; ++i) session.Context().services.dataManager->NextLevel();
    }
    AutoplayOptions options = Options(dir, 2, 2);
    auto lowest = std::make_shared<float>(1.f);
    auto lost = std::make_shared<bool>(false);
    options.beforeFrame = [lowest, lost](GameSession& session, int, double seconds) {
        const Game* game = session.Context().services.game.Get();
        const Map* map = game ? game->map().Get() : nullptr;
        const Boss* boss = map ? map->GetNode().FindInSubtree<Boss>(true) : nullptr;
        if (boss && boss->isAlive() && *lost) *lowest = std::min(*lowest, boss->hps() / boss->baseHps);
        if (*lost || seconds < 10.0) return;
        if (PlayerGhost* ghost = session.Context().services.player->playerGhost()) {
            ghost->Kill();
            *lost = true;
        }
    };
    std::ostringstream out;
    const AutoplayResult result = RunAutoplay(options, out);
    ASSERT_TRUE(result.ok) << out.str();
    ASSERT_EQ(result.levels.size(), 2u);
    EXPECT_EQ(result.levels[0].result, "lose") << out.str();
    for (const LevelReport& level : result.levels) {
        EXPECT_TRUE(level.boss);
        EXPECT_EQ(level.level, 5);
        EXPECT_EQ(level.templatePath, "BossMaps/Map0");
    }
    EXPECT_EQ(out.str().find(R"("boss":false)"), std::string::npos) << out.str();
    EXPECT_NE(result.levels[1].result, "timeout") << out.str();
    EXPECT_LT(*lowest, 0.9f) << "the bot's blows reached the boss";
}

}  // namespace
}  // namespace Kestrune::App
