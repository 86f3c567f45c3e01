#pragma once
// The engine's source of real time. In a window it is the wall clock; in headless
// runs and tests it is a virtual clock that advances only when told, so a run can
// go faster than real time and stay exact.

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin.
    virtual double Now() const = 0;
};

class WallClock final : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class VirtualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds > 0 ? seconds : 0; }

private:
    double _now = 0;
};

}  // namespace engine
