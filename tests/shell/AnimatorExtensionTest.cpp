/*
 * Checks the helpers that look up clip lengths through an animator and attach events to its clips.
 * Each test starts with an animator whose controller has three states, and their order matters,
 * because a loose name takes the first clip that matches. Clips belong to the controller, so an
 * event added through one animator is also fired by another one that uses the same controller.
 */
#include "shell/AnimatorExtension.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimatorExtensionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        controller = std::make_shared<RuntimeAnimatorController>("window");
        // Stands before the exact "enter", so a loose search for that name meets this 0.5 s clip
        // first.
        controller->AddState("pop", std::make_shared<AnimationClip>("Window_Enter", 0.5f));
        controller->AddState("enter", std::make_shared<AnimationClip>("enter", 0.8f));
        controller->AddState("exit", std::make_shared<AnimationClip>("exit", 0.3f));
        animator = GameObject::Create("w")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
    }
    std::shared_ptr<RuntimeAnimatorController> controller;
    Animator* animator = nullptr;
};

AnimationEvent Event(const std::string& function, float time) {
    AnimationEvent e;
    e.functionName = function;
    e.time = time;
    return e;
}

TEST_F(AnimatorExtensionTest, ClipLengthByStrictOrLooseName) {
    struct Case {
        std::string name;
        bool strict;
        float length;
    };
    // Strict compares the whole name including case, so "EXIT" finds nothing and gives 0. Loose
    // ignores case and accepts a part, so "EXIT" and "xit" both give 0.3. An empty name gives 0,
    // although as text it is part of any name.
    const Case cases[] = {
        {"enter", true, 0.8f}, {"enter", false, 0.5f},  // loose: the first clip containing it
        {"EXIT", false, 0.3f}, {"EXIT", true, 0.0f},     {"xit", false, 0.3f},
        {"", false, 0.0f},     {"missing", false, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(AnimatorExtension::GetClipLength(animator, c.name, c.strict), c.length)
            << c.name << " strict=" << c.strict;
}

TEST_F(AnimatorExtensionTest, MissingAnimatorOrControllerGivesNothing) {
    auto* bare = GameObject::Create("bare")->AddComponent<Animator>();
    for (const Animator* a : {static_cast<const Animator*>(nullptr), static_cast<const Animator*>(bare)}) {
        EXPECT_EQ(AnimatorExtension::GetClipLength(a, "enter", true), 0.0f);
        EXPECT_FALSE(
            AnimatorExtension::AddClipEvent(a, "enter", Event("OnAnimatorEnterOver", 0.8f), false, true));
        EXPECT_FALSE(AnimatorExtension::GetAnimationClips(a).has_value());
    }
    // The controller is present here, but a clip name without a match gives false too.
    EXPECT_FALSE(AnimatorExtension::AddClipEvent(animator, "nope", Event("X", 0), false, false));
}

TEST_F(AnimatorExtensionTest, AddClipEventDoesNotAddTheSameFunctionTwiceUnlessMultiple) {
    LogCapture cap;
    EXPECT_TRUE(
        AnimatorExtension::AddClipEvent(animator, "enter", Event("OnAnimatorEnterOver", 0.8f), false, true));
    EXPECT_FALSE(cap.Contains("AddClipEvent"));
    // A skipped duplicate still returns true; only the log line and the unchanged event count show
    // that nothing was added.
    EXPECT_TRUE(
        AnimatorExtension::AddClipEvent(animator, "enter", Event("OnAnimatorEnterOver", 0.8f), false, true));
    EXPECT_TRUE(
        cap.Contains(LogLevel::Info, "UI: =>Animator: => AddClipEvent => 已经存在这个事件，不会重复添加！"));
    auto clips = AnimatorExtension::GetAnimationClips(animator);
    ASSERT_TRUE(clips.has_value());
    ASSERT_EQ(clips->size(), 3u);
    EXPECT_EQ((*clips)[1]->name(), "enter");
    EXPECT_EQ((*clips)[1]->events().size(), 1u);
    EXPECT_TRUE(
        AnimatorExtension::AddClipEvent(animator, "enter", Event("OnAnimatorEnterOver", 0.8f), true, true));
    // The list was fetched before this call and still shows the second event, because it refers to
    // the controller's own clips.
    EXPECT_EQ((*clips)[1]->events().size(), 2u);
}

TEST_F(AnimatorExtensionTest, AddedEventIsSeenByAnotherAnimatorOfTheSameController) {
    struct Sink : MonoBehaviour, IAnimationEventReceiver {
        int calls = 0;
        bool OnAnimationEvent(const std::string& name, const AnimationEvent&) override {
            if (name != "OnAnimatorEnterOver") return false;
            ++calls;
            return true;
        }
    };
    AnimatorExtension::AddClipEvent(animator, "enter", Event("OnAnimatorEnterOver", 0.8f), false, true);
    auto* go = GameObject::Create("second");
    auto* sink = go->AddComponent<Sink>();
    auto* other = go->AddComponent<Animator>();
    other->SetRuntimeAnimatorController(controller);
    other->Play("enter", 0, 0.0f);
    // Ten frames of 0.1 s pass the event at 0.8 s, the very end of the clip, and the frames after
    // it must not fire it again.
    Frames(10, 0.1f);
    EXPECT_EQ(sink->calls, 1);
}

}  // namespace
