/*
 * Takes the progression files through two stages, loading by ash::Resources and then the check
 * function for that table, and looks at what each stage logs. One test loads the files under
 * ASH_TEST_RESOURCES and expects no message at all. The other writes one faulty file at a time to
 * a temporary directory and expects a message that names the file and the field. Loading logs to
 * "resources" and the checks to "progression", so both captures have to exist before the first
 * Load.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/resources/Resources.h"
#include "game/core/GameTypes.h"
#include "game/progression/ChallengeCatalogue.h"
#include "game/progression/RankTable.h"
#include "game/progression/SkinCatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace Kestrune::test {
namespace {

/// Every message of both the loader and the checks, one per line.
std::string All(const LogCapture& a, const LogCapture& b) {
    std::string all;
    for (const LogCapture* log : {&a, &b})
        for (const std::string& m : log->Messages()) all += m + "\n";
    return all;
}

TEST(ProgressionFiles, TheCommittedLadderChallengesAndSkinsAreSound) {
    ash::Resources resources(ash::Resources::Settings{ASH_TEST_RESOURCES});
    RegisterGameTypes(resources);
    LogCapture loader("resources");
    LogCapture checks("progression");
    auto ranks = resources.Load<RankTable>("Progression/Ranks");
    auto challenges = resources.Load<ChallengeCatalogue>("Progression/Challenges");
    auto skins = resources.Load<SkinCatalogue>("Progression/Skins");
    // The checks below dereference all three results, so a failed load has to end the test here.
    ASSERT_TRUE(ranks && challenges && skins);
    const CheckedLadder ladder = CheckLadder(*ranks, "Progression/Ranks.json");
    EXPECT_EQ(ladder.thresholds.size(), ranks->levelsTreshholds.size());
    // A lower bound, so challenges may be added freely as long as at least eight pass the check.
    EXPECT_GE(CheckChallenges(*challenges, "Progression/Challenges.json").size(), 8u);
    EXPECT_EQ(CheckSkins(*skins, "Progression/Skins.json").size(), skins->skins.size());
    // The sizes alone would miss a complaint that removes nothing, such as fewer badges than
    // ranks, so both logs must be empty too.
    EXPECT_TRUE(loader.Messages().empty() && checks.Messages().empty()) << All(loader, checks);
}

TEST(ProgressionFiles, AFaultInAFileIsReportedWithTheFileAndTheField) {
    struct Case {
        const char* path;
        const char* text;
        const char* expected;
    };
    // A row does not say which stage should report its fault, because the two logs are joined
    // before the search.
    const Case cases[] = {
        {"Progression/Ranks", R"({"levelsTreshholds": [0, 100, "lots"]})",
         "Progression/Ranks.json: levelsTreshholds[2]: expected"},
        {"Progression/Ranks", R"({"levelsTreshholds": [0, 300, 200], "ranksIcons": ["UI/Nowhere"]})",
         "Progression/Ranks.json: levelsTreshholds[2]: 200 is not above"},
        {"Progression/Challenges", R"({"challenges": [{"name": "A", "targetChallenge": "WINS", "targetCounter": 2.5}]})",
         "Progression/Challenges.json: challenges[0].targetCounter: expected"},
        {"Progression/Challenges", R"({"challenges": [{"name": "A", "targetChallenge": "JUMPS"}]})",
         "Progression/Challenges.json: challenges[0].targetChallenge: 'JUMPS' is no counter"},
        {"Progression/Skins", R"({"skins": [{"id": "A"}, {"id": "B", "bodyColor": "teal"}]})",
         "Progression/Skins.json: skins[1].bodyColor"},
        {"Progression/Skins", R"({"skins": [{"id": "A"}, {"id": "B", "part": "Cape"}]})",
         "Progression/Skins.json: skins[1].part: 'Cape'"},
        {"Progression/Skins", R"({"skins": [{"id": "A"}, )", "Progression/Skins.json: malformed JSON"},
    };
    for (const Case& c : cases) {
        // Several rows use the same path, so each gets its own directory and its own Resources and
        // cannot meet the file or table of the row before.
        TempDir root;
        root.Write(std::string(c.path) + ".json", c.text);
        ash::Resources resources(ash::Resources::Settings{root.Path()});
        RegisterGameTypes(resources);
        LogCapture loader("resources");
        LogCapture checks("progression");
        const std::string file = std::string(c.path) + ".json";
        if (std::string(c.path) == "Progression/Ranks") {
            // When no table comes back the check is skipped, and the loader's own message has to
            // contain the expected text.
            if (auto t = resources.Load<RankTable>(c.path)) CheckLadder(*t, file);
        } else if (std::string(c.path) == "Progression/Challenges") {
            if (auto t = resources.Load<ChallengeCatalogue>(c.path)) CheckChallenges(*t, file);
        } else if (auto t = resources.Load<SkinCatalogue>(c.path)) {
            CheckSkins(*t, file);
        }
        // A substring search, so further complaints about the same file do no harm.
        EXPECT_NE(All(loader, checks).find(c.expected), std::string::npos) << c.text << "\n" << All(loader, checks);
    }
}

}  // namespace
}  // namespace Kestrune::test
