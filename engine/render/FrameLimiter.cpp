#include "engine/render/FrameLimiter.h"

#include <thread>

namespace engine {

void FrameLimiter::SetTargetFrameRate(int framesPerSecond) {
    _fps = framesPerSecond > 0 ? framesPerSecond : 0;
    _next = {};
}

void FrameLimiter::Wait() {
    if (_fps <= 0) return;
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _fps));
    auto now = Clock::now();
    if (_next == Clock::time_point{} || now > _next + period) {
        _next = now + period;
        return;
    }
    // Sleep most of the way, then yield: sleep_for alone overshoots by up to a millisecond
    // or two on a loaded desktop.
    auto spinMargin = std::chrono::microseconds(1500);
    if (_next - now > spinMargin) std::this_thread::sleep_for(_next - now - spinMargin);
    while (Clock::now() < _next) std::this_thread::yield();
    _next += period;
}

}  // namespace engine
