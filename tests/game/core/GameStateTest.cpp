/*
 * Runs the game through a GameSession on a temporary data directory and checks what happens around
 * a change of state. Tests move Game between Home, Playing, Win and Lose, then look at menus,
 * sounds, stored levels, publisher counters and the built map. A change first calls its listeners
 * and then does the state's own work, so a listener still sees the old values. Levels are built
 * and destroyed around Home, and the tests run frames before looking at the result.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/core/AMenu.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/IKillable.h"
#include "game/core/IRivalGhost.h"
#include "game/core/KillZone.h"
#include "game/core/Map.h"
#include "game/core/Player.h"
#include "game/core/ResourcesManager.h"
#include "game/core/VxExtensions.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using States = Game::States;

/// Stands in for a rival ghost: counted by the level, announces its death.
class RivalStub : public VXBehaviour, public IRivalGhost {
    ASH_COMPONENT(RivalStub)

    void Die() {
        // The stub goes on using itself after Destroy, so it relies on destruction being put off
        // until later. Listeners hear of the death once destruction has already been asked for.
        GetScene()->Destroy(&GetNode());
        onRivalKilled(*this).Raise(this);
    }
};

class KillableStub : public VXBehaviour, public IKillable {
    ASH_COMPONENT(KillableStub)
    int kills = 0;
    void Kill() override { ++kills; }
};

/// An attribution service that notes the stored level each time an event reaches it.
class LevelAtEventSpy : public GameUtils::MmpBaseManager {
    ASH_COMPONENT(LevelAtEventSpy)
    std::vector<std::pair<std::string, int>> seen;
    void SendEvent(const std::string& name) override { seen.emplace_back(name, Context()->services.dataManager->GetLevel()); }
};

class GameStateTest : public ::testing::Test {
protected:
    /// Starts the game on a store prepared by `seed` (written before the scene exists).
    void Start(const std::function<void(ash::PrefStore&)>& seed = {}) {
        if (seed) seed(session.Prefs());
        ASSERT_TRUE(session.Start());
        game = Services().game.Get();
        ASSERT_NE(game, nullptr);
        // Subscribing before the first frames means that the entry into Home is recorded too, so
        // the raised states begin with Home.
        game->onStateChanged().Subscribe([this](States s) { raised.push_back(s); });
        session.RunFrames(2);
    }
    void Frames(int n = 2) { session.RunFrames(n); }
    GameServices& Services() { return session.Context().services; }
    DataManager& Data() { return *Services().dataManager; }
    GameUtils::VXDataManager& Counters() { return *Services().vxManager->dataManager(); }
    std::string MapPath() { return Services().resourcesManager->mapLast()->Path(); }
    std::vector<std::string> ShownMenus() {
        // Names come out in the order of the list below, whatever order the menus opened in. With
        // none displayed the result is empty, so calling front() on it needs a shown menu.
        std::vector<std::string> shown;
        for (const ash::Ref<AMenu>* m : {&game->menuHome, &game->menuGame, &game->menuLose, &game->menuWin,
                                         &game->menuMonster})
            if ((*m)->IsDisplayed()) shown.push_back((*m)->GetNode().Name());
        return shown;
    }

    // The directory is declared before the session because the session's options take its path,
    // and so it also outlives the session that keeps its data there.
    TempDir dir;
    GameSession session{GameSessionOptions{.dataDir = dir.Path()}};
    Game* game = nullptr;
    std::vector<States> raised;
};

TEST_F(GameStateTest, FirstFrameShowsHomeOverABuiltLevel) {
    Start();
    EXPECT_EQ(game->state(), States::Home);
    EXPECT_EQ(raised, std::vector<States>{States::Home});
    ASSERT_TRUE(game->map() != nullptr);
    // A fresh store reads as level 1, and map names count from 0, so level 1 gives Map0 and level
    // 2 gives Map1.
    EXPECT_EQ(MapPath(), "Maps/Map0");
    EXPECT_TRUE(game->map()->GetNode().IsChildOf(game->GetNode()));
    EXPECT_EQ(ShownMenus(), std::vector<std::string>{"MenuHome"});
    EXPECT_EQ(Services().player->LastSpawnPoint().Get(), game->map()->spawnPoint.Get())
        << "the new level respawned the player's ghost at its spawn point";
}

TEST_F(GameStateTest, SettingTheCurrentStateAgainDoesNothing) {
    Start();
    game->SetState(States::Playing);
    game->SetState(States::Playing);
    Frames();
    EXPECT_EQ(raised, (std::vector<States>{States::Home, States::Playing}));
    EXPECT_EQ(Counters().GetPlayerGameCount(), 1);
}

TEST_F(GameStateTest, ListenersRunFirstInSubscriptionOrderAndSeeTheOldScreen) {
    Start();
    game->SetState(States::Playing);
    std::vector<std::string> heard;
    // This listener notes the level and the first shown menu while Win is being announced. It gets
    // level 1 and MenuGame because storing the next level and switching menus come after the
    // listeners.
    game->onStateChanged().Subscribe([&](States s) {
        if (s == States::Win)
            heard.push_back("first: level " + std::to_string(Data().GetLevel()) + ", " + ShownMenus().front());
    });
    game->onStateChanged().Subscribe([&](States s) {
        if (s == States::Win) heard.push_back("second");
    });
    // No frame runs between this call and the checks, so the listeners and the level advance
    // happen inside the call itself.
    game->Win();
    EXPECT_EQ(heard, (std::vector<std::string>{"first: level 1, MenuGame", "second"}));
    EXPECT_EQ(Data().GetLevel(), 2);
}

// What each state does once its listeners have run.
TEST_F(GameStateTest, EachStateDoesItsOwnWork) {
    struct Case {
        const char* name;
        int storedLevel, storedBoss;
        States finalState;
        int level, boss;
        const char* menu;
        size_t winSounds, loseSounds;
        int played, won;
    };
    // Level 5 is a boss level and level 2 is not, so winning 5 also moves the boss level from 1 to
    // 2. A loss leaves both numbers alone but still counts as a level played.
    const Case cases[] = {
        {"normal level won", 2, 1, States::Win, 3, 1, "MenuWin", 1, 0, 1, 1},
        {"boss level won", 5, 1, States::Win, 6, 2, "MenuWin", 1, 0, 1, 1},
        {"level lost", 5, 1, States::Lose, 5, 1, "MenuLose", 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        // Each case has a session of its own, since the stored levels have to be in place before
        // it starts. The fixture's session stays unstarted in this test.
        GameSession caseSession{GameSessionOptions{.dataDir = caseDir.Path()}};
        caseSession.Prefs().SetInt("LEVEL1", c.storedLevel);
        caseSession.Prefs().SetInt("BOSSLEVEL1", c.storedBoss);
        ASSERT_TRUE(caseSession.Start());
        caseSession.RunFrames(2);
        const GameServices& services = caseSession.Context().services;
        Game& g = *services.game;
        g.SetState(States::Playing);
        auto* analytics = services.vxManager->analyticsManager().Get();
        ASSERT_EQ(analytics->GetSession().games.size(), 1u);
        EXPECT_EQ(analytics->GetSession().games[0].level, c.storedLevel) << "the start reports the level played";

        g.SetState(c.finalState);
        caseSession.RunFrames(2);
        const DataManager& d = *services.dataManager;
        EXPECT_EQ(d.GetLevel(), c.level);
        EXPECT_EQ(d.BossLevel(), c.boss);
        EXPECT_TRUE(g.menuWin->IsDisplayed() == (std::string(c.menu) == "MenuWin"));
        EXPECT_TRUE(g.menuLose->IsDisplayed() == (std::string(c.menu) == "MenuLose"));
        EXPECT_FALSE(g.menuGame->IsDisplayed());
        EXPECT_EQ(caseSession.Audio().CountPlayed("Win"), c.winSounds);
        EXPECT_EQ(caseSession.Audio().CountPlayed("Lose"), c.loseSounds);
        const auto& counters = *services.vxManager->dataManager();
        EXPECT_EQ(counters.GetLevelPlayed(), c.played);
        EXPECT_EQ(counters.GetLevelWon(), c.won);
        EXPECT_FALSE(services.vxManager->HasGameStarted());
    }
}

TEST_F(GameStateTest, WinAndLoseAskOnlyFromPlaying) {
    struct Case {
        States from;
        bool viaWin;
        States expected;
    };
    const Case cases[] = {
        {States::Home, true, States::Home},   {States::Home, false, States::Home},
        {States::Win, false, States::Win},    {States::Lose, true, States::Lose},
        {States::Playing, true, States::Win}, {States::Playing, false, States::Lose},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.from) * 10 + int(c.viaWin));
        // One game serves the whole table, so it goes back to Home first and then reaches Win or
        // Lose through Playing, as a real level would.
        game->SetState(States::Home);
        if (c.from != States::Home) game->SetState(States::Playing);
        if (c.from == States::Win || c.from == States::Lose) game->SetState(c.from);
        c.viaWin ? game->Win() : game->Lose();
        EXPECT_EQ(game->state(), c.expected);
    }
}

TEST_F(GameStateTest, PublisherHearsTheFinishBeforeTheLevelAdvances) {
    Start();
    auto* spy = session.App().GetScene().CreateNode("Spy")->AddComponent<LevelAtEventSpy>();
    // The spy joins before play begins, so its first entry is the first event of the run. Level 1
    // in that entry and level 2 in the store afterwards show the order.
    Services().vxManager->mmpManager()->AddService(spy);
    game->SetState(States::Playing);
    game->Win();
    ASSERT_FALSE(spy->seen.empty());
    EXPECT_EQ(spy->seen.front(), (std::pair<std::string, int>{"1_level_played", 1}));
    EXPECT_EQ(Data().GetLevel(), 2);
}

TEST_F(GameStateTest, LostLevelIsRebuiltAndAWonOneMovesOn) {
    Start();
    const std::string first = MapPath();
    // This reference does not keep the level alive. It compares equal to null once the instance
    // has been destroyed, which the check below uses.
    ash::Ref<Map> firstInstance = game->map();
    game->SetState(States::Playing);
    game->Lose();
    // The level is rebuilt on the way back to Home, and the frames that follow let the old
    // instance go.
    game->SetState(States::Home);
    Frames();
    EXPECT_TRUE(firstInstance == nullptr) << "the old instance is gone";
    EXPECT_EQ(MapPath(), first);
    game->SetState(States::Playing);
    game->Win();
    game->SetState(States::Home);
    Frames();
    EXPECT_EQ(MapPath(), "Maps/Map1");
}

TEST_F(GameStateTest, HomeEmptiesTheTrash) {
    Start();
    ash::Scene& scene = session.App().GetScene();
    ash::Ref<ash::Node> leftover = scene.CreateNode("Projectile", game->trash.Get());
    game->SetState(States::Playing);
    game->Lose();
    game->SetState(States::Home);
    Frames();
    EXPECT_TRUE(leftover == nullptr);
    EXPECT_EQ(game->trash->ChildCount(), 0u);
}

TEST_F(GameStateTest, TheLevelIsWonOnceNoRivalIsLeft) {
    Start();
    ash::Scene& scene = session.App().GetScene();
    ash::Node& level = game->map()->GetNode();
    // Only the stand-ins below decide: the level's own rivals go first.
    std::vector<IRivalGhost*> authored;
    level.FindAllInSubtree(authored, true);
    // The interface pointer gives no access to the node, so the cast crosses over to the component
    // side. It relies on the implementing class being a component as well.
    for (IRivalGhost* rival : authored) scene.Destroy(&dynamic_cast<ash::Component*>(rival)->GetNode());
    session.RunFrames(1);
    auto* a = scene.CreateNode("RivalA", &level)->AddComponent<RivalStub>();
    auto* b = scene.CreateNode("RivalB", &level)->AddComponent<RivalStub>();
    ash::Node* inMonster = scene.CreateNode("RivalInMonster", &level);
    auto* c = inMonster->AddComponent<RivalStub>();
    inMonster->SetActive(false);
    game->SetState(States::Playing);

    a->Die();
    // Ninety frames are enough for the check that follows a death to run, so staying in Playing
    // means that it found rivals, not that it was still waiting.
    session.RunFrames(90);
    EXPECT_EQ(game->state(), States::Playing) << "two rivals left, one of them inside a monster";

    b->Die();
    inMonster->SetActive(true);
    c->Die();
    session.RunFrames(30);
    EXPECT_EQ(game->state(), States::Playing) << "the check waits a second after the deaths";
    session.RunFrames(60);
    EXPECT_EQ(game->state(), States::Win);
    // The last two deaths start a check each. The first one wins, and by the second the game has
    // left Playing, so another win changes nothing.
    EXPECT_EQ(std::count(raised.begin(), raised.end(), States::Win), 1) << "two checks, one win";
}

TEST_F(GameStateTest, ADestroyedLevelIgnoresLateRivalDeaths) {
    Start();
    ash::Scene& scene = session.App().GetScene();
    // This rival keeps the real level from being won, so a win here would point to the destroyed
    // one.
    scene.CreateNode("Rival", &game->map()->GetNode())->AddComponent<RivalStub>();
    // A second level with no rival left: were it still listening once destroyed, its check would win.
    scene.CreateNode("OldLevel")->AddComponent<Map>();
    Frames();
    scene.Destroy(scene.FindNode("OldLevel"));
    Frames();
    game->SetState(States::Playing);
    scene.CreateNode("StrayRival")->AddComponent<RivalStub>()->Die();
    // This is longer than the 90 frames in which the previous test sees its win, so a late check
    // would have had time to act.
    session.RunFrames(120);
    EXPECT_EQ(game->state(), States::Playing);
}

TEST_F(GameStateTest, KillZoneKillsWhateverFallsIntoIt) {
    Start();
    ash::Scene& scene = session.App().GetScene();
    ash::Node* zoneNode = VxSceneObjectExtensions::FindChildRecursive(game->map()->GetNode(), "KillZone");
    ASSERT_NE(zoneNode, nullptr);

    // The killable thing is the parent of the collider that enters, as a monster's body part would be.
    ash::Node* monster = scene.CreateNode("Monster");
    auto* killable = monster->AddComponent<KillableStub>();
    ash::Node* body = scene.CreateNode("Body", monster);
    body->AddComponent<ash::SphereCollider>();
    body->AddComponent<ash::RigidBody>();
    // Starting 6 units above the zone, the body has to fall in through physics, and 120 frames
    // give it time to.
    monster->SetPosition(zoneNode->Position() + glm::vec3(0.f, 6.f, 0.f));
    session.RunFrames(120);
    EXPECT_EQ(killable->kills, 1);
    // The direct call comes after the count has been checked, so another kill cannot disturb it.
    // The body holds no killable itself; the search succeeds through its parent.
    EXPECT_TRUE(KillZone::KillFrom(*body));
    EXPECT_FALSE(KillZone::KillFrom(*zoneNode)) << "nothing killable on the zone itself";
}

// A store at the 32-bit limit (a long-lived or edited save) still plays: the win keeps the level at the
// limit instead of wrapping it negative, and the next home builds a real level.
TEST_F(GameStateTest, WinsAtTheLastStorableLevelKeepItThere) {
    constexpr int kMax = std::numeric_limits<int>::max();
    for (int boss : {1, kMax}) {
        SCOPED_TRACE(boss);
        TempDir caseDir;
        GameSession caseSession{GameSessionOptions{.dataDir = caseDir.Path()}};
        caseSession.Prefs().SetInt("LEVEL1", kMax);
        caseSession.Prefs().SetInt("BOSSLEVEL1", boss);
        ASSERT_TRUE(caseSession.Start());
        caseSession.RunFrames(2);
        const GameServices& services = caseSession.Context().services;
        Game& g = *services.game;
        g.SetState(States::Playing);
        g.Win();
        caseSession.RunFrames(2);
        g.SetState(States::Home);
        caseSession.RunFrames(2);
        EXPECT_EQ(services.dataManager->GetLevel(), kMax);
        // The exact boss level is left open here; a counter wrapped past the limit would be
        // negative and fail.
        EXPECT_GE(services.dataManager->BossLevel(), 1);
        EXPECT_NE(services.resourcesManager->mapLast(), nullptr) << "a level is built";
        EXPECT_EQ(services.vxManager->dataManager()->GetLevelWon(), 1);
    }
}

}  // namespace
}  // namespace Kestrune::test
