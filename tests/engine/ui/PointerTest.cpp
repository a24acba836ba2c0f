/*
 * Checks how pointer events reach UI elements, and how the text keyboard edits and closes. The
 * fixture holds a scene with one canvas, to which the tests add boxes, buttons and joysticks.
 * Layout runs before HandlePointer so that events are tested against current rectangles. An event
 * carries a pointer id, a phase and a position; Down, Move and Up with the same id form one
 * gesture. The keyboard test needs no scene.
 */
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TextKeyboard.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

namespace ash {
namespace {

// A 1248x2688 screen with a canvas at its reference resolution: canvas units are pixels.
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetScreenSize({1248, 2688});
        canvasNode = scene.CreateNode("canvas");
        canvasNode->AddComponent<Canvas>();
    }
    // Both anchors sit at the parent's bottom-left corner, so for a child of the canvas the centre
    // is also the screen position to tap. The image gives the box a graphic for the pointer to
    // hit.
    Node* Box(Node* parent, glm::vec2 centre, glm::vec2 size) {
        Node* n = scene.CreateNode("box", parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.f, 0.f};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        n->AddComponent<UIImage>();
        return n;
    }
    // The handler keeps the raw clicks pointer, so the counter must outlive any tap that can reach
    // this button. A centre of (300, 300) covers x 200 to 400 and y 250 to 350.
    Button* ButtonAt(Node* parent, glm::vec2 centre, int* clicks) {
        Node* n = Box(parent, centre, {200, 100});
        auto* b = n->AddComponent<Button>();
        b->onClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
    // Lays out first, so elements added or changed since the last tap count. The result is that of
    // the Down event: true when the UI took it, false when it is left to the game.
    bool Tap(glm::vec2 at) {
        ui.Layout(scene);
        const bool down = ui.HandlePointer(scene, {0, PointerPhase::Down, at});
        ui.HandlePointer(scene, {0, PointerPhase::Up, at});
        return down;
    }

    // Declaration order matters: scene is initialised from app and ui from scene, so app must come
    // first.
    Application app;
    Scene& scene = app.GetScene();
    UISystem& ui = scene.AddSystem<UISystem>();
    Node* canvasNode = nullptr;
};

TEST_F(PointerTest, TapOnAButtonClicksAndIsTaken) {
    int clicks = 0;
    ButtonAt(canvasNode, {300, 300}, &clicks);
    EXPECT_TRUE(Tap({300, 300}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Tap({900, 2000})) << "empty screen falls through to the game";
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ReleaseOutsideDoesNotClick) {
    int clicks = 0;
    Button* b = ButtonAt(canvasNode, {300, 300}, &clicks);
    ui.Layout(scene);
    ui.HandlePointer(scene, {0, PointerPhase::Down, {300, 300}});
    EXPECT_TRUE(b->IsPressed());
    // The release goes to the button that took the press, although it happens elsewhere: the
    // pressed state ends, but no click is made.
    ui.HandlePointer(scene, {0, PointerPhase::Up, {800, 800}});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsPressed());
}

TEST_F(PointerTest, TheTopMostElementTakesThePointer) {
    int under = 0, over = 0;
    ButtonAt(canvasNode, {300, 300}, &under);
    ButtonAt(canvasNode, {350, 300}, &over);  // drawn later, overlaps
    // x = 320 lies in both buttons, which cover 200 to 400 and 250 to 450, so the drawing order
    // decides.
    Tap({320, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // A higher sort order puts a whole canvas on top.
    Node* top = scene.CreateNode("top");
    top->AddComponent<Canvas>()->sortOrder = 5;
    int topClicks = 0;
    ButtonAt(top, {320, 300}, &topClicks);
    Tap({320, 300});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(PointerTest, GroupAndButtonRules) {
    struct Case {
        const char* what;
        bool buttonInteractable;
        bool groupInteractable;
        bool groupBlocks;
        bool raycastTarget;
        bool expectTaken;
        int expectClicks;
    };
    // Taking a tap and acting on it are separate. A disabled button or group still swallows the
    // tap, which keeps it from the game behind, while a group that does not block or a graphic
    // that is no target lets it through.
    const Case cases[] = {
        {"plain", true, true, true, true, true, 1},
        {"disabled button still blocks", false, true, true, true, true, 0},
        {"non-interactable group still blocks", true, false, true, true, true, 0},
        {"group that lets the pointer through", true, true, false, true, false, 0},
        {"graphic that is no raycast target", true, true, true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* panel = scene.CreateNode("panel", canvasNode);
        auto* group = panel->AddComponent<CanvasGroup>();
        group->interactable = c.groupInteractable;
        group->blocksRaycasts = c.groupBlocks;
        int clicks = 0;
        Button* b = ButtonAt(panel, {600, 1000}, &clicks);
        b->interactable = c.buttonInteractable;
        b->GetNode().GetComponent<UIImage>()->raycastTarget = c.raycastTarget;
        EXPECT_EQ(Tap({600, 1000}), c.expectTaken);
        EXPECT_EQ(clicks, c.expectClicks);
        // All cases use the same spot, so the old panel must go before the next one is added. Its
        // button also points to this iteration's clicks counter.
        scene.Destroy(panel);
        app.Frame(0.01f);
    }
}

TEST_F(PointerTest, InactiveElementsAreIgnoredAndGroupAlphaMultiplies) {
    int clicks = 0;
    Button* b = ButtonAt(canvasNode, {300, 300}, &clicks);
    b->GetNode().SetActive(false);
    EXPECT_FALSE(Tap({300, 300}));
    b->GetNode().SetActive(true);
    canvasNode->AddComponent<CanvasGroup>()->alpha = 0.5f;
    b->GetNode().GetComponent<UIImage>()->color = {1, 0, 0, 0.8f};
    ui.Layout(scene);
    ASSERT_FALSE(ui.DrawList().vertices.empty());
    // The button's image is the one graphic in the scene, so vertex 0 is its own: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(ui.DrawList().vertices[0].color.a, 0.4f, 1e-5f);
}

TEST_F(PointerTest, JoystickAxesDeadZoneAndRelease) {
    Node* area = Box(canvasNode, {624, 500}, {1248, 1000});
    auto* stick = area->AddComponent<Joystick>();
    stick->handleRange = 100.f;
    stick->deadZone = 0.2f;
    struct Case {
        glm::vec2 drag;
        glm::vec2 expect;
    };
    // The axes are the drag divided by handleRange: 50 / 100 = 0.5, not rescaled for the dead
    // zone. (300, 400) is 500 long and is cut to length 1, giving (0.6, 0.8). (10, 10) comes to a
    // length of about 0.14, below 0.2, so it reads as zero.
    const Case cases[] = {
        {{50, 0}, {0.5f, 0.f}},
        {{0, -100}, {0.f, -1.f}},
        {{300, 400}, {0.6f, 0.8f}},   // beyond the range: clamped to the unit circle
        {{10, 10}, {0.f, 0.f}},       // inside the dead zone
    };
    // Away from the area's centre at (624, 500), which shows that the drag is measured from where
    // the finger went down.
    const glm::vec2 press{400, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
        ui.Layout(scene);
        ASSERT_TRUE(ui.HandlePointer(scene, {1, PointerPhase::Down, press}));
        EXPECT_TRUE(stick->IsHeld());
        ui.HandlePointer(scene, {1, PointerPhase::Move, press + c.drag});
        EXPECT_NEAR(stick->Horizontal(), c.expect.x, 1e-4f);
        EXPECT_NEAR(stick->Vertical(), c.expect.y, 1e-4f);
        ui.HandlePointer(scene, {1, PointerPhase::Up, press + c.drag});
        EXPECT_EQ(stick->Direction(), glm::vec2(0.f));
    }
}

TEST_F(PointerTest, TwoFingersPressTwoElementsIndependently) {
    int clicks = 0;
    ButtonAt(canvasNode, {1000, 300}, &clicks);
    Node* area = Box(canvasNode, {300, 300}, {400, 400});
    auto* stick = area->AddComponent<Joystick>();
    stick->handleRange = 100.f;
    ui.Layout(scene);
    // The two gestures overlap: finger 2 presses and releases the button while finger 1 holds the
    // stick. The stick must survive that release and still read 100 / 100 = 1.
    ui.HandlePointer(scene, {1, PointerPhase::Down, {300, 300}});
    ui.HandlePointer(scene, {2, PointerPhase::Down, {1000, 300}});
    ui.HandlePointer(scene, {1, PointerPhase::Move, {400, 300}});
    ui.HandlePointer(scene, {2, PointerPhase::Up, {1000, 300}});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(stick->Horizontal(), 1.f, 1e-4f);
}

TEST(TextKeyboard, ConfirmCancelAndCharacterLimit) {
    TextKeyboard kb;
    kb.Open(KeyboardRequest{.text = "ab", .characterLimit = 4});
    EXPECT_TRUE(kb.Active());
    // The limit counts characters, not bytes: the result has 4 characters but 5 bytes, as é takes
    // two in UTF-8.
    kb.Type("c\xC3\xA9xyz");  // "cé" fit, the rest is over the limit
    EXPECT_EQ(kb.Text(), "abc\xC3\xA9");
    kb.Backspace();
    EXPECT_EQ(kb.Text(), "abc") << "backspace removes a whole character";
    // Only 3 of the 4 characters are in use here, so the newline is refused for what it is and not
    // for lack of room.
    kb.Type("\n");
    EXPECT_EQ(kb.Text(), "abc") << "no newline in a single-line field";
    kb.Confirm();
    EXPECT_FALSE(kb.Active());
    EXPECT_EQ(kb.Status(), KeyboardStatus::Done);
    // Opening again replaces the earlier text and result; after Cancel the text can still be read.
    kb.Open(KeyboardRequest{.text = "x"});
    kb.Cancel();
    EXPECT_EQ(kb.Status(), KeyboardStatus::Canceled);
    kb.Type("late");
    EXPECT_EQ(kb.Text(), "x") << "typing into a closed keyboard does nothing";
}

}  // namespace
}  // namespace ash
