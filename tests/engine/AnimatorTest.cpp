/*
 * Runs animators in frames of fixed length and checks when clip events fire and how states change.
 * An event belongs to a clip; when the playing state reaches its time, the animator calls the
 * receiver on its own object, here an EventSink that records the call. Clips are shared by all
 * animators of a controller, so most tests build a fresh Rig to keep their events apart. Time
 * scale, speed and the enabled flag all affect how far a frame moves the clip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimatorTest : public EngineTest {};

// A component taking animation events by name, as game components do.
class EventSink : public MonoBehaviour, public IAnimationEventReceiver {
public:
    // Registers one handler that takes the event and one that takes nothing, so both forms are
    // used. The handlers capture this, so they are valid only as long as the component.
    EventSink() {
        methods_.Add("OnEnterOver", [this](const AnimationEvent& e) {
            calls.push_back("OnEnterOver");
            frames.push_back(Time::frameCount());
            lastString = e.stringParameter;
        });
        methods_.Add("OnVertical", [this] { calls.push_back("OnVertical"); });
    }
    // Passes on whether the name was known. "Nobody" is not registered, so the error about a
    // missing receiver appears even though this component is on the object.
    bool OnAnimationEvent(const std::string& name, const AnimationEvent& e) override {
        return methods_.Invoke(name, e);
    }
    std::vector<std::string> calls;
    std::vector<int> frames;
    std::string lastString;

private:
    AnimationEventMethods methods_;
};

// Holds a 1 s clip that plays once and a looping one of 0.5 s. The clips are public so that tests
// can add events to them.
struct Rig {
    std::shared_ptr<AnimationClip> enter = std::make_shared<AnimationClip>("enter", 1.0f);
    std::shared_ptr<AnimationClip> idle = std::make_shared<AnimationClip>("idle", 0.5f, true);
    std::shared_ptr<RuntimeAnimatorController> controller =
        std::make_shared<RuntimeAnimatorController>("window");
    Rig() {
        controller->AddState("idle", idle);
        controller->AddState("enter", enter);
    }
    // Puts the sink on the same object as the animator, where events are delivered, and hands it
    // out only if the caller asks for it.
    Animator* Make(const std::string& name, EventSink** sink = nullptr) {
        auto* go = GameObject::Create(name);
        auto* s = go->AddComponent<EventSink>();
        if (sink) *sink = s;
        auto* a = go->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller);
        return a;
    }
};

TEST_F(AnimatorTest, ClipEventFiresOnceAtTheFrameItsTimeIsReached) {
    struct Case {
        float dt;
        int frame;
    };
    // The expected frame is the first at which the summed time reaches 0.5: with steps of 0.3 that
    // is frame 2, at 0.6, since frame 1 is only at 0.3.
    const Case cases[] = {{0.1f, 5}, {1.0f / 60.0f, 30}, {0.02f, 25}, {0.3f, 2}};
    for (const auto& c : cases) {
        // Starts the frame count again, so that the recorded numbers count from this case's start.
        // The rig is built afterwards to belong to the new run.
        Engine::Reset();
        Rig rig;
        AnimationEvent e;
        e.functionName = "OnEnterOver";
        e.time = 0.5f;
        e.stringParameter = "half";
        rig.enter->AddEvent(e);
        EventSink* sink = nullptr;
        Animator* a = rig.Make("w", &sink);
        a->Play("enter", 0, 0.0f);
        // Three seconds are far more than the clip's one, so an event that fired again after the
        // end would be caught.
        Frames(static_cast<int>(3.0f / c.dt), c.dt);
        ASSERT_EQ(sink->frames.size(), 1u) << c.dt;
        EXPECT_EQ(sink->frames[0], c.frame) << c.dt;
        EXPECT_EQ(sink->lastString, "half");
    }
}

TEST_F(AnimatorTest, ReplayingAStateFiresItsEventsAgainAndEndEventsFire) {
    Rig rig;
    AnimationEvent over;
    over.functionName = "OnEnterOver";
    // An event exactly at the end is the edge case: it must fire although no clip time follows it.
    over.time = rig.enter->length();
    rig.enter->AddEvent(over);
    EventSink* sink = nullptr;
    Animator* a = rig.Make("w", &sink);
    a->Play("enter");
    Frames(30, 0.05f);
    EXPECT_EQ(sink->calls.size(), 1u);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("enter"));
    // 30 frames of 0.05 are 1.5 s. The normalized time of a clip that does not loop runs on past 1
    // instead of stopping there.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);
    // Starting from 0 again makes the event due once more, though the same state was already
    // current.
    a->Play("enter", 0, 0.0f);
    Frames(30, 0.05f);
    EXPECT_EQ(sink->calls.size(), 2u);
}

TEST_F(AnimatorTest, EventsAddedToASharedClipReachEveryAnimatorAndLoopsFireEachTime) {
    Rig rig;
    EventSink *s1 = nullptr, *s2 = nullptr;
    Animator* a1 = rig.Make("a", &s1);
    Animator* a2 = rig.Make("b", &s2);
    AnimationEvent e;
    e.functionName = "OnVertical";
    e.time = 0.25f;
    rig.idle->AddEvent(e);  // after both animators exist
    a1->Play("idle");
    a2->Play("idle");
    Frames(20, 0.1f);  // 2 s of a 0.5 s loop
    // The event comes at 0.25, 0.75, 1.25 and 1.75 s, once in each of the four rounds.
    EXPECT_EQ(s1->calls.size(), 4u);
    EXPECT_EQ(s2->calls.size(), 4u);
}

TEST_F(AnimatorTest, SpeedAndTimeScaleDriveClipTime) {
    Rig rig;
    AnimationEvent e;
    e.functionName = "OnVertical";
    e.time = 0.5f;
    rig.enter->AddEvent(e);
    EventSink* sink = nullptr;
    Animator* a = rig.Make("bow", &sink);
    a->SetSpeed(2.0f);
    a->Play("enter");
    // Two frames at double speed reach 0.4 s, just short of the event.
    Frames(2, 0.1f);
    EXPECT_TRUE(sink->calls.empty());
    Frames(1, 0.1f);  // 0.3 s x 2 >= 0.5
    EXPECT_EQ(sink->calls.size(), 1u);
    // With time stopped, the replayed clip must stay at exactly 0 and its event must not fire
    // again.
    Time::SetTimeScale(0.0f);
    a->Play("enter");
    Frames(10, 0.1f);
    EXPECT_EQ(sink->calls.size(), 1u);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, MissingReceiverLogsAnErrorUnlessNotRequired) {
    Rig rig;
    AnimationEvent required;
    required.functionName = "Nobody";
    required.time = 0.1f;
    // Copied from the first event, so it has the same time and differs only in its name and in not
    // needing a receiver.
    AnimationEvent optional = required;
    optional.functionName = "NobodyEither";
    optional.messageOptions = SendMessageOptions::DontRequireReceiver;
    rig.enter->AddEvent(required);
    rig.enter->AddEvent(optional);
    LogCapture cap;
    Animator* a = rig.Make("w");
    a->Play("enter");
    Frames(5, 0.1f);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "AnimationEvent 'Nobody' has no receiver!"));
    EXPECT_FALSE(cap.Contains("NobodyEither"));
}

TEST_F(AnimatorTest, TransitionsFollowParametersAndExitTime) {
    auto idle = std::make_shared<AnimationClip>("idle", 1.0f, true);
    auto draw = std::make_shared<AnimationClip>("lakai", 0.4f);
    auto shoot = std::make_shared<AnimationClip>("she", 0.2f);
    auto c = std::make_shared<RuntimeAnimatorController>("bow");
    c->AddState("idle", idle);
    c->AddState("lakai", draw);
    c->AddState("she", shoot);
    c->AddParameter("lakai", AnimatorControllerParameterType::Bool);
    c->AddParameter("she", AnimatorControllerParameterType::Trigger);
    // Source, target, then the conditions. The empty source below applies from any state, which is
    // why the trigger can interrupt the draw. The last transition has no condition and waits for
    // its exit time, 1.0 being one full length of the clip.
    c->AddTransition({"idle", "lakai", {{AnimatorConditionMode::If, "lakai"}}});
    c->AddTransition({"lakai", "idle", {{AnimatorConditionMode::IfNot, "lakai"}}});
    c->AddTransition({"", "she", {{AnimatorConditionMode::If, "she"}}});
    c->AddTransition({"she", "idle", {}, true, 1.0f});
    auto* a = GameObject::Create("bow")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(c);
    auto state = [a] { return a->GetCurrentAnimatorStateInfo(0).name; };

    EXPECT_EQ(state(), "idle");
    a->SetBool("lakai", true);
    Frame(0.1f);
    EXPECT_EQ(state(), "lakai");
    EXPECT_TRUE(a->GetBool("lakai"));
    a->SetTrigger("she");
    Frame(0.1f);
    EXPECT_EQ(state(), "she");
    EXPECT_FALSE(a->GetBool("she")) << "the trigger was consumed";
    // Cleared before the shot ends; otherwise idle would lead straight back into the draw.
    a->SetBool("lakai", false);
    // Two frames of 0.1 make up the 0.2 s of the shot, so the exit time is just reached.
    Frames(2, 0.1f);
    EXPECT_EQ(state(), "idle") << "left after its exit time";

    LogCapture cap;
    // An unknown state only gives a warning, and the current state stays.
    a->Play("missing");
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "State could not be found"));
    EXPECT_EQ(state(), "idle");
}

TEST_F(AnimatorTest, DisabledOrDestroyedAnimatorsDoNotAdvance) {
    Rig rig;
    EventSink* sink = nullptr;
    Animator* a = rig.Make("w", &sink);
    AnimationEvent e;
    e.functionName = "OnVertical";
    e.time = 0.2f;
    rig.enter->AddEvent(e);
    a->Play("enter");
    a->SetEnabled(false);
    // Half a second would pass the event at 0.2 s if the disabled animator were still advancing.
    Frames(5, 0.1f);
    EXPECT_TRUE(sink->calls.empty());
    a->SetEnabled(true);
    Frames(5, 0.1f);
    EXPECT_EQ(sink->calls.size(), 1u);
    // The sink is on the same object and goes with it, so nothing is read afterwards; the last
    // frames only have to run without touching the destroyed animator.
    Object::Destroy(a->gameObject());
    Frames(5, 0.1f);
}

}  // namespace
