/*
 * Plays the level sequence on tiny templates written to a temporary folder and checks which
 * template each level gets. Catalogue assembles the needed part of the game as a detached tree,
 * hands it to the scene and runs one frame, after which the first level is built. Tests then drive
 * it with Play, which ends a level and returns home, and compare template paths with the counters
 * in the store. The store belongs to the test fixture, so progress carries over from one Catalogue
 * to the next within a test unless it is deleted.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/core/Cam.h"
#include "game/core/CoreComponents.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameServices.h"
#include "game/core/Player.h"
#include "game/core/ResourcesManager.h"
#include "game/core/Skill.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using States = Game::States;

/// A resource folder of tiny level templates: `normal` under Maps/ and `boss` under BossMaps/.
class LevelFolder {
public:
    LevelFolder(int normal, int boss) {
        for (int i = 0; i < normal; ++i) WriteLevel("Maps/Map" + std::to_string(i));
        for (int i = 0; i < boss; ++i) WriteLevel("BossMaps/Map" + std::to_string(i));
    }
    const std::filesystem::path& Root() const { return _dir.Path(); }
    void WriteLevel(const std::string& path) const {
        _dir.Write(path + ".json", R"({"components": [{"type": "Map"}]})");
    }

private:
    TempDir _dir;
};

/// The game loop's spine on a fixture folder: game, store, catalogue, player and camera, no publisher.
class Catalogue {
public:
    // A numberMaps of 0 leaves the size of the normal series to be counted from the folder. The
    // seed fixes the random choices made once a series is used up.
    Catalogue(PrefsScope& prefs, const LevelFolder& folder, int ignoreFirstMapRandom, uint64_t seed = 7,
              int numberMaps = 0)
        : app(ash::Application::Settings{.seed = seed}),
          resources(app, ash::Resources::Settings{.root = folder.Root()}) {
        // The store is wired in before any component exists, so the first level is already chosen
        // from this test's preferences.
        prefs.Wire(InstallGameContext(app.GetScene()));
        RegisterCoreComponents(resources.Components());
        auto root = std::make_unique<ash::Node>("Scene");
        game = root->AddChild(std::make_unique<ash::Node>("Game"))->AddComponent<Game>();
        data = root->AddChild(std::make_unique<ash::Node>("Data"))->AddComponent<DataManager>();
        catalogue = root->AddChild(std::make_unique<ash::Node>("Catalogue"))->AddComponent<ResourcesManager>();
        // Set while the tree is still detached, so both values are in place before the first frame
        // builds a level.
        catalogue->ignoreFirstMapRandom = ignoreFirstMapRandom;
        catalogue->numberMaps = numberMaps;
        root->AddChild(std::make_unique<ash::Node>("Player"))->AddComponent<Player>();
        root->AddChild(std::make_unique<ash::Node>("Cam"))->AddComponent<Cam>();
        app.GetScene().Adopt(std::move(root));
        app.Frame(0.1f);  // the game's start handler enters Home and builds the first level
    }

    // A level whose template is missing leaves no remembered map, which shows here as "(none)".
    std::string Current() const { return catalogue->mapLast() ? catalogue->mapLast()->Path() : "(none)"; }
    /// Plays the current level to `end`, then returns home (which builds the next level).
    std::string Play(States end) {
        game->SetState(States::Playing);
        game->SetState(end);
        game->SetState(States::Home);
        app.Frame(0.1f);
        return Current();
    }

    // The order of these two members matters: resources is constructed from app, so app must be
    // declared first and is destroyed last.
    ash::Application app;
    ash::Resources resources;
    Game* game = nullptr;
    DataManager* data = nullptr;
    ResourcesManager* catalogue = nullptr;
};

class LevelCatalogueTest : public ::testing::Test {
protected:
    PrefsScope prefs;
};

TEST_F(LevelCatalogueTest, FreshInstallPlaysTheSeriesInOrderWithABossEveryFourthLevel) {
    // Thirteen levels use up exactly ten normal and three boss templates. Bosses fall on levels 5,
    // 9 and 13, and a normal level takes the template numbered by the levels before it less the
    // bosses before it: level 12 has 11 levels and 2 bosses before it, so it gets Maps/Map9.
    // Nothing is left to chance.
    LevelFolder folder(10, 3);
    Catalogue c(prefs, folder, 1);
    const std::vector<std::string> expected = {
        "Maps/Map0", "Maps/Map1", "Maps/Map2", "Maps/Map3", "BossMaps/Map0", "Maps/Map4", "Maps/Map5",
        "Maps/Map6", "BossMaps/Map1", "Maps/Map7", "Maps/Map8", "Maps/Map9", "BossMaps/Map2"};
    std::vector<std::string> built{c.Current()};
    std::vector<bool> boss{c.game->IsBossMap()};
    while (built.size() < expected.size()) {
        built.push_back(c.Play(States::Win));
        boss.push_back(c.game->IsBossMap());
    }
    EXPECT_EQ(built, expected);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(boss[i], expected[i].starts_with("BossMaps/")) << "level " << i + 1;
    // Twelve wins lead from level 1 to 13. The bosses of levels 5 and 9 are beaten and the one on
    // level 13 is only built, so the boss counter stands at 3.
    EXPECT_EQ(c.data->GetLevel(), 13);
    EXPECT_EQ(c.data->BossLevel(), 3);
}

TEST_F(LevelCatalogueTest, ALostLevelIsReplayedUnchangedAndLeavesTheStoreAlone) {
    struct Case {
        const char* name;
        int level, bossLevel;
        const char* expected;
    };
    const Case cases[] = {
        {"normal level", 3, 1, "Maps/Map2"},
        {"boss level", 5, 1, "BossMaps/Map0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        prefs.Store().DeleteAll();
        // These writes bypass the data manager, so the keys carry the version suffix themselves.
        // They must come before the Catalogue, whose constructor already builds the level they
        // select.
        prefs.Store().SetInt("LEVEL1", k.level);
        prefs.Store().SetInt("BOSSLEVEL1", k.bossLevel);
        LevelFolder folder(4, 2);
        Catalogue c(prefs, folder, 0);
        EXPECT_EQ(c.Current(), k.expected);
        EXPECT_EQ(c.Play(States::Lose), k.expected);
        EXPECT_EQ(c.Play(States::Lose), k.expected);
        EXPECT_EQ(c.data->GetLevel(), k.level);
        EXPECT_EQ(c.data->BossLevel(), k.bossLevel);
        // From level 3 the next template is Maps/Map3. From level 5 the next is the fifth normal
        // level in a folder of four, so it is drawn at random, but any normal template differs
        // from the boss just beaten.
        EXPECT_NE(c.Play(States::Win), k.expected);
        // Only a win on a boss level moves the boss counter: it goes from 1 to 2 at level 5 and
        // stays 1 at level 3.
        EXPECT_EQ(c.data->BossLevel(), k.bossLevel + (std::string(k.expected).starts_with("Boss") ? 1 : 0));
    }
}

TEST_F(LevelCatalogueTest, AnExhaustedSeriesChoosesAtRandomPastTheIntroductoryLevels) {
    LevelFolder folder(4, 2);
    auto run = [&](uint64_t seed) {
        // Without this the second run would start at level 41, where the first one stopped, and
        // the sequences could not be compared.
        prefs.Store().DeleteAll();
        Catalogue c(prefs, folder, 2, seed);
        std::vector<std::string> built{c.Current()};
        for (int i = 0; i < 40; ++i) built.push_back(c.Play(States::Win));
        return built;
    };
    const std::vector<std::string> first = run(11);
    EXPECT_EQ(first, run(11)) << "the same seed replays the same choices";
    EXPECT_NE(first, run(12));

    std::set<std::string> randomNormal, randomBoss;
    for (size_t i = 0; i < first.size(); ++i) {
        const int n = int(i);  // level n + 1
        // Works out the boss rule independently of the game. The lower bound keeps out n = 0,
        // which also divides by 4 but is the normal first level.
        const bool boss = n >= 2 && n % 4 == 0;
        // Bosses sit at n = 4, 8, 12 and so on, and a boss does not count itself: n = 8 gives 2 -
        // 1 = 1, n = 9 gives 2.
        const int bossesBefore = n < 4 ? 0 : n / 4 - (n % 4 == 0 ? 1 : 0);
        // Only choices made after a series ran out are collected. With two bosses that starts at n
        // = 12, and with four normal templates at n = 5, where 5 - 1 = 4.
        if (boss && bossesBefore >= 2) randomBoss.insert(first[i]);
        if (!boss && n - bossesBefore >= 4) randomNormal.insert(first[i]);
    }
    // The two introductory levels are left out of the draw, so only indices 2 and 3 of the four
    // may appear.
    EXPECT_EQ(randomNormal, (std::set<std::string>{"Maps/Map2", "Maps/Map3"}));
    EXPECT_EQ(randomBoss, (std::set<std::string>{"BossMaps/Map0", "BossMaps/Map1"}))
        << "a start past the boss series falls back to the whole series";
}

TEST_F(LevelCatalogueTest, ARememberedLevelIsReturnedWithoutReadingTheStore) {
    LevelFolder folder(4, 2);
    Catalogue c(prefs, folder, 0);
    const auto first = c.catalogue->GetMap();
    // The data manager adds the version suffix to the bare key. Level 5 would be a boss, yet the
    // remembered normal level still has to win.
    c.data->SetInt("LEVEL", 5);
    EXPECT_EQ(c.catalogue->GetMap(), first);
    EXPECT_FALSE(c.game->IsBossMap());
    // Forgetting the map makes the next GetMap read level 5 from the store, and that call also
    // updates the boss flag.
    c.catalogue->SetMapLast(nullptr);
    EXPECT_EQ(c.catalogue->GetMap()->Path(), "BossMaps/Map0");
    EXPECT_TRUE(c.game->IsBossMap());
}

TEST_F(LevelCatalogueTest, TemplatesLoadOnceAndAreReusedModuloTheSeries) {
    LevelFolder folder(3, 1);
    Catalogue c(prefs, folder, 0);
    EXPECT_EQ(c.catalogue->numberMaps, 3) << "counted from the consecutive templates";
    EXPECT_EQ(c.catalogue->numberBossMaps, 1);
    // Indices wrap at the series length: 4 modulo 3 is 1, and 5 modulo 1 is 0. Equal results mean
    // the same template object, not a second load.
    EXPECT_EQ(c.catalogue->_GetMap(1), c.catalogue->_GetMap(4));
    EXPECT_EQ(c.catalogue->_GetBossMap(0), c.catalogue->_GetBossMap(5));
}

// A series count from the scene file is input: one beyond the documented limit is not allocated but
// counted from the templates found, and the levels still build.
TEST_F(LevelCatalogueTest, AnAbsurdSeriesCountIsCountedFromTheTemplatesFound) {
    struct Case {
        int authored;
        int expected;
        size_t reports;
    };
    // The limit itself is still accepted, and without a report, although the folder holds only
    // three templates. One more is reported once and replaced by the count of 3.
    const Case cases[] = {
        {std::numeric_limits<int>::max(), 3, 1},
        {ResourcesManager::MAX_SERIES_TEMPLATES + 1, 3, 1},
        {ResourcesManager::MAX_SERIES_TEMPLATES, ResourcesManager::MAX_SERIES_TEMPLATES, 0},
    };
    LevelFolder folder(3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authored);
        LogCapture log("game");
        Catalogue cat(prefs, folder, 0, 7, c.authored);
        EXPECT_EQ(cat.catalogue->numberMaps, c.expected);
        EXPECT_EQ(log.Count("more than the"), c.reports);
        EXPECT_EQ(cat.Current(), "Maps/Map0");
    }
}

TEST_F(LevelCatalogueTest, AMissingTemplateBuildsNothingAndSaysSo) {
    LevelFolder folder(2, 1);
    // Level 3 needs Maps/Map2, which lies within the authored count of 3, so it is neither counted
    // away nor drawn at random, but the folder ends at Maps/Map1.
    prefs.Store().SetInt("LEVEL1", 3);
    LogCapture log("game");
    Catalogue c(prefs, folder, 0, 7, 3);  // authored count larger than what the folder holds
    EXPECT_EQ(c.Current(), "(none)");
    EXPECT_TRUE(c.game->map() == nullptr);
    EXPECT_EQ(log.Count("no level template"), 1u);
}

TEST_F(LevelCatalogueTest, SkillToUnlockFollowsTheStoredIndex) {
    LevelFolder folder(1, 1);
    Catalogue c(prefs, folder, 0);
    ash::Scene& scene = c.app.GetScene();
    Skill* dash = scene.CreateNode("Dash")->AddComponent<Skill>();
    Skill* beam = scene.CreateNode("Beam")->AddComponent<Skill>();
    c.catalogue->unlockableSkills = {dash, beam};
    // The stored index is a position in the list above; 2 and 5 lie past its end and must give no
    // skill.
    for (int stored : {0, 1, 2, 5}) {
        c.data->SetMonsterIndex(stored);
        c.catalogue->SetupUnlockSkillIndex();
        Skill* expected = stored == 0 ? dash : stored == 1 ? beam : nullptr;
        EXPECT_EQ(c.catalogue->GetSkillToload().Get(), expected) << stored;
    }
}

TEST_F(LevelCatalogueTest, UnloadRequestsReleaseOnceAtTheNextFrame) {
    LevelFolder folder(1, 1);
    folder.WriteLevel("Spare/A");
    folder.WriteLevel("Spare/B");
    Catalogue c(prefs, folder, 0);
    // The returned handle is dropped at once, so this template stays in the cache with no user and
    // is the one the release should take.
    c.resources.Load<ash::Template>("Spare/A");
    const size_t cached = c.resources.CachedCount();
    for (int i = 0; i < 3; ++i) c.catalogue->UnloadUnusedAssets();
    EXPECT_EQ(c.resources.CachedCount(), cached) << "nothing is released before the next frame";
    c.app.Frame(0.1f);
    EXPECT_EQ(c.resources.CachedCount(), cached - 1);
    // Spare/B is just as unused as Spare/A was. If each request had queued a release of its own,
    // the next frame would drop it and the count would fall again.
    c.resources.Load<ash::Template>("Spare/B");
    c.app.Frame(0.1f);
    EXPECT_EQ(c.resources.CachedCount(), cached) << "the three requests were one";
}

}  // namespace
}  // namespace Kestrune::test
