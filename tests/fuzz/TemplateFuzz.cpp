// Level and scene templates, built the way the game builds them: the input stands for every normal and
// boss level (the first byte even) or for the game's scene (odd), and a headless run plays one level
// through instantiation, the first frames, a win and the next level's build.
#include "game/core/HeadlessDemo.h"
#include "tests/fuzz/FuzzSupport.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ash::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool scene = data[0] & 1;
    ++data, --size;
    const std::filesystem::path& root = ash::fuzz::CopyOfResources();
    // Every input starts from the authored files; only the fuzzed ones change.
    static const auto originals = [&] {
        std::vector<std::pair<std::filesystem::path, std::string>> files;
        for (const char* folder : {"Maps", "BossMaps", "Scenes"})
            for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
                std::ifstream in(entry.path(), std::ios::binary);
                files.emplace_back(entry.path(), std::string(std::istreambuf_iterator<char>(in), {}));
            }
        return files;
    }();
    for (const auto& [file, text] : originals) {
        const bool isScene = file.parent_path().filename() == "Scenes";
        if (isScene == scene) {
            ash::fuzz::WriteFile(file, data, size);
        } else {
            ash::fuzz::WriteFile(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        }
    }
    const std::filesystem::path dataDir = ash::fuzz::Scratch() / "data";
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    (void)Kestrune::RunHeadlessDemo(Kestrune::HeadlessDemoOptions{
        .dataDir = dataDir, .resourcesRoot = root, .wins = 1, .loseFirst = false});
    return 0;
}
