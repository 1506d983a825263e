/*
 * Checks how a sequence places tweens, gaps and callbacks on one timeline and then plays it. Tests
 * build the sequence, step simulated time in frames through the fixture, and compare floats, a
 * transform or logged callbacks with values worked out from the timeline. Values read midway rest
 * on linear easing, where progress is elapsed time over duration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SequenceTest : public EngineTest {};

// Both lambdas copy the pointer, not the float, so the float must outlive the last update.
std::shared_ptr<Tweener> Linear(float* v, float end, float duration) {
    return DOTween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, end, duration)
        ->SetEase(Ease::Linear);
}

TEST_F(SequenceTest, InsertAppendAndCallbacksRunInTimelineOrder) {
    std::vector<std::string> log;
    float a = 0, b = 0, c = 0;
    auto note = [&log](std::string s) { return [&log, s] { log.push_back(s); }; };
    auto s = DOTween::Sequence();
    // Join gives c the same start as a, at 0. Insert puts b at 0.5 to 0.7 s without moving the
    // end, so the gap runs from 1 to 1.5 s. The last InsertCallback still fires at 0.25 s:
    // position decides the order, not the call.
    s->Append(Linear(&a, 1, 1.0f)->OnStart(note("a start"))->OnComplete(note("a done")))
        ->Join(Linear(&c, 1, 0.5f)->OnComplete(note("c done")))
        ->AppendCallback(note("after a"))
        ->Insert(0.5f, Linear(&b, 1, 0.2f)->OnStart(note("b start"))->OnComplete(note("b done")))
        ->AppendInterval(0.5f)
        ->AppendCallback(note("end"))
        ->InsertCallback(0.25f, note("quarter"))
        ->OnComplete(note("sequence done"));
    EXPECT_FLOAT_EQ(s->Duration(), 1.5f);
    Frames(4, 0.1f);
    EXPECT_NEAR(a, 0.4f, 1e-4f);
    EXPECT_EQ(b, 0.0f) << "not reached yet: untouched";
    Frames(21, 0.1f);
    // At 0.5 s c ends and b starts; the log pins the end first.
    const std::vector<std::string> expected{"a start", "quarter", "c done", "b start",      "b done",
                                            "a done",  "after a", "end",    "sequence done"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(s->IsActive());
}

TEST_F(SequenceTest, PrependIntervalShiftsEverything) {
    float a = 0;
    auto s = DOTween::Sequence()->Append(Linear(&a, 1, 1.0f))->PrependInterval(0.5f);
    Frames(4, 0.1f);
    EXPECT_EQ(a, 0.0f);
    // At 1.0 s the tween, moved to 0.5 to 1.5 s, is half done.
    Frames(6, 0.1f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(s->Duration(), 1.5f);
}

TEST_F(SequenceTest, InfiniteRestartLoopReplaysFromTheStartUntilKilled) {
    auto* go = GameObject::Create("hand");
    int loops = 0;
    auto s = DOTween::Sequence()
                 ->Append(DOLocalMoveX(go->transform(), 10.0f, 0.5f)->SetEase(Ease::Linear))
                 ->AppendInterval(3.5f)
                 ->InsertCallback(0.0f, [&] { ++loops; })
                 ->SetLoops(-1, LoopType::Restart);
    Frames(45, 0.1f);  // 4.5 s: the second loop is half way through its move
    // One pass lasts 0.5 + 3.5 = 4 s, so the callback at 0 has fired for two passes.
    EXPECT_EQ(loops, 2);
    EXPECT_NEAR(go->transform()->localPosition().x, 10.0f, 1e-3f);
    Frames(37, 0.1f);  // 8.2 s
    EXPECT_EQ(loops, 3);
    // 0.2 s into the third pass, the move has begun at 0 again: 10 * 0.2 / 0.5 = 4.
    EXPECT_NEAR(go->transform()->localPosition().x, 4.0f, 1e-3f);
    s->Kill();
    Frames(10, 0.1f);
    EXPECT_NEAR(go->transform()->localPosition().x, 4.0f, 1e-3f);
    EXPECT_EQ(loops, 3);
}

TEST_F(SequenceTest, YoyoSequencePlaysItsTimelineBackwards) {
    float a = 0;
    std::vector<float> seen;
    DOTween::Sequence()->Append(Linear(&a, 10, 1.0f))->SetLoops(2, LoopType::Yoyo)->OnUpdate([&] {
        seen.push_back(a);
    });
    Frames(8, 0.25f);
    const std::vector<float> expected{2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0};
    // Stops the test on a size mismatch, before the loop indexes both vectors.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4f) << i;
}

TEST_F(SequenceTest, NestedTweensAreDrivenByTheSequenceOnly) {
    float a = 0;
    auto inner = Linear(&a, 1, 1.0f)->SetLoops(-1);
    auto s = DOTween::Sequence()->Append(inner);
    EXPECT_TRUE(inner->IsSequenced());
    EXPECT_EQ(inner->Loops(), 1) << "infinite loops inside a sequence become one";
    inner->Kill();  // no effect on a nested tween
    Frames(5, 0.1f);
    EXPECT_NEAR(a, 0.5f, 1e-4f);
    // The nested tween is not counted on its own.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
    s->Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(inner->IsActive());
}

TEST_F(SequenceTest, SequenceDiesSilentlyWhenANestedTargetIsDestroyed) {
    auto* go = GameObject::Create("window");
    int callbacks = 0;
    auto s = DOTween::Sequence()
                 ->Append(DOScale(go->transform(), 0.0f, 1.0f))
                 ->AppendCallback([&] { ++callbacks; })
                 ->OnComplete([&] { ++callbacks; });
    Frame(0.1f);
    Object::Destroy(go);
    // 2 s is well past the 1 s move, so a surviving callback would have fired by now.
    Frames(20, 0.1f);
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(SequenceTest, CompleteSkipsInsideCallbacksUnlessAsked) {
    int inside = 0, done = 0;
    auto quiet = DOTween::Sequence()->AppendInterval(1)->AppendCallback([&] { ++inside; })->OnComplete([&] {
        ++done;
    });
    auto loud = DOTween::Sequence()->AppendInterval(1)->AppendCallback([&] { ++inside; })->OnComplete([&] {
        ++done;
    });
    // Complete() jumps over the timeline callback but still fires OnComplete; passing true runs
    // both, so done ends at 2.
    quiet->Complete();
    EXPECT_EQ(inside, 0);
    loud->Complete(true);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(done, 2);
}

}  // namespace
