/*
 * Checks how animation tracks advance, queue and report events when a SkeletonAnimation component
 * is stepped by frames. Frame time, scaled by the component and by the track entry, decides the
 * pose, the completion events and the moment a queued entry takes over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SkeletonAnimationTest : public EngineTest {
protected:
    // The durations of 1, 0.5 and 0.4 s are the basis for the expected times in the tests.
    SkeletonAnimation* MakeReticle() {
        auto data = std::make_shared<spine::SkeletonData>();
        data->AddAnimation("animation2", 1.0f);
        data->AddAnimation("animation3", 0.5f);
        data->AddAnimation("idle", 0.4f);
        auto* s = GameObject::Create("reticle")->AddComponent<SkeletonAnimation>();
        s->SetSkeletonData(data);
        return s;
    }
};

TEST_F(SkeletonAnimationTest, QueuedAnimationStartsWhenTheFirstCompletesAtItsTimeScale) {
    auto* s = MakeReticle();
    std::vector<std::string> log;
    // Handlers go on before SetAnimation so that the first start is logged too.
    s->AnimationState()->Complete +=
        [&](spine::TrackEntry* e) { log.push_back("done " + e->animation()->name); };
    s->AnimationState()->Start +=
        [&](spine::TrackEntry* e) { log.push_back("start " + e->animation()->name); };
    spine::TrackEntry* first = s->AnimationState()->SetAnimation(0, "animation2", false);
    first->SetTimeScale(0.5f);  // 2 s of real time
    spine::TrackEntry* queued = s->AnimationState()->AddAnimation(0, "animation3", false, 0);
    ASSERT_NE(queued, nullptr);
    // A delay of 0 means after the previous entry: it resolves to that entry's 1 s in track time,
    // not the 2 s it takes in real time.
    EXPECT_FLOAT_EQ(queued->delay(), 1.0f);
    // 1.9 s at half speed is 0.95 s of animation; the 20th frame reaches 1.0 and hands over to the
    // queued entry.
    Frames(19, 0.1f);
    EXPECT_EQ(s->AnimationState()->GetCurrent(0)->animation()->name, "animation2");
    EXPECT_NEAR(s->Skeleton()->poseTime(), 0.95f, 1e-4f);
    Frame(0.1f);
    EXPECT_EQ(s->AnimationState()->GetCurrent(0)->animation()->name, "animation3");
    Frames(10, 0.1f);
    const std::vector<std::string> expected{"start animation2", "done animation2", "start animation3",
                                            "done animation3"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(s->AnimationState()->GetCurrent(0)->animation()->name, "animation3") << "held at its end";
    EXPECT_EQ(s->Skeleton()->poseAnimation(), "animation3");
}

TEST_F(SkeletonAnimationTest, LoopsCompleteEachTimeAndComponentTimeScaleApplies) {
    auto* s = MakeReticle();
    s->SetTimeScale(2.0f);
    int completes = 0;
    spine::TrackEntry* e = s->AnimationState()->SetAnimation(0, "idle", true);
    e->Complete += [&](spine::TrackEntry*) { ++completes; };
    Frames(10, 0.1f);  // 1 s x 2 = five loops of 0.4 s
    EXPECT_EQ(completes, 5);
    // trackTime keeps growing across loops, while animationTime wraps at 0.4 and is back at 0.
    EXPECT_NEAR(e->trackTime(), 2.0f, 1e-4f);
    EXPECT_NEAR(e->animationTime(), 0.0f, 1e-3f);
    s->Skeleton()->SetToSetupPose();
    EXPECT_EQ(s->Skeleton()->poseAnimation(), "");
}

TEST_F(SkeletonAnimationTest, SetAnimationReplacesTheQueueAndUnknownNamesAreErrors) {
    auto* s = MakeReticle();
    int ends = 0;
    spine::TrackEntry* first = s->AnimationState()->SetAnimation(0, "animation2", false);
    first->End += [&](spine::TrackEntry*) { ++ends; };
    s->AnimationState()->AddAnimation(0, "animation3", false, 0);
    s->AnimationState()->SetAnimation(0, "idle", true);
    // End has fired inside SetAnimation, before a frame runs. The queued animation3 is dropped
    // too, so 3 s later idle still plays.
    EXPECT_EQ(ends, 1);
    Frames(30, 0.1f);
    EXPECT_EQ(s->AnimationState()->GetCurrent(0)->animation()->name, "idle");
    LogCapture cap;
    EXPECT_EQ(s->AnimationState()->SetAnimation(0, "nope", false), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Animation not found: nope"));
}

TEST_F(SkeletonAnimationTest, AddOnAnEmptyTrackWaitsForItsDelay) {
    auto* s = MakeReticle();
    spine::TrackEntry* e = s->AnimationState()->AddAnimation(1, "idle", false, 0.3f);
    Frames(2, 0.1f);
    EXPECT_EQ(e->trackTime(), 0.0f);
    // 0.4 s less the 0.3 s delay leaves 0.1 s: time past the delay is not lost.
    Frames(2, 0.1f);
    EXPECT_NEAR(e->trackTime(), 0.1f, 1e-4f);
}

}  // namespace
