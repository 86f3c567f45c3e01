/*
 * Forwards tween calls to whichever TweenSystem is current, looking it up again on each call and
 * keeping no state here. Calls that create tweens or change settings go through System(), which
 * logs when none is running, and then give back a default handle or do nothing. Queries and
 * operations on existing tweens ask TweenSystem::Current() directly and quietly return zero, false
 * or a default. The five ToValue overloads meet in MakeValue, which packs the accessors and the
 * end value for the system.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/LogSink.h"

namespace engine {

namespace {

// The result can still be null after the log, so callers have to test it before use.
TweenSystem* System() {
    TweenSystem* system = TweenSystem::Current();
    if (!system) LogSink::Error("Tweens: no TweenSystem is running; the tween call is ignored");
    return system;
}

// T is deduced from the std::function arguments, while `kind` and the layout of `end` are passed
// separately and must agree with it. An empty getter or setter gives a default Tween without a
// log, so no tween is created that would call an empty function.
template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, detail::ValueKind kind,
                const detail::TweenValue& end, float duration) {
    TweenSystem* system = System();
    if (!system || !getter || !setter) return {};
    // Naming the alternative with in_place_type builds the accessor for exactly T, with no
    // conversion choosing among the variant's types.
    detail::AccessorVariant accessor{std::in_place_type<detail::Accessor<T>>,
                                     detail::Accessor<T>{std::move(getter), std::move(setter)}};
    return Tween(system->CreateValue(std::move(accessor), kind, end, duration));
}

}  // namespace

Tween Tweens::ToValue(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeValue(std::move(getter), std::move(setter), detail::ValueKind::Float, {{end, 0, 0, 0}}, duration);
}

Tween Tweens::ToValue(std::function<int()> getter, std::function<void(int)> setter, int end, float duration) {
    // The end value travels as a float, which holds whole numbers exactly up to 16,777,216 in
    // magnitude.
    return MakeValue(std::move(getter), std::move(setter), detail::ValueKind::Int,
                     {{static_cast<float>(end), 0, 0, 0}}, duration);
}

Tween Tweens::ToValue(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                      float duration) {
    return MakeValue(std::move(getter), std::move(setter), detail::ValueKind::Vector2, {{end.x, end.y, 0, 0}},
                     duration);
}

Tween Tweens::ToValue(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                      float duration) {
    return MakeValue(std::move(getter), std::move(setter), detail::ValueKind::Vector3,
                     {{end.x, end.y, end.z, 0}}, duration);
}

Tween Tweens::ToValue(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    // Colour fills all four components, so alpha is tweened along with red, green and blue.
    return MakeValue(std::move(getter), std::move(setter), detail::ValueKind::Color, {{end.r, end.g, end.b, end.a}},
                     duration);
}

Sequence Tweens::CreateSequence() {
    TweenSystem* system = System();
    return system ? Sequence(system->CreateSequence()) : Sequence();
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, UpdateType update) {
    TweenSystem* system = System();
    return system ? Tween(system->CreateDelayedCall(seconds, std::move(fn), update)) : Tween();
}

// With no system there is nothing to kill, so a late call during shutdown returns 0 without
// logging.
int Tweens::Kill(const void* target, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillTarget(target, complete) : 0;
}

int Tweens::Complete(const void* target) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->CompleteTarget(target) : 0;
}

int Tweens::Pause(const void* target) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->PauseTarget(target) : 0;
}

int Tweens::Play(const void* target) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->PlayTarget(target) : 0;
}

bool Tweens::IsTweening(const void* target) {
    TweenSystem* system = TweenSystem::Current();
    return system && system->IsTweening(target);
}

int Tweens::KillAll(bool complete) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillAll(complete) : 0;
}

// The sizes go straight to the running system; a call made before one exists is logged and not
// remembered for later.
void Tweens::SetCapacity(int tweens, int sequences) {
    if (TweenSystem* system = System()) system->SetCapacity(tweens, sequences);
}

int Tweens::TweenCapacity() {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->TweenCapacity() : 0;
}

int Tweens::SequenceCapacity() {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->SequenceCapacity() : 0;
}

int Tweens::TweenCount() {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->TweenCount() : 0;
}

int Tweens::SequenceCount() {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->SequenceCount() : 0;
}

void Tweens::SetDefaultEase(Ease ease) {
    if (TweenSystem* system = System()) system->SetDefaultEase(ease);
}

Ease Tweens::DefaultEase() {
    TweenSystem* system = TweenSystem::Current();
    // Without a system this reports OutQuad, the same ease that new tweens have unless it is
    // changed.
    return system ? system->DefaultEase() : Ease::OutQuad;
}

void Tweens::SetTimeScale(float scale) {
    if (TweenSystem* system = System()) system->SetTimeScale(scale);
}

float Tweens::TimeScale() {
    TweenSystem* system = TweenSystem::Current();
    // 1 is the neutral factor, so code that multiplies by it without a system is unaffected.
    return system ? system->TimeScale() : 1.0f;
}

}  // namespace engine
