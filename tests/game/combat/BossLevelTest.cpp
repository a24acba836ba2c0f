// The authored boss levels, headless: the real scene, the catalogue's boss arena, its boss and the HUD.
#include "tests/game/core/GameTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/combat/Boss.h"
#include "game/core/Cam.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameServices.h"
#include "game/core/GameSession.h"
#include "game/core/GameTypes.h"
#include "game/core/Map.h"
#include "game/entities/AnimationTrigger.h"
#include "game/entities/EnemyGhost.h"
#include "game/ui/MenuGame.h"
#include "game/ui/WarningBoss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

// Starts a whole game session on the first boss level and hands the tests raw pointers into it. A
// failed ASSERT in SetUp keeps the test body from running, so the pointers are non-null there.
class BossLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Start());
        data = session.Context().services.dataManager.Get();
        ASSERT_NE(data, nullptr);
        // Level 5 is the first boss level; the first frame builds it behind the home screen.
        for (int i = 0; i < 4; ++i) data->NextLevel();
        session.RunFrames(3);
        game = session.Context().services.game.Get();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->map(), nullptr);
        boss = game->map()->GetNode().FindInSubtree<Boss>(true);
        ASSERT_NE(boss, nullptr) << "the boss arena holds its boss (its sunk footing reaches the kill zone)";
    }
    // Counts 60 frames to a second; the added half rounds to the nearest frame, so 0.6 s runs 36
    // frames even if the product lands just below.
    void Seconds(float s) { session.RunFrames(int(s * 60.f + 0.5f)); }

    // Must come before session, whose initialiser reads the path; it is then also destroyed after
    // it.
    TempDir dir;
    GameSession session{GameSessionOptions{.dataDir = dir.Path()}};
    DataManager* data = nullptr;
    Game* game = nullptr;
    Boss* boss = nullptr;
};

TEST_F(BossLevelTest, TheBossCameraFramesItTheBannerWarnsAndTheFirstShotLeavesAtTheKeyFrame) {
    EXPECT_TRUE(game->IsBossMap());
    const Cam* cam = session.Context().services.cam.Get();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->vCamBoss->priority, Cam::BOSS_PRIORITY) << "the boss camera is live";
    EXPECT_EQ(cam->vCamBoss->lookAt.Get(), &boss->GetNode());
    EXPECT_GT(cam->vCamBoss->priority, cam->vCam->priority);

    game->SetState(Game::States::Playing);
    session.RunFrames(1);
    // The timer has just restarted at fireRate; a frame takes off about 0.017, well within the
    // 0.05 allowed.
    EXPECT_GT(boss->cdShoot, boss->fireRate - 0.05f) << "the first playing frame fires";
    EXPECT_EQ(boss->ShotsFired(), 0) << "the shot waits for the gesture's key frame";
    // 36 frames: enough for the gesture to reach its key frame, too short for a second shot.
    Seconds(0.6f);
    EXPECT_EQ(boss->ShotsFired(), 1);

    auto* hud = dynamic_cast<MenuGame*>(game->menuGame.Get());
    ASSERT_NE(hud, nullptr);
    ash::Node* banner = hud->monsterWarningPanel.Get();
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(banner->GetComponent<WarningBoss>(), nullptr);
    // Checked 37 frames into play and again 72 frames later, so the banner must last past about
    // 0.6 s and be gone by about 1.8 s.
    EXPECT_TRUE(banner->ActiveInHierarchy()) << "the warning shows as the boss level starts";
    Seconds(1.2f);
    EXPECT_FALSE(banner->ActiveSelf()) << "and puts itself away";
}

TEST_F(BossLevelTest, KillingTheBossWinsTheLevelWithRivalsLeft) {
    game->SetState(Game::States::Playing);
    Seconds(0.5f);
    std::vector<EnemyGhost*> rivals;
    game->map()->GetNode().FindAllInSubtree(rivals, true);
    // Rivals must remain, or the win could not be put down to the boss alone.
    ASSERT_FALSE(rivals.empty());
    // Deals exactly the health left. No frame runs before the checks, so the win and the level
    // change must happen within this call.
    boss->TakeDamage(boss->hps());
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(data->GetLevel(), 6);
    EXPECT_EQ(data->BossLevel(), 2);
}

// Every authored boss loads cleanly with values it can fight with: a shot with its own damage, a fire rate
// longer than the gesture that releases it, and an animator whose "Shoot" reaches the key frame.
TEST(AuthoredBosses, EveryBossCanFight) {
    // Declared first, so it outlives the app whose context is wired to it.
    PrefsScope prefs;
    ash::Application app;
    ash::Resources resources{app};
    RegisterGameTypes(resources);
    prefs.Wire(InstallGameContext(app.GetScene()));
    for (int i = 0; i < 3; ++i) {
        const std::string path = "Bosses/Boss" + std::to_string(i);
        SCOPED_TRACE(path);
        // The count runs on across the bosses, so the difference tells whether this one loaded
        // cleanly.
        const size_t errorsBefore = resources.ErrorCount();
        auto boss = resources.Load<ash::Template>(path);
        ASSERT_TRUE(boss);
        EXPECT_EQ(resources.ErrorCount(), errorsBefore) << "loads without a reported problem";
        const Boss* b = boss->Root().GetComponent<Boss>();
        ASSERT_NE(b, nullptr);
        EXPECT_GT(b->baseHps, 0.f);
        // Otherwise the next shot would come due while the gesture for the last one is still
        // playing.
        EXPECT_GT(b->fireRate, 0.9f) << "longer than the Shoot gesture";
        ASSERT_TRUE(b->projectile);
        EXPECT_NE(b->firePoint.Get(), nullptr);
        EXPECT_NE(b->hpBar.Get(), nullptr);
        // Fatal, as the next line dereferences it; the trigger must sit on the animator's own
        // node.
        ASSERT_NE(b->bossAnimator.Get(), nullptr);
        EXPECT_NE(b->bossAnimator->GetNode().GetComponent<AnimationTrigger>(), nullptr);
    }
}

}  // namespace
}  // namespace Kestrune::test
