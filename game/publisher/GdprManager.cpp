/*
 * Builds the consent panel in code, moves the player between its three pages and writes the
 * choices to the data manager. Setup runs from OnStart or from an earlier Show, and does its work
 * once. The buttons then drive everything: they switch pages through ShowStep or store consents
 * and end in Close, which hides the panel and runs the action given to Show. The labels translate
 * themselves, while the game's name is filled in here after each translation.
 */
#include "game/publisher/GdprManager.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UIImage.h"
#include "game/publisher/I18nElement.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"
#include "game/publisher/sim/DesktopBrowser.h"
#include "game/publisher/ui/Widgets.h"

namespace Kestrune::GameUtils {
namespace {

constexpr glm::vec4 kBackdrop{0.f, 0.f, 0.f, 0.7f};
constexpr glm::vec4 kCard{0.96f, 0.96f, 0.98f, 1.f};
constexpr glm::vec4 kInk{0.1f, 0.12f, 0.22f, 1.f};
constexpr glm::vec4 kAction{0.2f, 0.6f, 0.35f, 1.f};
constexpr glm::vec4 kSecondary{0.55f, 0.58f, 0.68f, 1.f};
// Above the settings panel, below the ads.
constexpr int kSortOrder = 850;

// Null when the session has no root or the root has no data manager; callers then skip reading or
// storing.
VXDataManager* Store(const BaseManager& from) {
    VXManager* root = from.VXMANAGER().Get();
    return root ? root->dataManager().Get() : nullptr;
}

// The element takes the label's current text as its key, so the label must already hold the
// untranslated text.
ash::UIText* Translated(ash::UIText* text) {
    text->GetNode().AddComponent<I18nElement>();
    return text;
}

// The key is both the button's first text and its translation key.
ash::Button* Action(ash::Scene& scene, ash::Node* page, const char* name, const char* key, float y, glm::vec4 color) {
    ash::Button* button = ui::Button(scene, page, name, ui::Layout::At({0.5f, 0.f}, {0.f, y}, {800.f, 140.f}), color, key, 50.f);
    Translated(ui::ButtonLabel(*button));
    return button;
}

}  // namespace

std::vector<GdprManager::Privacy> GdprManager::DefaultPrivacies() {
    return {
        {"Kestrune Games", "https://kestrune.example/privacy", true},
        {"Simulated Exchange", "https://ads.kestrune.example/privacy", true},
        {"Northwind Ad Network", "https://northwind-ads.example/privacy", true},
        {"Lumen Video Ads", "https://lumen-video.example/privacy", true},
        {"Tidemark Attribution", "https://tidemark.example/privacy", true},
        // A partner of the mediation that this game does not use.
        {"Harbour Offerwall", "https://harbour-offers.example/privacy", false},
    };
}

// A manager on a duplicate root does not register, so the live root keeps its own.
void GdprManager::OnCreate() {
    if (VXManager* root = OwningRoot()) root->SetGdprManager(this);
}

void GdprManager::OnStart() { Setup(); }

void GdprManager::Setup() {
    VXManager* root = OwningRoot();
    // The canvas doubles as the "already built" mark, so a second call neither builds another
    // panel nor subscribes the buttons twice.
    if (!root || canvas != nullptr) return;
    Build();
    InitPrivacies();
    // Build leaves the canvas and all pages as created; this keeps the panel closed until Show.
    HideAllSteps();
    ReplaceGameName();
    // A language change rewrites the summary from its key, which brings the placeholder back.
    // I18nManager raises this event after refreshing its labels, so the name is put into the new
    // text.
    if (I18nManager* i18n = root->i18nManager().Get()) i18n->onChange.Subscribe(this, [this] { ReplaceGameName(); });
    bS1Accept->onClick.Subscribe(this, [this] { Accept(); });
    bS2Accept->onClick.Subscribe(this, [this] { Accept(); });
    bS1No->onClick.Subscribe(this, [this] { ShowStep(step2); });
    bS2Next->onClick.Subscribe(this, [this] { ShowStep(step3); });
    bS3Back->onClick.Subscribe(this, [this] { ShowStep(step2); });
    // Only this button stores the toggles. Going back leaves the stored consents alone, and the
    // toggles keep their state on the hidden page.
    bS3Accept->onClick.Subscribe(this, [this] {
        if (VXDataManager* data = Store(*this)) {
            data->SetGdprAnalytics(togAnalytics->IsOn());
            data->SetGdprAds(togAds->IsOn());
        }
        Close();
    });
}

void GdprManager::Build() {
    using ui::Layout;
    ash::Scene& scene = *GetScene();
    canvas = ui::Canvas(scene, &GetNode(), "ConsentPanel", kSortOrder);
    ash::Node* root = &canvas->GetNode();
    ui::Image(scene, root, "Backdrop", Layout::Fill(), kBackdrop);
    ash::Node* card = &ui::Image(scene, root, "Card", Layout::At({0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1700.f}), kCard)->GetNode();
    Translated(ui::Text(scene, card, "Title", Layout::At({0.5f, 1.f}, {0.f, -120.f}, {900.f, 120.f}), "Your privacy", 76.f, kInk));

    step1 = ui::Box(scene, card, "step1", Layout::Fill());
    ash::UIText* summary = ui::Text(scene, step1.Get(), "Summary", Layout::At({0.5f, 0.5f}, {0.f, 250.f}, {900.f, 600.f}),
                                    "[GAME] uses data to show ads and improve the game. You can change your choice at any time.",
                                    54.f, kInk);
    Translated(summary);
    // Listed because its text contains the placeholder, in the key and possibly in the
    // translations.
    texts.emplace_back(summary);
    bS1Accept = Action(scene, step1.Get(), "bS1Accept", "Accept", 380.f, kAction);
    bS1No = Action(scene, step1.Get(), "bS1No", "Manage", 200.f, kSecondary);

    step2 = ui::Box(scene, card, "step2", Layout::Fill());
    Translated(ui::Text(scene, step2.Get(), "Partners", Layout::At({0.5f, 1.f}, {0.f, -270.f}, {900.f, 80.f}), "Our partners", 54.f, kInk));
    gridPrivacies = ui::Box(scene, step2.Get(), "gridPrivacies", Layout::At({0.5f, 1.f}, {0.f, -700.f}, {900.f, 700.f}));
    bS2Accept = Action(scene, step2.Get(), "bS2Accept", "Accept all", 380.f, kAction);
    bS2Next = Action(scene, step2.Get(), "bS2Next", "Next", 200.f, kSecondary);

    step3 = ui::Box(scene, card, "step3", Layout::Fill());
    // Each choice is a button whose node also carries a Toggle. The mark is created after the box
    // and shares its centre, 60 units inside 90, which leaves a border of 15 on every side.
    auto toggle = [&](const char* name, const char* key, float y) {
        ash::Button* box = ui::Button(scene, step3.Get(), name, Layout::At({0.5f, 1.f}, {0.f, y}, {900.f, 150.f}),
                                      glm::vec4(0.88f, 0.9f, 0.95f, 1.f));
        ash::Node* node = &box->GetNode();
        Translated(ui::Text(scene, node, "Label", Layout{{0.f, 0.f}, {1.f, 1.f}, {0.f, 0.5f}, {40.f, 0.f}, {-220.f, 0.f}},
                            key, 50.f, kInk, ash::TextAnchor::MiddleLeft));
        ui::Image(scene, node, "Box", Layout::At({1.f, 0.5f}, {-90.f, 0.f}, {90.f, 90.f}), kInk, false);
        ash::UIImage* mark = ui::Image(scene, node, "Check", Layout::At({1.f, 0.5f}, {-90.f, 0.f}, {60.f, 60.f}), kAction, false);
        Toggle* t = node->AddComponent<Toggle>();
        t->checkmark = mark;
        // Only a starting state: Show loads the stored consents before the page can be reached.
        t->SetIsOnWithoutNotify(false);
        return t;
    };
    togAnalytics = toggle("togAnalytics", "Analytics", -380.f);
    togAds = toggle("togAds", "Personalised ads", -560.f);
    bS3Accept = Action(scene, step3.Get(), "bS3Accept", "Save choices", 380.f, kAction);
    bS3Back = Action(scene, step3.Get(), "bS3Back", "Back", 200.f, kSecondary);
}

void GdprManager::InitPrivacies() {
    ash::Scene& scene = *GetScene();
    float y = -60.f;
    for (const Privacy& privacy : privacies) {
        // Skipped before y moves, so a hidden partner leaves no gap. The buttons sit at -60, -180,
        // -300 and so on: 100 high with 20 between them.
        if (!privacy.display) continue;
        ash::Button* button = ui::Button(scene, gridPrivacies.Get(), "bPrivacy",
                                         ui::Layout::At({0.5f, 1.f}, {0.f, y}, {860.f, 100.f}),
                                         glm::vec4(0.88f, 0.9f, 0.95f, 1.f), privacy.label, 44.f, glm::vec4(0.15f, 0.3f, 0.75f, 1.f));
        // Captured by value, because the handler outlives this loop and must not depend on the
        // partner list staying unchanged.
        const std::string link = privacy.link;
        button->onClick.Subscribe(this, [this, link] { OpenWebAddress(GetScene()->GetApplication(), link); });
        _privacyButtons.emplace_back(button);
        y -= 120.f;
    }
}

// Replaces every occurrence in each listed label: with the name "Foo", "[GAME] uses data" becomes
// "Foo uses data". The placeholder is then gone from the label, so running this again changes
// nothing until the label is translated anew.
void GdprManager::ReplaceGameName() {
    const VXManager* root = VXMANAGER().Get();
    const std::string name = root && !root->vxConfig.Name.empty() ? root->vxConfig.Name : "Kestrune";
    for (const ash::Ref<ash::UIText>& ref : texts) {
        ash::UIText* text = ref.Get();
        if (!text) continue;
        for (size_t at; (at = text->text.find(GAME_PLACEHOLDER)) != std::string::npos;)
            text->text.replace(at, std::string_view(GAME_PLACEHOLDER).size(), name);
    }
}

void GdprManager::Show(std::function<void()> action) {
    Setup();  // asked for before its first frame
    // Still null when this manager is not on the live root; the action is then neither kept nor
    // run.
    if (canvas == nullptr) return;
    // Set without notifying, since this only mirrors the store. Without a data manager the toggles
    // stay as they were.
    if (const VXDataManager* data = Store(*this)) {
        togAnalytics->SetIsOnWithoutNotify(data->GetGdprAnalytics());
        togAds->SetIsOnWithoutNotify(data->GetGdprAds());
    }
    // Replaces an action still waiting from an earlier Show, which then never runs.
    _action = std::move(action);
    ShowStep(step1);
}

// Hides everything first, so at most one page is visible. The canvas must exist by now; a null
// step would show the card with its title alone.
void GdprManager::ShowStep(const ash::Ref<ash::Node>& step) {
    HideAllSteps();
    canvas->GetNode().SetActive(true);
    if (step != nullptr) step->SetActive(true);
}

void GdprManager::HideAllSteps() {
    if (canvas == nullptr) return;
    canvas->GetNode().SetActive(false);
    for (const ash::Ref<ash::Node>& step : {step1, step2, step3})
        if (step != nullptr) step->SetActive(false);
}

bool GdprManager::IsShown() const { return canvas != nullptr && canvas->GetNode().ActiveSelf(); }

// The toggles are not touched here; the next Show reads them back from the store.
void GdprManager::Accept() {
    if (VXDataManager* data = Store(*this)) {
        data->SetGdprAnalytics(true);
        data->SetGdprAds(true);
    }
    Close();
}

void GdprManager::Close() {
    HideAllSteps();
    // Moved to a local before the call, so an action that opens the panel again can store a new
    // one without destroying the one being run. The panel is already hidden by then.
    if (auto action = std::move(_action)) action();
}

}  // namespace Kestrune::GameUtils
