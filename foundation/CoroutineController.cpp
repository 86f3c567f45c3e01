/*
 * Steps caller-supplied routines under string keys so that they can be stopped, replaced or
 * queried by key. A keyed start wraps the routine in a TavCoroutine, subscribes to its Finished
 * event, hands the wrapper to the worker and enters it in the static Coroutines map. The wrapper
 * steps the routine and passes its waits on until it ends or is stopped; Finished then leads to
 * OnCoroutineFinished, which clears an entry still in place. Delayed actions without a key go
 * straight to the worker and bypass the map.
 */
#include "foundation/CoroutineController.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Time.h"

namespace tavlo {

using engine::Routine;

namespace {

// The arguments are taken by value because the coroutine frame must own them: the caller has
// returned long before the wait ends. The same holds for the two bodies below.
Routine WaitBody(double time, std::function<void()> action) {
    co_await engine::WaitForSeconds{time};
    if (action) action();
}

Routine WaitInRealtimeBody(double time, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime{time};
    if (action) action();
}

Routine WaitUntilBody(std::function<bool()> predicate, std::function<void()> action) {
    co_await engine::WaitUntil{std::move(predicate)};
    if (action) action();
}

}  // namespace

// ---------------------------------------------------------------- TavCoroutine

TavCoroutine::TavCoroutine(std::string key, Routine iEnumerator, std::function<void(bool)> callback)
    : Callback(std::move(callback)), Key(std::move(key)), _iEnumerator(std::move(iEnumerator)) {}

// Needs an object already owned by a shared_ptr, since shared_from_this throws otherwise. _running
// is set before the wrapper is queued because the wrapper's loop tests it.
void TavCoroutine::Start() {
    _running = true;
    CoroutineWorker* worker = CoroutineWorker::Instance();
    if (!worker) return;  // no World: nothing can run
    worker->StartCoroutine(Wrapper(shared_from_this()).Named("TavCoroutine", "Wrapper"));
}

void TavCoroutine::Stop() {
    _running = false;
    _stopped = true;
}

// The body does not read self; holding it in the coroutine frame keeps this object alive even
// after the registry drops it.
Routine TavCoroutine::Wrapper(std::shared_ptr<TavCoroutine> self) {
    // One frame first, so the routine's first step comes after its registration.
    co_await engine::NextFrame{};
    while (_running) {
        if (_paused) {
            co_await engine::NextFrame{};
            continue;
        }
        // Stays false when Step throws, so the callback then gets false, as after a normal end,
        // unless a stop came first.
        bool waits = false;
        try {
            waits = _iEnumerator.Step();
        } catch (const std::exception& e) {
            // An exception ends the routine like its last step would, so its key is freed.
            engine::LogSink::Write(engine::LogChannel::Exception,
                                   "Keyed routine " + Key + " ended by an exception: " + e.what());
        } catch (...) {
            engine::LogSink::Write(engine::LogChannel::Exception, "Keyed routine " + Key + " ended by an exception");
        }
        if (!waits) {
            _running = false;
            break;
        }
        // The inner routine's wait becomes the wrapper's own, so a stop made during a ten-second
        // wait is noticed only when those ten seconds are over.
        co_await _iEnumerator.CurrentWait();
    }
    // Runs before Finished is raised, so after a natural end the key is still registered here and
    // a callback that starts the same key finds it taken.
    if (Callback) Callback(_stopped);
    Finished.Raise(*this, _stopped);
}

// ---------------------------------------------------------------- CoroutineController

std::shared_ptr<TavCoroutine> CoroutineController::StartCoroutine(Routine iEnumerator, bool overrideIfExists,
                                                                  FinishCallback onFinished) {
    return StartCoroutine(std::move(iEnumerator), std::string(), overrideIfExists, std::move(onFinished));
}

std::shared_ptr<TavCoroutine> CoroutineController::StartCoroutine(Routine iEnumerator, std::string key,
                                                                  bool overrideIfExists, FinishCallback onFinished) {
    if (key.empty()) key = GenerateKey(iEnumerator);
    if (Coroutines.contains(key)) {
        // On refusal the new routine is dropped without a step and onFinished is not called.
        if (!overrideIfExists) {
            Log.Error("Coroutine ALREADY exists! Key: " + key +
                      "\nHint: You can override it or if you want multiple instances then give this coroutine a key!");
            return nullptr;
        }
        Log.Info("Coroutine already exists! It will be OVERRIDEN! Key: " + key);
        // The old entry is announced as finished before the new one is announced as started. The
        // old wrapper ends later, and OnCoroutineFinished tells the two apart by address.
        StopCoroutine(key);
    }
    return StartCoroutine(key, std::move(iEnumerator), std::move(onFinished));
}

// Does not check the key, so callers must free it first. Finished is subscribed before the start
// so that no end is missed, and CoroutineStarted is raised last so that its handlers find the
// entry in the map.
std::shared_ptr<TavCoroutine> CoroutineController::StartCoroutine(const std::string& key, Routine iEnumerator,
                                                                  FinishCallback onFinished) {
    Log.Debug("Coroutine will be started. Key: " + key);
    auto routine = std::make_shared<TavCoroutine>(key, std::move(iEnumerator), std::move(onFinished));
    routine->_controllerHandle =
        routine->Finished.Subscribe([](TavCoroutine& r, bool isStopped) { OnCoroutineFinished(r, isStopped); });
    routine->Start();
    Coroutines.insert_or_assign(key, routine);
    CoroutineStarted.Raise(*routine);
    return routine;
}

void CoroutineController::StartReplacing(const std::string& key, Routine iEnumerator) {
    // Two live routines under one key would let the older one's end take out the newer
    // one's entry; the earlier routine is stopped instead.
    if (Coroutines.contains(key)) StopCoroutine(key);
    StartCoroutine(key, std::move(iEnumerator), {});
}

void CoroutineController::StopCoroutine(const std::string& keyArg) {
    const std::string key = keyArg;  // the argument may be the entry's own key
    auto it = Coroutines.find(key);
    if (it == Coroutines.end()) {
        Log.Error("Coroutine does NOT exist! Key: " + key);
        return;
    }
    // This copy keeps the routine alive after the erase. Erasing before the event lets a handler
    // see the key as free.
    std::shared_ptr<TavCoroutine> routine = it->second;
    routine->Stop();
    Coroutines.erase(it);
    CoroutineFinished.Raise(*routine, true);
    Log.Debug("Coroutine is STOPPED! Key: " + key);
}

void CoroutineController::StopCoroutine(const Routine& iEnumerator) {
    // Without this test an invalid routine would give the key "", which could stop an unrelated
    // unnamed routine.
    if (!iEnumerator.IsValid()) return;
    StopCoroutine(GenerateKey(iEnumerator));
}

bool CoroutineController::IsCoroutineRunning(const std::string& key) {
    auto it = Coroutines.find(key);
    // A routine stopped directly through TavCoroutine::Stop() keeps its entry until its wrapper
    // ends, so being in the map is not enough.
    return it != Coroutines.end() && it->second->Running();
}

bool CoroutineController::IsCoroutineRunning(const Routine& iEnumerator) {
    return IsCoroutineRunning(GenerateKey(iEnumerator));
}

void CoroutineController::OnCoroutineFinished(TavCoroutine& routine, bool isStopped) {
    routine.Finished.Unsubscribe(routine._controllerHandle);
    auto it = Coroutines.find(routine.Key);
    // The address is compared because the key may by now belong to a replacement, which an older
    // routine's end must not remove.
    bool registered = it != Coroutines.end() && it->second.get() == &routine;
    if (isStopped) {
        // A stop by key already took the entry out and announced it; a direct
        // TavCoroutine::Stop() did not, and would otherwise leave the key taken for good.
        if (registered) {
            std::shared_ptr<TavCoroutine> keep = it->second;
            Coroutines.erase(it);
            CoroutineFinished.Raise(routine, true);
        }
        return;
    }
    if (!registered) {
        Log.Error("Coroutine does NOT exist! Key: " + routine.Key);
        return;
    }
    std::shared_ptr<TavCoroutine> keep = it->second;
    Coroutines.erase(it);
    CoroutineFinished.Raise(routine, false);
}

// For example, the class "Shop" and the name "Refresh" give "ShopRefresh". A name without a
// declaring class is ignored.
std::string CoroutineController::GenerateKey(const Routine& iEnumerator) {
    if (!iEnumerator.IsValid() || iEnumerator.DeclaringClass().empty()) return {};
    return iEnumerator.DeclaringClass() + iEnumerator.Name();
}

void CoroutineController::DoAfterGivenTime(double time, std::function<void()> actionToInvoke, std::string key,
                                           bool overrideIfExists, bool ignoreTimeScale) {
    Routine routine = ignoreTimeScale ? WaitInRealtime(time, std::move(actionToInvoke))
                                      : Wait(time, std::move(actionToInvoke));
    // Keyless delays stay out of the registry so that many can be pending at once; under their
    // generated key, such as "CoroutineControllerWait", they would collide.
    if (key.empty()) {
        if (CoroutineWorker* worker = CoroutineWorker::Instance()) worker->StartCoroutine(std::move(routine));
        return;
    }
    StartCoroutine(std::move(routine), std::move(key), overrideIfExists, {});
}

void CoroutineController::DoAfterFixedUpdate(std::function<void()> actionToInvoke, std::string key,
                                             bool ignoreTimeScale) {
    const double time = engine::Time::FixedDeltaTime();
    Routine routine = ignoreTimeScale ? WaitInRealtime(time, std::move(actionToInvoke))
                                      : Wait(time, std::move(actionToInvoke));
    if (key.empty()) {
        if (CoroutineWorker* worker = CoroutineWorker::Instance()) worker->StartCoroutine(std::move(routine));
        return;
    }
    StartReplacing(key, std::move(routine));
}

void CoroutineController::DoAfterCondition(std::function<bool()> predicate, std::function<void()> actionToInvoke,
                                           std::string key) {
    Routine routine = WaitUntil(std::move(predicate), std::move(actionToInvoke));
    if (key.empty()) {
        if (CoroutineWorker* worker = CoroutineWorker::Instance()) worker->StartCoroutine(std::move(routine));
        return;
    }
    StartReplacing(key, std::move(routine));
}

Routine CoroutineController::Wait(double time, std::function<void()> action) {
    return WaitBody(time, std::move(action)).Named("CoroutineController", "Wait");
}

Routine CoroutineController::WaitInRealtime(double time, std::function<void()> action) {
    return WaitInRealtimeBody(time, std::move(action)).Named("CoroutineController", "WaitInRealtime");
}

Routine CoroutineController::WaitUntil(std::function<bool()> predicate, std::function<void()> action) {
    return WaitUntilBody(std::move(predicate), std::move(action)).Named("CoroutineController", "WaitUntil");
}

// Only empties the map: no routine is stopped and no event is raised.
void CoroutineController::ResetForTests() { Coroutines.clear(); }

// ---------------------------------------------------------------- CoroutineWorker

CoroutineWorker* CoroutineWorker::Instance() {
    if (CoroutineWorker* worker = _instance.Get()) return worker;
    engine::GameObject* object = engine::GameObject::Create("_CoroutineWorker");
    if (!object) return nullptr;
    CoroutineWorker* worker = object->AddComponent<CoroutineWorker>();
    _instance = worker;
    object->DontDestroyOnLoad();
    return worker;
}

// The list follows the map through the two events. Keys are unique in the map, so erasing the
// first match is enough.
void CoroutineWorker::Awake() {
    _startedHandle = CoroutineController::CoroutineStarted.Subscribe(
        [this](TavCoroutine& routine) { ActiveCoroutines.push_back(routine.Key); });
    _finishedHandle = CoroutineController::CoroutineFinished.Subscribe([this](TavCoroutine& routine, bool) {
        auto it = std::find(ActiveCoroutines.begin(), ActiveCoroutines.end(), routine.Key);
        if (it != ActiveCoroutines.end()) ActiveCoroutines.erase(it);
    });
}

// The events are static and outlive this component, and their handlers capture this; left
// subscribed, they would call into a destroyed object.
void CoroutineWorker::OnDestroy() {
    CoroutineController::CoroutineStarted.Unsubscribe(_startedHandle);
    CoroutineController::CoroutineFinished.Unsubscribe(_finishedHandle);
}

}  // namespace tavlo
