#pragma once
// Frame timing, in the manner of game engines: scaled and unscaled frame time,
// a time scale, and a fixed step interval. Values are updated by the World's
// frame loop; inside a fixed step DeltaTime() reports the fixed interval.

namespace engine {

class Time {
public:
    // Scaled seconds of the current frame (the fixed interval inside a fixed step).
    static float DeltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    // Real seconds of the current frame, unaffected by the time scale.
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    // Scaled seconds since start (the fixed-step time inside a fixed step).
    static double GameTime() { return _inFixedStep ? _fixedTime : _time; }
    static double UnscaledTime() { return _unscaledTime; }
    // Seconds of the engine clock since the World was created.
    static double RealtimeSinceStartup() { return _realtime; }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds; }
    // The longest scaled frame the fixed-step accumulator takes at once, in seconds.
    static float MaximumDeltaTime() { return _maximumDeltaTime; }
    static long long FrameCount() { return _frameCount; }
    static bool InFixedStep() { return _inFixedStep; }

    // Frame rate the application asks for (-1: as fast as allowed / vsync).
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    static void Reset();

private:
    friend class World;
    static inline float _deltaTime = 0;
    static inline float _unscaledDeltaTime = 0;
    static inline double _time = 0;
    static inline double _fixedTime = 0;
    static inline double _unscaledTime = 0;
    static inline double _realtime = 0;
    static inline float _timeScale = 1;
    static inline float _fixedDeltaTime = 0.02f;
    static inline float _maximumDeltaTime = 1.0f / 3.0f;
    static inline long long _frameCount = 0;
    static inline bool _inFixedStep = false;
    static inline int _targetFrameRate = -1;
};

}  // namespace engine
