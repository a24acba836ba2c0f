/*
 * Runs the complete game without a window and checks which buttons the in-play screen shows as a
 * monster is possessed and left, and as the level is lost. The fixture starts a session on an
 * empty data folder, lets it settle and switches to play. Tests first assert that the start
 * succeeded, then act on the game and run some frames before they look.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/combat/AbilityHolder.h"
#include "game/core/Game.h"
#include "game/core/GameSession.h"
#include "game/core/Map.h"
#include "game/core/Player.h"
#include "game/entities/Monster.h"
#include "game/entities/PlayerGhost.h"
#include "game/publisher/SettingManager.h"
#include "game/publisher/VXManager.h"
#include "game/ui/MenuGame.h"
#include "game/ui/UIAbilityButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Kestrune::test {
namespace {

constexpr float kDt = 1.f / 60.f;

// The whole game, headless, on the first level of a fresh install: the in-play screen comes alive only
// when play first starts, which is the case a player meets first.
struct InPlay {
    // A failed start returns early and leaves the game untouched, so tests must check started
    // before using the accessors.
    InPlay() {
        session = std::make_unique<GameSession>(GameSessionOptions{.dataDir = dir.Path()});
        started = session->Start();
        if (!started) return;
        Seconds(0.5f);
        game().SetState(Game::States::Playing);
        Seconds(0.5f);
    }

    Game& game() { return *session->Context().services.game; }
    // A cast to a reference throws if the menu is of another type, so a wrong screen fails the
    // test instead of yielding null.
    MenuGame& menu() { return dynamic_cast<MenuGame&>(*game().menuGame); }
    PlayerGhost* ghost() { return session->Context().services.player->playerGhost(); }
    GameUtils::SettingManager& settings() { return *session->Context().services.vxManager->settingManager(); }
    // Adding 0.5 rounds to the nearest whole frame: 0.1 s gives 6 frames even if the division
    // lands just below 6.
    void Seconds(float s) { session->RunFrames(int(s / kDt + 0.5f), kDt); }

    /// A grey monster of the level that is free to take, or nullptr.
    Monster* FreeMonster() {
        std::vector<Monster*> monsters;
        if (Map* map = game().map().Get()) map->GetNode().FindAllInSubtree(monsters);
        // Both slots must be filled, as the test compares both buttons with them.
        for (Monster* m : monsters)
            if (m->monsterState() == Monster::MonsterState::Inanimate && m->primaryAbility && m->secondAbility)
                return m;
        return nullptr;
    }

    // Looks at the whole chain of parents, so a button under a hidden panel counts as not shown
    // even if its own switch is on.
    bool Shown(const ash::Ref<UIAbilityButton>& button) { return button && button->GetNode().ActiveInHierarchy(); }

    // Declared before the session, so it is destroyed after it and the data folder outlives the
    // game using it.
    TempDir dir;
    std::unique_ptr<GameSession> session;
    bool started = false;
};

TEST(InPlayScreenTest, AbilityButtonsShowWithTheirIconsOnlyWhileAMonsterIsPossessed) {
    InPlay s;
    ASSERT_TRUE(s.started);
    MenuGame& menu = s.menu();
    ASSERT_TRUE(menu.primaryAbilityButton && menu.secondaryAbilityButton);
    EXPECT_FALSE(s.Shown(menu.primaryAbilityButton)) << "the ghost alone has no ability to offer";
    EXPECT_FALSE(s.Shown(menu.secondaryAbilityButton));

    Monster* monster = s.FreeMonster();
    ASSERT_NE(monster, nullptr);
    ASSERT_NE(s.ghost(), nullptr);
    s.ghost()->PossessMonster(*monster);
    // Gives the buttons' pop-in time to finish; the scale check below is tight.
    s.Seconds(0.5f);
    for (const ash::Ref<UIAbilityButton>* button : {&menu.primaryAbilityButton, &menu.secondaryAbilityButton}) {
        EXPECT_TRUE(s.Shown(*button));
        const ash::UIImage* icon = (*button)->abilityIcon.Get();
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->IsEnabled() && icon->sprite) << "the possessed monster's ability icon, on the first level too";
        EXPECT_NEAR((*button)->GetNode().LocalScale().x, 1.f, 1e-3f) << "the pop-in has settled";
    }
    EXPECT_EQ(menu.primaryAbilityButton->abilityHolder(), SlotOf(monster->primaryAbility));
    EXPECT_EQ(menu.secondaryAbilityButton->abilityHolder(), SlotOf(monster->secondAbility));

    s.ghost()->ExitMonster();
    s.Seconds(0.5f);
    EXPECT_FALSE(s.Shown(menu.primaryAbilityButton)) << "gone again once the ghost is out";
    EXPECT_FALSE(s.Shown(menu.secondaryAbilityButton));
}

TEST(InPlayScreenTest, ItsOwnSettingsDiscStandsInForTheCornerButtonWhileItShows) {
    InPlay s;
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(s.menu().bSetting);
    EXPECT_TRUE(s.menu().bSetting->GetNode().ActiveInHierarchy());
    // Reads the corner button's own switch, so the result does not depend on whether a parent is
    // hidden.
    EXPECT_FALSE(s.settings().View().bOpen->GetNode().ActiveSelf()) << "one settings button in play";
    s.game().SetState(Game::States::Lose);
    s.Seconds(0.1f);
    EXPECT_TRUE(s.settings().View().bOpen->GetNode().ActiveSelf()) << "the result screens keep the corner one";
}

}  // namespace
}  // namespace Kestrune::test
