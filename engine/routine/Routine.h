#pragma once
// Routines: C++20 coroutines that the engine resumes. A routine `co_await`s one of
//   NextFrame{}                  the next frame
//   WaitForSeconds{s}            s seconds of scaled game time (stands still at time scale 0)
//   WaitForSecondsRealtime{s}    s seconds of unscaled real time
//   WaitUntil{pred} / WaitWhile{pred}   checked once per frame, from the next frame on
//   WaitForEndOfFrame{}          after rendering, this frame
//   WaitForFixedUpdate{}         after the next fixed step's physics
//   another Routine              started at once; resumes the caller when it ends
//   a CustomYieldInstruction     polled once per frame (HTTP responses, timed waits)
//   stepper.CurrentWait()        the wait a routine stepped by a RoutineStepper is in
// A routine is hosted by a component (stops with it) or by nobody (runs until done
// or stopped by handle). Routines carry two names, the declaring class and the
// routine's own, which keyed controllers turn into keys.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

struct NextFrame {};
struct WaitForSeconds {
    double seconds;
};
struct WaitForSecondsRealtime {
    double seconds;
};
// Not aggregates on purpose: g++ 12 copies an aggregate temporary that is awaited in
// place bitwise into the coroutine frame and then destroys both copies, so a predicate
// holding heap storage was freed twice. With a constructor the copy is a real move.
struct WaitUntil {
    WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    // Asked once per frame; the routine resumes when it returns false.
    virtual bool KeepWaiting() = 0;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, Until, While, EndOfFrame, FixedStep, Custom };

struct RoutineTask;
struct RoutineChildAwaiter;
class RoutineStepper;

// `co_await stepper.CurrentWait()`: waits for the wait that a stepped routine is in
// (see RoutineStepper.h).
struct ForwardedWait {
    RoutineStepper* stepper = nullptr;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0;
        long long suspendFrame = 0;
        std::function<bool()> predicate;
        CustomYieldInstruction* custom = nullptr;
        std::coroutine_handle<promise_type> parent;
        RoutineTask* task = nullptr;
        std::exception_ptr exception;

        // Frames come from size classes that keep what finished routines gave back, so
        // that starting a routine allocates nothing once the number of routines alive has
        // reached its peak. Each thread keeps its own lists for its whole life (in practice
        // only the frame loop's thread runs routines). Under AddressSanitizer frames come
        // from the plain heap, so a use of a finished routine's frame is still caught.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitForFixedUpdate);
        std::suspend_always await_transform(CustomYieldInstruction& y);
        std::suspend_always await_transform(const std::shared_ptr<CustomYieldInstruction>& y) {
            return await_transform(*y);
        }
        template <class Y>
            requires std::is_base_of_v<CustomYieldInstruction, Y>
        std::suspend_always await_transform(Y&& y) {
            return await_transform(static_cast<CustomYieldInstruction&>(y));
        }

        RoutineChildAwaiter await_transform(Routine&& child);
        std::suspend_always await_transform(ForwardedWait w);

    private:
        void MarkSuspended(WaitKind kind);
    };

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept
        : _handle(std::exchange(o._handle, {})),
          _declaringClass(std::move(o._declaringClass)),
          _name(std::move(o._name)),
          _classLiteral(std::exchange(o._classLiteral, nullptr)),
          _nameLiteral(std::exchange(o._nameLiteral, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool IsValid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }

    // Names used for keys: the class that declares the routine and its own name.
    Routine&& Named(std::string declaringClass, std::string name) && {
        _declaringClass = std::move(declaringClass);
        _name = std::move(name);
        _classLiteral = _nameLiteral = nullptr;
        return std::move(*this);
    }
    // Names written as string literals (the usual case) are kept as pointers and become
    // strings only when asked for, so that naming a routine allocates nothing.
    template <std::size_t N, std::size_t M>
    Routine&& Named(const char (&declaringClass)[N], const char (&name)[M]) && {
        _declaringClass.clear();
        _name.clear();
        _classLiteral = declaringClass;
        _nameLiteral = name;
        return std::move(*this);
    }
    const std::string& DeclaringClass() const {
        if (_classLiteral) _declaringClass = std::exchange(_classLiteral, nullptr);
        return _declaringClass;
    }
    const std::string& Name() const {
        if (_nameLiteral) _name = std::exchange(_nameLiteral, nullptr);
        return _name;
    }

    Handle Release() { return std::exchange(_handle, {}); }
    Handle GetHandle() const { return _handle; }

private:
    friend struct RoutineChildAwaiter;
    Handle _handle;
    mutable std::string _declaringClass;
    mutable std::string _name;
    mutable const char* _classLiteral = nullptr;
    mutable const char* _nameLiteral = nullptr;
};

struct RoutineChildAwaiter {
    Routine child;
    bool await_ready() noexcept { return !child._handle || child._handle.done(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept;
    void await_resume();
};

inline RoutineChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return RoutineChildAwaiter{std::move(child)};
}

}  // namespace engine
