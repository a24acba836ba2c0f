/*
 * Checks, in a simulated world, that monster unlocks, levels, experience and the chosen camera
 * zoom come out right and outlive a reload. The roster tests fill a MonsterManager with three
 * entries, change it and read it back, once through a second manager on the same store. The camera
 * tests drive Cam with game states, zoom steps, screen sizes and elapsed time, then read its two
 * virtual cameras. The experience tests play a level for a set time and follow the points into the
 * selected monster's record. No test shares a world with another.
 */
#include "tests/game/entities/EntityWorld.h"

#include "game/progression/MonsterManager.h"
#include "game/progression/MonsterXPController.h"

#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

namespace Kestrune::test {
namespace {

/// A roster of three monsters (1 available from the start, 2 and 3 unlocked by level) on a store that
/// `prefs` keeps between "runs".
class Roster {
public:
    explicit Roster(EntityWorld& world, bool brokenEntry = false) : _world(world) {
        ash::Node* node = world.scene.CreateNode("MonsterManager");
        // The node stays inactive while the entries are filled in, so the manager starts up with
        // its whole catalogue when the constructor's last line activates it.
        node->SetActive(false);
        manager = node->AddComponent<MonsterManager>();
        for (int id : {1, 2, 3}) {
            MonsterManager::Monster entry;
            entry.id = id;
            // Gives -1 to monster 1, 4 to monster 2 and 6 to monster 3.
            entry.unlockId = id == 1 ? -1 : id * 2;
            entry.prefab = MonsterTemplate("Monsters/M" + std::to_string(id), id, 100.f);
            entry.evolutionPrefab = MonsterTemplate("Monsters/M" + std::to_string(id) + "E", id, 160.f);
            entry.maxXP = 100.f;
            manager->_monsters.push_back(entry);
        }
        // Adds two different faults: id 4 points at a path with no template made for it, while the
        // twin has a working template and is wrong only in reusing id 2.
        if (brokenEntry) {
            MonsterManager::Monster broken;
            broken.id = 4;
            broken.prefab.path = "Monsters/Missing";
            manager->_monsters.push_back(broken);
            MonsterManager::Monster twin;
            twin.id = 2;
            twin.prefab = MonsterTemplate("Monsters/Twin", 2, 100.f);
            manager->_monsters.push_back(twin);
        }
        node->SetActive(true);
    }
    // Only the manager's node goes; the world and its store stay, which lets a second Roster in
    // the same world play the part of a restart. The world must outlive the Roster, so tests
    // declare it first.
    ~Roster() { _world.scene.Destroy(&manager->GetNode()); }

    MonsterManager* manager = nullptr;

private:
    EntityWorld& _world;
};

TEST(RosterTest, AFreshStartHasOneLockedRecordPerMonsterAndSelectsTheFirst) {
    EntityWorld world;
    Roster roster(world);
    const auto& records = roster.manager->MonstersData().monsters;
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : records) {
        EXPECT_EQ(r.level, 0);
        EXPECT_FALSE(r.isUnlocked);
        EXPECT_FLOAT_EQ(r.xp, 0.f);
    }
    // Monster 1 is available although its record has just been found locked, so availability does
    // not rest on isUnlocked alone.
    EXPECT_EQ(roster.manager->SelectedId(), 1);
    EXPECT_TRUE(roster.manager->IsAvailable(1));
    EXPECT_FALSE(roster.manager->IsAvailable(2));
    EXPECT_FALSE(roster.manager->SelectMonster(2)) << "a locked monster cannot be chosen";
    EXPECT_EQ(roster.manager->SelectedId(), 1);
}

TEST(RosterTest, UnlockSelectEvolveAndExperienceSurviveARestart) {
    EntityWorld world;
    {
        Roster roster(world);
        roster.manager->UnlockMonster(3);
        EXPECT_EQ(roster.manager->SelectedId(), 3) << "unlocking selects";
        // Set twice on purpose: the restart below must find level 1 and not 2, which shows that
        // the call sets the level instead of adding to it.
        roster.manager->SetMonsterLevel(3, 1);
        roster.manager->SetMonsterLevel(3, 1);
        // Written straight into the record behind the manager's back, hence the explicit SaveData
        // that follows.
        roster.manager->GetMonsterData(1)->xp = 40.f;
        roster.manager->SaveData();
        // Selected after SaveData with no further save call here, yet the second manager must come
        // up with 1 and not with 3, the earlier choice.
        EXPECT_TRUE(roster.manager->SelectMonster(1));
        world.Frames(1);
    }
    world.Frames(1);
    Roster again(world);
    MonsterManager& m = *again.manager;
    EXPECT_EQ(m.SelectedId(), 1);
    EXPECT_TRUE(m.GetMonsterData(3)->isUnlocked);
    EXPECT_EQ(m.GetMonsterData(3)->level, 1);
    // 40 points of the entry's maxXP of 100 give 0.4.
    EXPECT_FLOAT_EQ(m.GetMonsterXPRatio(1), 0.4f);
    EXPECT_TRUE(m.IsAvailable(3));
    EXPECT_FALSE(m.IsAvailable(2));
}

TEST(RosterTest, AnEntryAddedLaterGetsAFreshRecordAndOldRecordsStay) {
    EntityWorld world;
    MonstersData stored;
    MonstersData::MonsterData kept;
    kept.id = 2;
    kept.level = 1;
    kept.isUnlocked = true;
    kept.xp = 30.f;
    MonstersData::MonsterData gone;
    gone.id = 9;
    stored.monsters = {kept, gone};
    // Has to precede the Roster, whose manager matches stored records against its entries while
    // starting up.
    world.data->SetMonstersData(stored);
    Roster roster(world);
    const auto& records = roster.manager->MonstersData().monsters;
    ASSERT_EQ(records.size(), 4u) << "9 stays though the catalogue lost it; 1 and 3 are added";
    // Stored records keep their places at the front, so index 0 holds id 2 and not the catalogue's
    // first monster.
    EXPECT_EQ(records[0].id, 2);
    EXPECT_EQ(records[0].level, 1);
    EXPECT_FLOAT_EQ(records[0].xp, 30.f);
    EXPECT_EQ(records[1].id, 9);
}

TEST(RosterTest, BrokenEntriesAreReportedOnceAndDropped) {
    EntityWorld world;
    // Must exist before the Roster, since the reports come while the manager starts up.
    LogCapture log("game");
    Roster roster(world, true);
    EXPECT_EQ(roster.manager->Monsters().size(), 3u);
    EXPECT_EQ(roster.manager->GetMonster(4), nullptr);
    EXPECT_EQ(log.Count("monster 4 has no template"), 1u);
    EXPECT_EQ(log.Count("a second entry has id 2"), 1u);
}

TEST(RosterTest, PlayStartsInTheSelectedFormBesideTheBonusSpawnPoint) {
    // Level 0 should give the base form with 100 hit points, level 1 the evolved one with 160; the
    // health therefore tells which template was spawned.
    for (int level : {0, 1}) {
        EntityWorld world;
        Roster roster(world);
        roster.manager->SetMonsterLevel(1, level);
        Map& map = world.BuildLevel();
        world.Frames(2);
        world.Play();
        std::vector<Monster*> monsters;
        map.GetNode().FindAllInSubtree(monsters);
        ASSERT_EQ(monsters.size(), 1u);
        EXPECT_FLOAT_EQ(monsters[0]->baseHps, level == 0 ? 100.f : 160.f);
        const ash::Node& bonus = *map.bonusSpawnPoint;
        // The expected place is two units along the spawn point's own right axis, so it turns with
        // the spawn point.
        EXPECT_NEAR(glm::distance(monsters[0]->GetNode().Position(), bonus.Position() + bonus.Right() * 2.f), 0.f,
                    1e-4f);
        world.Frames(1);
        EXPECT_EQ(monsters[0]->monsterState(), Monster::MonsterState::Inanimate) << "it waits for the ghost";
    }
}

TEST(CameraTest, ZoomStepsStopAtTheLimitsAndAreRemembered) {
    EntityWorld world;
    Cam& cam = *world.cam;
    world.game->SetState(Game::States::Playing);
    EXPECT_FLOAT_EQ(cam.Distance(), 25.f);
    EXPECT_FALSE(cam.CanZoomIn());
    EXPECT_TRUE(cam.CanZoomOut());
    // Five steps of 3 lead from 25 to 40, which makes six distances with the starting one. Whole
    // numbers this small are exact in a float, so the vectors can be compared with plain equality.
    std::vector<float> reached{cam.Distance()};
    while (cam.CanZoomOut()) {
        cam.ZoomMinus();
        reached.push_back(cam.Distance());
    }
    EXPECT_EQ(reached, (std::vector<float>{25, 28, 31, 34, 37, 40}));
    EXPECT_TRUE(cam.CanZoomIn());
    EXPECT_FLOAT_EQ(world.data->GetCamZoom(), 40.f);
    EXPECT_FLOAT_EQ(cam.vCamBoss->body.cameraDistance, 40.f) << "both cameras move together";
    cam.ZoomPlus();
    // The step in has saved 37. Forcing the camera to 10 here, past the store, proves that the 37
    // read after the state change was restored from the saved value.
    cam.vCam->body.cameraDistance = 10.f;
    world.game->SetState(Game::States::Home);
    EXPECT_FLOAT_EQ(cam.Distance(), 37.f) << "the saved zoom comes back on the next state";
}

TEST(CameraTest, FramingScaleGrowsOnlyOnTallScreensAndIsCapped) {
    struct Case {
        float aspect;
        float scale;
    };
    // The portrait value 1.4682 equals the square root of 1164/540. At 0.25 that root would be 2,
    // so 1.6 shows the cap, and an aspect of zero or less falls back to 1.
    for (const Case& c : {Case{16.f / 9.f, 1.f}, Case{1.f, 1.f}, Case{540.f / 1164.f, 1.4682f}, Case{0.25f, 1.6f},
                          Case{0.f, 1.f}, Case{-1.f, 1.f}})
        EXPECT_NEAR(Cam::FramingScale(c.aspect), c.scale, 1e-3f) << c.aspect;
}

TEST(CameraTest, APortraitScreenPullsBothCamerasBackAndTiltsTheFollowOneButZoomStepsKeepTheirLimits) {
    EntityWorld world;
    Cam& cam = *world.cam;
    ash::UISystem* ui = world.scene.GetSystem<ash::UISystem>();
    if (!ui) ui = &world.scene.AddSystem<ash::UISystem>();
    ui->SetScreenSize({540.f, 1164.f});
    world.game->SetState(Game::States::Playing);
    world.Frames(1);
    // About 1.468, so the chosen 25 is framed at about 36.7 and the chosen 40 at about 58.7.
    // Distance() and the limits work on the chosen value; only body.cameraDistance carries the
    // scale.
    const float scale = Cam::FramingScale(540.f / 1164.f);
    EXPECT_FLOAT_EQ(cam.Distance(), 25.f) << "the chosen zoom is unchanged";
    EXPECT_FLOAT_EQ(cam.vCam->body.cameraDistance, 25.f * scale);
    EXPECT_FLOAT_EQ(cam.vCamBoss->body.cameraDistance, 25.f * scale) << "the boss camera's narrow view too";
    // Looking down steeper keeps the view's upper edge on the arena instead of the sky beyond its walls.
    EXPECT_NEAR(cam.vCam->GetNode().EulerAngles().x, 52.f + Cam::PortraitTilt(scale), 1e-3f);
    EXPECT_GT(Cam::PortraitTilt(scale), 5.f);
    EXPECT_FALSE(cam.CanZoomIn()) << "the closest zoom is still the closest";
    while (cam.CanZoomOut()) cam.ZoomMinus();
    EXPECT_FLOAT_EQ(cam.Distance(), 40.f);
    EXPECT_FLOAT_EQ(world.data->GetCamZoom(), 40.f) << "the store keeps the chosen zoom, not the framed one";
    EXPECT_FLOAT_EQ(cam.vCam->body.cameraDistance, 40.f * scale);
    EXPECT_FLOAT_EQ(cam.vCamBoss->body.cameraDistance, 40.f * scale);

    ui->SetScreenSize({1280.f, 720.f});
    // No state change and no zoom step happens here: one frame after the resize is enough to drop
    // both the scale and the tilt.
    world.Frames(1);
    EXPECT_FLOAT_EQ(cam.vCam->body.cameraDistance, 40.f) << "turned to landscape: the chosen zoom as it is";
    EXPECT_FLOAT_EQ(cam.vCamBoss->body.cameraDistance, 40.f);
    EXPECT_NEAR(cam.vCam->GetNode().EulerAngles().x, 52.f, 1e-3f) << "and the authored look down";
}

TEST(CameraTest, DampingFollowsTheStateAndResultsKeepTheZoom) {
    EntityWorld world;
    Cam& cam = *world.cam;
    struct Case {
        Game::States state;
        float damping;
    } cases[] = {{Game::States::Playing, 1.f}, {Game::States::Lose, 0.f}, {Game::States::Home, 0.f},
                 {Game::States::Playing, 1.f}, {Game::States::Win, 0.f}};
    // One world runs through the whole list, so the second Playing case also shows damping coming
    // back after it was 0.
    for (const Case& c : cases) {
        world.game->SetState(c.state);
        EXPECT_FLOAT_EQ(cam.vCam->body.damping.x, c.damping) << int(c.state);
    }
}

TEST(CameraTest, AShakeKeepsItsStrengthAndANewOneReplacesIt) {
    EntityWorld world;
    Cam& cam = *world.cam;
    cam.CamShake(3.5f, 0.25f);
    world.Seconds(0.1f);
    EXPECT_FLOAT_EQ(cam.vCam->amplitudeGain, 3.5f);
    cam.CamShake(2.5f, 0.25f);
    // At 0.3 s the first shake's 0.25 s are over, but the second, begun at 0.1 s, runs until 0.35
    // s. The end of the first must not cut it short.
    world.Seconds(0.2f);
    EXPECT_FLOAT_EQ(cam.vCam->amplitudeGain, 2.5f);
    world.Seconds(0.1f);
    EXPECT_FLOAT_EQ(cam.vCam->amplitudeGain, 0.f) << "over 0.35 s after the first began";
}

TEST(CameraTest, TheCameraFollowsTheGhostAndThenItsMonster) {
    EntityWorld world;
    world.BuildLevel();
    world.Frames(2);
    PlayerGhost* ghost = world.player->playerGhost();
    EXPECT_EQ(world.cam->vCam->follow.Get(), &ghost->GetNode());
    EXPECT_EQ(world.cam->vCam->lookAt.Get(), &ghost->GetNode());
    EXPECT_EQ(world.cam->vCamBoss->priority, 0) << "no boss on this level";
    Monster& monster = world.SpawnMonster({1.f, 1.f, 0.f});
    // Gives the ghost time to take the monster spawned beside it; the camera changes its target
    // only after that.
    world.Frames(4);
    EXPECT_EQ(world.cam->vCam->follow.Get(), &monster.GetNode());
    monster.Kill();
    // Read with no frame in between, so the camera must already be back on the ghost when Kill
    // returns.
    EXPECT_EQ(world.cam->vCam->follow.Get(), &ghost->GetNode()) << "back on the ghost once it is out";
}

}  // namespace
}  // namespace Kestrune::test

namespace Kestrune::test {
namespace {

TEST(ExperienceTest, TimePointsAreTwoPerWholeSecondUpToTheCap) {
    struct Case {
        float seconds;
        int points;
    } cases[] = {{0.9f, 0}, {1.f, 2}, {37.9f, 74}, {50.f, 100}, {120.f, 100}, {-1.f, 0}};
    // Fractions of a second are dropped before doubling: 37.9 s counts as 37 and gives 74. The cap
    // of 100 is reached at 50 s, and negative time gives 0.
    for (const Case& c : cases) EXPECT_EQ(MonsterXPController::TimePoints(c.seconds, 100), c.points) << c.seconds;
}

TEST(ExperienceTest, AWonLevelCreditsTheSelectedMonsterUpToItsCap) {
    struct Case {
        const char* name;
        float before, seconds;
        float after, panel;
    } cases[] = {
        {"a level of 20 s", 10.f, 20.f, 50.f, 2.5f},
        {"a gain stops exactly at the cap", 90.f, 20.f, 100.f, 2.5f},
        {"already full: nothing, a shorter panel", 100.f, 30.f, 100.f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityWorld world;
        Roster roster(world);
        ash::Node* node = world.scene.CreateNode("XP");
        auto* xp = node->AddComponent<MonsterXPController>();
        roster.manager->GetMonsterData(1)->xp = c.before;
        roster.manager->GetMonsterData(2)->xp = 0.f;
        world.Play();
        world.Seconds(c.seconds);
        world.game->SetState(Game::States::Win);
        // LastXP holds the value from before the gain, although the record itself has already been
        // credited by this point.
        EXPECT_FLOAT_EQ(xp->LastXP(), c.before);
        EXPECT_FLOAT_EQ(roster.manager->GetMonsterData(1)->xp, c.after);
        EXPECT_FLOAT_EQ(roster.manager->GetMonsterData(2)->xp, 0.f) << "only the selected monster gains";
        EXPECT_FLOAT_EQ(xp->PanelTime(), c.panel);
        EXPECT_EQ(xp->ShowXP(), c.before < 100.f);
        const MonstersData saved = world.data->MonstersData();
        // The full monster leaves the store unwritten, so there may be no record at index 0 to
        // read.
        if (c.after == c.before) continue;  // nothing changed, nothing written
        ASSERT_FALSE(saved.monsters.empty()) << "a gain is saved";
        EXPECT_FLOAT_EQ(saved.monsters[0].xp, c.after);
    }
}

}  // namespace
}  // namespace Kestrune::test
