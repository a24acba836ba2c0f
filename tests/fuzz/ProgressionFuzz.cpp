// The progression tables, each read through the resource loader and then checked the way the screen that
// uses it checks it. The first byte picks the table (modulo six, in the order of kFiles); the rest is its file.
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "game/core/GameTypes.h"
#include "game/progression/BonusTable.h"
#include "game/progression/ChallengeCatalogue.h"
#include "game/progression/ChestRewardTable.h"
#include "game/progression/CoinRewardsSO.h"
#include "game/progression/RankTable.h"
#include "game/progression/SkinCatalogue.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>
#include <string_view>

namespace {

// Writes the input over one of six table files in the private resources copy, loads it by its path
// without extension and, if the load yields a table, runs that table's own check, whose result is
// dropped. The original texts and the index of the last table written persist between inputs. They
// let each input undo the previous one, so at most one table differs from its original during a
// load.
template <class T, class Check>
void LoadAndCheck(ash::Resources& resources, std::string_view path, Check&& check) {
    if (auto table = resources.Load<T>(path)) check(*table, std::string(path) + ".json");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ash::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Kestrune;
    // Without a first byte there is no table to pick, and --size would wrap around.
    if (size == 0) return 0;
    // The switch below depends on this order: a first byte of 8 gives 8 % 6 = 2, which must stay
    // Bonuses.
    static constexpr const char* kFiles[] = {"CoinRewards", "ChestRewards", "Bonuses", "Ranks", "Challenges", "Skins"};
    const size_t table = data[0] % std::size(kFiles);
    // A one-byte input leaves size 0 and so writes an empty table file.
    ++data, --size;
    const std::filesystem::path& root = ash::fuzz::CopyOfResources();
    const std::string path = std::string("Progression/") + kFiles[table];
    // Each input writes only its own table, so the file it replaced is put back first.
    static const auto originals = [&] {
        // Filled once, before this harness writes any table; read later, it could keep fuzzed text
        // as an original.
        std::vector<std::string> texts;
        for (const char* name : kFiles) {
            std::ifstream in(root / "Progression" / (std::string(name) + ".json"), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return texts;
    }();
    // Starting at 0, the first input merely rewrites CoinRewards with its own text.
    static size_t lastTable = 0;
    const std::string& previous = originals[lastTable];
    ash::fuzz::WriteFile(root / "Progression" / (std::string(kFiles[lastTable]) + ".json"),
                         reinterpret_cast<const uint8_t*>(previous.data()), previous.size());
    lastTable = table;
    // Must follow the restore: when two inputs in a row pick the same table, the other order would
    // replace this input with the original.
    ash::fuzz::WriteFile(root / (path + ".json"), data, size);

    static ash::Application app;
    ash::Resources resources(app, ash::Resources::Settings{.root = root});
    // The Application is kept across inputs, but this Resources lasts for one call, so the types
    // are registered each time.
    RegisterGameTypes(resources);
    switch (table) {
        case 0:
            LoadAndCheck<CoinRewardsSO>(resources, path, [](const CoinRewardsSO& t, const std::string&) {
                (void)t.Validated([](std::string_view, std::string_view) {});
            });
            break;
        case 1:
            // Taken by value, so Validate works on a copy of the loaded table.
            LoadAndCheck<ChestRewardTable>(resources, path, [](ChestRewardTable t, const std::string& file) {
                (void)t.Validate(file);
            });
            break;
        case 2:
            LoadAndCheck<BonusTable>(resources, path, [](BonusTable t, const std::string& file) {
                (void)t.Validate(file);
            });
            break;
        case 3:
            LoadAndCheck<RankTable>(resources, path, [](const RankTable& t, const std::string& file) {
                (void)CheckLadder(t, file);
            });
            break;
        case 4:
            LoadAndCheck<ChallengeCatalogue>(resources, path, [](const ChallengeCatalogue& t, const std::string& file) {
                (void)CheckChallenges(t, file);
            });
            break;
        // Only index 5, Skins, gets here, as the modulo keeps table below 6.
        default:
            LoadAndCheck<SkinCatalogue>(resources, path, [](const SkinCatalogue& t, const std::string& file) {
                (void)CheckSkins(t, file);
            });
            break;
    }
    return 0;
}
