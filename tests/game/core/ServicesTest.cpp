/*
 * Checks how a session's shared services are found as components are created, and the helpers that
 * components inherit for delayed calls, destruction, screen scale and text entry. Service tests
 * build free trees with AddService, hand them to the scene and compare the handles in GameServices
 * with the components they added. A Probe stands in for an ordinary component: it notes whether
 * the services were complete at its creation and logs the callbacks it receives. Time passes only
 * when a test runs frames, so each delay can be counted exactly.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/core/Cam.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameServices.h"
#include "game/core/Player.h"
#include "game/core/ResourcesManager.h"
#include "game/base/VXBehaviour.h"
#include "game/publisher/VXManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

/// A component that remembers what the shared services were when it was created.
class Probe : public VXBehaviour {
    ASH_COMPONENT(Probe)
    bool sawInit = false;
    // Texts from deferred calls and keyboard callbacks, in the order they arrive.
    std::vector<std::string> log;
    /// Set to true by the destruction hook (the component itself is gone by then).
    bool* destroyHookRan = nullptr;

    // The callback holds a plain pointer to this probe but its own copy of the text, so the
    // caller's string need not outlive the wait.
    void Defer(float delay, bool realTime, std::string what) {
        InvokeCallback(delay, [this, what] { log.push_back(what); }, realTime);
    }

protected:
    void OnCreate() override {
        // The base hook goes first, so that sawInit records the services as they are after the
        // lookup tied to creation, not before it.
        VXBehaviour::OnCreate();
        sawInit = IsInit();
    }
    void OnDestroyNotQuitting() override {
        if (destroyHookRan) *destroyHookRan = true;
    }
};

/// The user clears the field, types `text` and confirms.
void Answer(ash::TextKeyboard& keyboard, const std::string& text) {
    while (!keyboard.Text().empty()) keyboard.Backspace();
    keyboard.Type(text);
    keyboard.Confirm();
}

class ServicesTest : public ::testing::Test {
protected:
    /// Builds a free tree with one node per service under `root`, each active or not.
    std::unique_ptr<ash::Node> Root(const std::string& name) { return std::make_unique<ash::Node>(name); }
    // The node is given its active state while still outside the scene. The returned pointer stays
    // good after the tree is adopted, because adoption moves ownership of the root and not the
    // nodes themselves.
    template <class T>
    T* AddService(ash::Node& root, const std::string& name, bool active = true) {
        auto* node = root.AddChild(std::make_unique<ash::Node>(name));
        node->SetActive(active);
        return node->AddComponent<T>();
    }
    /// Every service but the game, active, under `root`.
    void AddServicesButTheGame(ash::Node& root) {
        AddService<DataManager>(root, "Data");
        AddService<ResourcesManager>(root, "Resources");
        AddService<Player>(root, "Player");
        AddService<Cam>(root, "Cam");
    }

    // The order of these members matters. The store must outlive the application, and each
    // reference below is initialised from the member before it; the context line also wires the
    // store in, so a test body starts with a session ready for services.
    PrefsScope prefs;
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    GameContext& context = prefs.Wire(InstallGameContext(scene));
    GameServices& services = context.services;
};

// Services placed in different roots, some on inactive objects: the first component created with the whole
// scene in place finds them all.
TEST_F(ServicesTest, FirstCreationFindsEveryServiceAcrossRootsAndInactiveObjects) {
    struct Case {
        const char* name;
        bool gameActive, storeActive, camActive;
        bool splitRoots;
    };
    const Case cases[] = {
        {"all active, one root", true, true, true, false},
        {"game inactive", false, true, true, false},
        {"store and camera inactive, several roots", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an application and context of its own, since services found once are
        // kept and would hide what the next case finds.
        ash::Application local;
        ash::Scene& s = local.GetScene();
        const GameServices& found = prefs.Wire(InstallGameContext(s)).services;
        auto first = Root("First");
        auto second = Root("Second");
        // With a single root this is just another name for the first one, and the second root
        // stays empty and is never adopted.
        ash::Node& other = c.splitRoots ? *second : *first;
        auto* game = AddService<Game>(*first, "Game", c.gameActive);
        auto* store = AddService<DataManager>(other, "Data", c.storeActive);
        auto* resources = AddService<ResourcesManager>(other, "Resources");
        auto* player = AddService<Player>(*first, "Player");
        auto* cam = AddService<Cam>(other, "Cam", c.camActive);
        // Inactive holder: nothing is created until every root is in the scene.
        auto probeHolder = Root("Probe");
        probeHolder->SetActive(false);
        auto* probe = probeHolder->AddComponent<Probe>();
        s.Adopt(std::move(first));
        if (c.splitRoots) s.Adopt(std::move(second));
        // The unique pointer is empty after the move, so the probe's node has to be activated
        // through the pointer Adopt returns.
        ash::Node* holder = s.Adopt(std::move(probeHolder));
        holder->SetActive(true);

        // No publisher root was added, so the services count as complete without one.
        EXPECT_TRUE(probe->sawInit);
        EXPECT_EQ(found.game.Get(), game);
        EXPECT_EQ(found.dataManager.Get(), store);
        EXPECT_EQ(found.resourcesManager.Get(), resources);
        EXPECT_EQ(found.player.Get(), player);
        EXPECT_EQ(found.cam.Get(), cam);
        local.Quit();
    }
}

TEST_F(ServicesTest, TwoCandidatesGoToTheFirstInRootThenDepthOrder) {
    auto root = Root("Scene");
    AddServicesButTheGame(*root);
    // DeepGame lies one level deeper than LaterGame but in an earlier branch. A search by depth
    // level would pick LaterGame; the expected one walks each branch to its end first.
    auto* nested = root->AddChild(std::make_unique<ash::Node>("Nested"));
    auto* deepGame = AddService<Game>(*nested, "DeepGame");
    auto* laterGame = AddService<Game>(*root, "LaterGame");
    scene.Adopt(std::move(root));
    EXPECT_EQ(services.game.Get(), deepGame);
    EXPECT_NE(services.game.Get(), laterGame);
}

TEST_F(ServicesTest, DestroyedServiceIsLookedUpAgainByTheNextCreation) {
    auto root = Root("Scene");
    auto* game = AddService<Game>(*root, "Game");
    AddServicesButTheGame(*root);
    ash::Node* live = scene.Adopt(std::move(root));
    ASSERT_TRUE(services.IsInit());

    scene.Destroy(&game->GetNode());
    // Destruction is given a frame to take effect before the handle is tested.
    app.Frame(1.f / 60.f);
    // The handle reads as null once its component is gone, and one missing service is enough to
    // make the whole set incomplete.
    EXPECT_TRUE(services.game == nullptr);
    EXPECT_FALSE(services.IsInit());

    // The replacement's own creation fills the gap; no further component is needed, as the other
    // four services are still in place.
    auto* replacement = scene.CreateNode("NewGame", live)->AddComponent<Game>();
    EXPECT_EQ(services.game.Get(), replacement);
    EXPECT_TRUE(services.IsInit());
}

TEST_F(ServicesTest, RunTimeCreationOnlyRefreshesThePublisherRoot) {
    auto root = Root("Scene");
    auto* game = AddService<Game>(*root, "Game");
    AddServicesButTheGame(*root);
    scene.Adopt(std::move(root));
    // The set is complete at this point although the publisher is missing, which is why the
    // publisher is still looked up later when the other services are settled.
    ASSERT_TRUE(services.vxManager == nullptr);

    // A second game appearing later (an instantiated level, say) is not published: discovery is done.
    auto* publisher = scene.CreateNode("Publisher")->AddComponent<GameUtils::VXManager>();
    auto* intruder = scene.CreateNode("LateGame")->AddComponent<Game>();
    auto* probe = scene.CreateNode("Late")->AddComponent<Probe>();
    EXPECT_TRUE(probe->sawInit);
    EXPECT_EQ(services.game.Get(), game);
    EXPECT_NE(services.game.Get(), intruder);
    EXPECT_EQ(services.vxManager.Get(), publisher);
}

TEST_F(ServicesTest, IncompleteSceneLeavesServicesUnsetAndKeepsScanning) {
    auto* probe = scene.CreateNode("Alone")->AddComponent<Probe>();
    EXPECT_FALSE(probe->sawInit);
    // A service is published as soon as it is found, even while the other four are missing, so a
    // set handle does not mean the whole set is ready.
    auto* game = scene.CreateNode("Game")->AddComponent<Game>();
    EXPECT_EQ(services.game.Get(), game);
    EXPECT_FALSE(services.IsInit());
}

TEST_F(ServicesTest, InvokeCallbackWaitsOnTheChosenClock) {
    struct Case {
        const char* name;
        float delay;
        bool realTime;
        float timeScale;
        // Frames are counted from 1, and the call is expected during the frame with this number.
        int framesBeforeCall;  // frames of 0.1 s real time; -1: never within 10 frames
    };
    // A delay of 0.25 s in steps of 0.1 s is not yet over after 0.2 s and is over at 0.3 s, hence
    // frame 3. With a time scale of 0 the game clock stands still and the call never comes, while
    // real time goes on and still gives frame 3.
    const Case cases[] = {
        {"zero delay still waits for a later frame", 0.f, false, 1.f, 1},
        {"game clock", 0.25f, false, 1.f, 3},
        {"game clock stopped", 0.25f, false, 0.f, -1},
        {"real time while the game clock is stopped", 0.25f, true, 0.f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ash::Application local;
        auto* probe = local.GetScene().CreateNode("p")->AddComponent<Probe>();
        local.GetTime().SetTimeScale(c.timeScale);
        probe->Defer(c.delay, c.realTime, "called");
        EXPECT_TRUE(probe->log.empty()) << "never at once";
        int calledAt = -1;
        for (int frame = 1; frame <= 10 && calledAt < 0; ++frame) {
            local.Frame(0.1f);
            if (!probe->log.empty()) calledAt = frame;
        }
        EXPECT_EQ(calledAt, c.framesBeforeCall);
        // One entry if the call came, none for the stopped clock.
        EXPECT_LE(probe->log.size(), 1u);
    }
}

TEST_F(ServicesTest, InvokeCallbackOnADeactivatedObjectIsDroppedForGood) {
    ash::Node* node = scene.CreateNode("p");
    auto* probe = node->AddComponent<Probe>();
    // Due after two frames of 0.1 s, but the object is switched off after the first. The five
    // frames after it is switched on again cover 0.5 s, enough for the call to show up whether the
    // wait was resumed or started over.
    probe->Defer(0.2f, false, "called");
    app.Frame(0.1f);
    node->SetActive(false);
    app.Frame(0.1f);
    node->SetActive(true);
    app.RunFrames(5, 0.1f);
    EXPECT_TRUE(probe->log.empty());
}

TEST_F(ServicesTest, DestroyHookRunsDuringPlayButNotWhileQuitting) {
    // The flags live outside the probes because the components are gone by the time the result is
    // read.
    bool playedHook = false, quittingHook = false;
    auto* played = scene.CreateNode("played")->AddComponent<Probe>();
    played->destroyHookRan = &playedHook;
    // This removes the component alone, not its node, and the hook must run for that too.
    scene.Destroy(played);
    app.Frame(0.1f);
    EXPECT_TRUE(playedHook);

    scene.CreateNode("quitting")->AddComponent<Probe>()->destroyHookRan = &quittingHook;
    app.Quit();
    EXPECT_FALSE(quittingHook);
}

TEST_F(ServicesTest, ScreenScaleFollowsTheScreenSetting) {
    // Each axis is scaled on its own: a width of 624 gives 0.5, so the reference width is 1248,
    // and twice the reference height of 2688 gives 2.
    context.platform.SetScreen({624, 2688 * 2});
    auto* probe = scene.CreateNode("p")->AddComponent<Probe>();
    EXPECT_FLOAT_EQ(probe->ScreenScaleW(), 0.5f);
    EXPECT_FLOAT_EQ(probe->ScreenScaleH(), 2.f);
}

TEST_F(ServicesTest, KeyboardCallsBackOnlyWithConfirmedText) {
    struct Case {
        const char* name;
        std::function<void(ash::TextKeyboard&)> finish;
        std::vector<std::string> expected;
    };
    // With a limit of 8 the ten letters lose their last two. The accented text keeps eight
    // characters that take twelve bytes in UTF-8, so a limit counted in bytes would cut it short.
    // The last two cases expect no call at all, which differs from a call with an empty string.
    const Case cases[] = {
        {"confirmed", [](auto& k) { Answer(k, "Ghosty"); }, {"Ghosty"}},
        {"confirmed past the limit", [](auto& k) { Answer(k, "ABCDEFGHIJ"); }, {"ABCDEFGH"}},
        {"limit counted in characters", [](auto& k) { Answer(k, "\xC3\xA9t\xC3\xA9 \xC3\xA0 Z\xC3\xBCrich"); },
         {"\xC3\xA9t\xC3\xA9 \xC3\xA0 Z\xC3\xBC"}},
        {"cancelled", [](auto& k) { k.Cancel(); }, {}},
        {"lost focus", [](auto& k) { k.LoseFocus(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto provider = std::make_unique<HeadlessKeyboard>();
        // The raw pointer is taken before the platform becomes the owner, and is good only while
        // this provider stays installed; the next case installs a new one.
        HeadlessKeyboard* keyboard = provider.get();
        context.platform.SetKeyboard(std::move(provider));
        auto* probe = scene.CreateNode("k")->AddComponent<Probe>();
        probe->OpenKeyboard([probe](const std::string& text) { probe->log.push_back(text); }, "Player",
                            KeyboardKind::Name, false, false, false, false, "name", 8);
        ASSERT_NE(keyboard->Current(), nullptr);
        EXPECT_EQ(keyboard->Current()->Request().characterLimit, 8);
        app.Frame(0.1f);
        EXPECT_TRUE(probe->log.empty()) << "nothing while the keyboard is open";
        c.finish(*keyboard->Current());
        // The answer is looked for after some frames, not straight after the keyboard is finished.
        app.RunFrames(3, 0.1f);
        EXPECT_EQ(probe->log, c.expected);
    }
}

TEST_F(ServicesTest, AReplacedKeyboardReportsOnlyTheNewOne) {
    auto provider = std::make_unique<HeadlessKeyboard>();
    HeadlessKeyboard* keyboard = provider.get();
    context.platform.SetKeyboard(std::move(provider));
    auto* probe = scene.CreateNode("k")->AddComponent<Probe>();
    probe->OpenKeyboard([probe](const std::string& text) { probe->log.push_back("first:" + text); });
    // Kept because Current moves on to the second keyboard. The replaced one can still be typed
    // into and confirmed, and that late answer must reach neither callback.
    ash::TextKeyboard* first = keyboard->Current();
    probe->OpenKeyboard([probe](const std::string& text) { probe->log.push_back("second:" + text); });
    Answer(*first, "old");
    Answer(*keyboard->Current(), "new");
    app.RunFrames(3, 0.1f);
    // The prefixes tell which callback ran, so a wrong route would show as well as a wrong text.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"second:new"}));
}

}  // namespace
}  // namespace Kestrune::test
