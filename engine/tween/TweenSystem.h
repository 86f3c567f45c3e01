#pragma once
// The tween engine: a pool of tweens and sequences, advanced once per frame
// after the LateUpdate hooks (WorldSystem::LateFrame). Exactly one TweenSystem
// runs at a time, attached to the World it was created with; it must be
// destroyed before that World. Game code reaches it through `Tweens` and the
// handles; this interface is for the library's own helpers and for layers that
// add their own tween kinds (UI colours, fills, anchored positions).
//
// Memory: entries live in fixed chunks that never move, so callbacks may create,
// kill or query tweens at any time; a killed entry is recycled only after the
// outermost tween operation returns. Once the pools hold enough entries no frame
// allocates.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenEntry.h"

namespace engine {

class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem* Current() { return _current; }

    void LateFrame() override;

    // Soft limits: going past one logs a warning and doubles it. Raising a limit
    // allocates the entries at once.
    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const { return _tweenCapacity; }
    int SequenceCapacity() const { return _sequenceCapacity; }
    // Tweens (delayed calls and nested tweens included) and sequences in use.
    int TweenCount() const { return _tweenCount; }
    int SequenceCount() const { return _sequenceCount; }

    void SetDefaultEase(Ease ease) { _defaultEase = ease; }
    Ease DefaultEase() const { return _defaultEase; }
    // Multiplies the time of every tween (after the game's time scale for scaled tweens).
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    float TimeScale() const { return _timeScale; }

    // Creation. A new tween plays from the next tween update of this frame (or of
    // the next one, when created during the tween update itself).
    TweenId CreateValue(detail::AccessorVariant accessor, detail::ValueKind kind, const detail::TweenValue& end,
                        float duration);
    // Transform tweens: the target is the Transform, the link its GameObject.
    TweenId CreateTransform(Transform& transform, detail::Property property, detail::ValueKind kind,
                            const detail::TweenValue& end, float duration, std::uint8_t axisMask = 0b111);
    // property: Position or LocalPosition. The path starts at the present position.
    TweenId CreatePath(Transform& transform, detail::Property property, std::span<const Vector3> waypoints,
                       float duration, PathType type);
    TweenId CreateSequence();
    TweenId CreateDelayedCall(float seconds, std::function<void()> fn, UpdateType type);

    // Sets the identity that the operations by target look for (null: none).
    void SetTarget(detail::Entry& e, const void* target);

    // The entry of a handle, or null once the slot was recycled. Killed entries
    // are returned until then; check `killed`.
    detail::Entry* Resolve(TweenId id);
    const detail::Entry* Resolve(TweenId id) const;

    // Control of top-level tweens (calls on a sequence's children are ignored).
    void Kill(TweenId id, bool complete);
    void Complete(TweenId id);
    void Restart(TweenId id, bool includeDelay);
    void Rewind(TweenId id, bool includeDelay);
    void Goto(TweenId id, float seconds, bool andPlay);
    void From(TweenId id, bool relative);

    enum class Placement { Append, Prepend, Join, Insert };
    void SequenceAdd(TweenId sequence, TweenId child, Placement placement, float seconds = 0);
    void SequenceInterval(TweenId sequence, float seconds, bool prepend);
    // seconds < 0: at the end.
    void SequenceCallback(TweenId sequence, float seconds, std::function<void()> fn);

    // By target (top-level tweens whose SetTarget matches). Return how many were affected.
    int KillTarget(const void* target, bool complete);
    int CompleteTarget(const void* target);
    int PauseTarget(const void* target);
    int PlayTarget(const void* target);
    bool IsTweening(const void* target) const;
    int KillAll(bool complete);

private:
    // Holds recycling back while callbacks may still reach the entries, and
    // recycles the killed ones when the outermost operation ends.
    class Lock {
    public:
        explicit Lock(TweenSystem& system) : _system(system) { ++_system._lock; }
        ~Lock() {
            if (--_system._lock == 0) _system.Flush();
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        TweenSystem& _system;
    };
    static constexpr std::uint32_t kChunkSize = 256;

    detail::Entry& At(std::uint32_t index) { return _chunks[index / kChunkSize][index % kChunkSize]; }
    const detail::Entry& At(std::uint32_t index) const { return _chunks[index / kChunkSize][index % kChunkSize]; }
    void EnsureEntries(std::uint32_t count);
    detail::Entry& Allocate(detail::EntryKind kind);
    void Release(detail::Entry& e);
    void Flush();
    // Drops the released and nested entries from _active and frees their slots.
    void CompactActive();
    std::uint32_t TargetBucket(const void* target) const;
    void LinkTarget(detail::Entry& e);
    void UnlinkTarget(detail::Entry& e);
    // Top-level live entries of a target in creation order, taken before any is
    // acted on; returns false (and fills nothing useful) when there are more than `out` holds.
    bool CollectTarget(const void* target, std::span<std::uint32_t> out, std::size_t& count) const;
    template <class Fn>
    int ForTarget(const void* target, Fn&& fn);
    detail::Entry* Root(TweenId id);
    detail::Entry* SequenceEntry(TweenId id);

    // Playback (TweenPlayback.cpp).
    void Advance(detail::Entry& e, float dt);
    void Seek(detail::Entry& e, double position, bool fire);
    void SeekTweener(detail::Entry& e, double position, bool fire, std::uint32_t epoch);
    void SeekSequence(detail::Entry& e, double position, bool fire, std::uint32_t epoch);
    void MoveChildren(detail::Entry& seq, double to, bool fire, std::uint32_t epoch);
    void EndOfSeek(detail::Entry& e, int loopsBefore, bool fire, std::uint32_t epoch);
    void SeekChild(detail::Entry& child, double local, bool fire);
    void RewindChildren(detail::Entry& seq);
    bool Startup(detail::Entry& e);
    bool LinkAlive(detail::Entry& e);
    void KillEntry(detail::Entry& e, bool complete, bool fireOnKill = true);
    void MarkChildrenKilled(detail::Entry& e);
    void Finish(detail::Entry& e, bool fire);

    static inline TweenSystem* _current = nullptr;

    World* _world;
    std::vector<std::unique_ptr<detail::Entry[]>> _chunks;
    std::uint32_t _entryCount = 0;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;  // top-level entries in creation order (and some stale ones)
    std::vector<std::uint32_t> _pendingRelease;
    // Slots released while their index may still be in _active: they are freed when
    // _active is compacted, so that an index never appears there twice. Compacting
    // once a good share of _active is stale keeps a kill from costing a walk of every tween.
    std::vector<std::uint32_t> _released;
    std::size_t _stale = 0;  // entries of _active that are killed or nested in a sequence
    // Heads of the chains of entries by target (a power of two, at least the entry count).
    std::vector<std::uint32_t> _targetBuckets;
    std::uint32_t _targetShift = 64;
    int _lock = 0;

    int _tweenCapacity = 0;
    int _sequenceCapacity = 0;
    int _tweenCount = 0;
    int _sequenceCount = 0;
    Ease _defaultEase = Ease::OutQuad;
    float _timeScale = 1;
};

}  // namespace engine
