#pragma once
// The animator stand-in: clips with events, a controller of states and simple transitions,
// and the Animator component that plays it on one layer. Animators advance in the frame's
// Tween phase by scaled time x speed (x the state's speed). Poses are not modelled: what is
// observable is the state, its time and the clip events.
//
// A clip event calls the method of that name on the animator's object: every component that
// implements IAnimationEventReceiver is asked; when none handles it and the event requires a
// receiver, "AnimationEvent '<name>' has no receiver!" is logged as an error.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"

namespace engine {

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

struct AnimationEvent {
    std::string functionName;
    float time = 0.0f;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    SendMessageOptions messageOptions = SendMessageOptions::RequireReceiver;
};

// A shared asset: events added at run time are seen by every animator playing the clip.
class AnimationClip {
public:
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool isLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    // In time order.
    const std::vector<AnimationEvent>& events() const { return events_; }
    // Kept in time order; events at the same time keep the order they were added in.
    void AddEvent(const AnimationEvent& event);

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationEvent> events_;
};

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state (never into the state it is in)
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; triggers used are consumed
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null: such a state lasts 1 s and has no events
    float speed = 1.0f;
};

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is true
};

class RuntimeAnimatorController {
public:
    explicit RuntimeAnimatorController(std::string name = "");

    const std::string& name() const { return name_; }
    // The clips of the states, in the order they were first used, without repeats.
    const std::vector<std::shared_ptr<AnimationClip>>& animationClips() const { return clips_; }

    // The first state added is the default state.
    void AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    void SetDefaultState(const std::string& name) { default_state_ = name; }
    const std::string& defaultState() const { return default_state_; }
    const AnimatorState* FindState(const std::string& name) const;
    const std::vector<AnimatorState>& states() const { return states_; }

    void AddParameter(const std::string& name, AnimatorControllerParameterType type,
                      float defaultValue = 0.0f);
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }

    // Checked in the order added; at most one transition is taken per update.
    void AddTransition(AnimatorTransition transition);
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

private:
    std::string name_;
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    std::vector<AnimatorState> states_;
    std::string default_state_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorTransition> transitions_;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;  // keeps growing past 1 (whole part = loops done)
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    // The state name, alone or as "Base Layer.<name>".
    bool IsName(const std::string& stateName) const {
        return stateName == name || stateName == "Base Layer." + name;
    }
};

// Implemented by components that take animation events by method name.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // Runs the method named `functionName` and returns true, or returns false when this
    // component has no such method.
    virtual bool OnAnimationEvent(const std::string& functionName, const AnimationEvent& event) = 0;
};

// A name -> method table a receiver can keep and answer OnAnimationEvent from.
class AnimationEventMethods {
public:
    using Method = std::function<void(const AnimationEvent&)>;
    void Add(const std::string& functionName, Method method) { methods_[functionName] = std::move(method); }
    void Add(const std::string& functionName, std::function<void()> method);
    bool Has(const std::string& functionName) const { return methods_.count(functionName) != 0; }
    // False when no method has that name.
    bool Invoke(const std::string& functionName, const AnimationEvent& event) const;

private:
    std::unordered_map<std::string, Method> methods_;
};

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    // Parameters take the controller's defaults and the default state starts from time 0.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Enters the state at once (from normalizedTime x its length); its events from that time on
    // fire again, also when it was playing already. An unknown state logs a warning.
    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);
    // Parameters to their defaults, the default state from its start.
    void Rebind();

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // Advances the current state by deltaTime x speed, fires the clip events crossed and takes
    // a transition whose conditions hold. The engine calls it every frame with scaled time.
    void Update(float deltaTime);

private:
    struct Parameter {
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float value = 0.0f;
    };
    const AnimatorState* Current() const;
    void Enter(int stateIndex, double time);
    void FireEvents(double from, double to, bool inclusiveFrom);
    bool Dispatch(const AnimationEvent& event);
    void TakeTransition();
    bool Holds(const AnimatorCondition& c) const;
    Parameter& Param(const std::string& name, AnimatorControllerParameterType type);
    const Parameter* FindParam(const std::string& name) const;

    std::shared_ptr<RuntimeAnimatorController> controller_;
    float speed_ = 1.0f;
    int state_ = -1;
    double time_ = 0.0;
    bool entering_ = false;  // events at the entry time are still due
    int play_serial_ = 0;
    std::map<std::string, Parameter> params_;
};

}  // namespace engine
