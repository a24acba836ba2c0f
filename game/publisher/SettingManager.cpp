/*
 * Builds the settings panel and connects its buttons to the stored player choices. OnCreate builds
 * the widgets, registers the manager in the publisher root and hides the switches that are not
 * offered; OnStart decides on the language button and subscribes the remaining buttons. A switch
 * tap changes the choice in the data manager first and then calls UpdateIHM, which reads it back
 * to recolour the switches. Other managers are looked up through the root at each use and may be
 * absent, in which case that action is skipped.
 */
#include "game/publisher/SettingManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"
#include "game/base/GamePlatform.h"
#include "game/publisher/ABTestingManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/I18nElement.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/SoundManager.h"
#include "game/publisher/VibrationManager.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

namespace Kestrune::GameUtils {
namespace {

// Null when there is no root or the root has no data manager; callers then leave the choices
// alone.
VXDataManager* Store(const BaseManager& from) {
    VXManager* root = from.VXMANAGER().Get();
    return root ? root->dataManager().Get() : nullptr;
}

void ShowSwitch(const ash::Ref<ash::Button>& button, bool offered) {
    if (button != nullptr) button->GetNode().SetActive(offered);
}

// The label receives a key, not a text, through its I18nElement; a label without that component
// stays as it is.
void ColourSwitch(const ash::Ref<ash::Button>& button, bool on) {
    if (button == nullptr) return;
    if (ash::Graphic* image = button->targetGraphic.Get()) image->color = SettingManager::ButtonColor(on);
    if (ash::UIText* state = SettingsPanelView::StateLabel(*button))
        if (auto* element = state->GetNode().GetComponent<I18nElement>()) element->SetKey(on ? "On" : "Off");
}

}  // namespace

void SettingManager::OnCreate() {
    VXManager* root = OwningRoot();
    if (!root) return;
    // The view comes first: the scaler, the switches and the subscriptions below all use its
    // widgets.
    _view.Build(*GetScene(), &GetNode());
    UpdateCanvasScaler();
    root->SetSettingManager(this);
    ShowSwitch(_view.bSoundEffect, IsSoundEffectOffered());
    ShowSwitch(_view.bSoundMusic, IsSoundMusicOffered());
    ShowSwitch(_view.bVibration, IsVibrationOffered());
    // Hidden until OnStart has found more than one language.
    _view.bLang->GetNode().SetActive(false);
    _view.tVersion->text = VersionText();
    // The first tap only records its time; a tap that completes a double tap goes on to the
    // debugger, provided the ads manager has an SDK.
    _view.bVersion->onClick.Subscribe(this, [this] {
        if (!OnVersionTap()) return;
        if (VXManager* r = VXMANAGER().Get())
            if (AdsManager* ads = r->adsManager().Get(); ads && ads->sdk) ads->sdk->ShowMediationDebugger();
    });
}

void SettingManager::OnStart() {
    VXManager* root = VXMANAGER().Get();
    I18nManager* i18n = root ? root->i18nManager().Get() : nullptr;
    const I18nResourcesManager* files = i18n ? i18n->i18NResourcesManager.Get() : nullptr;
    // With a single language, or without the manager or its resources, the button stays hidden and
    // gets no subscription.
    if (files && files->Languages().size() > 1) {
        _view.bLang->GetNode().SetActive(true);
        ShowLanguage();
        _view.bLang->onClick.Subscribe(this, [this] {
            if (VXManager* r = VXMANAGER().Get())
                if (I18nManager* languages = r->i18nManager().Get()) languages->NextLanguages();
        });
        // Also when something else changes the language.
        i18n->onChange.Subscribe(this, [this] { ShowLanguage(); });
    }
    // The panel around the buttons is hidden when none of the four is shown. This has to follow
    // the language decision above, which may have shown the last of them.
    const bool anyShown = _view.bSoundEffect->GetNode().ActiveSelf() || _view.bSoundMusic->GetNode().ActiveSelf() ||
                          _view.bVibration->GetNode().ActiveSelf() || _view.bLang->GetNode().ActiveSelf();
    _view.panelBts->SetActive(anyShown);

    _view.bClose->onClick.Subscribe(this, [this] { Hide(); });
    _view.bCloseBlackBG->onClick.Subscribe(this, [this] { Hide(); });
    _view.bOpen->onClick.Subscribe(this, [this] { Show(); });
    _view.bDataPrivacy->onClick.Subscribe(this, [this] {
        if (VXManager* r = VXMANAGER().Get())
            if (AdsManager* ads = r->adsManager().Get()) ads->DisplayGDPR();
    });
    // The toggle comes before UpdateIHM in each of these three handlers, because the colours are
    // read from the stored choice.
    _view.bSoundEffect->onClick.Subscribe(this, [this] {
        ToggleSoundEffect();
        UpdateIHM();
    });
    _view.bSoundMusic->onClick.Subscribe(this, [this] {
        ToggleSoundMusic();
        UpdateIHM();
    });
    _view.bVibration->onClick.Subscribe(this, [this] {
        ToggleVibration();
        UpdateIHM();
    });
    UpdateIHM();
}

// The scaler runs each frame, before the input check, so the canvas follows a change of screen
// shape even in a scene without input. O is tested before Escape: if both are pressed in one
// frame, only O counts, and the panel changes state once.
void SettingManager::OnUpdate() {
    UpdateCanvasScaler();
    const ash::Input* input = GetScene()->GetSystem<ash::Input>();
    if (!input) return;
    if (input->KeyPressed(ash::Key::O)) {
        if (IsShown()) {
            Hide();
        } else {
            Show();
        }
    } else if (input->KeyPressed(ash::Key::Escape) && IsShown()) {
        Hide();
    }
}

void SettingManager::ShowLanguage() {
    VXManager* root = VXMANAGER().Get();
    const I18nManager* i18n = root ? root->i18nManager().Get() : nullptr;
    if (!i18n) return;
    std::shared_ptr<const ash::Sprite> flag = i18n->GetCurrentStrite();
    // The flag is tested before the next line moves it away; without a picture the icon is hidden
    // and the name still shows.
    _view.iLang->GetNode().SetActive(flag != nullptr);
    _view.iLang->SetSprite(std::move(flag));
    _view.tLang->text = i18n->GetLanguageName();
}

void SettingManager::Show() {
    // Refreshed before the panel appears, so that choices changed while it was closed show in the
    // right colours.
    UpdateIHM();
    _view.content->SetActive(true);
}

void SettingManager::Hide() { _view.content->SetActive(false); }

// The null test covers a panel that was never built, as when OnCreate found no root.
bool SettingManager::IsShown() const { return _view.content != nullptr && _view.content->ActiveSelf(); }

void SettingManager::UpdateIHM() {
    const VXDataManager* data = Store(*this);
    if (!data) return;
    if (IsSoundEffectOffered()) ColourSwitch(_view.bSoundEffect, data->GetSoundEffect());
    if (IsSoundMusicOffered()) ColourSwitch(_view.bSoundMusic, data->GetSoundMusic());
    if (IsVibrationOffered()) ColourSwitch(_view.bVibration, data->GetVibration());
}

void SettingManager::UpdateCanvasScaler() {
    ash::Canvas* canvas = _view.canvas.Get();
    if (!canvas) return;
    const ash::UISystem* ui = GetScene()->GetSystem<ash::UISystem>();
    if (!ui) return;
    const glm::vec2 screen = ui->ScreenSize();
    // A 1920 by 1080 screen gets 0.69 and a 1080 by 1920 one gets 0. A square screen also gets 0,
    // since the comparison is strict.
    canvas->matchWidthOrHeight = screen.x > screen.y ? LANDSCAPE_MATCH : 0.f;
}

bool SettingManager::IsSoundEffectOffered() const { return VXMANAGER() != nullptr && VXMANAGER()->vxConfig.SoundEffect; }
bool SettingManager::IsSoundMusicOffered() const { return VXMANAGER() != nullptr && VXMANAGER()->vxConfig.SoundMusic; }
bool SettingManager::IsVibrationOffered() const { return VXMANAGER() != nullptr && VXMANAGER()->vxConfig.Vibration; }

// A missing root or A/B testing manager only leaves out the sample, as an empty sample does.
std::string SettingManager::VersionText() const {
    std::string text = "v" + Platform().App().version + "  sdk" + VXConfig::VERSION;
    if (VXManager* root = VXMANAGER().Get())
        if (ABTestingManager* ab = root->abTestingManager().Get())
            if (const std::string sample = ab->GetPlayerSample(); !sample.empty()) text += " (" + sample + ")";
    return text;
}

void SettingManager::ToggleSoundEffect() {
    if (VXDataManager* data = Store(*this)) data->ToggleSoundEffect();
}

void SettingManager::ToggleSoundMusic() {
    VXManager* root = VXMANAGER().Get();
    if (!root) return;
    if (VXDataManager* data = root->dataManager().Get()) data->ToggleSoundMusic();
    // Comes after the choice is stored, so that the sound manager checks the music against the new
    // state.
    if (SoundManager* sound = root->soundManager().Get()) sound->CheckStartStopMusic();
}

void SettingManager::ToggleVibration() {
    VXManager* root = VXMANAGER().Get();
    if (!root) return;
    if (VXDataManager* data = root->dataManager().Get()) data->ToggleVibration();
    // Requested after the choice is stored, whichever way the switch went; nothing here looks at
    // the new value.
    if (VibrationManager* vibration = root->vibrationManager().Get()) vibration->LightImpact(0.03f, "");
}

bool SettingManager::OnVersionTap() {
    const double now = GetTime().GameTime();
    // Taps at 5.0 and 5.2 seconds are 0.2 apart and count as a double tap; at 5.0 and 5.3 or later
    // they are meant as separate taps. The negative start value stands for no tap yet.
    const bool doubleTap = _versionLastClick >= 0.0 && now - _versionLastClick < VERSION_DOUBLE_TAP;
    // Stored after a double tap too, so a third quick tap completes another one with the second.
    _versionLastClick = now;
    return doubleTap;
}

}  // namespace Kestrune::GameUtils
