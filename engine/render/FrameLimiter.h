#pragma once
// Holds a loop to a target frame rate by sleeping the rest of each frame (GL-free).
// Used by Window::Present when a target rate is set; usable on its own too.

#include <chrono>

namespace engine {

class FrameLimiter {
public:
    // 0 or less: no limit.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return _fps; }
    // Waits until the current frame has lasted 1/fps seconds since the previous call. If a
    // frame ran long, the schedule restarts from now instead of rushing to catch up.
    void Wait();

private:
    using Clock = std::chrono::steady_clock;
    int _fps = 0;
    Clock::time_point _next{};
};

}  // namespace engine
