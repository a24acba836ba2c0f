// The publisher configuration file, loaded the way the publisher root loads it.
#include "engine/resources/Resources.h"
#include "game/publisher/VXConfig.h"
#include "tests/fuzz/FuzzSupport.h"

// Each input replaces VXConfigData.json in a private copy of the resources, from which the config
// is then built and dropped, so only a failure on the way shows.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ash::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = ash::fuzz::CopyOfResources();
    ash::fuzz::WriteFile(root / "VXConfigData.json", data, size);
    // Made anew after the write, so this object carries nothing over from the previous input.
    ash::Resources resources(ash::Resources::Settings{.root = root});
    const Kestrune::GameUtils::VXConfig config = Kestrune::GameUtils::VXConfig::Create(resources);
    (void)config;
    return 0;
}
