// The tween pool: allocation and recycling, creation, control, sequence
// building and operations by target. Playback is in TweenPlayback.cpp.

#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"

namespace engine {

using detail::Entry;
using detail::EntryKind;
using detail::kNoEntry;

namespace {

// The common tweening libraries' starting pool sizes; games size them up front.
constexpr int kDefaultTweenCapacity = 200;
constexpr int kDefaultSequenceCapacity = 50;

// Generations are unique across TweenSystems, so a handle from an earlier one
// never names a tween of the next.
std::uint32_t NextGeneration() {
    static std::uint32_t next = 0;
    // Zero is skipped on wrap-around because Release stamps freed entries with generation 0.
    if (++next == 0) ++next;
    return next;
}

}  // namespace

TweenSystem::TweenSystem(World& world) : _world(&world) {
    assert(_current == nullptr && "only one TweenSystem may run at a time");
    _current = this;
    // 200 tweens plus 50 sequences ask for 250 entries, which EnsureEntries rounds up to one chunk
    // of 256.
    SetCapacity(kDefaultTweenCapacity, kDefaultSequenceCapacity);
    world.AddSystem(this);
}

TweenSystem::~TweenSystem() {
    {
        // No callbacks at teardown: what they captured may already be gone.
        Lock lock(*this);
        // The lock keeps Flush, and with it CompactActive, from editing _active during this walk.
        // The killed entries are recycled when the inner scope closes, while the system is still
        // registered.
        for (std::uint32_t index : _active) {
            Entry& e = At(index);
            if (e.IsLive() && e.parent == kNoEntry) KillEntry(e, false, false);
        }
    }
    // The pointer is compared before it is dereferenced, so RemoveSystem is called only when this
    // World is still the current one.
    if (World::Current() == _world) _world->RemoveSystem(this);
    if (_current == this) _current = nullptr;
}

// Negative limits become 0. Lowering a limit frees no entries, because EnsureEntries only grows
// the pool; it just makes Allocate warn and double sooner.
void TweenSystem::SetCapacity(int tweens, int sequences) {
    _tweenCapacity = std::max(tweens, 0);
    _sequenceCapacity = std::max(sequences, 0);
    EnsureEntries(static_cast<std::uint32_t>(_tweenCapacity + _sequenceCapacity));
}

// Grows the pool to at least count entries, rounded up to whole chunks: 250 gives 256 and 257
// gives 512. Existing chunks stay where they are, so references to entries survive the growth.
void TweenSystem::EnsureEntries(std::uint32_t count) {
    if (count <= _entryCount) return;
    const std::uint32_t chunks = (count + kChunkSize - 1) / kChunkSize;
    const std::uint32_t total = chunks * kChunkSize;
    // Each list gets room for one index per entry, so pushes during a frame need not allocate.
    _free.reserve(total);
    _active.reserve(total);
    _pendingRelease.reserve(total);
    _released.reserve(total);
    while (_entryCount < total) {
        _chunks.push_back(std::make_unique<Entry[]>(kChunkSize));
        // Pushed high to low so that low indices are handed out first.
        for (std::uint32_t i = kChunkSize; i-- > 0;) _free.push_back(_entryCount + i);
        _entryCount += kChunkSize;
    }
    // The target index grows with the pool: at least one bucket per entry.
    const std::uint32_t buckets = std::bit_ceil(_entryCount);
    // The shift leaves as many top bits as the bucket number needs: 256 buckets have 8 trailing
    // zeros, so the shift is 56 and the hash yields 0 to 255.
    _targetShift = 64u - static_cast<std::uint32_t>(std::countr_zero(buckets));
    // A new shift sends targets to other buckets, so the chains are rebuilt from nothing. Links
    // are reset entry by entry: linking touches only the entry itself and the old head, which an
    // earlier pass has already reset.
    _targetBuckets.assign(buckets, kNoEntry);
    for (std::uint32_t i = 0; i < _entryCount; ++i) {
        Entry& e = At(i);
        e.targetPrev = e.targetNext = kNoEntry;
        if (e.kind != EntryKind::Free && e.target) LinkTarget(e);
    }
}

// The product wraps modulo 2^64 and its top bits pick the bucket. EnsureEntries must have run
// first, as the constructor sees to, since shifting a 64-bit value by the initial 64 is undefined.
std::uint32_t TweenSystem::TargetBucket(const void* target) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target));
    return static_cast<std::uint32_t>((bits * 0x9E3779B97F4A7C15ull) >> _targetShift);
}

// Pushes the entry at the head of its bucket's chain. It must have a target and not be linked yet.
// Different targets can share a bucket, so whoever walks a chain has to compare e.target as well.
void TweenSystem::LinkTarget(Entry& e) {
    std::uint32_t& head = _targetBuckets[TargetBucket(e.target)];
    e.targetPrev = kNoEntry;
    e.targetNext = head;
    if (head != kNoEntry) At(head).targetPrev = e.self;
    head = e.self;
}

// The bucket of a first entry is found through e.target, so unlinking has to happen before the
// target changes; SetTarget keeps that order.
void TweenSystem::UnlinkTarget(Entry& e) {
    if (e.targetPrev != kNoEntry)
        At(e.targetPrev).targetNext = e.targetNext;
    else
        _targetBuckets[TargetBucket(e.target)] = e.targetNext;
    if (e.targetNext != kNoEntry) At(e.targetNext).targetPrev = e.targetPrev;
    e.targetPrev = e.targetNext = kNoEntry;
}

void TweenSystem::SetTarget(Entry& e, const void* target) {
    if (e.target == target) return;
    if (e.target) UnlinkTarget(e);
    e.target = target;
    if (target) LinkTarget(e);
}

Entry& TweenSystem::Allocate(EntryKind kind) {
    const bool sequence = kind == EntryKind::Sequence;
    int& count = sequence ? _sequenceCount : _tweenCount;
    int& capacity = sequence ? _sequenceCapacity : _tweenCapacity;
    // The limit is soft: a full pool of 200 goes to 400, and a limit of 0 goes to 16. Tweens and
    // sequences are counted apart but share the same entries.
    if (count >= capacity) {
        const int raised = std::max(capacity * 2, 16);
        LogSink::Warning("Tweens: capacity of " + std::to_string(capacity) + (sequence ? " sequences" : " tweens") +
                         " reached, raised to " + std::to_string(raised));
        // capacity is a reference to the member, so the sum on the next line already includes the
        // raised limit.
        capacity = raised;
        EnsureEntries(static_cast<std::uint32_t>(_tweenCapacity + _sequenceCapacity));
    }
    // Killed entries wait for the end of the operation before they come back.
    if (_free.empty() && _lock == 0 && !_released.empty()) CompactActive();
    // Slots can run out below the limits, for instance when released ones are held back by a lock.
    // One more chunk is added then, rather than reusing a slot that an outer operation may still
    // refer to.
    if (_free.empty()) EnsureEntries(_entryCount + kChunkSize);
    const std::uint32_t index = _free.back();
    _free.pop_back();

    Entry& e = At(index);
    // A fresh record that keeps the buffers of the last one.
    auto children = std::move(e.children);
    auto path = std::move(e.path);
    auto lengths = std::move(e.pathLengths);
    e = Entry{};
    e.children = std::move(children);
    e.path = std::move(path);
    e.pathLengths = std::move(lengths);

    // Entry{} has wiped the index too, so it is set again; the target chains and the returned
    // handles are built from it.
    e.self = index;
    e.generation = NextGeneration();
    e.kind = kind;
    e.ease = sequence ? Ease::Linear : _defaultEase;
    ++count;
    // Appending keeps _active in creation order, the same order in which generations grow.
    _active.push_back(index);
    return e;
}

// Frees a sequence's children before the sequence itself, recursively for nested sequences.
// Callback elements carry kNoEntry and are passed over, as are children that are already free. The
// cleared vectors keep their buffers for Allocate to hand on.
void TweenSystem::Release(Entry& e) {
    for (const auto& child : e.children)
        if (child.entry != kNoEntry && At(child.entry).kind != EntryKind::Free) Release(At(child.entry));
    // The counter is picked by kind, so this must come before kind is set to Free.
    --(e.kind == EntryKind::Sequence ? _sequenceCount : _tweenCount);
    e.children.clear();
    e.path.clear();
    e.pathLengths.clear();
    e.accessor = std::monostate{};
    e.onStart = nullptr;
    e.onUpdate = nullptr;
    e.onStepComplete = nullptr;
    e.onComplete = nullptr;
    e.onKill = nullptr;
    e.link.Reset();
    e.transform = nullptr;
    // Takes the entry out of its target chain while its old target is still known; a free entry
    // left there would break the chain once the slot is reused.
    SetTarget(e, nullptr);
    e.kind = EntryKind::Free;
    e.generation = 0;
    _released.push_back(e.self);
}

// Runs when the outermost Lock ends. With 100 indices in _active, compaction waits until 25 are
// stale, unless no free slot is left.
void TweenSystem::Flush() {
    while (!_pendingRelease.empty()) {
        Entry& e = At(_pendingRelease.back());
        _pendingRelease.pop_back();
        // An entry may already have been freed along with its parent sequence, and releasing it
        // twice would count it down twice and queue its slot twice.
        if (e.kind != EntryKind::Free) Release(e);
    }
    // Amortized: a compaction walks _active once for at least a quarter of its length in kills.
    if (!_released.empty() && (_stale * 4 >= _active.size() || _free.empty())) CompactActive();
}

void TweenSystem::CompactActive() {
    // erase_if keeps the order of the rest, so _active stays in creation order. Nested entries go
    // too, though they are alive: they are reached through their parent's children.
    std::erase_if(_active, [this](std::uint32_t index) {
        const Entry& e = At(index);
        return e.kind == EntryKind::Free || e.parent != kNoEntry;
    });
    _stale = 0;
    _free.insert(_free.end(), _released.begin(), _released.end());
    _released.clear();
}

// A handle is valid only while its slot is in use and the generation matches, so a handle to a
// recycled slot gives null instead of the slot's new tween.
Entry* TweenSystem::Resolve(TweenId id) {
    if (id.index >= _entryCount) return nullptr;
    Entry& e = At(id.index);
    return e.kind != EntryKind::Free && e.generation == id.generation ? &e : nullptr;
}

const Entry* TweenSystem::Resolve(TweenId id) const {
    if (id.index >= _entryCount) return nullptr;
    const Entry& e = At(id.index);
    return e.kind != EntryKind::Free && e.generation == id.generation ? &e : nullptr;
}

// Narrows Resolve to live, top-level entries, which is how Kill, Complete, Restart, Rewind and
// Goto come to ignore a sequence's children.
Entry* TweenSystem::Root(TweenId id) {
    Entry* e = Resolve(id);
    return e && !e->killed && e->parent == kNoEntry ? e : nullptr;
}

// ---- Creation ----

TweenId TweenSystem::CreateValue(detail::AccessorVariant accessor, detail::ValueKind kind,
                                 const detail::TweenValue& end, float duration) {
    Entry& e = Allocate(EntryKind::Tweener);
    e.value = kind;
    e.property = detail::Property::Custom;
    e.accessor = std::move(accessor);
    e.endParam = end;
    // A negative duration becomes 0, which ApplyProgress treats as already at the end of the loop.
    e.duration = std::max(duration, 0.0f);
    return {e.self, e.generation};
}

TweenId TweenSystem::CreateTransform(Transform& transform, detail::Property property, detail::ValueKind kind,
                                     const detail::TweenValue& end, float duration, std::uint8_t axisMask) {
    Entry& e = Allocate(EntryKind::Tweener);
    e.value = kind;
    e.property = property;
    e.axisMask = axisMask;
    e.transform = &transform;
    SetTarget(e, &transform);
    e.link.Reset(&transform.GetGameObject());
    // The flag records that a link was set at all, so From can tell a tween whose object is gone
    // from one that was never linked.
    e.linked = true;
    e.endParam = end;
    e.duration = std::max(duration, 0.0f);
    return {e.self, e.generation};
}

TweenId TweenSystem::CreatePath(Transform& transform, detail::Property property, std::span<const Vector3> waypoints,
                                float duration, PathType type) {
    TweenId id = CreateTransform(transform, property, detail::ValueKind::Path, {}, duration);
    Entry& e = *Resolve(id);
    e.pathType = type;
    e.path.clear();
    e.path.push_back(Vector3{});  // the start position, read when the tween starts
    e.path.insert(e.path.end(), waypoints.begin(), waypoints.end());
    // Reserved now so that starting the tween inside a frame does not allocate.
    const std::size_t samples = type == PathType::Linear ? 1 : 10;
    // BuildPath stores a leading 0 and one length per sample, so three waypoints need 4 slots on a
    // linear path and 31 on a curve. The 10 has to match kCurveSamples in TweenValues.cpp for the
    // reservation to suffice.
    e.pathLengths.reserve(waypoints.size() * samples + 1);
    return id;
}

TweenId TweenSystem::CreateSequence() {
    Entry& e = Allocate(EntryKind::Sequence);
    return {e.self, e.generation};
}

// A delayed call is a tween without a value: its duration is the waiting time and fn is its
// onComplete. ValueKind::None makes PrepareValues and ApplyProgress return before they read or
// write anything.
TweenId TweenSystem::CreateDelayedCall(float seconds, std::function<void()> fn, UpdateType type) {
    Entry& e = Allocate(EntryKind::Tweener);
    e.value = detail::ValueKind::None;
    e.duration = std::max(seconds, 0.0f);
    e.ease = Ease::Linear;
    e.updateType = type;
    e.onComplete = std::move(fn);
    return {e.self, e.generation};
}

// ---- Control ----

void TweenSystem::Kill(TweenId id, bool complete) {
    // The lock is taken before the lookup, so the entry stays unrecycled until KillEntry has
    // returned, whatever its callbacks do.
    Lock lock(*this);
    if (Entry* e = Root(id)) KillEntry(*e, complete);
}

void TweenSystem::Complete(TweenId id) {
    Lock lock(*this);
    Entry* e = Root(id);
    if (e && !e->complete) Finish(*e, true);
}

void TweenSystem::Restart(TweenId id, bool includeDelay) {
    Lock lock(*this);
    Entry* e = Root(id);
    if (!e) return;
    // A tween that has not started has no progress to undo; resetting its delay and play state is
    // enough.
    if (e->started) Seek(*e, 0, false);
    // The seek can leave the entry killed. The lock keeps the record in place, so the flag can
    // still be read here.
    if (e->killed) return;
    // With a delay of 2, an elapsed value of 0 waits two seconds again, while 2 counts the delay
    // as spent.
    e->delayElapsed = includeDelay ? 0 : e->delay;
    e->playing = true;
}

void TweenSystem::Rewind(TweenId id, bool includeDelay) {
    Lock lock(*this);
    Entry* e = Root(id);
    if (!e) return;
    if (e->started) Seek(*e, 0, false);
    if (e->killed) return;
    e->delayElapsed = includeDelay ? 0 : e->delay;
    e->playing = false;
}

void TweenSystem::Goto(TweenId id, float seconds, bool andPlay) {
    Lock lock(*this);
    Entry* e = Root(id);
    if (!e) return;
    // The delay counts as spent, so seconds is measured from the end of the delay. Unlike Restart,
    // the seek also happens for a tween that has not started yet.
    e->delayElapsed = e->delay;
    Seek(*e, std::max(seconds, 0.0f), false);
    if (!e->killed) e->playing = andPlay;
}

void TweenSystem::From(TweenId id, bool relative) {
    Lock lock(*this);
    // Resolve rather than Root, so a tween already nested in a sequence can still be turned around
    // before it starts.
    Entry* e = Resolve(id);
    if (!e || e->killed || e->kind != EntryKind::Tweener || e->started) return;
    // PrepareFrom reads and writes the value at once, which must not happen when the linked object
    // is gone.
    if (e->linked && !e->link) return;
    detail::PrepareFrom(*e, relative);
}

// ---- Sequences ----

Entry* TweenSystem::SequenceEntry(TweenId id) {
    Entry* e = Resolve(id);
    if (!e || e->killed || e->kind != EntryKind::Sequence) return nullptr;
    if (e->started) {
        LogSink::Warning("Tweens: a sequence takes no new elements once it has started");
        return nullptr;
    }
    return e;
}

namespace {
// Keeps children sorted by start. With starts 0, 1, 1, 2, a new child at 1 goes to index 1 when
// beforeEquals is set and to index 3 otherwise.
void InsertChild(Entry& seq, detail::SequenceChild child, bool beforeEquals) {
    auto byStart = [](const detail::SequenceChild& c, float s) { return c.start < s; };
    auto after = [](float s, const detail::SequenceChild& c) { return s < c.start; };
    auto at = beforeEquals ? std::lower_bound(seq.children.begin(), seq.children.end(), child.start, byStart)
                           : std::upper_bound(seq.children.begin(), seq.children.end(), child.start, after);
    seq.children.insert(at, std::move(child));
}
}  // namespace

void TweenSystem::SequenceAdd(TweenId sequence, TweenId childId, Placement placement, float seconds) {
    Entry* seq = SequenceEntry(sequence);
    if (!seq) return;
    Entry* child = Resolve(childId);
    bool usable = child && !child->killed && child->parent == kNoEntry && !child->started && child != seq;
    // Walks up from the sequence to its outermost parent, refusing a child that already contains
    // it; such a cycle would make the recursion in Release endless.
    for (std::uint32_t p = seq->parent; usable && p != kNoEntry; p = At(p).parent) usable = p != child->self;
    if (!usable) {
        LogSink::Warning("Tweens: only a new tween that belongs to no sequence can be added to a sequence");
        return;
    }
    // A child loops a known number of times, or the timeline would have no end.
    if (!child->Finite()) child->loops = 1;
    // The delay counts once and the duration once per loop: delay 0.5, duration 2 and 3 loops span
    // 6.5 seconds.
    const float span = child->delay + child->duration * static_cast<float>(child->loops);
    float start = 0;
    // Take a sequence of duration 3 and a child of span 2. Append starts it at 3 and Prepend at 0
    // after moving the others back by 2; both end at 5. Join shares the start of the last placed
    // element, and Insert uses the given time.
    switch (placement) {
        case Placement::Append: start = seq->duration; break;
        case Placement::Prepend:
            for (auto& c : seq->children) c.start += span;
            seq->duration += span;
            break;
        case Placement::Join: start = seq->lastStart; break;
        case Placement::Insert: start = std::max(seconds, 0.0f); break;
    }
    seq->duration = std::max(seq->duration, start + span);
    seq->lastStart = start;
    child->parent = seq->self;
    child->playing = true;
    // The child's index is still in _active although it is now nested, so it counts as stale until
    // the next compaction.
    ++_stale;
    InsertChild(*seq, detail::SequenceChild{child->self, start, {}}, placement == Placement::Prepend);
}

void TweenSystem::SequenceInterval(TweenId sequence, float seconds, bool prepend) {
    Entry* seq = SequenceEntry(sequence);
    if (!seq) return;
    seconds = std::max(seconds, 0.0f);
    if (prepend) {
        for (auto& c : seq->children) c.start += seconds;
        seq->lastStart = 0;
    } else {
        // Join after an interval starts with the gap, not after it: an interval of 1 on a duration
        // of 3 makes Join start at 3 and Append at 4.
        seq->lastStart = seq->duration;
    }
    seq->duration += seconds;
}

void TweenSystem::SequenceCallback(TweenId sequence, float seconds, std::function<void()> fn) {
    Entry* seq = SequenceEntry(sequence);
    if (!seq || !fn) return;
    const float start = seconds < 0 ? seq->duration : seconds;
    // A callback has no length, but one placed past the end extends the sequence to reach it.
    seq->duration = std::max(seq->duration, start);
    seq->lastStart = start;
    // kNoEntry marks an element that is only a callback. It goes after those with the same start,
    // so callbacks at one time stay in the order they were added.
    InsertChild(*seq, detail::SequenceChild{kNoEntry, start, std::move(fn)}, false);
}

// ---- By target ----
// Tweens created by the callbacks these run are left alone: the matches are taken first.

bool TweenSystem::CollectTarget(const void* target, std::span<std::uint32_t> out, std::size_t& count) const {
    count = 0;
    for (std::uint32_t i = _targetBuckets[TargetBucket(target)]; i != kNoEntry; i = At(i).targetNext) {
        const Entry& e = At(i);
        if (e.target != target || !e.IsLive() || e.parent != kNoEntry) continue;
        // One match too many ends the walk, and ForTarget then falls back to _active.
        if (count == out.size()) return false;
        out[count++] = i;
    }
    // Creation order, as a walk of _active meets them: generations only grow.
    std::sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count),
              [this](std::uint32_t a, std::uint32_t b) { return At(a).generation < At(b).generation; });
    return true;
}

template <class Fn>
int TweenSystem::ForTarget(const void* target, Fn&& fn) {
    // Up to 32 matches are gathered on the stack before fn runs, so fn may relink or regrow the
    // target chains without disturbing the walk.
    int n = 0;
    std::uint32_t found[32];
    std::uint32_t generations[32];
    std::size_t count = 0;
    if (CollectTarget(target, found, count)) {
        for (std::size_t i = 0; i < count; ++i) generations[i] = At(found[i]).generation;
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = At(found[i]);
            // An earlier callback may have killed it.
            if (e.generation != generations[i] || !e.IsLive() || e.parent != kNoEntry || e.target != target) continue;
            if (fn(e)) ++n;
        }
        return n;
    }
    // More tweens on one target than the list holds: walk them all.
    const std::size_t total = _active.size();
    for (std::size_t i = 0; i < total; ++i) {
        Entry& e = At(_active[i]);
        if (!e.IsLive() || e.parent != kNoEntry || e.target != target) continue;
        if (fn(e)) ++n;
    }
    return n;
}

int TweenSystem::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    Lock lock(*this);
    return ForTarget(target, [&](Entry& e) {
        KillEntry(e, complete);
        return true;
    });
}

int TweenSystem::CompleteTarget(const void* target) {
    if (!target) return 0;
    Lock lock(*this);
    return ForTarget(target, [&](Entry& e) {
        // A tween that is already complete is neither finished again nor counted.
        if (e.complete) return false;
        Finish(e, true);
        return true;
    });
}

int TweenSystem::PauseTarget(const void* target) {
    if (!target) return 0;
    // No lock is needed here or in PlayTarget: the lambda only flips a flag, so no callback runs
    // and nothing is recycled.
    return ForTarget(target, [](Entry& e) {
        if (!e.playing) return false;
        e.playing = false;
        return true;
    });
}

int TweenSystem::PlayTarget(const void* target) {
    if (!target) return 0;
    return ForTarget(target, [](Entry& e) {
        if (e.playing) return false;
        e.playing = true;
        return true;
    });
}

// The playing flag is not looked at, so a paused tween still counts. The walk stops at the first
// match.
bool TweenSystem::IsTweening(const void* target) const {
    if (!target) return false;
    for (std::uint32_t i = _targetBuckets[TargetBucket(target)]; i != kNoEntry; i = At(i).targetNext) {
        const Entry& e = At(i);
        if (e.target == target && e.IsLive() && e.parent == kNoEntry) return true;
    }
    return false;
}

int TweenSystem::KillAll(bool complete) {
    Lock lock(*this);
    int n = 0;
    // Tweens that callbacks create during the loop lie beyond this count and survive. A sequence
    // counts as one, since its children are skipped.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = At(_active[i]);
        if (!e.IsLive() || e.parent != kNoEntry) continue;
        KillEntry(e, complete);
        ++n;
    }
    return n;
}

}  // namespace engine
