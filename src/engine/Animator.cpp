/*
 * Plays animation states over time and calls named methods when clip events are crossed. Animators
 * list themselves on construction, and one system in the Tween phase advances the active ones. An
 * update moves the state's time forward, fires the events in the interval just passed, then looks
 * for a transition whose exit time and conditions allow it. Handlers may switch states or destroy
 * the animator on the way, so a serial raised on entry and IsAlive checks tell the running code
 * when to stop. Controllers and clips can be shared, while parameters, time and state belong to
 * the animator.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {

// Slack on both edges of an event window. Both shift the same way, so an event near a frame
// boundary fires once: with an event at 0.5 and a frame ending at 0.499995, it fires in that frame
// and is excluded from the next.
constexpr double kEventEpsilon = 1e-5;
constexpr int kMaxLoopsPerUpdate = 100;

std::vector<Animator*>& Animators() {
    static auto* list = new std::vector<Animator*>();  // never destroyed: components die in static teardown
    return *list;
}

// Works on a copy of the list, as handlers run by Update can create or destroy animators and so
// change the list itself. An animator created during the pass waits for the next one.
void UpdateAnimators() {
    std::vector<Handle<Animator>> live;
    for (auto* a : Animators()) live.emplace_back(a);
    float dt = Time::deltaTime();
    for (auto& h : live) {
        Animator* a = h.Get();
        if (a && a->isActiveAndEnabled()) Engine::Guard("Animator", [&] { a->Update(dt); });
    }
}

void EnsureAnimatorSystem() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    detail::EnsureTweenSystem();  // tweens run before animators in the Tween phase
    Engine::AddSystem(SystemPhase::Tween, UpdateAnimators);
}

bool Truthy(float v) {
    return v != 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- clips and controllers

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(0.0f, length)), loop_(loop) {}

void AnimationClip::AddEvent(const AnimationEvent& event) {
    auto pos = std::upper_bound(events_.begin(), events_.end(), event.time,
                                [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(pos, event);
}

RuntimeAnimatorController::RuntimeAnimatorController(std::string name) : name_(std::move(name)) {}

// Clips are compared by pointer, and a null clip is not listed. Adding a state can move the others
// in memory, so AnimatorState pointers taken earlier must not be kept.
void RuntimeAnimatorController::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip,
                                         float speed) {
    if (clip && std::find(clips_.begin(), clips_.end(), clip) == clips_.end()) clips_.push_back(clip);
    states_.push_back({name, std::move(clip), speed});
    if (default_state_.empty()) default_state_ = name;
}

const AnimatorState* RuntimeAnimatorController::FindState(const std::string& name) const {
    // Drops the 11 characters of the layer prefix: "Base Layer.Run" looks up "Run". Among
    // duplicate names the first state added wins.
    std::string shortName = name.rfind("Base Layer.", 0) == 0 ? name.substr(11) : name;
    for (const auto& s : states_)
        if (s.name == shortName) return &s;
    return nullptr;
}

void RuntimeAnimatorController::AddParameter(const std::string& name, AnimatorControllerParameterType type,
                                             float defaultValue) {
    parameters_.push_back({name, type, defaultValue});
}

void RuntimeAnimatorController::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
}

void AnimationEventMethods::Add(const std::string& functionName, std::function<void()> method) {
    methods_[functionName] = [m = std::move(method)](const AnimationEvent&) { m(); };
}

bool AnimationEventMethods::Invoke(const std::string& functionName, const AnimationEvent& event) const {
    auto it = methods_.find(functionName);
    if (it == methods_.end()) return false;
    Method m = it->second;  // the method may change the table
    if (m) m(event);
    return true;
}

// ---------------------------------------------------------------- Animator

Animator::Animator() {
    EnsureAnimatorSystem();
    Animators().push_back(this);
}

Animator::~Animator() {
    std::erase(Animators(), this);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    params_.clear();
    state_ = -1;
    time_ = 0.0;
    entering_ = false;
    // Raised even without a controller, so an event loop still running for the old state stops.
    ++play_serial_;
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) params_[p.name] = {p.type, p.defaultValue};
    const auto& states = controller_->states();
    // If no state has the default name, state_ stays -1 and updates do nothing.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == controller_->defaultState()) {
            Enter(static_cast<int>(i), 0.0);
            break;
        }
}

const AnimatorState* Animator::Current() const {
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states().size()))
        return nullptr;
    return &controller_->states()[static_cast<size_t>(state_)];
}

// Fires no events itself: entering_ makes the next Update include events exactly at the entry
// time, and the serial tells FireEvents of a restart even when the index is unchanged.
void Animator::Enter(int stateIndex, double time) {
    state_ = stateIndex;
    time_ = std::max(0.0, time);
    entering_ = true;
    ++play_serial_;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (layer > 0) {
        Debug::LogWarning("Animator.Play: layer " + std::to_string(layer) + " does not exist");
        return;
    }
    const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
    if (!s) {
        Debug::LogWarning("Animator.GotoState: State could not be found: " + stateName);
        return;
    }
    // Normalised time is scaled by the length: 0.5 in a 2 s clip starts at 1 s.
    float length = s->clip ? s->clip->length() : 1.0f;
    Enter(static_cast<int>(s - controller_->states().data()), static_cast<double>(normalizedTime) * length);
}

// An undeclared parameter is created on first use. An existing one keeps its type whichever setter
// is called, and TakeTransition relies on that type to know which values to clear.
Animator::Parameter& Animator::Param(const std::string& name, AnimatorControllerParameterType type) {
    auto [it, added] = params_.try_emplace(name);
    if (added) it->second.type = type;
    return it->second;
}

const Animator::Parameter* Animator::FindParam(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    Param(name, AnimatorControllerParameterType::Bool).value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Parameter* p = FindParam(name);
    return p && Truthy(p->value);
}
void Animator::SetTrigger(const std::string& name) {
    Param(name, AnimatorControllerParameterType::Trigger).value = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    Param(name, AnimatorControllerParameterType::Trigger).value = 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
    Param(name, AnimatorControllerParameterType::Float).value = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Parameter* p = FindParam(name);
    return p ? p->value : 0.0f;
}
// Held as a float, so whole numbers are exact up to 16777216 in magnitude.
void Animator::SetInteger(const std::string& name, int value) {
    Param(name, AnimatorControllerParameterType::Int).value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const Parameter* p = FindParam(name);
    return p ? static_cast<int>(p->value) : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    const AnimatorState* s = Current();
    if (!s) return info;
    info.name = s->name;
    info.speed = s->speed;
    info.loop = s->clip && s->clip->isLooping();
    info.length = s->clip ? s->clip->length() : 1.0f;
    // Not wrapped for loops: 3 s into a 2 s clip gives 1.5. A zero length counts as finished,
    // which also avoids dividing by zero.
    if (info.length > 0.0f)
        info.normalizedTime = static_cast<float>(time_ / info.length);
    else
        info.normalizedTime = 1.0f;
    return info;
}

void Animator::Update(float deltaTime) {
    const AnimatorState* s = Current();
    if (!s) return;
    double step = static_cast<double>(deltaTime) * speed_ * s->speed;
    if (step < 0.0) step = 0.0;
    double from = time_;
    time_ += step;
    // Read and cleared before any handler runs, because a handler calling Play sets entering_
    // again and that must last until the next update.
    bool inclusive = entering_;
    entering_ = false;
    if (s->clip && (step > 0.0 || inclusive)) FireEvents(from, time_, inclusive);
    if (Current() == s && IsAlive()) TakeTransition();
}

void Animator::FireEvents(double from, double to, bool inclusiveFrom) {
    // Holds its own reference, since a handler may replace the controller that kept the clip
    // alive. The caller must have checked that the state has a clip.
    std::shared_ptr<AnimationClip> clip = Current()->clip;
    if (clip->events().empty()) return;
    std::vector<AnimationEvent> events = clip->events();  // handlers may add events
    int serial = play_serial_;
    double len = clip->length();

    // Fires the events in the window of clip time (lo, hi] (or [lo, hi]); false when a handler
    // changed the state or destroyed the animator.
    auto window = [&](double lo, double hi, bool inclusive) {
        for (const auto& e : events) {
            double t = e.time;
            bool after = inclusive ? t >= lo - kEventEpsilon : t > lo + kEventEpsilon;
            if (!after || t > hi + kEventEpsilon) continue;
            Dispatch(e);
            if (!IsAlive() || serial != play_serial_) return false;
        }
        return true;
    };

    if (clip->isLooping() && len > 0.0) {
        // Both ends are rounded with the same slack, so a time just short of a loop boundary
        // counts as the next loop in this update and in the one after.
        auto first = static_cast<long long>(std::floor((from + kEventEpsilon) / len));
        auto last = static_cast<long long>(std::floor((to + kEventEpsilon) / len));
        if (last - first > kMaxLoopsPerUpdate) first = last - kMaxLoopsPerUpdate;
        // With length 1, going from 0.9 to 2.2 gives loops 0 to 2 and the windows (0.9, 1], [0, 1]
        // and [0, 0.2]: an event at 0.1 fires twice, one at 0.5 once. Later loops include their
        // start so that an event at 0 is not missed.
        for (long long loop = first; loop <= last; ++loop) {
            double base = static_cast<double>(loop) * len;
            bool firstLoop = loop == first;
            double lo = firstLoop ? std::max(0.0, from - base) : 0.0;
            double hi = loop == last ? to - base : len;
            if (!window(lo, hi, firstLoop ? inclusiveFrom : true)) return;
        }
        return;
    }
    if (!inclusiveFrom && from > len + kEventEpsilon) return;
    window(from, std::min(to, len), inclusiveFrom);
}

bool Animator::Dispatch(const AnimationEvent& event) {
    GameObject* go = gameObject();
    if (!go) return false;
    std::vector<Handle<Component>> components;
    for (auto& c : go->Components()) components.emplace_back(c.get());
    bool handled = false;
    // The handles were collected first because a handler can add or remove components. A null
    // component also fails the cast and is skipped. Receivers are still asked after one has
    // handled the event.
    for (auto& h : components) {
        Component* c = h.Get();
        auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c);
        if (!receiver) continue;
        Engine::Guard("AnimationEvent", [&] {
            if (receiver->OnAnimationEvent(event.functionName, event)) handled = true;
        });
    }
    if (!handled && event.messageOptions == SendMessageOptions::RequireReceiver)
        Debug::LogError("AnimationEvent '" + event.functionName + "' has no receiver!");
    return handled;
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Parameter* p = FindParam(c.parameter);
    // An unknown parameter reads as 0, so IfNot holds for it, as does Equals with threshold 0.
    float v = p ? p->value : 0.0f;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return Truthy(v);
        case AnimatorConditionMode::IfNot:
            return !Truthy(v);
        case AnimatorConditionMode::Greater:
            return v > c.threshold;
        case AnimatorConditionMode::Less:
            return v < c.threshold;
        case AnimatorConditionMode::Equals:
            return v == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

void Animator::TakeTransition() {
    const AnimatorState* s = Current();
    if (!s) return;
    float normalized = GetCurrentAnimatorStateInfo(0).normalizedTime;
    for (const auto& t : controller_->transitions()) {
        if (!t.from.empty() && t.from != s->name) continue;
        if (t.from.empty() && t.to == s->name) continue;
        // Without this, a transition with nothing to wait for would be taken at the first chance.
        if (t.conditions.empty() && !t.hasExitTime) continue;
        // With exitTime 0.75 in a 2 s clip this passes from 1.5 s on, and still does in later
        // loops because normalised time keeps growing.
        if (t.hasExitTime && normalized + kEventEpsilon < t.exitTime) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [this](const auto& c) { return Holds(c); }))
            continue;
        // Looked up before triggers are cleared, so a missing target does not use them up.
        const AnimatorState* target = controller_->FindState(t.to);
        if (!target) continue;
        // Only triggers named by the taken transition are cleared; other triggers stay pending,
        // and bools and numbers keep their values.
        for (const auto& c : t.conditions)
            if (auto it = params_.find(c.parameter);
                it != params_.end() && it->second.type == AnimatorControllerParameterType::Trigger)
                it->second.value = 0.0f;
        // Time past the exit point is not carried over: the new state starts at 0 and its first
        // events fire in the next update.
        Enter(static_cast<int>(target - controller_->states().data()), 0.0);
        return;
    }
}

}  // namespace engine
