#pragma once
// Keyed routines: routines run on one hidden object that survives scene loads, so a
// routine started by something in one level goes on after that level is gone. A
// routine can be registered under a string key, then stopped by key, asked about, and
// its end is announced through events. One-shot delayed actions (after seconds, after
// a fixed-step interval, once a condition holds) ride on the same worker.
//
// Keys. A start without a key uses the routine's generated key: the two names it
// carries (`std::move(r).Named("DeclaringClass", "RoutineName")`) joined with nothing
// between them, or "" when it has no declaring class. Unnamed routines therefore all
// share the key "": name every routine that is started without a key. An empty key
// argument means "no key" everywhere.
//
// Stopping. A stop takes the routine out of the registry and announces it at once, but
// takes effect at the routine's next resumption: the routine is not stepped again, and
// its finish callback (with true) runs when the wait it was in ends.
//
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineStepper.h"
#include "foundation/TavLog.h"

namespace tavlo {

// One registered routine and the wrapper that steps it. Create it with std::make_shared:
// the running wrapper keeps it alive until the wrapper ends.
class TavCoroutine : public std::enable_shared_from_this<TavCoroutine> {
public:
    TavCoroutine(std::string key, engine::Routine iEnumerator, std::function<void(bool)> callback = {});
    TavCoroutine(const TavCoroutine&) = delete;
    TavCoroutine& operator=(const TavCoroutine&) = delete;

    // Raised by the wrapper when it ends, with true when the routine was stopped.
    engine::Event<TavCoroutine&, bool> Finished;
    // The caller's finish callback (isStopped); may be empty.
    std::function<void(bool)> Callback;
    std::string Key;

    bool Running() const { return _running; }
    // Has the worker run the wrapper; the wrapped routine takes its first step one frame later.
    void Start();
    // Ends the routine at its next resumption, as a stop by key does, without touching the registry.
    void Stop();

private:
    friend class CoroutineController;
    engine::Routine Wrapper(std::shared_ptr<TavCoroutine> self);

    // The controller's subscription to Finished.
    engine::EventHandle _controllerHandle;

    engine::RoutineStepper _iEnumerator;
    bool _running = false;
    // While true the wrapper waits frame by frame without stepping the routine.
    bool _paused = false;
    bool _stopped = false;
};

class CoroutineController {
public:
    // A keyed routine was registered and started.
    static inline engine::Event<TavCoroutine&> CoroutineStarted;
    // A keyed routine left the registry: true when stopped, false when it ran to its end.
    static inline engine::Event<TavCoroutine&, bool> CoroutineFinished;
    static inline std::map<std::string, std::shared_ptr<TavCoroutine>> Coroutines;
    static inline TavLog Log{"CoroutineController", DebugLevels::Warning};

    using FinishCallback = std::function<void(bool)>;

    // Keyed start under the routine's generated key. Returns the registered routine, or
    // null when the key is taken and overriding was not asked for.
    static std::shared_ptr<TavCoroutine> StartCoroutine(engine::Routine iEnumerator, bool overrideIfExists = false,
                                                        FinishCallback onFinished = {});
    static std::shared_ptr<TavCoroutine> StartCoroutine(engine::Routine iEnumerator, std::string key,
                                                        bool overrideIfExists = false, FinishCallback onFinished = {});
    // Keeps a string literal key from converting to the bool of the keyless form.
    static std::shared_ptr<TavCoroutine> StartCoroutine(engine::Routine iEnumerator, const char* key,
                                                        bool overrideIfExists = false, FinishCallback onFinished = {}) {
        return StartCoroutine(std::move(iEnumerator), std::string(key ? key : ""), overrideIfExists,
                              std::move(onFinished));
    }

    static void StopCoroutine(const std::string& key);
    // Stops by the routine's generated key; nothing when the routine is none (invalid).
    static void StopCoroutine(const engine::Routine& iEnumerator);
    static bool IsCoroutineRunning(const std::string& key);
    static bool IsCoroutineRunning(const engine::Routine& iEnumerator);

    // Runs the action once after `time` seconds (real time when ignoreTimeScale). Without a
    // key it runs outside the registry; with one it is a keyed start with overrideIfExists.
    static void DoAfterGivenTime(double time, std::function<void()> actionToInvoke, std::string key = {},
                                 bool overrideIfExists = false, bool ignoreTimeScale = true);
    // Runs the action once after one fixed-step interval (read at the call) of real or game time.
    static void DoAfterFixedUpdate(std::function<void()> actionToInvoke, std::string key = {},
                                   bool ignoreTimeScale = true);
    // Runs the action once the predicate holds (checked once per frame).
    static void DoAfterCondition(std::function<bool()> predicate, std::function<void()> actionToInvoke,
                                 std::string key = {});

    static std::string GenerateKey(const engine::Routine& iEnumerator);

    // Forgets every registered routine, for tests that replace the World.
    static void ResetForTests();

private:
    static std::shared_ptr<TavCoroutine> StartCoroutine(const std::string& key, engine::Routine iEnumerator,
                                                        FinishCallback onFinished);
    static void OnCoroutineFinished(TavCoroutine& routine, bool isStopped);
    // A registering start that keeps the registry sound when the key is taken.
    static void StartReplacing(const std::string& key, engine::Routine iEnumerator);

    static engine::Routine Wait(double time, std::function<void()> action);
    static engine::Routine WaitInRealtime(double time, std::function<void()> action);
    static engine::Routine WaitUntil(std::function<bool()> predicate, std::function<void()> action);

};

// The component on the "_CoroutineWorker" object that hosts every keyed routine.
class CoroutineWorker : public engine::Component {
public:
    // Keys of the registered routines, kept for inspection.
    std::vector<std::string> ActiveCoroutines;

    // The worker, created (and marked to survive scene loads) on first use in the current
    // World; a new one is made when the old one is gone with its World.
    static CoroutineWorker* Instance();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<CoroutineWorker> _instance;
    engine::EventHandle _startedHandle;
    engine::EventHandle _finishedHandle;
};

// Forwarding forms with the same defaults.
struct EnumeratorExtensions {
    static std::shared_ptr<TavCoroutine> StartCoroutine(engine::Routine iEnumerator, bool overrideIfExists = false,
                                                        CoroutineController::FinishCallback onFinished = {}) {
        return CoroutineController::StartCoroutine(std::move(iEnumerator), overrideIfExists, std::move(onFinished));
    }
    static std::shared_ptr<TavCoroutine> StartCoroutine(engine::Routine iEnumerator, std::string key,
                                                        bool overrideIfExists = false,
                                                        CoroutineController::FinishCallback onFinished = {}) {
        return CoroutineController::StartCoroutine(std::move(iEnumerator), std::move(key), overrideIfExists,
                                                   std::move(onFinished));
    }
    static std::shared_ptr<TavCoroutine> StartCoroutine(engine::Routine iEnumerator, const char* key,
                                                        bool overrideIfExists = false,
                                                        CoroutineController::FinishCallback onFinished = {}) {
        return StartCoroutine(std::move(iEnumerator), std::string(key ? key : ""), overrideIfExists,
                              std::move(onFinished));
    }
    static void StopCoroutine(const engine::Routine& iEnumerator) { CoroutineController::StopCoroutine(iEnumerator); }
    // Stops by `key` alone; the routine is not looked at.
    static void StopCoroutine(const engine::Routine& iEnumerator, const std::string& key) {
        CoroutineController::StopCoroutine(key);
    }
};

struct ActionExtensions {
    static void DoAfterGivenTime(std::function<void()> action, double time, std::string key = {}) {
        CoroutineController::DoAfterGivenTime(time, std::move(action), std::move(key), false, true);
    }
};

}  // namespace tavlo
