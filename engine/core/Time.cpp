#include "engine/core/Time.h"

#include <algorithm>

namespace ash {

void Time::BeginFrame(float realDelta) {
    realDelta = std::max(realDelta, 0.f);
    ++_frameCount;
    _unscaledDelta = realDelta;
    _realTime += realDelta;
    _delta = std::min(realDelta, _maximumDelta) * _timeScale;
    _gameTime += _delta;
}

bool Time::NextFixedStep() {
    // Fixed time trails game time; a step is due while a whole step fits before the frame's game time.
    // The small epsilon keeps 0.02 + 0.02 + ... from missing a step to rounding.
    if (_fixedTime + _fixedDelta > _gameTime + 1e-7) {
        _inFixedStep = false;
        return false;
    }
    _fixedTime += _fixedDelta;
    _inFixedStep = true;
    return true;
}

}  // namespace ash
