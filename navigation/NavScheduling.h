#pragma once
// The navigation framework's only meeting point with the keyed routine controller:
// keyless routine starts (the key is made of the routine's two names), stops by
// that key, and the one-shot "one fixed-step interval later, in real time".

#include <functional>
#include <string>

#include "engine/routine/Routine.h"

namespace tavlo::navdetail {

// Runs `action` after one fixed-step interval of real time; cannot be stopped.
void DoAfterFixedUpdate(std::function<void()> action);
// Starts `routine` under the key made of its declaring class and name. A second start
// of the same key is refused unless overrideIfExists, which stops the first.
void StartCoroutine(engine::Routine routine, bool overrideIfExists, std::function<void(bool)> onFinished = {});
void StopCoroutine(const std::string& key);
bool IsCoroutineRunning(const std::string& key);
inline std::string KeyOf(const std::string& declaringClass, const std::string& name) {
    return declaringClass.empty() ? std::string() : declaringClass + name;
}

}  // namespace tavlo::navdetail
