/*
 * Builds the settings panel and its corner button on two separate canvases and leaves the widgets
 * in the struct's fields. Build works from the outside in: canvas, full-size content node,
 * backdrop, card, then the controls on the card. No click handlers are attached here, and the
 * language and version texts start empty, so other code has to wire and fill them through the
 * fields.
 */
#include "game/publisher/ui/SettingsPanelView.h"

#include "engine/scene/Scene.h"
#include "game/publisher/I18nElement.h"
#include "game/publisher/ui/Widgets.h"

namespace Kestrune::GameUtils {
namespace {

constexpr glm::vec4 kBackdrop{0.f, 0.f, 0.f, 0.6f};
constexpr glm::vec4 kCard{0.13f, 0.16f, 0.3f, 1.f};
constexpr glm::vec4 kInk{0.1f, 0.12f, 0.22f, 1.f};
constexpr glm::vec4 kAction{0.32f, 0.55f, 0.95f, 1.f};
constexpr glm::vec4 kMuted{0.7f, 0.75f, 0.9f, 1.f};
// Above the game's menus, below the ads.
constexpr int kPanelSortOrder = 800;
constexpr int kOpenSortOrder = 700;

// Returns its argument so that it can wrap a builder call. The pointer is dereferenced unchecked,
// so the label must exist.
ash::UIText* Translated(ash::UIText* text) {
    text->GetNode().AddComponent<I18nElement>();
    return text;
}

// `x` is measured from the row's centre. Buttons 270 wide at -320, 0 and 320 leave gaps of 50 and
// span 910 of the row's 1000.
ash::Button* Switch(ash::Scene& scene, ash::Node* row, const char* name, const char* key, float x) {
    using ui::Layout;
    ash::Button* button = ui::Button(scene, row, name, Layout::At({0.5f, 0.5f}, {x, 0.f}, {270.f, 250.f}), glm::vec4(1.f));
    ash::Node* node = &button->GetNode();
    Translated(ui::Text(scene, node, "Name", Layout::At({0.5f, 0.5f}, {0.f, 40.f}, {250.f, 90.f}), key, 46.f, kInk));
    // StateLabel finds this child by the name "State"; renaming it here alone would make that
    // lookup return null.
    Translated(ui::Text(scene, node, "State", Layout::At({0.5f, 0.5f}, {0.f, -55.f}, {250.f, 70.f}), "On", 40.f, kInk));
    return button;
}

}  // namespace

ash::UIText* SettingsPanelView::StateLabel(const ash::Button& button) {
    const ash::Node& node = button.GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (node.Child(i)->Name() == "State") return node.Child(i)->GetComponent<ash::UIText>();
    return nullptr;
}

void SettingsPanelView::Build(ash::Scene& scene, ash::Node* parent) {
    using ui::Layout;
    canvas = ui::Canvas(scene, parent, "SettingsPanel", kPanelSortOrder);
    ash::Node* root = &canvas->GetNode();
    content = ui::Box(scene, root, "content", Layout::Fill());

    bCloseBlackBG = ui::Button(scene, content.Get(), "bCloseBlackBG", Layout::Fill(), kBackdrop);
    // Neutral press values, so that the full-screen backdrop does not visibly react when it is
    // tapped.
    bCloseBlackBG->pressedScale = 1.f;
    bCloseBlackBG->pressedTint = glm::vec4(1.f);

    // The card catches taps so that a tap on it does not reach the backdrop and close the panel.
    ash::Node* card = &ui::Image(scene, content.Get(), "Card", Layout::At({0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1500.f}), kCard)->GetNode();
    Translated(ui::Text(scene, card, "Title", Layout::At({0.5f, 1.f}, {0.f, -130.f}, {760.f, 130.f}), "Settings", 84.f));
    bClose = ui::Button(scene, card, "bClose", Layout::At({1.f, 1.f}, {-110.f, -110.f}, {130.f, 130.f}),
                        glm::vec4(0.9f, 0.3f, 0.3f, 1.f), "X", 70.f);

    panelBts = ui::Box(scene, card, "panelBts", Layout::At({0.5f, 1.f}, {0.f, -440.f}, {1000.f, 270.f}));
    bSoundEffect = Switch(scene, panelBts.Get(), "bSoundEffect", "Sound", -320.f);
    bSoundMusic = Switch(scene, panelBts.Get(), "bSoundMusic", "Music", 0.f);
    bVibration = Switch(scene, panelBts.Get(), "bVibration", "Vibration", 320.f);

    Translated(ui::Text(scene, card, "LanguageCaption", Layout::At({0.5f, 0.5f}, {0.f, 60.f}, {800.f, 70.f}),
                        "Language", 44.f, kMuted));
    bLang = ui::Button(scene, card, "bLang", Layout::At({0.5f, 0.5f}, {0.f, -60.f}, {800.f, 150.f}), kAction);
    // The final false keeps the picture from catching the pointer, so a tap on it is left to the
    // button underneath.
    iLang = ui::Image(scene, &bLang->GetNode(), "iLang", Layout::At({0.f, 0.5f}, {90.f, 0.f}, {120.f, 80.f}),
                      glm::vec4(1.f), false);
    iLang->preserveAspect = true;
    tLang = ui::Text(scene, &bLang->GetNode(), "tLang", Layout::Fill(20.f), "", 56.f);

    bDataPrivacy = ui::Button(scene, card, "bDataPrivacy", Layout::At({0.5f, 0.f}, {0.f, 330.f}, {800.f, 140.f}),
                              glm::vec4(0.25f, 0.3f, 0.5f, 1.f), "Privacy policy", 50.f);
    Translated(ui::ButtonLabel(*bDataPrivacy));

    // Zero alpha hides the button's own rectangle; the version text is all that shows, while the
    // area still takes taps.
    bVersion = ui::Button(scene, card, "bVersion", Layout::At({0.5f, 0.f}, {0.f, 110.f}, {900.f, 90.f}), glm::vec4(0.f));
    bVersion->pressedScale = 1.f;
    tVersion = ui::Text(scene, &bVersion->GetNode(), "tVersion", Layout::Fill(), "", 36.f, kMuted);

    // On its own canvas because the content node is hidden while the panel is closed. Order 700
    // against the panel's 800 puts it behind the open panel.
    ash::Node* openCanvas = &ui::Canvas(scene, parent, "SettingsOpen", kOpenSortOrder)->GetNode();
    bOpen = ui::Button(scene, openCanvas, "bSettings", Layout::At({1.f, 1.f}, {-200.f, -100.f}, {340.f, 130.f}),
                       glm::vec4(0.13f, 0.16f, 0.3f, 0.9f), "Settings", 48.f);
    Translated(ui::ButtonLabel(*bOpen));

    // Just the content node is switched off, so activating that node is what opens the panel.
    content->SetActive(false);
}

}  // namespace Kestrune::GameUtils
