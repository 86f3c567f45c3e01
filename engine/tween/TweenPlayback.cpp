// Playback: advancing tweens by frame time, seeking, loops, sequences and the
// callbacks. Design notes:
// - A tween's state is (completed loops, seconds into the current loop); a seek
//   moves it to a position in seconds of play (delay excluded) and applies the value.
// - Callbacks may do anything, including killing, completing or restarting the
//   tween that runs them. Every seek bumps the entry's epoch; after each callback
//   an outer seek returns when the entry was killed or re-seeked meanwhile.
// - A sequence keeps a playhead on its timeline. Moving it forward visits the
//   children in start order, backwards in reverse order, so that tweens sharing a
//   target leave it in the state of the right moment.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using detail::Entry;
using detail::EntryKind;
using detail::kNoEntry;

namespace {

// A jump across more loops than this (a huge frame over a very short endless
// loop) skips the loops in between instead of replaying each one.
constexpr int kMaxLoopsPerSeek = 1000;

// Runs a callback slot; the slot is emptied while it runs so that a callback
// which replaces itself does not destroy the function being executed.
void Call(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> fn;
    fn.swap(slot);
    fn();
    if (!slot) slot.swap(fn);
}

bool Interrupted(const Entry& e, std::uint32_t epoch) { return e.killed || e.epoch != epoch; }

}  // namespace

void TweenSystem::LateFrame() {
    Lock lock(*this);
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Tweens created by this frame's callbacks start with the next frame.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The active entries are spread over the pool; the part of an entry an update
        // reads is its first three cache lines. Once an entry's lines are in, ask for
        // what its kind reads beyond them: the setter of a custom value, or the world and
        // local lines of the transform it moves (only asked for: the transform may be
        // gone, which the update finds out from the link before touching it).
        if (i + 4 < count) {
            const char* ahead = reinterpret_cast<const char*>(&At(_active[i + 4]));
            for (int line = 0; line < 3; ++line) __builtin_prefetch(ahead + 64 * line);
        }
        if (i + 2 < count) {
            const Entry& near = At(_active[i + 2]);
            if (near.transform) {
                __builtin_prefetch(reinterpret_cast<const char*>(near.transform) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(near.transform) + 128);
            } else if (near.property == detail::Property::Custom && near.value != detail::ValueKind::None) {
                __builtin_prefetch(reinterpret_cast<const char*>(&near) + 192);
            }
        }
        Entry& e = At(_active[i]);
        if (!e.IsLive() || e.parent != kNoEntry || !e.playing || e.complete) continue;
        if (!LinkAlive(e)) continue;
        const float dt = (e.updateType == UpdateType::Unscaled ? unscaled : scaled) * e.timeScale * _timeScale;
        Advance(e, dt);
    }
}

void TweenSystem::Advance(Entry& e, float dt) {
    if (e.delayElapsed < e.delay) {
        e.delayElapsed += dt;
        if (e.delayElapsed < e.delay) return;
        dt = e.delayElapsed - e.delay;
        e.delayElapsed = e.delay;
    } else if (e.started && dt <= 0) {
        return;
    }
    Seek(e, e.Position() + dt, true);
}

bool TweenSystem::LinkAlive(Entry& e) {
    if (!e.linked || e.link) return true;
    // The target is gone: end quietly, its callbacks may refer to it.
    KillEntry(e, false, false);
    return false;
}

bool TweenSystem::Startup(Entry& e) {
    if (!LinkAlive(e)) return false;
    if (e.kind == EntryKind::Tweener) detail::PrepareValues(e);
    return true;
}

void TweenSystem::Seek(Entry& e, double position, bool fire) {
    if (e.killed) return;
    const std::uint32_t epoch = ++e.epoch;
    if (!e.started) {
        e.started = true;
        if (!Startup(e)) return;
        if (fire) {
            Call(e.onStart);
            if (Interrupted(e, epoch)) return;
        }
    }
    if (e.kind == EntryKind::Sequence)
        SeekSequence(e, position, fire, epoch);
    else
        SeekTweener(e, position, fire, epoch);
}

void TweenSystem::SeekTweener(Entry& e, double position, bool fire, std::uint32_t epoch) {
    // An instant tween cannot loop forever.
    if (e.duration <= 0 && !e.Finite()) e.loops = 1;
    const double total = e.Finite() ? e.TotalDuration() : std::numeric_limits<double>::infinity();
    position = std::clamp(position, 0.0, total);
    const int before = e.completedLoops;
    if (e.Finite() && position >= total) {
        e.completedLoops = e.loops;
        e.loopPos = 0;
    } else {
        const double n = std::floor(position / e.duration);
        e.completedLoops = static_cast<int>(n);
        e.loopPos = std::max(0.0f, static_cast<float>(position - n * e.duration));
    }
    if (!LinkAlive(e)) return;
    detail::ApplyProgress(e);
    if (fire) {
        Call(e.onUpdate);
        if (Interrupted(e, epoch)) return;
    }
    EndOfSeek(e, before, fire, epoch);
}

// Step and completion callbacks shared by tweeners and sequences.
void TweenSystem::EndOfSeek(Entry& e, int loopsBefore, bool fire, std::uint32_t epoch) {
    if (fire && e.kind == EntryKind::Tweener) {
        const int steps = std::min(e.completedLoops - loopsBefore, kMaxLoopsPerSeek);
        for (int k = 0; k < steps; ++k) {
            Call(e.onStepComplete);
            if (Interrupted(e, epoch)) return;
        }
    }
    const bool atEnd = e.Finite() && e.completedLoops >= e.loops;
    if (!atEnd) {
        e.complete = false;
        return;
    }
    if (e.complete) return;
    e.complete = true;
    if (fire) {
        Call(e.onComplete);
        if (Interrupted(e, epoch)) return;
    }
    if (e.parent == kNoEntry && e.autoKill) KillEntry(e, false);
}

void TweenSystem::SeekSequence(Entry& e, double position, bool fire, std::uint32_t epoch) {
    const double length = e.duration;
    if (length <= 0) {
        // Only callbacks at time 0 (or nothing): plays at once.
        if (!e.Finite()) e.loops = 1;
        if (e.complete) {
            if (position <= 0) {
                RewindChildren(e);
                e.completedLoops = 0;
                e.complete = false;
            }
            return;
        }
        MoveChildren(e, 0, fire, epoch);
        if (Interrupted(e, epoch)) return;
        const int before = e.completedLoops;
        e.completedLoops = e.loops;
        if (fire) {
            for (int k = before; k < e.completedLoops; ++k) {
                Call(e.onStepComplete);
                if (Interrupted(e, epoch)) return;
            }
            Call(e.onUpdate);
            if (Interrupted(e, epoch)) return;
        }
        EndOfSeek(e, e.completedLoops, fire, epoch);
        return;
    }

    auto innerTime = [&e, length] {
        const bool backwards = e.loopType == LoopType::Yoyo && e.completedLoops % 2 == 1;
        const double pos = std::min(static_cast<double>(e.loopPos), length);
        // Linear timelines (the default) skip the normalising round trip, so that
        // elements land on their times exactly.
        if (e.ease == Ease::Linear && !e.customEase) return backwards ? length - pos : pos;
        float t = static_cast<float>(pos / length);
        if (backwards) t = 1.0f - t;
        return std::clamp(static_cast<double>(detail::EaseProgress(e, t)) * length, 0.0, length);
    };

    const double total = e.Finite() ? e.TotalDuration() : std::numeric_limits<double>::infinity();
    position = std::clamp(position, 0.0, total);
    const double current = e.complete ? total : e.Position();

    if (position < current) {
        // Backwards seeks (rewind, goto) replay the timeline silently from its start.
        RewindChildren(e);
        e.complete = false;
        const double n = std::floor(position / length);
        e.completedLoops = static_cast<int>(n);
        e.loopPos = static_cast<float>(position - n * length);
        if (position > 0) MoveChildren(e, innerTime(), false, epoch);
        if (Interrupted(e, epoch)) return;
        if (fire) Call(e.onUpdate);
        return;
    }

    // A silent seek that does not move leaves the playhead, so that callbacks at
    // the current time still run when play resumes.
    if (!fire && position == current) return;

    int crossed = 0;
    while (!(e.Finite() && e.completedLoops >= e.loops)) {
        const double loopEnd = (e.completedLoops + 1.0) * length;
        if (position < loopEnd) {
            e.loopPos = static_cast<float>(position - e.completedLoops * length);
            MoveChildren(e, innerTime(), fire, epoch);
            if (Interrupted(e, epoch)) return;
            break;
        }
        const bool backwards = e.loopType == LoopType::Yoyo && e.completedLoops % 2 == 1;
        MoveChildren(e, backwards ? 0.0 : length, fire, epoch);
        if (Interrupted(e, epoch)) return;
        ++e.completedLoops;
        e.loopPos = 0;
        if (fire) {
            Call(e.onStepComplete);
            if (Interrupted(e, epoch)) return;
        }
        if (e.Finite() && e.completedLoops >= e.loops) break;
        // Incremental sequences restart: their children have no common offset.
        if (e.loopType != LoopType::Yoyo) RewindChildren(e);
        if (++crossed >= kMaxLoopsPerSeek) {
            double skip = std::floor((position - e.completedLoops * length) / length);
            if (e.loopType == LoopType::Yoyo) skip -= std::fmod(skip, 2.0);
            if (e.Finite()) skip = std::min(skip, static_cast<double>(e.loops - e.completedLoops - 1));
            e.completedLoops += static_cast<int>(std::max(skip, 0.0));
            crossed = 0;
        }
    }
    if (fire) {
        Call(e.onUpdate);
        if (Interrupted(e, epoch)) return;
    }
    EndOfSeek(e, e.completedLoops, fire, epoch);
}

void TweenSystem::MoveChildren(Entry& seq, double to, bool fire, std::uint32_t epoch) {
    const double from = seq.playhead;
    if (to == from) return;
    const bool forward = to > from;
    const std::size_t n = seq.children.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = forward ? k : n - 1 - k;
        detail::SequenceChild& child = seq.children[i];
        const double start = child.start;
        if (forward && start > to) break;
        if (child.entry == kNoEntry) {
            const bool crossed = forward ? (from < start && start <= to) : (to <= start && start < from);
            if (!crossed) continue;
            // A callback that re-seeks the sequence continues from here, not from `from`.
            seq.playhead = start;
            if (fire) {
                Call(child.callback);
                if (Interrupted(seq, epoch)) return;
            }
            continue;
        }
        Entry& tween = At(child.entry);
        if (!forward && !tween.started) continue;
        SeekChild(tween, to - start, fire);
        if (Interrupted(seq, epoch)) return;
    }
    seq.playhead = to;
}

void TweenSystem::SeekChild(Entry& child, double local, bool fire) {
    if (child.killed) return;
    const double span = child.delay + child.TotalDuration();
    local = std::clamp(local, 0.0, span);
    double motion = local - child.delay;
    if (!child.started && motion < 0) return;  // still in its delay on the timeline
    motion = std::max(motion, 0.0);
    const double current = child.complete ? child.TotalDuration() : child.Position();
    if (child.started && motion == current) return;
    Seek(child, motion, fire);
}

void TweenSystem::RewindChildren(Entry& seq) {
    for (std::size_t k = seq.children.size(); k-- > 0;) {
        const detail::SequenceChild& child = seq.children[k];
        if (child.entry == kNoEntry) continue;
        Entry& tween = At(child.entry);
        if (tween.killed || !tween.started) continue;
        Seek(tween, 0, false);
        tween.complete = false;
    }
    seq.playhead = -1;
}

void TweenSystem::Finish(Entry& e, bool fire) {
    // An endless tween ends with its current loop.
    if (!e.Finite()) e.loops = e.completedLoops + 1;
    e.delayElapsed = e.delay;
    Seek(e, e.TotalDuration(), fire);
}

void TweenSystem::KillEntry(Entry& e, bool complete, bool fireOnKill) {
    if (e.kind == EntryKind::Free || e.killed) return;
    if (complete && !e.complete) {
        Finish(e, true);
        if (e.killed) return;
    }
    e.killed = true;
    e.playing = false;
    MarkChildrenKilled(e);
    if (fireOnKill) Call(e.onKill);
    // Children are recycled with their sequence.
    if (e.parent == kNoEntry) {
        _pendingRelease.push_back(e.self);
        ++_stale;
    }
}

void TweenSystem::MarkChildrenKilled(Entry& e) {
    for (const auto& child : e.children) {
        if (child.entry == kNoEntry) continue;
        Entry& c = At(child.entry);
        c.killed = true;
        c.playing = false;
        MarkChildrenKilled(c);
    }
}

}  // namespace engine
