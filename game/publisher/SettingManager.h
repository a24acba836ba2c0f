#pragma once
#include "game/publisher/BaseManager.h"
#include "game/publisher/ui/SettingsPanelView.h"

#include <glm/vec4.hpp>

#include <string>

namespace Kestrune::GameUtils {

/// The settings panel: switches for sound effects, music and vibration (each only when the configuration
/// offers the feature), the language button (only with more than one translation), the privacy button and
/// the version line, whose double tap opens the mediation debugging screen. The choices are stored at once
/// and take effect at once. Opened by Show(), its corner button or the O key; closed by its close button,
/// a tap beside the card or Escape.
class SettingManager : public BaseManager {
    ASH_COMPONENT(SettingManager)

    static constexpr int kExecutionOrder = -10;
    static constexpr glm::vec4 COLOR_ON{1.f, 1.f, 1.f, 1.f};
    static constexpr glm::vec4 COLOR_OFF{0.7f, 0.7f, 0.7f, 1.f};
    /// Two taps on the version line closer than this (game clock) open the mediation debugging screen.
    static constexpr float VERSION_DOUBLE_TAP = 0.3f;
    /// Canvas match towards the height on screens wider than tall.
    static constexpr float LANDSCAPE_MATCH = 0.69f;

    bool IsSoundEffectOffered() const;
    bool IsSoundMusicOffered() const;
    bool IsVibrationOffered() const;
    static glm::vec4 ButtonColor(bool on) { return on ? COLOR_ON : COLOR_OFF; }

    /// "v" + application version + "  sdk" + layer version, and " (" + sample + ")" when the player has one.
    std::string VersionText() const;

    void Show();
    void Hide();
    bool IsShown() const;
    /// Colours each offered switch for the player's choice.
    void UpdateIHM();
    void UpdateCanvasScaler();

    void ToggleSoundEffect();
    /// Also pauses or resumes the music at once.
    void ToggleSoundMusic();
    /// Switching vibration on gives a light tap; switching it off gives none.
    void ToggleVibration();
    /// A tap on the version line at the game clock; true when it completes a double tap.
    bool OnVersionTap();

    /// The panel's widgets (built at creation).
    const SettingsPanelView& View() const { return _view; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowLanguage();

    SettingsPanelView _view;
    double _versionLastClick = -1.0;
};

}  // namespace Kestrune::GameUtils
