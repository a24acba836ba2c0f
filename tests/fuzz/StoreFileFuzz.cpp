// Whatever bytes lie where the preference store expects its file: it opens (or moves them aside), reads,
// writes and saves without crashing, and what it saved reads back.
#include "engine/prefs/PrefStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ash::fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path dir = ash::fuzz::Scratch() / "store";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    const std::filesystem::path file = dir / "prefs.db";
    ash::fuzz::WriteFile(file, data, size);
    {
        ash::PrefStore store(file);
        const int32_t level = store.GetInt("LEVEL1", 1);
        (void)store.GetString("MONSTERSDATA1", "{}");
        (void)store.GetFloat("SKILLUNLOCK1");
        store.SetInt("LEVEL1", level == INT32_MAX ? level : level + 1);
        store.SetString("PSEUDO1", "Fuzz");
        store.DeleteKey("RANK1");
        const bool saved = store.Save();
        if (saved != (store.State() == ash::PrefStore::OpenState::Opened ||
                      store.State() == ash::PrefStore::OpenState::Recovered))
            std::abort();
        if (!saved) return 0;
    }
    ash::PrefStore reopened(file);
    if (reopened.State() != ash::PrefStore::OpenState::Opened || reopened.GetString("PSEUDO1") != "Fuzz") std::abort();
    return 0;
}
