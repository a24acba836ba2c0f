#include "tests/app/RunGame.h"

#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

namespace Kestrune::App::test {
namespace {

namespace fs = std::filesystem;

// The signal waits for the program from its first instruction, so it comes before any frame, however fast
// or slow the machine: the earliest a quit request can come.
TEST(QuitSignals, ASignalDuringStartUpEndsThroughTheQuitPathAndTheStoreIsSaved) {
    struct Case {
        const char* name;
        int signal;
        std::vector<std::string> args;
        const char* said;
    };
    // Far more frames than a run could play before a handler installed too late would miss the signal.
    const Case cases[] = {
        {"SIGTERM, scene run", SIGTERM, {"--frames", "1000000"}, "ran 0 frames"},
        {"SIGINT, scene run", SIGINT, {"--frames", "1000000"}, "ran 0 frames"},
        {"SIGTERM, demo", SIGTERM, {"--demo"}, "quit requested: the demo stops here\ndemo stopped\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshFolder("kestrune-signal-");
        GameRun run{.args = {"--headless", "--data-dir", dir.string()}, .pendingSignal = c.signal};
        run.args.insert(run.args.end(), c.args.begin(), c.args.end());
        const GameExit exit = RunGame(run);
        EXPECT_TRUE(exit.Exited(0)) << exit.Describe();
        EXPECT_NE(exit.out.find(c.said), std::string::npos) << exit.Describe();

        // The publisher's store stamps its first start while the game is built, and nothing but the quit
        // path saves before the first frame: finding the stamp in the file shows the store was saved.
        const ash::PrefStore store(dir / "prefs.db");
        EXPECT_TRUE(store.HasKey("TIMESTAMP1"));
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace Kestrune::App::test
