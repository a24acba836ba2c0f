/*
 * Boots the publisher root through PublisherHarness and checks its contract from outside: creation
 * order, one root per run, level bookkeeping, launch counting and the diagnostics of a store
 * build. Every table row builds its own harness, so stored counters and the registered root start
 * afresh. Preferences and the build kind are set before Boot, because the assertions read what the
 * root made of them while starting. Services and a second root are added afterwards, and frames
 * are run where the outcome is only expected later.
 */
#include "tests/game/publisher/PublisherHarness.h"

#include "game/publisher/ABTestingManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/AppAnalyticsManager.h"
#include "game/publisher/RequestManager.h"
#include "game/publisher/GdprManager.h"
#include "game/publisher/ServiceManagers.h"
#include "game/publisher/SocialManager.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/VibrationManager.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/SoundResourcesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using GameUtils::VXManager;

// Attribution service that only keeps the names of the events it is sent, in order, so a test can
// tell when they arrive as well as whether they do.
class RecordingService : public GameUtils::MmpBaseManager {
    ASH_COMPONENT(RecordingService)
    std::vector<std::string> events;
    void SendEvent(const std::string& name) override { events.push_back(name); }
};

TEST(PublisherRootTest, ManagersAreCreatedInTheirFixedOrderAndAllRegister) {
    PublisherHarness h;
    VXManager& root = h.Boot();
    const ash::Node& node = root.GetNode();
    // Fatal on failure, because the lines below index the components from 0.
    ASSERT_GT(node.ComponentCount(), 10u);
    EXPECT_EQ(node.ComponentAt(0), &root) << "the root is created first";
    // Compares each component with the one before it, so equal execution orders are accepted and
    // only a step backwards fails.
    for (size_t i = 1; i < node.ComponentCount(); ++i)
        EXPECT_LE(node.ComponentAt(i - 1)->Type().executionOrder, node.ComponentAt(i)->Type().executionOrder)
            << node.ComponentAt(i)->Type().name;

    EXPECT_TRUE(root.dataManager() != nullptr);
    EXPECT_TRUE(root.analyticsManager() != nullptr);
    EXPECT_TRUE(root.appAnalyticsManager() != nullptr);
    EXPECT_TRUE(root.abTestingManager() != nullptr);
    EXPECT_TRUE(root.mmpManager() != nullptr);
    EXPECT_TRUE(root.requestManager() != nullptr);
    EXPECT_TRUE(root.socialManager() != nullptr);
    EXPECT_TRUE(root.gdprManager() != nullptr);
    EXPECT_TRUE(root.noInternetManager() != nullptr);
    EXPECT_TRUE(root.pushNotificationManager() != nullptr);
    EXPECT_TRUE(root.vibrationManager() != nullptr);
    EXPECT_TRUE(root.i18nManager() != nullptr);
    EXPECT_TRUE(root.adsManager() != nullptr);
    EXPECT_TRUE(root.settingManager() != nullptr);
    EXPECT_TRUE(root.soundManager() != nullptr);
    // The language manager stores the first-run language from its creation handler: the store was there.
    EXPECT_TRUE(h.prefs.Store().HasKey("LANGUAGE1"));
    // A second key that must exist straight after Boot, with no frame run in between.
    EXPECT_TRUE(h.prefs.Store().HasKey("TIMESTAMP1"));
    EXPECT_NE(node.FindInSubtree<GameUtils::SoundResourcesManager>(true), nullptr);
}

TEST(PublisherRootTest, ASecondRootRemovesItselfAndItsManagersStayUnregistered) {
    PublisherHarness h;
    VXManager& root = h.Boot();
    // Kept as a plain pointer so that a later comparison shows whether the duplicate took over the
    // registration.
    GameUtils::SoundManager* sound = root.soundManager().Get();
    // Build a second root the same way, bypassing the bootstrapper's own guard.
    auto second = std::make_unique<ash::Node>("VXManager (2)");
    // Both components are attached while the node is still outside the scene; Adopt then brings
    // them in together, root first.
    second->AddComponent<VXManager>();
    auto* duplicateSound = second->AddComponent<GameUtils::SoundManager>();
    ash::Ref<ash::Node> secondRef = h.app.GetScene().Adopt(std::move(second));
    EXPECT_EQ(VXManager::Of(h.context).Get(), &root);
    EXPECT_EQ(root.soundManager().Get(), sound);
    // The duplicate manager must not have gone through creation, otherwise it could have replaced
    // the registered one checked above.
    EXPECT_FALSE(duplicateSound->IsCreated());
    // The rejected root goes away with the frame, after which the reference to its node reads as
    // null.
    h.Frames(1);
    EXPECT_TRUE(secondRef == nullptr);
    EXPECT_EQ(&GameUtils::VXBootstrapper::ExecuteVXManager(h.app), &root) << "one root per run";
}

TEST(PublisherRootTest, LevelStartAndFinishStrictlyAlternate) {
    struct Case {
        const char* name;
        std::vector<std::function<void(VXManager&)>> calls;
        int games, played, won;
        size_t sessionGames;
    };
    // The three calls the rows are composed of; 3 is just the level passed, and no expectation
    // depends on it.
    auto start = [](VXManager& r) { r.OnGameStarted(3); };
    auto win = [](VXManager& r) { r.OnGameFinished(true); };
    auto lose = [](VXManager& r) { r.OnGameFinished(false); };
    // Only a finish that follows an open start counts. In "start, lose, lose" the start gives one
    // game, the first loss closes it as played and not won, and the second loss finds nothing
    // open, leaving 1, 1, 0.
    const Case cases[] = {
        {"finish without a start", {win}, 0, 0, 0, 0},
        {"two starts count one game", {start, start}, 1, 0, 0, 1},
        {"start, win", {start, win}, 1, 1, 1, 1},
        {"start, lose, lose", {start, lose, lose}, 1, 1, 0, 1},
        {"two levels", {start, win, start, lose}, 2, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublisherHarness h;
        VXManager& root = h.Boot();
        for (const auto& call : c.calls) call(root);
        const GameUtils::VXDataManager& data = *root.dataManager();
        EXPECT_EQ(data.GetPlayerGameCount(), c.games);
        EXPECT_EQ(data.GetLevelPlayed(), c.played);
        EXPECT_EQ(data.GetLevelWon(), c.won);
        // The session list must agree with the stored game count, so an ignored start may not add
        // an entry either.
        EXPECT_EQ(root.analyticsManager()->GetSession().games.size(), c.sessionGames);
    }
}

TEST(PublisherRootTest, LaunchCountGrowsOncePerRunAndTheTwentiethSendsItsEvent) {
    struct Case {
        int previousRuns;
        bool firstLaunch;
        size_t launchEvents;
    };
    // The stored value is the number of earlier runs and Boot adds this one: 19 becomes 20 and
    // sends the event, while 18 becomes 19 and 20 becomes 21, which send nothing. Only a stored 0
    // counts as a first launch.
    const Case cases[] = {{0, true, 0}, {1, false, 0}, {18, false, 0}, {19, false, 1}, {20, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previousRuns);
        PublisherHarness h;
        // Has to be in the store before Boot, which counts this launch on top of it.
        h.prefs.Store().SetInt("VX_PLAYER_LAUNCH_COUNT1", c.previousRuns);
        VXManager& root = h.Boot();
        auto* service = h.app.GetScene().CreateNode("Attribution")->AddComponent<RecordingService>();
        root.mmpManager()->AddService(service);
        h.Frames(2);
        EXPECT_EQ(root.GetPlayerLaunchCount(), c.previousRuns + 1);
        EXPECT_EQ(root.IsFirstTimeAppLaunched(), c.firstLaunch);
        EXPECT_TRUE(service->events.empty()) << "not before the attribution services are initialised";
        // The launch event is held back until this call, so the service added after Boot still
        // receives it.
        root.mmpManager()->Init();
        // Counts this one event name only, so other events reaching the service do not disturb the
        // result.
        EXPECT_EQ(std::count(service->events.begin(), service->events.end(), "20_game_launch"), long(c.launchEvents));
    }
}

TEST(PublisherRootTest, StoreBuildsSwitchEveryDiagnosticOff) {
    // The same configuration asks for diagnostics in both passes; only the build kind differs, so
    // it alone must decide whether they survive.
    for (bool development : {true, false}) {
        SCOPED_TRACE(development);
        PublisherHarness h(R"({"activeLogs": 7, "ABDebugLog": true})");
        h.context.platform.SetDevelopmentBuild(development);
        VXManager& root = h.Boot();
        EXPECT_EQ(root.vxConfig.activeLogs, development ? GameUtils::VXLogCategories(7) : GameUtils::VXLogCategories::None);
        EXPECT_EQ(root.vxConfig.ABDebugLog, development);
    }
}

}  // namespace
}  // namespace Kestrune::test
