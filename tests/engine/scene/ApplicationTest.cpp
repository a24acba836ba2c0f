/*
 * Drives whole Application objects through signals, frame loops and quitting, and checks which
 * frames ran and which handlers were called. A signal only requests the quit: the frame loop stops
 * running frames, and the test then calls Quit itself to get the shutdown handlers. Signal
 * handlers and the Recorder journal belong to the process, not to one Application, so tests reset
 * them.
 */
#include "engine/scene/Application.h"
#include "tests/engine/core/AssertCapture.h"
#include "tests/engine/scene/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

TEST(Application, TerminationSignalsTakeTheNormalQuitPath) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        // The journal outlives each Application, so entries from the previous pass must be dropped
        // first.
        TakeJournal();
        Application app;
        Application::InstallSignalHandlers();
        app.GetScene().CreateNode("n")->AddComponent<Recorder>()->label = "a";
        std::vector<std::string> order;
        app.onQuitting.Subscribe([&] { order.push_back("store saved"); });
        app.RunFrames(2);
        // raise returns after the handler has run, so the request is already pending when the next
        // loop begins.
        std::raise(sig);
        const uint64_t before = app.GetTime().FrameCount();
        app.RunFrames(100);
        EXPECT_EQ(app.GetTime().FrameCount(), before) << "no frame runs once quit is requested";
        ASSERT_TRUE(app.QuitRequested());
        app.Quit();
        auto journal = TakeJournal();
        journal.insert(journal.end(), order.begin(), order.end());
        EXPECT_THAT(journal, ElementsAre("r.create", "r.enable", "a.start", "a.quit", "a.disable", "a.destroy",
                                         "store saved"));
    }
    // Signal dispositions are process-wide. Without the reset a later test, or an interrupt from
    // the keyboard, would still reach the installed handler.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

// The program installs the handlers first and builds the game after: a signal in between waits for the
// first frame loop, which then runs no frame.
TEST(Application, ASignalBeforeTheGameIsBuiltStopsItsFirstFrame) {
    Application::InstallSignalHandlers();
    std::raise(SIGTERM);
    Application app;
    bool saved = false;
    app.onQuitting.Subscribe([&] { saved = true; });
    app.RunFrames(10);
    EXPECT_EQ(app.GetTime().FrameCount(), 0u);
    app.Quit();
    EXPECT_TRUE(saved);
    std::signal(SIGTERM, SIG_DFL);
}

class Flusher : public Behaviour {
    ASH_COMPONENT(Flusher)

protected:
    void OnUpdate() override { GetScene()->FlushDestroyed(); }
};

TEST(Application, FlushingDestructionInsideAFrameAsserts) {
    Application app;
    Scene& scene = app.GetScene();
    Node* doomed = scene.CreateNode("doomed");
    scene.Destroy(doomed);
    scene.FlushDestroyed();  // between frames: what loaders do
    EXPECT_EQ(scene.RootCount(), 0u);

    // Created after the permitted flush, so the count below covers the flush made from OnUpdate:
    // one component, one frame, one failure.
    AssertCapture asserts;
    scene.CreateNode("flusher")->AddComponent<Flusher>();
    app.RunFrames(1);
    ASSERT_EQ(asserts.Failures().size(), 1u);
    EXPECT_NE(asserts.Failures()[0].find("between frames"), std::string::npos) << asserts.Failures()[0];
}

TEST(Application, RunSecondsUsesTheManualClock) {
    Application app;
    app.RunSeconds(1.0, 0.1f);
    EXPECT_EQ(app.GetTime().FrameCount(), 10u);
    // 0.1f is not exactly a tenth, so ten steps add up to 1.0 only within a tolerance.
    EXPECT_NEAR(app.GetTime().GameTime(), 1.0, 1e-5);
}

TEST(Application, SameSeedReplaysTheSameRun) {
    auto run = [](uint64_t seed) {
        Application app(Application::Settings{.seed = seed});
        std::vector<int> draws;
        for (int i = 0; i < 20; ++i) draws.push_back(app.GetRandom().Range(0, 100));
        return draws;
    };
    // Each call builds its own Application, so the draws start from the seed. Twenty draws make an
    // accidental match between seeds 9 and 10 very unlikely.
    EXPECT_EQ(run(9), run(9));
    EXPECT_NE(run(9), run(10));
}

}  // namespace
}  // namespace ash::test
