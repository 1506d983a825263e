#pragma once
// The tweening library: value tweens (Tweener) and timelines of tweens (Sequence), created by
// DOTween::To, DOTween::Sequence and the shortcuts in TweenExtensions.h / UITweens.h.
//
// Tweens are owned by the engine and run in the frame's Tween phase on scaled time (or on
// unscaled time after SetUpdate(true)). A handle (shared_ptr) may be kept; using it after the
// tween was killed is safe and does nothing. A tween starts playing at once; it reads its start
// value when its delay is over, in its first update. By default it is killed when complete.
//
// A tween with a target (SetTarget, or the object a shortcut works on) is killed without any
// callback as soon as its target is destroyed; a sequence is killed the same way when any tween
// in it loses its target. Getter/setter tweens without a target must not outlive what their
// lambdas touch. Tweens do not stop when routines stop.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenPath.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };
// Fast: each Euler axis takes the shortest way; FastBeyond360: the raw difference (may spin).
enum class RotateMode { Fast, FastBeyond360 };

using TweenCallback = std::function<void()>;
using TweenId = std::variant<std::monostate, int, std::string>;

class Sequence;
class Tweener;

namespace detail {

struct EaseSettings {
    Ease ease = EaseManager::DefaultEase;
    float overshoot = EaseManager::DefaultOvershoot;
    float period = EaseManager::DefaultPeriod;
    std::shared_ptr<const AnimationCurve> curve;
    EaseFunction function;

    float Evaluate(float time, float duration) const;
};

// What a Tweener animates: reads the start value and applies the value for a point in a loop.
class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    virtual void Startup(bool relative) = 0;
    // Turns the tween into a "from" tween at once; false when the plugin cannot.
    virtual bool MakeFrom(bool /*relative*/) { return false; }
    // `position` in [0, duration] within the current loop, already mirrored on a yoyo's way back;
    // `loopOffset` counts completed loops for incremental loops (0 otherwise).
    virtual void Apply(float position, float duration, const EaseSettings& ease, int loopOffset) = 0;
    virtual void SetSnapping(bool snapping) { snapping_ = snapping; }

protected:
    bool snapping_ = false;
};

std::shared_ptr<Tweener> MakeTweener(std::unique_ptr<TweenPlugin> plugin, float duration);
// Registers the Tween-phase system and the reset hook (once). Called on first use.
void EnsureTweenSystem();

}  // namespace detail

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Chainable: on a Tweener or Sequence handle they return that type.
    std::shared_ptr<Tween> SetEase(Ease ease);
    std::shared_ptr<Tween> SetEase(Ease ease, float overshoot);
    std::shared_ptr<Tween> SetEase(Ease ease, float amplitude, float period);
    // The curve is read over its own time span (first key at the start, last key at the end).
    std::shared_ptr<Tween> SetEase(const AnimationCurve& curve);
    std::shared_ptr<Tween> SetEase(EaseFunction ease);
    std::shared_ptr<Tween> SetDelay(float delay);
    // loops: -1 repeats for ever; 0 counts as 1.
    std::shared_ptr<Tween> SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // true: runs on unscaled time (also while the time scale is 0).
    std::shared_ptr<Tween> SetUpdate(bool isIndependentUpdate);
    std::shared_ptr<Tween> SetId(int id);
    std::shared_ptr<Tween> SetId(std::string id);
    std::shared_ptr<Tween> SetTarget(const Object* target);
    std::shared_ptr<Tween> SetAutoKill(bool autoKill = true);
    // The end value counts from the start value.
    std::shared_ptr<Tween> SetRelative(bool relative = true);
    // Once, when the tween first plays after its delay (again after Restart or Rewind).
    std::shared_ptr<Tween> OnStart(TweenCallback callback);
    std::shared_ptr<Tween> OnUpdate(TweenCallback callback);
    // When the last loop ends (never for infinite loops).
    std::shared_ptr<Tween> OnComplete(TweenCallback callback);
    // When the tween is killed (also by auto-kill), except when its target was destroyed.
    std::shared_ptr<Tween> OnKill(TweenCallback callback);
    std::shared_ptr<Tween> Pause();
    std::shared_ptr<Tween> Play();

    // Control. Tweens inside a sequence are controlled through the sequence only.
    // Kill stops the tween where it is; with complete = true it first jumps to the end.
    void Kill(bool complete = false);
    // Jumps to the end and completes (nothing for infinite loops). For a sequence, the
    // callbacks inside it run only with withCallbacks = true.
    void Complete(bool withCallbacks = false);
    // Back to the start values, then plays.
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true);
    void TogglePause();

    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    // Complete or killed: what a routine waiting for the tween waits for.
    bool isDone() const { return !active_ || complete_; }
    bool IsSequenced() const { return parent_ != nullptr; }
    // Infinity for infinite loops when includeLoops.
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const { return loops_; }
    LoopType loopType() const { return loop_type_; }
    float Delay() const { return delay_; }
    Ease ease() const { return ease_.ease; }
    bool isIndependentUpdate() const { return independent_; }
    bool autoKill() const { return auto_kill_; }
    bool isRelative() const { return relative_; }
    const TweenId& id() const { return id_; }
    const Object* target() const { return target_.Raw(); }

protected:
    Tween() = default;

    virtual void Startup() {}
    // Applies the state at `elapsed` (time since the start, loops included).
    virtual void ApplyElapsed(double elapsed, bool internalCallbacks) = 0;
    // Puts start values back (only called after startup).
    virtual void ResetToStart() = 0;
    virtual bool TargetsDead() const;
    virtual void OnKilled() {}

    double FullDuration() const;
    // Loop index and position inside the loop for a time since the start.
    std::pair<long long, double> Locate(double elapsed) const;
    bool IsBackwardLoop(long long loop) const { return loop_type_ == LoopType::Yoyo && loop % 2 != 0; }
    void Fire(const TweenCallback& callback);

    // Moves to `elapsed` (clamped to the timeline) and runs this tween's callbacks.
    void GotoInternal(double elapsed, bool internalCallbacks);
    void Advance(float dt);
    void KillInternal(bool callbacks);
    void RewindInternal(bool includeDelay, bool resetStart);

    detail::EaseSettings ease_;
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    int loops_ = 1;
    LoopType loop_type_ = LoopType::Restart;
    bool independent_ = false;
    bool auto_kill_ = true;
    bool relative_ = false;
    TweenId id_;
    Handle<const Object> target_;
    TweenCallback on_start_, on_update_, on_complete_, on_kill_;

    bool active_ = true;
    bool playing_ = true;
    bool startup_done_ = false;
    bool start_fired_ = false;
    bool complete_ = false;
    bool delay_complete_ = false;
    double elapsed_delay_ = 0.0;
    double elapsed_ = 0.0;
    Sequence* parent_ = nullptr;

    friend class Sequence;
    friend struct TweenAccess;
};

// Adds the chainable settings that return the derived handle type.
template <class D>
class TweenOf : public Tween {
public:
    std::shared_ptr<D> SetEase(Ease e) { return Chain(Tween::SetEase(e)); }
    std::shared_ptr<D> SetEase(Ease e, float overshoot) { return Chain(Tween::SetEase(e, overshoot)); }
    std::shared_ptr<D> SetEase(Ease e, float amplitude, float period) {
        return Chain(Tween::SetEase(e, amplitude, period));
    }
    std::shared_ptr<D> SetEase(const AnimationCurve& curve) { return Chain(Tween::SetEase(curve)); }
    std::shared_ptr<D> SetEase(EaseFunction f) { return Chain(Tween::SetEase(std::move(f))); }
    std::shared_ptr<D> SetDelay(float delay) { return Chain(Tween::SetDelay(delay)); }
    std::shared_ptr<D> SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Chain(Tween::SetLoops(loops, type));
    }
    std::shared_ptr<D> SetUpdate(bool independent) { return Chain(Tween::SetUpdate(independent)); }
    std::shared_ptr<D> SetId(int id) { return Chain(Tween::SetId(id)); }
    std::shared_ptr<D> SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
    std::shared_ptr<D> SetTarget(const Object* target) { return Chain(Tween::SetTarget(target)); }
    std::shared_ptr<D> SetAutoKill(bool autoKill = true) { return Chain(Tween::SetAutoKill(autoKill)); }
    std::shared_ptr<D> SetRelative(bool relative = true) { return Chain(Tween::SetRelative(relative)); }
    std::shared_ptr<D> OnStart(TweenCallback cb) { return Chain(Tween::OnStart(std::move(cb))); }
    std::shared_ptr<D> OnUpdate(TweenCallback cb) { return Chain(Tween::OnUpdate(std::move(cb))); }
    std::shared_ptr<D> OnComplete(TweenCallback cb) { return Chain(Tween::OnComplete(std::move(cb))); }
    std::shared_ptr<D> OnKill(TweenCallback cb) { return Chain(Tween::OnKill(std::move(cb))); }
    std::shared_ptr<D> Pause() { return Chain(Tween::Pause()); }
    std::shared_ptr<D> Play() { return Chain(Tween::Play()); }

protected:
    static std::shared_ptr<D> Chain(const std::shared_ptr<Tween>& t) {
        return std::static_pointer_cast<D>(t);
    }
};

// A tween of one value (or a path, a shake, a punch) of a target.
class Tweener : public TweenOf<Tweener> {
public:
    explicit Tweener(std::unique_ptr<detail::TweenPlugin> plugin);
    ~Tweener() override;

    // Turns it into a "from" tween, at once: the target jumps to the end value (or, relative,
    // to current + end value) and tweens back to where it was. Only before the tween started.
    std::shared_ptr<Tweener> From(bool isRelative = false);
    // Rounds the tweened values to whole numbers.
    std::shared_ptr<Tweener> SetOptions(bool snapping);

protected:
    void Startup() override;
    void ApplyElapsed(double elapsed, bool internalCallbacks) override;
    void ResetToStart() override;

private:
    std::unique_ptr<detail::TweenPlugin> plugin_;
    friend std::shared_ptr<Tweener> detail::MakeTweener(std::unique_ptr<detail::TweenPlugin>, float);
};

template <class T>
concept TweenableValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vector2> ||
    std::same_as<T, Vector3> || std::same_as<T, Color> || std::same_as<T, Quaternion>;

class DOTween {
public:
    // The core tween: from getter() at startup to endValue in `duration` seconds.
    // Quaternions take the shortest arc.
    template <class T>
    requires TweenableValue<T>
    static std::shared_ptr<Tweener> To(std::type_identity_t<std::function<T()>> getter,
                                       std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                       float duration);

    // Random shake around the start value (offsets of at most `strength`), ending on the start
    // value. vibrato: shakes per second; randomness in degrees (0..180); fadeOut: the shakes
    // shrink to nothing. Random numbers come from engine::Random.
    static std::shared_ptr<Tweener> Shake(std::function<Vector3()> getter,
                                          std::function<void(Vector3)> setter, float duration, float strength,
                                          int vibrato = 10, float randomness = 90.0f, bool ignoreZAxis = true,
                                          bool fadeOut = true);
    static std::shared_ptr<Tweener> Shake(std::function<Vector3()> getter,
                                          std::function<void(Vector3)> setter, float duration,
                                          const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                                          bool fadeOut = true);
    // Springs towards start + direction and back, ending on the start value.
    static std::shared_ptr<Tweener> Punch(std::function<Vector3()> getter,
                                          std::function<void(Vector3)> setter, const Vector3& direction,
                                          float duration, int vibrato = 10, float elasticity = 1.0f);

    static std::shared_ptr<engine::Sequence> Sequence();

    // Kill the tweens (sequences included, not tweens inside sequences) with this target or
    // id; returns how many were killed.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(int id, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int TotalActiveTweens();
};

// Suspends a routine until the tween completes or is killed.
class WaitForCompletion : public YieldInstruction {
public:
    explicit WaitForCompletion(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) {}
    bool KeepWaiting() override { return tween_ && !tween_->isDone(); }

private:
    std::shared_ptr<Tween> tween_;
};

}  // namespace engine

#include "engine/tween/Sequence.h"
