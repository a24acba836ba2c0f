/*
 * Tests moving between buttons by keyboard and gamepad, and tapping a button through the screen. A
 * small world holds a scene with input and UI systems, builds screens of named buttons and records
 * each click by name. Commands reach a focus group either directly through Apply, or as simulated
 * key presses that travel through input during frames. The second way is subject to the short time
 * after opening in which a screen ignores keys, so tests let a screen settle before pressing.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/ai/ButtonTap.h"
#include "game/ui/FocusGroup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

using Command = FocusGroup::Command;

// Screens of buttons on a 1000 x 1000 pixel canvas, laid out as the game lays them out every frame.
struct FocusWorld {
    // The scene and the UI system are members initialised before this body runs, so both can be
    // used here.
    FocusWorld() {
        prefs.Wire(scene);
        ui.SetScreenSize({1000.f, 1000.f});
    }

    FocusGroup& Screen(const std::string& name, bool shown = true) {
        ash::Node* node = scene.CreateNode(name);
        // The node stays inactive while it is built, so the group already has its ring when it is
        // activated. With shown set to false it is left for the test to open.
        node->SetActive(false);
        node->AddComponent<ash::Canvas>();
        node->AddComponent<ash::RectTransform>()->Stretch();
        auto* group = node->AddComponent<FocusGroup>();
        ash::Node* ring = scene.CreateNode("Ring", node);
        group->ring = ring->AddComponent<ash::RectTransform>();
        // The ring lies over the focused button, and as a raycast target it could take the taps
        // meant for it.
        ring->AddComponent<ash::UIImage>()->raycastTarget = false;
        if (shown) node->SetActive(true);
        return *group;
    }
    ash::Button& Add(FocusGroup& screen, const std::string& name, glm::vec2 centre, glm::vec2 size = {200.f, 150.f}) {
        ash::Node* node = scene.CreateNode(name, &screen.GetNode());
        auto* rect = node->AddComponent<ash::RectTransform>();
        // With both anchors at zero, positions are counted in pixels from the canvas corner, and a
        // larger y is higher up.
        rect->anchorMin = rect->anchorMax = glm::vec2(0.f);
        rect->anchoredPosition = centre;
        rect->sizeDelta = size;
        node->AddComponent<ash::UIImage>();
        auto* button = node->AddComponent<ash::Button>();
        // Captures this, so a FocusWorld must stay where it was built and not be copied or moved.
        button->onClick.Subscribe([this, name] { clicks.push_back(name); });
        // Names must be unique, because a second button of the same name replaces the first in
        // this map.
        buttons[name] = button;
        return *button;
    }
    /// Two rows of three: a0 a1 a2 above b0 b1 b2.
    FocusGroup& Grid() {
        FocusGroup& g = Screen("Grid");
        // Columns sit at x 200, 500 and 800, rows at y 800 and 500, so b2 is at (800, 500). With
        // buttons of 200 by 150, gaps of 100 and 150 remain between them.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                Add(g, std::string(1, char('a' + row)) + std::to_string(col), {200.f + 300.f * col, 800.f - 300.f * row});
        g.firstSelected = buttons["a0"];
        Settle();
        return g;
    }
    void Frames(int n) { app.RunFrames(n, 1.f / 60.f); }
    /// Past the moment after a screen opens in which it takes no keys.
    void Settle() { Frames(int(FocusGroup::OPEN_GRACE * 60.0) + 2); }
    // One frame with the key down and one with it up, so that pressing the same key again counts
    // as a new press.
    void Key(ash::Key key) {
        input.SetKey(key, true);
        Frames(1);
        input.SetKey(key, false);
        Frames(1);
    }
    // Gives an empty string when nothing has the focus. Reading the map with an unknown name would
    // insert a null button, which would then match a missing focus.
    std::string Focused(const FocusGroup& g) const {
        for (const auto& [name, b] : buttons)
            if (b == g.Focused()) return name;
        return "";
    }

    // Declaration order matters from here on: the scene reference needs the application, and both
    // systems need the scene.
    PrefsScope prefs;
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    ash::Input& input = scene.AddSystem<ash::Input>();
    ash::UISystem& ui = scene.AddSystem<ash::UISystem>();
    std::map<std::string, ash::Button*> buttons;
    std::vector<std::string> clicks;
};

TEST(FocusGroupTest, ArrowsMoveToTheNearestShownButtonInTheirDirection) {
    struct Case {
        const char* name;
        std::vector<Command> moves;
        const char* focused;
        const char* hidden = nullptr;
    };
    const Command R = Command::Right, L = Command::Left, U = Command::Up, D = Command::Down;
    // The first move only reveals the focus on a0, so each list needs one move more than the steps
    // taken. The walk goes a0, a1, b1, b2, a2, a1. Going down from a0, b0 is 300 straight below,
    // while b1 is also 300 to the side.
    for (const Case& c : {Case{"the first move only shows the ring", {R}, "a0"},
                          Case{"one step right", {R, R}, "a1"},
                          Case{"stays at the edge", {R, R, R, R, R}, "a2"},
                          Case{"straight down before diagonally", {D, D}, "b0"},
                          Case{"a walk around the grid", {D, R, D, R, U, L}, "a1"},
                          Case{"a hidden button is stepped over", {R, R}, "a2", "a1"},
                          Case{"left of the first is nothing", {L, L}, "a0"}}) {
        // A fresh world per case, because both the focus and the fact that a move was made stay
        // with the group.
        FocusWorld w;
        FocusGroup& g = w.Grid();
        if (c.hidden) {
            w.buttons[c.hidden]->GetNode().SetActive(false);
            w.Frames(1);
        }
        // Apply skips the input system, so only the choice of button is tested.
        for (Command m : c.moves) g.Apply(m);
        EXPECT_EQ(w.Focused(g), c.focused) << c.name;
    }
}

TEST(FocusGroupTest, ConfirmPressesTheFocusedButtonAndBackTheBackButton) {
    FocusWorld w;
    FocusGroup& g = w.Grid();
    EXPECT_TRUE(g.Apply(Command::Confirm));
    EXPECT_EQ(w.clicks, std::vector<std::string>{"a0"}) << "before any move: the first-selected button";
    // Confirm already counted as the first use, so this arrow moves at once: a0 to a1, then down
    // to b1.
    g.Apply(Command::Right);
    g.Apply(Command::Down);
    g.Apply(Command::Confirm);
    EXPECT_EQ(w.clicks.back(), "b1");
    // False tells the caller that the command was not used. TakesBack gives the same answer
    // without pressing anything.
    EXPECT_FALSE(g.Apply(Command::Back)) << "no back button: the keys stay with the program";
    EXPECT_FALSE(g.TakesBack());
    g.backButton = w.buttons["b2"];
    EXPECT_TRUE(g.TakesBack());
    EXPECT_TRUE(g.Apply(Command::Back));
    EXPECT_EQ(w.clicks.back(), "b2");
    // b1 still has the focus at this point. After a frame, Confirm must fall back to firstSelected
    // rather than press a disabled button.
    w.buttons["b1"]->interactable = false;
    w.Frames(1);
    g.Apply(Command::Confirm);
    EXPECT_EQ(w.clicks.back(), "a0") << "a button that turned disabled gives the focus back";
}

TEST(FocusGroupTest, TheRingFramesTheFocusedButtonOnceAKeyWasUsed) {
    FocusWorld w;
    FocusGroup& g = w.Grid();
    EXPECT_FALSE(g.ring->GetNode().ActiveSelf()) << "pointer players see no ring";
    // The first press shows the ring on a0 and the second moves it to a1.
    w.Key(ash::Key::Right);
    w.Key(ash::Key::Right);
    w.Frames(1);
    ASSERT_TRUE(g.ring->GetNode().ActiveSelf());
    const ash::Rect& ring = g.ring->WorldRect();
    const ash::Rect& button = w.buttons["a1"]->GetNode().GetComponent<ash::RectTransform>()->WorldRect();
    EXPECT_EQ(ring.Center(), button.Center());
    // The same centre with a greater width means the ring shows on both sides of the button.
    EXPECT_GT(ring.size.x, button.size.x);
}

TEST(FocusGroupTest, KeysAndPadReadAsCommandsAndTheStickCountsOncePerPush) {
    struct Case {
        const char* name;
        ash::Key key;
        ash::GamepadButton pad;
        bool usePad;
        Command command;
    };
    using K = ash::Key;
    using P = ash::GamepadButton;
    // Only one of the two inputs is used per case, so P::A in the keyboard rows and K::Unknown in
    // the pad rows are fillers that usePad skips.
    for (const Case& c : {Case{"Enter", K::Enter, P::A, false, Command::Confirm}, Case{"Space", K::Space, P::A, false, Command::Confirm},
                          Case{"Escape", K::Escape, P::A, false, Command::Back}, Case{"W", K::W, P::A, false, Command::Up},
                          Case{"arrow down", K::Down, P::A, false, Command::Down},
                          Case{"pad A", K::Unknown, P::A, true, Command::Confirm},
                          Case{"pad Start", K::Unknown, P::Start, true, Command::Confirm},
                          Case{"pad B", K::Unknown, P::B, true, Command::Back},
                          Case{"pad Back", K::Unknown, P::Back, true, Command::Back},
                          Case{"pad left", K::Unknown, P::DpadLeft, true, Command::Left}}) {
        FocusWorld w;
        FocusGroup& g = w.Grid();
        if (c.usePad) w.input.SetGamepadButton(c.pad, true);
        else w.input.SetKey(c.key, true);
        EXPECT_EQ(g.ReadCommand(w.input), c.command) << c.name;
    }
    FocusWorld w;
    FocusGroup& g = w.Grid();
    w.Frames(2);
    std::vector<Command> read;
    // One group reads all the values, as it must remember the stick between calls. -0.9 gives Up,
    // -0.95 is the same push still held, 0.1 counts as released, and -0.8 is a new push. The jump
    // to 0.8 gives nothing, because the stick was not seen near the centre in between.
    for (float y : {0.f, -0.9f, -0.95f, 0.1f, -0.8f, 0.8f}) {
        w.input.SetGamepadAxis(ash::GamepadAxis::LeftY, y);
        read.push_back(g.ReadCommand(w.input));
    }
    // The pad's vertical axis points down: -0.9 is up.
    EXPECT_EQ(read, (std::vector<Command>{Command::None, Command::Up, Command::None, Command::None, Command::Up,
                                          Command::None}));
}

TEST(FocusGroupTest, TheScreenOpenedLastTakesTheKeysButNotThoseThatOpenedIt) {
    FocusWorld w;
    FocusGroup& home = w.Grid();
    FocusGroup& overlay = w.Screen("Overlay", false);
    w.Add(overlay, "close", {500.f, 200.f});
    overlay.backButton = w.buttons["close"];
    // Runs in addition to the subscription made in Add, so the click is recorded as well as
    // closing the overlay.
    w.buttons["close"]->onClick.Subscribe([&] { overlay.GetNode().SetActive(false); });
    w.buttons["a0"]->onClick.Subscribe([&] { overlay.GetNode().SetActive(true); });
    EXPECT_EQ(FocusGroup::Top(w.scene), &home);

    // This press reaches home, whose a0 opens the overlay while the key is still down.
    w.Key(ash::Key::Enter);
    ASSERT_TRUE(overlay.GetNode().ActiveSelf());
    // The grid is still shown below, so the top screen is decided by which opened last and not by
    // being the only one active.
    EXPECT_EQ(FocusGroup::Top(w.scene), &overlay);
    EXPECT_EQ(w.clicks, std::vector<std::string>{"a0"}) << "the overlay did not see the Enter that opened it";
    w.Key(ash::Key::Escape);
    EXPECT_TRUE(overlay.GetNode().ActiveSelf()) << "keys hammered on as the screen opens do not reach it";
    // Waits out the opening grace, after which the same Escape does close the overlay.
    w.Settle();
    w.Key(ash::Key::Escape);
    EXPECT_FALSE(overlay.GetNode().ActiveSelf());
    EXPECT_EQ(FocusGroup::Top(w.scene), &home);
    w.Key(ash::Key::Escape);
    EXPECT_EQ(w.clicks, (std::vector<std::string>{"a0", "close"})) << "home has no back button";
}

TEST(ButtonTapTest, ATapReachesOnlyAButtonThatIsShownAndUncovered) {
    FocusWorld w;
    w.Grid();
    EXPECT_TRUE(TapButton(w.scene, *w.buttons["a0"]));
    EXPECT_EQ(w.clicks, std::vector<std::string>{"a0"});

    // No frame runs between a change and the tap after it, so TapButton has to judge the state as
    // it is now.
    w.buttons["a1"]->GetNode().SetActive(false);
    EXPECT_FALSE(TapButton(w.scene, *w.buttons["a1"])) << "hidden";
    w.buttons["a2"]->interactable = false;
    EXPECT_FALSE(TapButton(w.scene, *w.buttons["a2"])) << "disabled";

    // A panel on a canvas above takes the tap meant for the button under it.
    ash::Node* panel = w.scene.CreateNode("Panel");
    panel->AddComponent<ash::Canvas>()->sortOrder = 5;
    panel->AddComponent<ash::RectTransform>()->Stretch();
    // The image is what catches the tap. Stretched over the whole canvas and sorted above the
    // grid, it covers b0, which is itself shown and enabled, so the cover alone explains the
    // refusal.
    panel->AddComponent<ash::UIImage>();
    EXPECT_FALSE(TapButton(w.scene, *w.buttons["b0"])) << "covered";
    // The list is unchanged since the first tap, so the refused taps did not fire a click either.
    EXPECT_EQ(w.clicks, std::vector<std::string>{"a0"});
}

}  // namespace
}  // namespace Kestrune::test
