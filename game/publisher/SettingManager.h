#pragma once
#include "game/publisher/BaseManager.h"

#include <glm/vec4.hpp>

#include <string>

namespace Kestrune::GameUtils {

/// The settings panel's behaviour: which switches the configuration offers, what each switch does, the
/// version line and its double tap. The panel's widgets belong to the user-interface layer, which binds its
/// buttons to these operations and colours them with ButtonColor.
class SettingManager : public BaseManager {
    ASH_COMPONENT(SettingManager)

    static constexpr int kExecutionOrder = -10;
    static constexpr glm::vec4 COLOR_ON{1.f, 1.f, 1.f, 1.f};
    static constexpr glm::vec4 COLOR_OFF{0.7f, 0.7f, 0.7f, 1.f};
    /// Two taps on the version line closer than this (game clock) open the mediation debugging screen.
    static constexpr float VERSION_DOUBLE_TAP = 0.3f;

    bool IsSoundEffectOffered() const;
    bool IsSoundMusicOffered() const;
    bool IsVibrationOffered() const;
    static glm::vec4 ButtonColor(bool on) { return on ? COLOR_ON : COLOR_OFF; }

    /// "v" + application version + "  sdk" + layer version, and " (" + sample + ")" when the player has one.
    std::string VersionText() const;

    void ToggleSoundEffect();
    /// Also pauses or resumes the music at once.
    void ToggleSoundMusic();
    /// Switching vibration on gives a light tap; switching it off gives none.
    void ToggleVibration();
    /// A tap on the version line at the game clock; true when it completes a double tap.
    bool OnVersionTap();

protected:
    void OnCreate() override;

private:
    double _versionLastClick = -1.0;
};

}  // namespace Kestrune::GameUtils
