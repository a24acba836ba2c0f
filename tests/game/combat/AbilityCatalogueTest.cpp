/*
 * Loads monsters and abilities through a Resources and checks that the roster uses the whole
 * catalogue, that evolved abilities beat their base versions, and that a broken ability file is
 * reported and yields no asset. RegisterGameTypes comes before the loads in each test. The broken
 * files are written under a temporary root, which the Resources of that test is pointed at.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/resources/Resources.h"
#include "game/combat/AbilityCatalogue.h"
#include "game/combat/AbilityHolder.h"
#include "game/combat/AnAbilitySO.h"
#include "game/core/GameTypes.h"
#include "game/entities/Monster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace Kestrune::test {
namespace {

namespace fs = std::filesystem;

/// Kind of the ability each slot of a monster template holds, or "" when the slot is empty.
std::string KindIn(const ash::Node& root, const char* slot) {
    const ash::Node* node = root.Find(slot);
    // A missing node, a node without a holder and a holder without an ability all end in the same
    // result, so callers need a single check.
    const AbilityHolder* holder = node ? node->GetComponent<AbilityHolder>() : nullptr;
    return holder && holder->ability ? holder->ability->kind : std::string();
}

TEST(AbilityCatalogue, EveryRosterMonsterCarriesTwoAbilitiesAndEveryKindIsUsed) {
    ash::Resources resources;
    RegisterGameTypes(resources);
    std::set<std::string> kinds;
    for (int id = 1; id <= 12; ++id) {
        for (const std::string suffix : {"", "Evolved"}) {
            const std::string path = "Monsters/Monster" + std::to_string(id) + suffix;
            auto tree = resources.Load<ash::Template>(path);
            // Fatal, because the lines below dereference the tree.
            ASSERT_TRUE(tree) << path;
            const std::string primary = KindIn(tree->Root(), "PrimaryAbility");
            const std::string second = KindIn(tree->Root(), "SecondAbility");
            EXPECT_FALSE(primary.empty()) << path;
            EXPECT_FALSE(second.empty()) << path;
            kinds.insert(primary);
            kinds.insert(second);
        }
    }
    // The set holds std::string, so each string_view is converted for the lookup. A kind passes if
    // a single slot among the 24 templates holds it.
    for (std::string_view kind : AbilityKinds()) EXPECT_TRUE(kinds.count(std::string(kind))) << kind << " is never used";
    EXPECT_EQ(resources.ErrorCount(), 0u);
}

TEST(AbilityCatalogue, EvolvedVersionsAreStronger) {
    ash::Resources resources;
    RegisterGameTypes(resources);
    for (const char* name : {"BlobSlam", "BatSonic", "DragonFlame", "BruteShield", "YetiSprint"}) {
        auto base = resources.Load<AnAbilitySO>(std::string("Abilities/") + name);
        auto evolved = resources.Load<AnAbilitySO>(std::string("Abilities/") + name + "Evolved");
        ASSERT_TRUE(base && evolved) << name;
        EXPECT_LT(evolved->cooldownTime, base->cooldownTime) << name;
        // The cooldown must drop strictly, while the active time may stay equal, as when both are
        // 0.
        EXPECT_GE(evolved->activeTime, base->activeTime) << name;
    }
}

struct BadFile {
    // Serves both as the test's name and as part of its folder's name, so it must be unique and
    // fit both uses.
    const char* name;
    const char* text;
    /// The file and field the report must name.
    const char* expected;
};

class BadAbilityFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadAbilityFile, IsReportedWithFileAndFieldAndLeftOut) {
    const BadFile& c = GetParam();
    const fs::path root = fs::temp_directory_path() / ("kestrune_abilities_" + std::string(c.name));
    // Clears what an aborted run may have left behind.
    fs::remove_all(root);
    fs::create_directories(root / "Abilities");
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Load reads the file.
    std::ofstream(root / "Abilities" / "Broken.json") << c.text;
    ash::Resources resources(ash::Resources::Settings{root});
    RegisterGameTypes(resources);
    LogCapture log("resources");
    EXPECT_EQ(resources.Load<AnAbilitySO>("Abilities/Broken"), nullptr);
    std::string all;
    for (const std::string& m : log.Messages()) all += m + "\n";
    EXPECT_GE(log.Count(c.expected), 1u) << all;
    fs::remove_all(root);
}

// Each text breaks one rule. A cooldown of -2 fails the 0-or-more check, while a Shield's
// activeTime of 0 fails a stricter one that wants more than 0.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAbilityFile,
    ::testing::Values(
        BadFile{"UnknownKind", R"({"kind": "Teleport", "cooldownTime": 1})", "Abilities/Broken.json: kind: unknown ability kind 'Teleport'"},
        BadFile{"MissingKind", R"({"cooldownTime": 1})", "Abilities/Broken.json: kind: missing"},
        BadFile{"NegativeCooldown", R"({"kind": "Heal", "cooldownTime": -2, "healAmount": 10})",
                "Abilities/Broken.json: cooldownTime: must be 0 or more"},
        BadFile{"MissingTemplate", R"({"kind": "Projectile", "cooldownTime": 1, "projectile": "Combat/Nowhere"})",
                "Abilities/Broken.json: projectile: needs a projectile template"},
        BadFile{"MissingEffectDuration", R"({"kind": "Shield", "cooldownTime": 1, "activeTime": 0})",
                "Abilities/Broken.json: activeTime: must be more than 0"},
        BadFile{"Malformed", R"({"kind": "Heal", )", "Abilities/Broken.json: malformed JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestrune::test
