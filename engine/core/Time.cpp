/*
 * Puts the frame clock back to its starting values; the maximum delta time keeps its value.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    _deltaTime = 0;
    _unscaledDeltaTime = 0;
    _time = 0;
    _fixedTime = 0;
    _unscaledTime = 0;
    _realtime = 0;
    _timeScale = 1;
    _fixedDeltaTime = 0.02f;
    _frameCount = 0;
    _inFixedStep = false;
    _targetFrameRate = -1;
}

}  // namespace engine
