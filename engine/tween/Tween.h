#pragma once
// Tween handles. A `Tween` or `Sequence` is a small value (pool index and
// generation) naming a pooled tween of the running TweenSystem; it is safe to
// keep after the tween ended: once the slot is recycled every call on the old
// handle is a no-op and every query reads as inactive. Setters return the handle
// so calls chain: Tweens::To(...).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn).
// Set options right after creation: the tween reads its start value on its first
// update (after its delay), and a sequence takes no children after it started.

#include <cstdint>
#include <functional>
#include <limits>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

enum class LoopType : std::uint8_t {
    Restart,      // every loop plays from the start again
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the previous one ended (tweeners only)
};

enum class UpdateType : std::uint8_t {
    Normal,    // scaled frame time: stands still while the time scale is 0
    Unscaled,  // real frame time: runs while the game is paused
};

// How a rotation tween reaches its end angles.
enum class RotateMode : std::uint8_t {
    Fast,           // the shortest way, never more than 180 degrees
    FastBeyond360,  // Euler angles interpolated as given, so 360 is a full turn
};

enum class PathType : std::uint8_t { Linear, CatmullRom };

struct TweenId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

// Operations shared by tweens and sequences. Self is the handle type returned by setters.
template <class Self>
class TweenControls {
public:
    // Options. The defaults: ease Tweens::DefaultEase() (sequences: Linear), no delay,
    // one loop, auto-kill on, scaled time, tween time scale 1.
    Self& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    Self& SetEase(EaseFunction curve);
    // Seconds before the first loop starts (not repeated by loops).
    Self& SetDelay(float seconds);
    // loops: number of plays, -1 = forever. In a sequence an infinite child plays once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // With auto-kill off the finished tween stays in its pool slot (at its end value)
    // to be restarted, rewound or sent elsewhere, until killed.
    Self& SetAutoKill(bool autoKill);
    // The end value is an offset from the start value.
    Self& SetRelative(bool relative = true);
    // Values are rounded to whole numbers before they are applied.
    Self& SetSnapping(bool snapping = true);
    Self& SetUpdate(UpdateType type);
    Self& SetIgnoreTimeScale(bool ignore) { return SetUpdate(ignore ? UpdateType::Unscaled : UpdateType::Normal); }
    // Multiplies the time this tween receives (1 = as the frame clock).
    Self& SetTimeScale(float scale);
    // Identity used by Tweens::Kill(target) and friends; not dereferenced.
    Self& SetTarget(const void* target);
    // Ties the tween to an engine object: once the object is destroyed the tween
    // kills itself before its next update, without calling any callback.
    Self& SetLink(const Object* object);
    // Plays from `end` to the present value instead (applies `end` at once).
    // Tweeners only; call before the tween starts. relative: `end` is an offset.
    Self& From(bool relative = false);

    // Callbacks, set once at creation (each replaces the previous one).
    Self& OnStart(std::function<void()> fn);         // first update after the delay
    Self& OnUpdate(std::function<void()> fn);        // every update, after the value was applied
    Self& OnStepComplete(std::function<void()> fn);  // end of every loop
    Self& OnComplete(std::function<void()> fn);      // end of the last loop
    Self& OnKill(std::function<void()> fn);          // when it leaves the pool (not when its link died)

    // Control.
    // complete = true: jump to the end value and run OnComplete first (an infinite
    // tween ends its current loop).
    void Kill(bool complete = false);
    // Jump to the end and run OnComplete; the tween is killed unless auto-kill is off.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // Back to the start value and play (includeDelay: wait the delay again).
    void Restart(bool includeDelay = true);
    // Back to the start value and pause.
    void Rewind(bool includeDelay = true);
    // Seeks to `seconds` of play (loops included, delay excluded) without running
    // callbacks; pauses unless andPlay. Reaching the end completes (and auto-kills) it.
    void Goto(float seconds, bool andPlay = false);

    // Queries. An inactive tween (killed, recycled, never created) reads 0 / false.
    bool IsActive() const;
    bool IsPlaying() const;  // active, not paused, not finished
    bool IsComplete() const;
    // Seconds played, without the delay; includeLoops false: within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (infinity when looping forever).
    float Duration(bool includeLoops = true) const;
    // Elapsed / Duration, 0..1.
    float ElapsedPercentage(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;

    TweenId Id() const { return _id; }
    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const TweenControls& a, const TweenControls& b) { return a._id == b._id; }

protected:
    TweenControls() = default;
    explicit TweenControls(TweenId id) : _id(id) {}
    Self& Me() { return static_cast<Self&>(*this); }
    TweenId _id;
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenControls(id) {}
};

// A timeline of tweens and callbacks that plays as one tween. Children belong to
// the sequence from the moment they are added: control calls on their own handles
// are ignored, and they are killed with it. Add children before the sequence starts.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenControls(id) {}
    operator Tween() const { return Tween(_id); }

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the start; everything else moves back by the tween's length.
    Sequence& Prepend(Tween tween);
    // At the start time of the last element added (tween, callback or interval).
    Sequence& Join(Tween tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Callbacks run when the playhead passes their time (in either direction).
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);
};

extern template class TweenControls<Tween>;
extern template class TweenControls<Sequence>;

}  // namespace engine
