#pragma once
#include <cstdint>

namespace ash {

/// The frame's clocks. Game time advances by the real frame delta times the time scale (0 pauses it);
/// real ("unscaled") time always advances. Inside a fixed step, Delta() is the fixed step.
class Time {
public:
    static constexpr float kDefaultFixedDelta = 0.02f;
    static constexpr float kDefaultMaximumDelta = 1.0f / 3.0f;

    float Delta() const { return _inFixedStep ? _fixedDelta : _delta; }
    float UnscaledDelta() const { return _unscaledDelta; }
    float FixedDelta() const { return _fixedDelta; }
    /// Seconds of game time since start (stops while the time scale is 0).
    double GameTime() const { return _inFixedStep ? _fixedTime : _gameTime; }
    /// Seconds of real time since start.
    double RealTime() const { return _realTime; }
    double FixedTime() const { return _fixedTime; }
    uint64_t FrameCount() const { return _frameCount; }
    float TimeScale() const { return _timeScale; }
    bool InFixedStep() const { return _inFixedStep; }

    /// Negative scales are clamped to 0.
    void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.f : scale; }
    void SetFixedDelta(float dt) { _fixedDelta = dt > 0.f ? dt : kDefaultFixedDelta; }
    /// Upper bound of one frame's game delta; caps how many fixed steps a slow frame catches up.
    void SetMaximumDelta(float dt) { _maximumDelta = dt; }

    // Driven by the application's frame loop.
    void BeginFrame(float realDelta);
    /// True while another fixed step is due this frame; advances fixed time when it returns true.
    bool NextFixedStep();
    void EndFixedSteps() { _inFixedStep = false; }

private:
    float _fixedDelta = kDefaultFixedDelta;
    float _maximumDelta = kDefaultMaximumDelta;
    float _timeScale = 1.f;
    float _delta = 0.f;
    float _unscaledDelta = 0.f;
    double _gameTime = 0.0;
    double _realTime = 0.0;
    double _fixedTime = 0.0;
    uint64_t _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace ash
