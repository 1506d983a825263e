/*
 * Runs tweens through delay, start, loops and completion, and keeps the registry of those to step.
 * UpdateAll passes frame time to Advance, which uses up the delay and hands the rest to
 * GotoInternal; there the value is applied through the virtual ApplyElapsed and the callbacks
 * fire. A Tweener forwards ApplyElapsed to its plugin, while a sequence steps its children with
 * it. KillInternal clears active_, after which the tween does no more work and the next sweep
 * drops it. A tween with a parent_ leaves the registry too and is stepped by its sequence instead.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/TweenPlugins.h"

namespace engine {

// The registry's way into the tweens' internals.
struct TweenAccess {
    static void Advance(Tween& t, float dt) { t.Advance(dt); }
    static bool TargetsDead(const Tween& t) { return t.TargetsDead(); }
    static void KillSilently(Tween& t) { t.KillInternal(false); }
    static bool Playing(const Tween& t) { return t.playing_; }
    // A negative duration becomes 0, which the rest of the code treats as an instant tween.
    static void SetDuration(Tween& t, float d) { t.duration_ = std::max(0.0f, d); }
};

namespace {

// Slack for summed frame times that land just short of a delay or an end.
constexpr double kTimeEpsilon = 1e-5;

struct Registry {
    std::vector<std::shared_ptr<Tween>> tweens;
};

Registry& R() {
    static auto* registry = new Registry();  // never destroyed: components may outlive static teardown
    return *registry;
}

// Sequenced tweens are not roots: stepping them here as well would advance them twice.
bool IsRoot(const std::shared_ptr<Tween>& t) {
    return t->IsActive() && !t->IsSequenced();
}

// The count is taken before the loop, so tweens registered by callbacks wait for the next update.
// The second bound covers a list that was emptied meanwhile.
void UpdateAll() {
    auto& list = R().tweens;
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        // No count taken: the list keeps the tween until the sweep below, and a step keeps itself alive while
        // it runs (a reset in a callback may empty the list meanwhile; the tween is not touched after its step).
        Tween* t = list[i].get();
        if (!t->IsActive() || t->IsSequenced()) continue;
        // Tested before the playing check, so a paused tween whose target is gone is removed as
        // well.
        if (TweenAccess::TargetsDead(*t)) {
            TweenAccess::KillSilently(*t);
            continue;
        }
        if (!TweenAccess::Playing(*t)) continue;
        float dt = t->isIndependentUpdate() ? Time::unscaledDeltaTime() : Time::deltaTime();
        Engine::Guard("tween", [&] { TweenAccess::Advance(*t, dt); });
    }
    // Erasing waits until the loop is over, as it would shift the indices still to be visited.
    std::erase_if(list, [](const std::shared_ptr<Tween>& t) { return !IsRoot(t); });
}

void ClearAll() {
    std::vector<std::shared_ptr<Tween>> list;
    // Swapping first leaves the registry empty and gives the loop a list that nobody else can
    // change.
    list.swap(R().tweens);
    for (auto& t : list) TweenAccess::KillSilently(*t);
}

void Register(const std::shared_ptr<Tween>& t) {
    detail::EnsureTweenSystem();
    R().tweens.push_back(t);
}

// Returns a copy that shares ownership. Callers kill tweens while walking it, and the callbacks
// may register new ones, which could reallocate the registry's own list.
std::vector<std::shared_ptr<Tween>> Roots() {
    std::vector<std::shared_ptr<Tween>> out;
    for (auto& t : R().tweens)
        if (IsRoot(t)) out.push_back(t);
    return out;
}

template <class Pred>
int KillWhere(Pred pred, bool complete) {
    int count = 0;
    for (auto& t : Roots()) {
        // Checked again because an OnKill or OnComplete earlier in this loop may have killed this
        // tween; it is then not counted.
        if (!t->IsActive() || !pred(*t)) continue;
        t->Kill(complete);
        ++count;
    }
    return count;
}

// The angle lies in the XY plane and starts at +x: 90 degrees with magnitude 2 gives about (0, 2,
// 0).
Vector3 FromAngle(float degrees, float magnitude) {
    float rad = degrees * Mathf::Deg2Rad;
    return {magnitude * std::cos(rad), magnitude * std::sin(rad), 0.0f};
}

// Precomputes a list of offsets from the start value and a duration for each, which ArrayPlugin
// then plays. The random numbers are drawn here and not during play, so a restarted shake repeats
// the same movement.
std::shared_ptr<Tweener> ShakeImpl(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                   float duration, Vector3 strength, int vibrato, float randomness,
                                   bool ignoreZAxis, bool vectorBased, bool fadeOut) {
    float magnitude = vectorBased ? strength.magnitude() : strength.x;
    // Vibrato 10 over 0.5 seconds gives 5 segments. At least two are needed, one to move away and
    // one to return.
    int iterations = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    float decay = magnitude / static_cast<float>(iterations);
    std::vector<float> durations(static_cast<size_t>(iterations));
    float sum = 0.0f;
    for (int i = 0; i < iterations; ++i) {
        float perc = static_cast<float>(i + 1) / static_cast<float>(iterations);
        // With fadeOut the later segments last longer. For 4 segments over 1 second the raw values
        // are 0.25, 0.5, 0.75 and 1; their sum is 2.5, so scaling gives 0.1, 0.2, 0.3 and 0.4.
        float d = fadeOut ? duration * perc : duration / static_cast<float>(iterations);
        sum += d;
        durations[static_cast<size_t>(i)] = d;
    }
    // The sum is 0 for a zero duration, and dividing by it would fill the list with NaN.
    if (sum > 0.0f)
        for (float& d : durations) d *= duration / sum;

    float angle = Random::Range(0.0f, 360.0f);
    std::vector<Vector3> offsets(static_cast<size_t>(iterations));
    // Stops one short: the last offset keeps its default value, so the final segment leads back to
    // the start.
    for (int i = 0; i < iterations - 1; ++i) {
        // Turns to the opposite side, give or take randomness degrees, so that successive offsets
        // swing across the centre.
        if (i > 0) angle = angle - 180.0f + Random::Range(-randomness, randomness);
        Vector3& to = offsets[static_cast<size_t>(i)];
        if (vectorBased) {
            Quaternion spin = Quaternion::AngleAxis(Random::Range(-randomness, randomness), Vector3::up());
            Vector3 v = spin * FromAngle(angle, magnitude);
            // Each axis is cut to its own strength: the whole vector is shortened to that length
            // and just the one component is kept. An axis with strength 0 therefore doesn't move.
            to.x = Vector3::ClampMagnitude(v, std::fabs(strength.x)).x;
            to.y = Vector3::ClampMagnitude(v, std::fabs(strength.y)).y;
            to.z = Vector3::ClampMagnitude(v, std::fabs(strength.z)).z;
            if (fadeOut) magnitude -= decay;
            // The limits for the axes shrink together with the magnitude, or they would stop
            // matching the fading swing.
            strength = Vector3::ClampMagnitude(strength, std::max(0.0f, magnitude));
        } else {
            if (ignoreZAxis) {
                to = FromAngle(angle, magnitude);
            } else {
                Quaternion spin =
                    Quaternion::AngleAxis(Random::Range(-randomness, randomness), Vector3::up());
                to = spin * FromAngle(angle, magnitude);
            }
            // Magnitude 1 over 5 segments has a decay of 0.2, which gives swings of 1, 0.8, 0.6
            // and 0.4 before the return.
            if (fadeOut) magnitude -= decay;
        }
    }
    return detail::MakeTweener(
        std::make_unique<detail::ArrayPlugin>(std::move(getter), std::move(setter), std::move(offsets),
                                              std::move(durations)),
        duration);
}

}  // namespace

// ---------------------------------------------------------------- detail

namespace detail {

// A function takes precedence over a curve, and a curve over the built-in ease. A zero duration is
// answered first, with the final value, because the code below divides by it.
float EaseSettings::Evaluate(float time, float duration) const {
    if (duration <= 0.0f)
        return function ? 1.0f : (curve && curve->length() > 0 ? curve->keys().back().value : 1.0f);
    time = std::clamp(time, 0.0f, duration);
    if (function) return function(time, duration, overshoot, period);
    if (curve) {
        if (curve->length() == 0) return time / duration;
        // Progress is stretched to the time of the curve's last key: halfway through a tween, a
        // curve whose keys end at 2 is read at 1.
        return curve->Evaluate(time / duration * curve->keys().back().time);
    }
    return EaseManager::Evaluate(ease, time, duration, overshoot, period);
}

std::shared_ptr<Tweener> MakeTweener(std::unique_ptr<TweenPlugin> plugin, float duration) {
    auto t = std::make_shared<Tweener>(std::move(plugin));
    TweenAccess::SetDuration(*t, duration);
    // The registry now shares ownership, so the tween goes on living if the caller drops the
    // result.
    Register(t);
    return t;
}

void EnsureTweenSystem() {
    // The flag limits the hookup to one per process; a second one would step every tween twice per
    // update.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::AddSystem(SystemPhase::Tween, UpdateAll);
    Engine::AddResetHook(ClearAll);
}

void ArrayPlugin::Apply(float position, float, const EaseSettings& ease, int) {
    Vector3 v = start_;
    if (!offsets_.empty()) {
        size_t last = offsets_.size() - 1;
        float acc = 0.0f;
        for (size_t i = 0; i <= last; ++i) {
            float seg = durations_[i];
            // The last segment takes whatever is left, so rounding in the summed durations can't
            // push a position past the list.
            if (i == last || position < acc + seg) {
                float local = std::clamp(position - acc, 0.0f, seg);
                Vector3 from = i == 0 ? start_ : start_ + offsets_[i - 1];
                Vector3 to = start_ + offsets_[i];
                float e = ease.Evaluate(local, seg);
                // Returns the ends themselves at 0 and 1, so interpolation adds no rounding error
                // there.
                v = e == 1.0f ? to : (e == 0.0f ? from : from + (to - from) * e);
                break;
            }
            acc += seg;
        }
    }
    if (snapping_) v = TweenMath<Vector3>::Snap(v);
    if (setter_) setter_(v);
}

// The value read at startup becomes the first waypoint. Relative points are each measured from
// that start, not from the point before them.
void PathPlugin::Startup(bool relative) {
    Vector3 start = getter_ ? getter_() : Vector3::zero();
    std::vector<Vector3> wps{start};
    for (const auto& p : points_) wps.push_back(relative ? start + p : p);
    path_ = TweenPath(type_, std::move(wps), resolution_);
}

void PathPlugin::Apply(float position, float duration, const EaseSettings& ease, int) {
    // An ease that overshoots is held at the ends of the path.
    float e = std::clamp(ease.Evaluate(position, duration), 0.0f, 1.0f);
    Vector3 v = path_.GetPoint(e, true);
    if (snapping_) v = TweenMath<Vector3>::Snap(v);
    if (setter_) setter_(v);
}

std::shared_ptr<Tweener> MakeEulerTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                        const Vector3& endEuler, float duration, RotateMode mode) {
    return MakeTweener(std::make_unique<EulerPlugin>(std::move(getter), std::move(setter), endEuler, mode),
                       duration);
}

std::shared_ptr<Tweener> MakePathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                       std::vector<Vector3> points, float duration, PathType type,
                                       int resolution) {
    return MakeTweener(std::make_unique<PathPlugin>(std::move(getter), std::move(setter), std::move(points),
                                                    type, resolution),
                       duration);
}

}  // namespace detail

// ---------------------------------------------------------------- Tween

Tween::~Tween() = default;

std::shared_ptr<Tween> Tween::SetEase(Ease ease) {
    return SetEase(ease, EaseManager::DefaultOvershoot, 0.0f);
}

std::shared_ptr<Tween> Tween::SetEase(Ease ease, float overshoot) {
    return SetEase(ease, overshoot, EaseManager::DefaultPeriod);
}

std::shared_ptr<Tween> Tween::SetEase(Ease ease, float amplitude, float period) {
    // Starts from fresh settings: a curve or function left over from an earlier call would take
    // precedence over the new ease.
    ease_ = detail::EaseSettings();
    // These two name no built-in ease, so they select the default one.
    ease_.ease = (ease == Ease::Unset || ease == Ease::INTERNAL_Custom) ? EaseManager::DefaultEase : ease;
    ease_.overshoot = amplitude;
    ease_.period = period;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetEase(const AnimationCurve& curve) {
    ease_ = detail::EaseSettings();
    ease_.ease = Ease::INTERNAL_Custom;
    // Takes its own copy, so later changes to the caller's curve don't reach the tween.
    ease_.curve = std::make_shared<const AnimationCurve>(curve);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetEase(EaseFunction ease) {
    if (!ease) return SetEase(EaseManager::DefaultEase);
    ease_ = detail::EaseSettings();
    ease_.ease = Ease::INTERNAL_Custom;
    ease_.function = std::move(ease);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetDelay(float delay) {
    delay_ = std::max(0.0f, delay);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLoops(int loops, LoopType loopType) {
    // Any negative count is stored as -1, meaning endless, and 0 becomes a single loop.
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    // Keeps the rule of Sequence::Adopt when loops are set after the tween was added.
    if (loops_ < 0 && parent_) loops_ = 1;
    loop_type_ = loopType;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetUpdate(bool isIndependentUpdate) {
    independent_ = isIndependentUpdate;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetId(int id) {
    id_ = id;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetId(std::string id) {
    id_ = std::move(id);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetTarget(const Object* target) {
    target_ = Handle<const Object>(target);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetAutoKill(bool autoKill) {
    auto_kill_ = autoKill;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetRelative(bool relative) {
    // Ignored after startup, when the plugin has already worked out its start and end.
    if (!startup_done_) relative_ = relative;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnStart(TweenCallback callback) {
    on_start_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnUpdate(TweenCallback callback) {
    on_update_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnComplete(TweenCallback callback) {
    on_complete_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnKill(TweenCallback callback) {
    on_kill_ = std::move(callback);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::Pause() {
    // Inside a sequence the parent decides when a tween runs, so pausing the child has no effect.
    if (active_ && !parent_) playing_ = false;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::Play() {
    // A completed tween stays stopped here; Restart clears the completion.
    if (active_ && !parent_ && !complete_) playing_ = true;
    return shared_from_this();
}

void Tween::TogglePause() {
    if (IsPlaying())
        Pause();
    else
        Play();
}

void Tween::Kill(bool complete) {
    if (!active_ || parent_) return;
    // Callbacks may release the last outside pointer, so this one keeps the object alive until the
    // call returns.
    auto keep = shared_from_this();
    // OnComplete still runs: the false is passed on as the flag for callbacks inside a sequence.
    // With auto kill on, the tween is already dead afterwards and KillInternal returns at once.
    if (complete) Complete(false);
    KillInternal(true);
}

void Tween::Complete(bool withCallbacks) {
    // An endless tween has no final position to jump to, so the call does nothing.
    if (!active_ || parent_ || complete_ || loops_ < 0) return;
    delay_complete_ = true;
    GotoInternal(FullDuration(), withCallbacks);
}

void Tween::Restart(bool includeDelay) {
    if (!active_ || parent_) return;
    RewindInternal(includeDelay, true);
    // The rewind kills the tween if its target is gone, hence the second look at active_.
    if (active_) playing_ = true;
}

void Tween::Rewind(bool includeDelay) {
    if (!active_ || parent_) return;
    RewindInternal(includeDelay, true);
    playing_ = false;
}

// Puts the tween back to time 0 but leaves startup_done_ set, so a replay uses the start value
// captured the first time. Clearing start_fired_ lets OnStart fire again.
void Tween::RewindInternal(bool includeDelay, bool resetStart) {
    auto keep = shared_from_this();
    if (TargetsDead()) {
        KillInternal(false);
        return;
    }
    // Before startup the plugin has no captured start value to write back.
    if (startup_done_ && resetStart) ResetToStart();
    elapsed_ = 0.0;
    complete_ = false;
    start_fired_ = false;
    if (includeDelay) {
        elapsed_delay_ = 0.0;
        delay_complete_ = false;
    } else {
        delay_complete_ = true;
    }
}

void Tween::KillInternal(bool callbacks) {
    if (!active_) return;
    // Cleared before anything else, so a nested kill from OnKilled or a callback returns at once
    // and OnKill fires no more than once.
    active_ = false;
    playing_ = false;
    OnKilled();
    // Dropping the callbacks breaks cycles of callbacks that hold their own tween.
    TweenCallback onKill = std::move(on_kill_);
    on_start_ = on_update_ = on_complete_ = on_kill_ = nullptr;
    if (callbacks) Fire(onKill);
}

bool Tween::TargetsDead() const {
    // A tween that was never given a target doesn't count as dead; one whose target has since been
    // destroyed does.
    return target_.IsSet() && !target_.Get();
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    return loops_ < 0 ? std::numeric_limits<float>::infinity() : duration_ * static_cast<float>(loops_);
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) return static_cast<float>(elapsed_);
    return static_cast<float>(Locate(elapsed_).second);
}

int Tween::CompletedLoops() const {
    // Once complete the stored count is the answer. Before that, a duration of 2 with 5 elapsed
    // gives 2.
    if (complete_) return loops_;
    if (duration_ <= 0.0f) return 0;
    return static_cast<int>(std::min<long long>(std::numeric_limits<int>::max(),
                                                static_cast<long long>(std::floor(elapsed_ / duration_))));
}

double Tween::FullDuration() const {
    // Comes before the loop check, so a zero-length tween has length 0 even with endless loops and
    // completes on its first step.
    if (duration_ <= 0.0f) return 0.0;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration_) * loops_;
}

// Splits elapsed time into a loop index and a position within that loop. With duration 2 and 3
// loops, 5 gives loop 2 at 1.
std::pair<long long, double> Tween::Locate(double elapsed) const {
    if (duration_ <= 0.0f) return {0, 0.0};
    double full = FullDuration();
    // The very end belongs to the last loop at its full length: 6 gives loop 2 at 2. The division
    // below would give loop 3 at 0 and jump back to the start value.
    if (!std::isinf(full) && elapsed >= full) return {loops_ - 1, duration_};
    double d = duration_;
    auto k = static_cast<long long>(std::floor(elapsed / d));
    double pos = std::clamp(elapsed - static_cast<double>(k) * d, 0.0, d);
    return {k, pos};
}

void Tween::Fire(const TweenCallback& callback) {
    if (!callback) return;
    TweenCallback call = callback;  // the callback may replace itself
    Engine::Guard("tween callback", call);
}

void Tween::Advance(float dt) {
    double step = dt;
    if (!delay_complete_) {
        elapsed_delay_ += step;
        if (elapsed_delay_ + kTimeEpsilon < delay_) return;
        delay_complete_ = true;
        // Time beyond the delay goes into the tween: with delay 0.5, 0.45 already waited and a
        // frame of 0.1, it starts at 0.05. No time is lost at the handover.
        step = std::max(0.0, elapsed_delay_ - delay_);
    }
    GotoInternal(elapsed_ + step, true);
}

// The single step behind normal play, Complete and sequences, taking an absolute time. The order
// is startup, OnStart, value, OnUpdate, OnComplete. Any of these callbacks may kill the tween, so
// active_ is checked after each before going on.
void Tween::GotoInternal(double to, bool internalCallbacks) {
    auto keep = shared_from_this();
    // A child skips this test, as its sequence checks the targets of all its children.
    if (!parent_ && TargetsDead()) {
        KillInternal(false);
        return;
    }
    // Startup waits for the first step, so the start value is read after the delay and not at
    // creation.
    if (!startup_done_) {
        startup_done_ = true;
        Startup();
    }
    if (!start_fired_) {
        start_fired_ = true;
        Fire(on_start_);
        if (!active_) return;
    }
    double full = FullDuration();
    bool finite = !std::isinf(full);
    // Snaps to the exact end so completion isn't put off by a frame through float noise. The
    // tolerance grows with length: 0.001 for a tween of 100 seconds.
    if (finite && to >= full - kTimeEpsilon * std::max(1.0, full)) to = full;
    if (to < 0.0) to = 0.0;
    elapsed_ = to;
    ApplyElapsed(to, internalCallbacks);
    if (!active_) return;
    Fire(on_update_);
    if (!active_) return;
    if (!finite || to < full) {
        // A sequence running backward can bring a finished tween back before its end; clearing the
        // flag lets it complete again later.
        complete_ = false;
        return;
    }
    // Stops OnComplete from firing again when a finished tween is stepped to its end once more.
    if (complete_) return;
    complete_ = true;
    if (!parent_) playing_ = false;
    Fire(on_complete_);
    if (active_ && !parent_ && auto_kill_) KillInternal(true);
}

// ---------------------------------------------------------------- Tweener

Tweener::Tweener(std::unique_ptr<detail::TweenPlugin> plugin) : plugin_(std::move(plugin)) {}

Tweener::~Tweener() = default;

std::shared_ptr<Tweener> Tweener::From(bool isRelative) {
    // When MakeFrom returns true it takes the place of startup, so Startup won't run later and
    // replace the values it set. After the first step the call has no effect.
    if (active_ && !startup_done_ && plugin_->MakeFrom(isRelative)) startup_done_ = true;
    return Chain(shared_from_this());
}

std::shared_ptr<Tweener> Tweener::SetOptions(bool snapping) {
    plugin_->SetSnapping(snapping);
    return Chain(shared_from_this());
}

void Tweener::Startup() {
    plugin_->Startup(relative_);
}

void Tweener::ApplyElapsed(double elapsed, bool) {
    if (duration_ <= 0.0f) {
        // With a duration of 0 the built-in eases evaluate to 1, so the end value is applied at
        // once.
        plugin_->Apply(0.0f, 0.0f, ease_, 0);
        return;
    }
    auto [loop, pos] = Locate(elapsed);
    // On a backward loop the position is mirrored, so the ease is reversed too: with duration 2,
    // position 0.5 becomes 1.5.
    float position = static_cast<float>(IsBackwardLoop(loop) ? duration_ - pos : pos);
    // Incremental loops pass the loop index to the plugin; ArrayPlugin and PathPlugin ignore it.
    int offset = loop_type_ == LoopType::Incremental ? static_cast<int>(loop) : 0;
    plugin_->Apply(position, duration_, ease_, offset);
}

void Tweener::ResetToStart() {
    // A zero duration is replaced by 1, because evaluating an ease over 0 yields the end value and
    // not the start.
    plugin_->Apply(0.0f, duration_ > 0.0f ? duration_ : 1.0f, ease_, 0);
}

// ---------------------------------------------------------------- DOTween

template <class T>
requires TweenableValue<T> std::shared_ptr<Tweener> DOTween::To(
    std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
    T endValue, float duration) {
    return detail::MakeTweener(
        std::make_unique<detail::ValuePlugin<T>>(std::move(getter), std::move(setter), endValue), duration);
}

// The template body is defined in this source file, so To links elsewhere just for the types
// instantiated here. A new value type needs its own entry.
template std::shared_ptr<Tweener> DOTween::To<float>(std::function<float()>, std::function<void(float)>,
                                                     float, float);
template std::shared_ptr<Tweener> DOTween::To<int>(std::function<int()>, std::function<void(int)>, int,
                                                   float);
template std::shared_ptr<Tweener> DOTween::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>,
                                                       Vector2, float);
template std::shared_ptr<Tweener> DOTween::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                                       Vector3, float);
template std::shared_ptr<Tweener> DOTween::To<Color>(std::function<Color()>, std::function<void(Color)>,
                                                     Color, float);
template std::shared_ptr<Tweener> DOTween::To<Quaternion>(std::function<Quaternion()>,
                                                          std::function<void(Quaternion)>, Quaternion, float);

std::shared_ptr<Tweener> DOTween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                        float duration, float strength, int vibrato, float randomness,
                                        bool ignoreZAxis, bool fadeOut) {
    // With vectorBased false, only the x component is read, as the magnitude of the whole shake.
    return ShakeImpl(std::move(getter), std::move(setter), duration, Vector3(strength, strength, strength),
                     vibrato, randomness, ignoreZAxis, false, fadeOut);
}

std::shared_ptr<Tweener> DOTween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                        float duration, const Vector3& strength, int vibrato,
                                        float randomness, bool fadeOut) {
    return ShakeImpl(std::move(getter), std::move(setter), duration, strength, vibrato, randomness, false,
                     true, fadeOut);
}

std::shared_ptr<Tweener> DOTween::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                        const Vector3& direction, float duration, int vibrato,
                                        float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    float strength = direction.magnitude();
    int iterations = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    float decay = strength / static_cast<float>(iterations);
    std::vector<float> durations(static_cast<size_t>(iterations));
    float sum = 0.0f;
    for (int i = 0; i < iterations; ++i) {
        // Segments grow in proportion to their index and are then scaled so that they add up to
        // duration.
        float d = duration * static_cast<float>(i + 1) / static_cast<float>(iterations);
        sum += d;
        durations[static_cast<size_t>(i)] = d;
    }
    if (sum > 0.0f)
        for (float& d : durations) d *= duration / sum;
    std::vector<Vector3> offsets(static_cast<size_t>(iterations));
    // The last offset is left at its default, which brings the value back to the start.
    for (int i = 0; i < iterations - 1; ++i) {
        if (i == 0)
            offsets[0] = direction;
        else if (i % 2 != 0)
            offsets[static_cast<size_t>(i)] = -Vector3::ClampMagnitude(direction, strength * elasticity);
        else
            offsets[static_cast<size_t>(i)] = Vector3::ClampMagnitude(direction, strength);
        strength -= decay;
    }
    return detail::MakeTweener(
        std::make_unique<detail::ArrayPlugin>(std::move(getter), std::move(setter), std::move(offsets),
                                              std::move(durations)),
        duration);
}

std::shared_ptr<engine::Sequence> DOTween::Sequence() {
    auto s = std::make_shared<engine::Sequence>();
    // Registered as a root. If it is added to another sequence later, the next sweep removes it
    // from the registry.
    Register(s);
    return s;
}

int DOTween::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const Tween& t) { return t.target() == target; }, complete);
}

int DOTween::Kill(int id, bool complete) {
    TweenId wanted = id;
    return KillWhere([&wanted](const Tween& t) { return t.id() == wanted; }, complete);
}

int DOTween::Kill(const std::string& id, bool complete) {
    TweenId wanted = id;
    return KillWhere([&wanted](const Tween& t) { return t.id() == wanted; }, complete);
}

int DOTween::KillAll(bool complete) {
    // A sequence counts as one; its children die with it and are not counted.
    return KillWhere([](const Tween&) { return true; }, complete);
}

bool DOTween::IsTweening(const Object* target) {
    if (!target) return false;
    // Looks at roots alone, so a target used just by a tween inside a sequence is not found.
    for (auto& t : R().tweens)
        if (IsRoot(t) && t->target() == target) return true;
    return false;
}

int DOTween::TotalActiveTweens() {
    int n = 0;
    for (auto& t : R().tweens)
        if (IsRoot(t)) ++n;
    return n;
}

}  // namespace engine
