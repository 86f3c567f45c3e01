// Handle calls: each resolves its pool entry through the running TweenSystem and
// does nothing when the tween is gone.

#include <limits>

#include "engine/tween/TweenSystem.h"

namespace engine {

using detail::Entry;
using detail::kNoEntry;

namespace {

// Null covers three cases: no running system, an id that no longer resolves, and an entry already
// marked killed. The last is needed because KillEntry only queues the slot for release, so a
// handle must read as inactive before its slot is recycled, even inside its own OnKill callback.
Entry* Live(TweenId id) {
    TweenSystem* system = TweenSystem::Current();
    Entry* e = system ? system->Resolve(id) : nullptr;
    return e && !e->killed ? e : nullptr;
}

const Entry* LiveConst(TweenId id) { return Live(id); }

// Options that change a tween's shape on the timeline are fixed once it belongs to a sequence.
Entry* Free(TweenId id) {
    // Pause and Play come through here as well: LateFrame skips entries with a parent and
    // SeekChild does not look at `playing`, so the flag would not hold a child back.
    Entry* e = Live(id);
    return e && e->parent == kNoEntry ? e : nullptr;
}

Entry* NotStarted(TweenId id) {
    Entry* e = Free(id);
    return e && !e->started ? e : nullptr;
}

}  // namespace

template <class Self>
Self& TweenControls<Self>::SetEase(Ease ease, float overshoot) {
    if (Entry* e = Live(_id)) {
        e->ease = ease;
        e->overshoot = overshoot;
        // SeekSequence takes its exact linear path only when this is null, so going back to Linear
        // has to clear the curve too.
        e->customEase = nullptr;
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetEase(EaseFunction curve) {
    if (Entry* e = Live(_id)) e->customEase = curve;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
    // Refused after the start because Advance compares delayElapsed with delay on every update:
    // raising a spent delay of 0.2 to 1 would freeze a moving tween for 0.8 s. During the wait a
    // change counts the time already waited.
    if (Entry* e = NotStarted(_id)) e->delay = seconds > 0 ? seconds : 0;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
    if (Entry* e = Free(_id)) {
        // -5 becomes -1 and 0 becomes 1. Finite() accepts 0, so a stored 0 would give a total
        // duration of 0 and end the tween on its first seek.
        e->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        e->loopType = type;
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
    if (Entry* e = Live(_id)) e->autoKill = autoKill;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetRelative(bool relative) {
    // Once start and end are worked out the flag comes too late, so this has to precede From(),
    // which works them out early.
    if (Entry* e = Live(_id); e && !e->valuesReady) e->relative = relative;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetSnapping(bool snapping) {
    if (Entry* e = Live(_id)) e->snapping = snapping;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetUpdate(UpdateType type) {
    // LateFrame reads this only for entries without a parent; a child is moved by its sequence's
    // playhead instead.
    if (Entry* e = Live(_id)) e->updateType = type;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetTimeScale(float scale) {
    // Negative scales become 0, so time never runs backwards. At 0 a started tween stands still,
    // but one without a delay still starts on its next update.
    if (Entry* e = Live(_id)) e->timeScale = scale > 0 ? scale : 0;
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetTarget(const void* target) {
    // Goes through the system because the entry is filed by target; writing the field alone would
    // leave it in the old target's bucket.
    if (Entry* e = Live(_id)) TweenSystem::Current()->SetTarget(*e, target);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::SetLink(const Object* object) {
    if (Entry* e = Live(_id)) {
        e->link.Reset(const_cast<Object*>(object));
        // LinkAlive needs this flag to tell a tween that never had a link from one whose object
        // died, since `link` is empty in both cases. Passing null removes the link.
        e->linked = object != nullptr;
    }
    return Me();
}

template <class Self>
Self& TweenControls<Self>::From(bool relative) {
    if (TweenSystem* system = TweenSystem::Current()) system->From(_id, relative);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnStart(std::function<void()> fn) {
    // A callback may replace itself while it runs: Call has moved the running function out of the
    // slot and puts it back only if the slot is still empty. The other callback setters rely on
    // this too.
    if (Entry* e = Live(_id)) e->onStart = std::move(fn);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> fn) {
    if (Entry* e = Live(_id)) e->onUpdate = std::move(fn);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnStepComplete(std::function<void()> fn) {
    if (Entry* e = Live(_id)) e->onStepComplete = std::move(fn);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> fn) {
    if (Entry* e = Live(_id)) e->onComplete = std::move(fn);
    return Me();
}

template <class Self>
Self& TweenControls<Self>::OnKill(std::function<void()> fn) {
    if (Entry* e = Live(_id)) e->onKill = std::move(fn);
    return Me();
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) {
    if (TweenSystem* system = TweenSystem::Current()) system->Kill(_id, complete);
}

template <class Self>
void TweenControls<Self>::Complete() {
    if (TweenSystem* system = TweenSystem::Current()) system->Complete(_id);
}

template <class Self>
void TweenControls<Self>::Pause() {
    // Position and elapsed delay stay as they are, so Play resumes where this stopped.
    if (Entry* e = Free(_id)) e->playing = false;
}

template <class Self>
void TweenControls<Self>::Play() {
    // Does not replay a finished tween, because LateFrame also skips complete entries; that takes
    // Restart.
    if (Entry* e = Free(_id)) e->playing = true;
}

template <class Self>
void TweenControls<Self>::TogglePause() {
    if (Entry* e = Free(_id)) e->playing = !e->playing;
}

template <class Self>
void TweenControls<Self>::Restart(bool includeDelay) {
    if (TweenSystem* system = TweenSystem::Current()) system->Restart(_id, includeDelay);
}

template <class Self>
void TweenControls<Self>::Rewind(bool includeDelay) {
    if (TweenSystem* system = TweenSystem::Current()) system->Rewind(_id, includeDelay);
}

template <class Self>
void TweenControls<Self>::Goto(float seconds, bool andPlay) {
    if (TweenSystem* system = TweenSystem::Current()) system->Goto(_id, seconds, andPlay);
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    return LiveConst(_id) != nullptr;
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    const Entry* e = LiveConst(_id);
    // `playing` stays true when a tween finishes with auto-kill off, hence the second test. A
    // tween waiting in its delay counts as playing.
    return e && e->playing && !e->complete;
}

template <class Self>
bool TweenControls<Self>::IsComplete() const {
    const Entry* e = LiveConst(_id);
    return e && e->complete;
}

template <class Self>
float TweenControls<Self>::Elapsed(bool includeLoops) const {
    const Entry* e = LiveConst(_id);
    if (!e || !e->started) return 0;
    // With 3 loops of 2 s, 5 s in, this gives 5 with loops and 1 without. At the end loopPos is 0,
    // so the completed case must return the full 6 or 2 instead.
    if (includeLoops) return static_cast<float>(e->complete ? e->TotalDuration() : e->Position());
    return e->complete ? e->duration : e->loopPos;
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    const Entry* e = LiveConst(_id);
    if (!e) return 0;
    if (!includeLoops) return e->duration;
    // Endless tweens store -1 loops, which would make the total negative.
    return e->Finite() ? static_cast<float>(e->TotalDuration()) : std::numeric_limits<float>::infinity();
}

template <class Self>
float TweenControls<Self>::ElapsedPercentage(bool includeLoops) const {
    const Entry* e = LiveConst(_id);
    if (!e) return 0;
    // Answered before the division so that a finished tween of zero length reads 1, not 0.
    if (e->complete) return 1;
    // An endless tween reports its progress within the current loop.
    if (!e->Finite()) includeLoops = false;
    // Both calls must get the same flag. An endless 2 s tween 7 s in gives 1 / 2 = 0.5; dividing
    // by the infinite total would always give 0.
    const float duration = Duration(includeLoops);
    return duration > 0 ? Elapsed(includeLoops) / duration : 0;
}

template <class Self>
float TweenControls<Self>::Delay() const {
    const Entry* e = LiveConst(_id);
    return e ? e->delay : 0;
}

template <class Self>
int TweenControls<Self>::Loops() const {
    const Entry* e = LiveConst(_id);
    // Finish replaces -1 with the loops completed plus one, so an endless tween that was completed
    // reads a real count afterwards.
    return e ? e->loops : 0;
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    const Entry* e = LiveConst(_id);
    return e ? e->completedLoops : 0;
}

// The member bodies exist only in this file and the header declares these instantiations extern,
// so a new handle type needs its own line here or its callers will not link.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

// ---- Sequence ----

namespace {
// `seconds` matters only for Insert. A Sequence can be passed as the child through its conversion
// to Tween, which is how timelines nest.
void Add(TweenId seq, Tween child, TweenSystem::Placement placement, float seconds = 0) {
    if (TweenSystem* system = TweenSystem::Current()) system->SequenceAdd(seq, child.Id(), placement, seconds);
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
    Add(_id, tween, TweenSystem::Placement::Append);
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    Add(_id, tween, TweenSystem::Placement::Prepend);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    Add(_id, tween, TweenSystem::Placement::Join);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    Add(_id, tween, TweenSystem::Placement::Insert, seconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSystem* system = TweenSystem::Current()) system->SequenceInterval(_id, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenSystem* system = TweenSystem::Current()) system->SequenceInterval(_id, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // -1 stands for the end of the timeline.
    if (TweenSystem* system = TweenSystem::Current()) system->SequenceCallback(_id, -1, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    // Negative times are raised to 0 so that they cannot be mistaken for the -1 that
    // AppendCallback passes.
    if (TweenSystem* system = TweenSystem::Current())
        system->SequenceCallback(_id, seconds < 0 ? 0 : seconds, std::move(fn));
    return *this;
}

}  // namespace engine
