/*
 * Drives the in-play interface in a small combat world and checks how it changes over time:
 * ability gauges and presses, the sliding monster panel, the game menu, the health bar's two fills
 * and the select marker. The Make helpers switch a node off, add the component, fill in its fields
 * and switch it on again, so it goes live with its references in place. The tests then run the
 * world by frames or seconds before reading images and nodes, so the time added up so far decides
 * the expected numbers. Each world is local to a test or case, so no state carries over.
 */
#include "tests/game/combat/CombatWorld.h"

#include "engine/ui/RectTransform.h"
#include "game/ui/HpBar.h"
#include "game/ui/Hud.h"
#include "game/ui/MenuGame.h"
#include "game/ui/SelectIndicator.h"
#include "game/ui/UIAbilityButton.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Kestrune::test {
namespace {

using State = AbilityHolder::AbilityState;

ash::UIImage* Image(ash::Scene& scene, ash::Node& parent, const char* name) {
    ash::Node* node = scene.CreateNode(name, &parent);
    node->AddComponent<ash::RectTransform>();
    return node->AddComponent<ash::UIImage>();
}

struct Gauges {
    UIAbilityButton* button;
    ash::UIImage* cooldown;
    ash::UIImage* active;
};

// The node stays off until the icon and both gauges are assigned; switching it on earlier would
// bring the button to life with empty references.
Gauges MakeButton(ash::Scene& scene, const char* name) {
    ash::Node* node = scene.CreateNode(name);
    node->SetActive(false);
    auto* button = node->AddComponent<UIAbilityButton>();
    button->abilityIcon = Image(scene, *node, "Icon");
    // The braces fill the struct in its declared order, button, cooldown, active. Swapping the two
    // images would cross the gauges without a compile error, since both have the same type.
    Gauges g{button, Image(scene, *node, "Cooldown"), Image(scene, *node, "Active")};
    button->cooldownImage = g.cooldown;
    button->activeImage = g.active;
    node->SetActive(true);
    return g;
}

// Follows one use through its phases on a running clock: active from 0 to 1 s, cooling down from 1
// to 3 s, then ready. The gauge of a phase shows during that phase and is hidden otherwise.
TEST(AbilityButton, GaugesFollowTheSlotPhasesAndEmptyOut) {
    CombatWorld world;
    auto ability = std::make_shared<RecordingAbility>();
    ability->activeTime = 1.f;
    ability->cooldownTime = 2.f;
    Monster& monster = world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ability));
    Gauges g = MakeButton(world.scene, "Button");
    g.button->SetAbilityHolder(SlotOf(monster.primaryAbility));
    world.Frames(2);
    EXPECT_FALSE(g.cooldown->GetNode().ActiveSelf());
    EXPECT_FALSE(g.active->GetNode().ActiveSelf());

    CombatWorld::Primary(monster).UseAbility();
    world.Seconds(0.5f);
    EXPECT_TRUE(g.active->GetNode().ActiveSelf());
    EXPECT_FALSE(g.cooldown->GetNode().ActiveSelf());
    // Half of the one-second active phase is gone, so the fill is 0.5; the tolerance of 0.05
    // stands for 0.05 s here and for 0.1 s in the two-second cooldown below.
    EXPECT_NEAR(g.active->fillAmount, 0.5f, 0.05f);

    world.Seconds(1.5f);  // a second into the two-second cooldown
    EXPECT_FALSE(g.active->GetNode().ActiveSelf());
    EXPECT_TRUE(g.cooldown->GetNode().ActiveSelf());
    EXPECT_NEAR(g.cooldown->fillAmount, 0.5f, 0.05f);
    // The clock now stands at 4 s, a full second after the cooldown ended at 3 s, so a frame more
    // or less cannot matter.
    world.Seconds(2.f);
    EXPECT_EQ(CombatWorld::Primary(monster).abilityState(), State::Ready);
    EXPECT_FALSE(g.cooldown->GetNode().ActiveSelf());
}

TEST(AbilityButton, GaugeFillIsClampedAndEmptyForAPhaseOfNoLength) {
    struct Case {
        float timer, length, fill;
    };
    // 1 of 2 gives 0.5, and 3 of 2 would be 1.5 but is held at 1. A timer that overshot to -0.01
    // gives 0. With a length of 0 a plain division would give NaN for 0 / 0 and infinity for 1 /
    // 0, so both must come out as an empty gauge.
    for (const Case& c : {Case{1.f, 2.f, 0.5f}, Case{3.f, 2.f, 1.f}, Case{-0.01f, 2.f, 0.f}, Case{0.f, 0.f, 0.f},
                          Case{1.f, 0.f, 0.f}})
        EXPECT_FLOAT_EQ(UIAbilityButton::GaugeFill(c.timer, c.length), c.fill) << c.timer << " / " << c.length;
}

TEST(AbilityButton, APressUsesTheBoundSlotAndAnUnboundButtonDoesNothing) {
    CombatWorld world;
    auto ability = std::make_shared<RecordingAbility>();
    Monster& monster = world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ability));
    ash::Node* node = world.scene.CreateNode("Button");
    auto* press = node->AddComponent<ash::Button>();
    auto* button = node->AddComponent<UIAbilityButton>();
    button->buttonAbility = press;
    // The click target is assigned before the first frame runs, and the clicks come after it. The
    // slot is left unbound at first on purpose, so the first click has nothing to use.
    world.Frames(2);
    press->Click();
    EXPECT_TRUE(ability->calls.empty());
    // Binding takes effect at once: no frame runs between this call and the second click.
    button->SetAbilityHolder(SlotOf(monster.primaryAbility));
    press->Click();
    EXPECT_EQ(ability->calls.front(), "use");
}

struct Panel {
    Hud* hud;
    ash::RectTransform* holder;
};

// Builds a panel whose holder starts at the hide point, x = 1000, and slides through the middle
// point at 300 to the end point at 0. The evolve button has a node of its own, so it can be hidden
// without the panel.
Panel MakePanel(ash::Scene& scene) {
    ash::Node* root = scene.CreateNode("Panel");
    root->SetActive(false);
    auto* hud = root->AddComponent<Hud>();
    auto anchor = [&](const char* name, glm::vec2 at) {
        ash::Node* n = scene.CreateNode(name, root);
        n->AddComponent<ash::RectTransform>()->anchoredPosition = at;
        return n;
    };
    hud->hidePoint = anchor("Hide", {1000.f, 0.f});
    hud->midPointR = anchor("Mid", {300.f, 0.f});
    hud->endPointR = anchor("End", {0.f, 0.f});
    ash::Node* holder = anchor("Holder", {1000.f, 0.f});
    hud->holderR = holder;
    ash::Node* evolve = scene.CreateNode("Evolve", root);
    hud->evolveButton = evolve->AddComponent<ash::Button>();
    // This is the time of one leg, not of the whole slide: 1000 to 300 takes 0.2 s and 300 to 0
    // another 0.2 s. A full slide thus lasts 0.4 s, and the waits of 0.5 s in the test leave 0.1 s
    // to spare.
    hud->duration = 0.2f;
    root->SetActive(true);
    return {hud, holder->GetComponent<ash::RectTransform>()};
}

TEST(MonsterPanel, SlidesInAndWhenHiddenEndsParkedWithNoRotation) {
    CombatWorld world;
    Panel panel = MakePanel(world.scene);
    world.Frames(1);
    EXPECT_FALSE(panel.hud->evolveButton->GetNode().ActiveSelf()) << "no evolve button until a monster offers one";
    panel.hud->ShowHUD();
    world.Seconds(0.2f);
    EXPECT_NEAR(panel.holder->anchoredPosition.x, 300.f, 30.f) << "half way after one leg";
    world.Seconds(0.3f);
    EXPECT_FLOAT_EQ(panel.holder->anchoredPosition.x, 0.f);
    panel.hud->HideHUD();
    world.Seconds(0.1f);
    panel.hud->ShowHUD();  // cut short: the earlier slide's reset must not fire later
    // The cut-off hide would have ended 0.3 s after this show began. Waiting 0.5 s passes that
    // moment too, so a holder still at 0 shows that the old slide's ending was dropped.
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(panel.holder->anchoredPosition.x, 0.f);
    panel.hud->HideHUD();
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(panel.holder->anchoredPosition.x, 1000.f);
    const glm::quat r = panel.holder->GetNode().LocalRotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 when there is none;
    // hence the absolute value.
    EXPECT_NEAR(std::abs(r.w), 1.f, 1e-5f);
}

TEST(MenuGameTest, BindsThePossessedMonsterWithItsLookAndOffersEvolutionOnlyWithAnEvolvedPicture) {
    CombatWorld world;
    auto primary = std::make_shared<RecordingAbility>();
    auto secondary = std::make_shared<RecordingAbility>();
    Monster& monster = world.ArmedMonster({0.f, 1.f, 4.f}, AbilityAsset(primary), AbilityAsset(secondary));
    ash::Node* menuNode = world.scene.CreateNode("MenuGame");
    menuNode->SetActive(false);
    auto* menu = menuNode->AddComponent<MenuGame>();
    Panel panel = MakePanel(world.scene);
    menu->monsterHUD = panel.hud;
    menu->hubColorR = Image(world.scene, *menuNode, "SideR");
    Gauges a = MakeButton(world.scene, "Primary");
    Gauges b = MakeButton(world.scene, "Secondary");
    menu->primaryAbilityButton = a.button;
    menu->secondaryAbilityButton = b.button;
    menuNode->SetActive(true);

    // SetHub is given a bare pointer, so the look is held here until the test ends.
    auto look = std::make_shared<HubSO>();
    look->hubColor = {0.2f, 0.6f, 0.9f, 1.f};
    menu->SetHub(look.get(), monster);
    EXPECT_EQ(a.button->abilityHolder(), SlotOf(monster.primaryAbility));
    EXPECT_EQ(b.button->abilityHolder(), SlotOf(monster.secondAbility));
    EXPECT_EQ(menu->hubColorR->color, look->hubColor);
    EXPECT_FALSE(panel.hud->evolveButton->GetNode().ActiveSelf());
    // The same look gains its evolved picture and is bound again. The evolve button must therefore
    // be decided anew at each binding, in both directions, and not once per look.
    look->evolvedMonsterIcon.asset = ash::Sprite::Make("Evolved", 2, 2);
    menu->SetHub(look.get(), monster);
    EXPECT_TRUE(panel.hud->evolveButton->GetNode().ActiveSelf());
}

// Unlike the Make helpers, this test does not switch the menu node back on itself but goes
// straight to Display.
TEST(MenuGameTest, SkipButtonPopsUpTenSecondsIntoTheScreenAndAHideCancelsTheWait) {
    CombatWorld world;
    ash::Node* menuNode = world.scene.CreateNode("MenuGame");
    menuNode->SetActive(false);
    auto* menu = menuNode->AddComponent<MenuGame>();
    ash::Node* skip = world.scene.CreateNode("Skip", menuNode);
    menu->bSkip = skip->AddComponent<ash::Button>();
    ash::Node* warning = world.scene.CreateNode("Warning", menuNode);
    menu->monsterWarningPanel = warning;
    menu->Display();
    world.Frames(1);
    EXPECT_FALSE(skip->ActiveSelf());
    EXPECT_FALSE(warning->ActiveSelf()) << "no boss on this level";
    world.Seconds(6.f);
    menu->Hide();
    world.Seconds(6.f);
    menu->Display();
    // 18 s have passed since the first Display, and 12 s of them with the screen up. A wait that
    // ran on through the hide, or one that merely paused, would be past ten seconds by now; a
    // fresh one stands at 6 s.
    world.Seconds(6.f);
    EXPECT_FALSE(skip->ActiveSelf()) << "the first wait was cancelled by the hide; the new one is not over";
    world.Seconds(4.5f);
    EXPECT_TRUE(skip->ActiveSelf());
    // The new wait reaches 10.5 s, so the button has been up for about half a second. The wide
    // tolerance leaves room for its pop-up movement.
    EXPECT_NEAR(skip->LocalScale().x, 1.f, 0.3f);

    // The flag is set before Display, and the warning is checked with no frame in between, so
    // Display itself has to read it.
    world.game->SetIsBossMap(true);
    menu->Display();
    EXPECT_TRUE(warning->ActiveSelf()) << "a boss level opens with the warning";
}

struct Bar {
    HpBar* bar;
    ash::UIImage* direct;
    ash::UIImage* follow;
};

// Hands back the bar with both fills after one frame, so a test's clock starts on a bar that is
// already running.
Bar MakeBar(CombatWorld& world) {
    ash::Node* node = world.scene.CreateNode("Bar");
    node->SetActive(false);
    node->SetPosition({4.f, 3.f, 8.f});
    auto* bar = node->AddComponent<HpBar>();
    Bar b{bar, nullptr, nullptr};
    b.follow = Image(world.scene, *node, "Follow");
    b.direct = Image(world.scene, *node, "Direct");
    bar->directFill = b.direct;
    bar->followFill = b.follow;
    node->SetActive(true);
    world.Frames(1);
    return b;
}

// The front fill moves within 0.1 s; the back fill waits 0.25 s after that and takes 0.15 s. A second hit
// while the front is still moving first jumps it to where the first hit was taking it. Checks allow a frame.
TEST(HpBar, FrontFillMovesAtOnceAndTheBackFillCatchesUpLater) {
    struct Check {
        float at;  // seconds after the first hit
        float direct;
        float follow;
    };
    struct Case {
        const char* name;
        float secondHitAt;  // negative: one hit only
        std::vector<Check> checks;
    };
    // First case: the front goes from 1 to 0.4 in 0.1 s, so it is at 0.7 after 0.05 s. The back
    // waits until 0.35 s and arrives at 0.5 s, which puts it at 0.7 half way, at 0.425 s. Second
    // case: the hit at 0.05 s jumps the front to 0.4 and it reaches 0.1 at 0.15 s. The back is
    // already at the first hit's 0.4 by 0.17 s, then waits until 0.4 s and arrives at 0.55 s.
    const std::vector<Case> cases = {
        {"one hit to 40 of 100", -1.f,
         {{0.05f, 0.7f, 1.f}, {0.12f, 0.4f, 1.f}, {0.33f, 0.4f, 1.f}, {0.425f, 0.4f, 0.7f}, {0.53f, 0.4f, 0.4f}}},
        {"a second hit to 10 while the front still moves", 0.05f,
         {{0.05f, 0.4f, 1.f}, {0.17f, 0.1f, 0.4f}, {0.38f, 0.1f, 0.4f}, {0.6f, 0.1f, 0.1f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld world;
        Bar b = MakeBar(world);
        b.bar->UpdateBar(100.f, 40.f);
        float now = 0.f;
        for (const Check& check : c.checks) {
            // Lands the second hit exactly once, before the first check due at or after its time.
            // Afterwards now equals secondHitAt, so the condition cannot hold again; a negative
            // time switches it off.
            if (c.secondHitAt >= 0.f && now < c.secondHitAt && check.at >= c.secondHitAt) {
                world.Seconds(c.secondHitAt - now);
                now = c.secondHitAt;
                b.bar->UpdateBar(100.f, 10.f);
            }
            // Check times count from the first hit, so just the difference is run, and each list
            // has to be in rising order. The step is zero when a check falls on the second hit.
            world.Seconds(check.at - now);
            now = check.at;
            // Mid-move values are linear; a frame of slack either way.
            EXPECT_NEAR(b.direct->fillAmount, check.direct, 0.1f) << "front at " << check.at;
            EXPECT_NEAR(b.follow->fillAmount, check.follow, 0.1f) << "back at " << check.at;
        }
    }
}

TEST(HpBar, FractionHoldsBetweenEmptyAndFull) {
    struct Case {
        float base, health, fill;
    };
    // Too much health is held at 1 and negative health at 0. A base of 0 or -5 has no meaningful
    // fraction and gives 0. NaN needs its own care, because comparisons with it are false and a
    // simple clamp can let it through.
    for (const Case& c : {Case{100.f, 50.f, 0.5f}, Case{100.f, 130.f, 1.f}, Case{100.f, -20.f, 0.f},
                          Case{0.f, 10.f, 0.f}, Case{-5.f, 10.f, 0.f}, Case{100.f, std::nanf(""), 0.f}})
        EXPECT_FLOAT_EQ(HpBar::Fraction(c.base, c.health), c.fill) << c.base << " / " << c.health;
}

TEST(HpBar, TurnsItsFaceToTheCameraAboutTheVerticalOnly) {
    CombatWorld world;
    Bar b = MakeBar(world);
    world.Frames(2);
    const ash::Node& bar = b.bar->GetNode();
    // Points from the camera to the bar with the height removed, since the bar may turn about the
    // vertical alone. Forward has to run along it, away from the camera; a dot product above 0.999
    // allows under 3 degrees of error.
    glm::vec3 away = bar.Position() - world.cam->vxCamera->GetNode().Position();
    away.y = 0.f;
    away = glm::normalize(away);
    EXPECT_NEAR(bar.Forward().y, 0.f, 1e-4f) << "no pitch";
    EXPECT_GT(glm::dot(bar.Forward(), away), 0.999f) << "the readable side faces the camera";
    EXPECT_NEAR(bar.Up().y, 1.f, 1e-4f) << "no roll";
}

TEST(SelectIndicatorTest, ActivatesStrictlyInsideAndStopsStrictlyOutside) {
    CombatWorld world;
    world.BuildLevel();
    world.Frames(2);
    ash::Node* ghost = &world.player->playerGhost()->GetNode();
    ash::Node* target = world.scene.CreateNode("Target");
    target->SetActive(false);
    auto* indicator = target->AddComponent<SelectIndicator>();
    indicator->distanceToActivate = 4.f;
    ash::Node* arrow = world.scene.CreateNode("Arrow", target);
    indicator->arrow = arrow;
    target->SetActive(true);
    struct Step {
        float distance;
        bool active;
    };
    // The order matters because the distance of exactly 4 comes up twice. Coming from 6 it leaves
    // the marker off, and coming from 3 it leaves it on: at the limit the earlier state is kept,
    // which stops flicker on the edge.
    for (const Step& s : {Step{6.f, false}, Step{4.f, false}, Step{3.f, true}, Step{4.f, true}, Step{5.f, false}}) {
        target->SetPosition(ghost->Position() + glm::vec3(s.distance, 0.f, 0.f));
        world.Frames(1);
        EXPECT_EQ(indicator->IsActivated(), s.active) << "at " << s.distance;
        EXPECT_EQ(arrow->ActiveSelf(), s.active) << "at " << s.distance;
    }
}

}  // namespace
}  // namespace Kestrune::test
