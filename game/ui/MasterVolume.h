#pragma once
// The audio listener's master volume, as the sound switch sets it. The engine has no
// audio output yet, so the value is kept here and handed to a sink that the program
// installs when it has one (a mixer's master gain); without a sink only the value moves.
#include <functional>

namespace chef {

class MasterVolume {
public:
    // 0 (silent) .. 1 (full).
    static float Get() { return _volume; }
    static void Set(float volume);
    // Receives every change, and the present value at once when installed.
    static void SetSink(std::function<void(float)> sink);

private:
    static inline float _volume = 1.0f;
    static inline std::function<void(float)> _sink;
};

}  // namespace chef
