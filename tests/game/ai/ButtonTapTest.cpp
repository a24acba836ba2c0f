// The bot's finger: a tap presses a button that is there and presses nothing while it is scaled away.
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/ai/ButtonTap.h"

#include <gtest/gtest.h>

namespace Kestrune::test {
namespace {

// A full-screen backdrop button with a panel over it holding the button the bot taps.
class ButtonTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetScreenSize({1248, 2688});
        canvas = scene.CreateNode("canvas");
        canvas->AddComponent<ash::Canvas>();
        backdrop = Box(canvas, "backdrop", {624, 1344}, {1248, 2688});
        // The count shows whether a tap meant for the button landed on the backdrop instead.
        backdrop->AddComponent<ash::Button>()->onClick.Subscribe([this] { ++backdropClicks; });
        panel = Box(canvas, "panel", {624, 1344}, {600, 600});
        // A child of the panel, so hiding the panel by its scale hides the button too.
        button = Box(panel, "button", {300, 300}, {200, 100})->AddComponent<ash::Button>();
    }
    // With both anchors at {0, 0} the box keeps a fixed size, and its centre is an offset from the
    // parent's corner: {300, 300} is the middle of the 600 by 600 panel.
    ash::Node* Box(ash::Node* parent, const char* name, glm::vec2 centre, glm::vec2 size) {
        ash::Node* n = scene.CreateNode(name, parent);
        auto* rt = n->AddComponent<ash::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.f, 0.f};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        n->AddComponent<ash::UIImage>();
        return n;
    }

    // The order of these members matters: scene comes from app and ui is added to scene, so each
    // must be initialised after the one it uses.
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    ash::UISystem& ui = scene.AddSystem<ash::UISystem>();
    ash::Node* canvas = nullptr;
    ash::Node* backdrop = nullptr;
    ash::Node* panel = nullptr;
    ash::Button* button = nullptr;
    int backdropClicks = 0;
};

TEST_F(ButtonTapTest, AButtonScaledToNothingTakesNoTapAndPassesNoneOn) {
    struct Case {
        const char* name;
        bool onPanel;  // scale the panel rather than the button itself
        glm::vec3 scale;
        bool clicked;
    };
    // At a scale of 0.2 the 200 by 100 button still measures 40 by 20 and takes the tap; a zero on
    // either axis leaves it no area.
    const Case cases[] = {
        {"shown", false, {1.f, 1.f, 1.f}, true},
        {"popping in", false, {0.2f, 0.2f, 1.f}, true},
        {"hidden before it pops in", false, {0.f, 0.f, 0.f}, false},
        {"flat across", false, {0.f, 1.f, 1.f}, false},
        {"flat upright", false, {1.f, 0.f, 1.f}, false},
        {"its panel hidden", true, {0.f, 0.f, 0.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so both scales go back to 1 first; a panel left at zero
        // would hide the button in later cases.
        panel->SetLocalScale(glm::vec3(1.f));
        button->GetNode().SetLocalScale(glm::vec3(1.f));
        (c.onPanel ? panel : &button->GetNode())->SetLocalScale(c.scale);
        backdropClicks = 0;
        EXPECT_EQ(TapButton(scene, *button), c.clicked);
        // Zero holds for both outcomes: a taken tap belongs to the button alone, and a refused one
        // must not reach the backdrop.
        EXPECT_EQ(backdropClicks, 0) << "the tap went through to what lies beneath";
    }
}

}  // namespace
}  // namespace Kestrune::test
