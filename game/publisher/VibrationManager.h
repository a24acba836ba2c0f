#pragma once
#include "game/publisher/BaseManager.h"

#include <functional>
#include <map>
#include <string>

namespace Kestrune::GameUtils {

/// Haptic presets, played when the configuration offers vibration and the player's switch is on, at most
/// once per `delta` seconds of game clock per caller key.
class VibrationManager : public BaseManager {
    ASH_COMPONENT(VibrationManager)

    static constexpr int kExecutionOrder = -15;
    static constexpr float DEFAULT_DELTA = 0.03f;

    enum class Preset { Soft, Light, Medium, Heavy, Rigid, Failure, Selection, Success, Warning };

    /// How a preset feels on a gamepad's rumble motors: strengths 0..1 and a duration.
    struct Rumble {
        float lowFrequency = 0.f;
        float highFrequency = 0.f;
        int milliseconds = 0;
    };
    static Rumble RumbleOf(Preset preset);

    /// The device's haptics engine. Unset, presets go to the rumble of the gamepad, if one is connected.
    std::function<void(Preset)> haptics;

    void SoftImpact(float delta = DEFAULT_DELTA, const std::string& key = "") { _VibrationCheck(Preset::Soft, delta, key); }
    void LightImpact(float delta = DEFAULT_DELTA, const std::string& key = "") { _VibrationCheck(Preset::Light, delta, key); }
    void MediumImpact(float delta = DEFAULT_DELTA, const std::string& key = "") { _VibrationCheck(Preset::Medium, delta, key); }
    void HeavyImpact(float delta = DEFAULT_DELTA, const std::string& key = "") { _VibrationCheck(Preset::Heavy, delta, key); }
    void RigidImpact(float delta = DEFAULT_DELTA, const std::string& key = "") { _VibrationCheck(Preset::Rigid, delta, key); }
    void Failure(float delta = DEFAULT_DELTA, const std::string& key = "") { _VibrationCheck(Preset::Failure, delta, key); }
    void Selection(float delta = DEFAULT_DELTA, const std::string& key = "") { _VibrationCheck(Preset::Selection, delta, key); }
    void Success(float delta = DEFAULT_DELTA, const std::string& key = "") { _VibrationCheck(Preset::Success, delta, key); }
    void Warning(float delta = DEFAULT_DELTA, const std::string& key = "") { _VibrationCheck(Preset::Warning, delta, key); }
    /// Heavy above 0.66, medium above 0.33, else light.
    void SmartImpact(float impact, float delta = DEFAULT_DELTA, const std::string& key = "");

    void _VibrationCheck(Preset type, float delta, const std::string& key);

protected:
    void OnCreate() override;

private:
    std::map<std::string, double> _vibrations;
};

}  // namespace Kestrune::GameUtils
