/*
 * Checks single tweens, from ease curves up to animations on transforms and a camera. Ease, curve
 * and path tests call the maths directly; the others create a tween, advance simulated time by
 * frames and compare the driven value, callback counts and handle state. A finished or killed
 * tween is no longer active, but its shared handle can still be queried. Tests that run a scenario
 * more than once call Engine::Reset before each run, as tweens and time belong to the whole
 * engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TweenTest : public EngineTest {};

// No ease is set, so a test that doesn't choose one gets the default OutQuad. The lambdas keep the
// raw pointer, so the float must outlive the updates.
std::shared_ptr<Tweener> FloatTween(float* v, float end, float duration) {
    return DOTween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, end, duration);
}

// ---------------------------------------------------------------- eases

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on the enum order: from Linear up to, but without, Flash, which can end at 0. The
    // ends are compared exactly because tweens are expected to land on their end value without
    // rounding error.
    for (int i = static_cast<int>(Ease::Linear); i < static_cast<int>(Ease::Flash); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(EaseManager::Evaluate(e, 0.0f), 0.0f) << i;
        EXPECT_EQ(EaseManager::Evaluate(e, 1.0f), 1.0f) << i;
        // The third argument is the duration, so 2.5 of 2.5 is the end.
        EXPECT_EQ(EaseManager::Evaluate(e, 2.5f, 2.5f), 1.0f) << i;
    }
}

TEST(EaseTest, MidpointsMatchTheStandardCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Expected values follow from the formulas: InQuad 0.5^2 = 0.25, InExpo 2^-5 = 0.03125,
    // OutExpo 1 - 0.03125. The Back pair leaves the 0 to 1 range by 0.0876975 at opposite ends.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::Unset, 0.5f, 0.75f},  // the library default is OutQuad
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseManager::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

TEST(EaseTest, FlashBlinksTheGivenNumberOfTimes) {
    // With a count of 2 the value rises to 1 at half time and falls back to 0, so a quarter in
    // gives 0.5. With 3 there is one more rise, so it ends at 1.
    EXPECT_NEAR(EaseManager::Evaluate(Ease::Flash, 0.5f, 1.0f, 2.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(EaseManager::Evaluate(Ease::Flash, 0.25f, 1.0f, 2.0f), 0.5f, 1e-5f);
    EXPECT_EQ(EaseManager::Evaluate(Ease::Flash, 1.0f, 1.0f, 2.0f), 0.0f);
    EXPECT_EQ(EaseManager::Evaluate(Ease::Flash, 1.0f, 1.0f, 3.0f), 1.0f);
}

TEST(AnimationCurveTest, EvaluatesHermiteAndLinearSegmentsAndClampsOutside) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(line.Evaluate(3.0f), 4.0f);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-5f);
    // Flat tangents at both ends make this 3t^2 - 2t^3: 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-5f);

    AnimationCurve steps({{0, 0}, {1, 10}, {2, 0}}, CurveInterpolation::Linear);
    EXPECT_NEAR(steps.Evaluate(1.5f), 5.0f, 1e-5f);
    EXPECT_EQ(steps.AddKey(1, 3), -1);  // a key at that time exists
    EXPECT_EQ(steps.length(), 3);
}

// ---------------------------------------------------------------- timing

TEST_F(TweenTest, EndsExactlyOnItsEndValueOnTheFrameItsTimeIsUp) {
    struct Case {
        float dt;
        int frames;
    };
    // Each frame count is the first to reach 1 s, such as 4 * 0.3 = 1.2. Adding 1/60 sixty times
    // in floats may miss 1 slightly, and the tween must still finish on that frame, not one later.
    const Case cases[] = {{1.0f / 60.0f, 60}, {1.0f / 30.0f, 30}, {0.02f, 50}, {0.1f, 10}, {0.3f, 4}};
    for (const auto& c : cases) {
        Engine::Reset();
        float v = 0.1f;
        int completions = 0;
        auto t = FloatTween(&v, 0.7f, 1.0f)->SetEase(Ease::OutExpo)->OnComplete([&] { ++completions; });
        Frames(c.frames - 1, c.dt);
        EXPECT_FALSE(t->IsComplete()) << c.dt;
        EXPECT_LT(v, 0.7f) << c.dt;
        Frame(c.dt);
        EXPECT_TRUE(t->isDone()) << c.dt;
        // Compared exactly: 0.1 + (0.7 - 0.1) in floats need not give 0.7, and such an error must
        // not show.
        EXPECT_EQ(v, 0.7f) << c.dt;
        EXPECT_EQ(completions, 1) << c.dt;
        EXPECT_FALSE(t->IsActive()) << "auto-killed";
    }
}

TEST_F(TweenTest, IntCountUpEndsOnItsValueAndDefaultEaseIsOutQuad) {
    int n = 0;
    auto count =
        DOTween::To<int>([&] { return n; }, [&](int x) { n = x; }, 12345, 1.7f)->SetEase(Ease::OutExpo);
    float v = 0;
    FloatTween(&v, 1.0f, 1.0f);
    Frames(30, 1.0f / 60.0f);
    // Half way through OutQuad is 1 - 0.5^2 = 0.75. The int tween needs 1.7 s; the 110 frames make
    // 1.83 s.
    EXPECT_NEAR(v, 0.75f, 1e-4f);
    Frames(80, 1.0f / 60.0f);
    EXPECT_EQ(n, 12345);
    EXPECT_TRUE(count->isDone());
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValueIsReadAfterIt) {
    float v = 0;
    int starts = 0;
    auto t = FloatTween(&v, 10.0f, 0.5f)->SetEase(Ease::Linear)->SetDelay(0.5f)->OnStart([&] { ++starts; });
    Frames(29, 1.0f / 60.0f);
    EXPECT_EQ(starts, 0);
    v = 4.0f;  // changed during the delay: the tween starts from here
    Frames(16, 1.0f / 60.0f);
    EXPECT_EQ(starts, 1);
    // 45 frames are 0.75 s; less the 0.5 s delay that is half of the tween, so v is midway between
    // 4 and 10.
    EXPECT_NEAR(v, 7.0f, 1e-3f);
    Frames(15, 1.0f / 60.0f);
    EXPECT_EQ(v, 10.0f);
    EXPECT_TRUE(t->isDone());
}

TEST_F(TweenTest, LoopTypesRepeatMirrorOrAccumulate) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> samples;  // value after each 0.25 s
    };
    // A pass boundary counts as the start of the next pass: Restart reads 0 at 1 s, not 10, and
    // shows 10 only at the very end. Yoyo with two passes finishes at the start value, and
    // Incremental adds 10 per pass up to 30.
    const Case cases[] = {
        {LoopType::Restart, 3, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10}},
        {LoopType::Yoyo, 3, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}},
        {LoopType::Yoyo, 2, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}},
        {LoopType::Incremental, 3, {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 22.5f, 25, 27.5f, 30}},
    };
    for (const auto& c : cases) {
        Engine::Reset();
        float v = 0;
        auto t = FloatTween(&v, 10.0f, 1.0f)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type);
        for (size_t i = 0; i < c.samples.size(); ++i) {
            Frame(0.25f);
            EXPECT_NEAR(v, c.samples[i], 1e-4f) << static_cast<int>(c.type) << " sample " << i;
        }
        EXPECT_TRUE(t->isDone());
        EXPECT_EQ(t->CompletedLoops(), c.loops);
    }
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteUntilKilled) {
    float v = 0;
    int completions = 0;
    auto t = FloatTween(&v, 1.0f, 0.5f)->SetLoops(-1, LoopType::Yoyo)->OnComplete([&] { ++completions; });
    Frames(600, 0.1f);
    EXPECT_TRUE(t->IsPlaying());
    t->Complete();  // not possible for infinite loops
    EXPECT_FALSE(t->isDone());
    t->Kill();
    // Killing makes isDone true although the tween did not complete, so isDone alone does not tell
    // the two apart.
    EXPECT_TRUE(t->isDone());
    EXPECT_EQ(completions, 0);
}

// ---------------------------------------------------------------- control

TEST_F(TweenTest, KillStopsInPlaceWithoutCompletingAndDeadHandlesAreHarmless) {
    float v = 0;
    int completions = 0, kills = 0;
    auto t =
        FloatTween(&v, 10.0f, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; })->OnKill([&] {
            ++kills;
        });
    Frames(5, 0.1f);
    t->Kill();
    float stopped = v;
    Frames(10, 0.1f);
    EXPECT_NEAR(stopped, 5.0f, 1e-4f);
    EXPECT_EQ(v, stopped);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
    // The shared handle outlives the tween, so these calls are legal but must do nothing: no
    // second OnKill, no jump to 10, no revival through Restart or Play.
    t->Kill(true);
    t->Restart();
    t->Complete();
    t->SetEase(Ease::InQuad)->Play();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(v, stopped);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    float v = 0;
    int completions = 0;
    auto t = FloatTween(&v, 10.0f, 1.0f)->OnComplete([&] { ++completions; });
    Frame(0.1f);
    // Passing true finishes the tween as well: the end value is written and OnComplete fires once.
    t->Kill(true);
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, PauseRewindAndRestart) {
    float v = 0;
    int starts = 0;
    // With auto-kill on, the tween would be dead at its end, and Rewind and Restart would have
    // nothing to act on.
    auto t =
        FloatTween(&v, 10.0f, 1.0f)->SetEase(Ease::Linear)->SetAutoKill(false)->OnStart([&] { ++starts; });
    Frames(3, 0.1f);
    t->Pause();
    Frames(3, 0.1f);
    EXPECT_NEAR(v, 3.0f, 1e-4f);
    t->Play();
    Frames(7, 0.1f);
    EXPECT_EQ(v, 10.0f);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsActive()) << "auto-kill is off";
    t->Rewind();
    EXPECT_EQ(v, 0.0f);
    Frames(3, 0.1f);
    EXPECT_EQ(v, 0.0f) << "rewound tweens are paused";
    t->Restart();
    Frames(5, 0.1f);
    EXPECT_NEAR(v, 5.0f, 1e-4f);
    // Restart counts as a new start, so OnStart fires again.
    EXPECT_EQ(starts, 2);
}

TEST_F(TweenTest, KillByTargetOrIdLeavesOtherTweens) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto ta = DOMoveX(a->transform(), 5.0f, 1.0f);
    auto tb = DOMoveX(b->transform(), 5.0f, 1.0f);
    float v = 0;
    auto tid = FloatTween(&v, 1.0f, 1.0f)->SetId("pulse");
    EXPECT_TRUE(DOTween::IsTweening(a->transform()));
    // The transform is the target key here; the tween made from bare lambdas is reached by its id.
    // The calls return how many tweens they killed, so KillAll finds just tb.
    EXPECT_EQ(DOKill(a->transform()), 1);
    EXPECT_EQ(DOTween::Kill("pulse"), 1);
    EXPECT_FALSE(ta->IsActive());
    EXPECT_FALSE(tid->IsActive());
    EXPECT_TRUE(tb->IsActive());
    EXPECT_EQ(DOTween::KillAll(), 1);
    EXPECT_FALSE(tb->IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsTheTweenWithoutCallbacks) {
    auto* go = GameObject::Create("panel");
    int callbacks = 0;
    auto t = DOLocalMoveY(go->transform(), 100.0f, 1.0f)
                 ->OnComplete([&] { ++callbacks; })
                 ->OnKill([&] { ++callbacks; })
                 ->OnUpdate([&] { ++callbacks; });
    Frames(3, 0.1f);
    // OnUpdate has run in the first three frames; clearing the count leaves what happens after the
    // destruction.
    callbacks = 0;
    Object::Destroy(go);
    Frames(20, 0.1f);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(callbacks, 0);
    t->Kill(true);  // the target is gone: nothing may touch it
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, IndependentTweenRunsWhileTimeScaleIsZero) {
    Time::SetTimeScale(0.0f);
    float scaled = 0, unscaled = 0;
    // Scaled time stands still, so this one stays at 0, while SetUpdate(true) puts the next on
    // unscaled time.
    FloatTween(&scaled, 1.0f, 1.0f);
    auto t = FloatTween(&unscaled, 1.0f, 1.0f)->SetUpdate(true);
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_TRUE(t->isDone());
    EXPECT_EQ(scaled, 0.0f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndTweensBack) {
    auto* go = GameObject::Create("pop");
    go->transform()->SetLocalScale(Vector3(2, 2, 2));
    // From swaps the ends: 0 becomes the start and is written at once, before a frame runs, and
    // the current scale of 2 becomes the goal, reached after 18 / 60 = 0.3 s.
    DOScale(go->transform(), 0.0f, 0.3f)->SetEase(Ease::OutBack)->From();
    EXPECT_EQ(go->transform()->localScale(), Vector3::zero());
    Frames(18, 1.0f / 60.0f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, RelativeEndCountsFromTheStart) {
    auto* go = GameObject::Create("m");
    go->transform()->SetLocalPosition(Vector3(1, 2, 3));
    DOLocalMove(go->transform(), Vector3(10, 0, 0), 0.5f)->SetRelative();
    Frames(5, 0.1f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(11, 2, 3));
}

TEST_F(TweenTest, EulerRotationTakesTheShortestWayPerAxis) {
    auto* go = GameObject::Create("r");
    go->transform()->SetLocalEulerAngles(Vector3(0, 350, 0));
    DOLocalRotate(go->transform(), Vector3(0, 10, 0), 1.0f)->SetEase(Ease::Linear);
    Frames(5, 0.1f);
    float y = go->transform()->localEulerAngles().y;
    // From 350 the way to 10 is +20, not -340, so half way lies at 360. Rounding can put the
    // readback on either side of the wrap.
    EXPECT_TRUE(y < 0.01f || y > 359.99f) << y;
    Frames(5, 0.1f);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, QuaternionTweenTakesTheShorterArc) {
    auto* go = GameObject::Create("q");
    go->transform()->SetRotation(Quaternion::Euler(0, -170, 0));
    DORotateQuaternion(go->transform(), Quaternion::Euler(0, 170, 0), 1.0f)->SetEase(Ease::Linear);
    Frames(5, 0.1f);
    // By number the angles are 340 apart, but the short arc is 20 degrees through 180. Comparing
    // by angle avoids the sign question, as q and -q are the same rotation.
    EXPECT_NEAR(Quaternion::Angle(go->transform()->rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
    Frames(5, 0.1f);
    EXPECT_EQ(go->transform()->rotation(), Quaternion::Euler(0, 170, 0));
}

TEST_F(TweenTest, CustomCurveEaseIsReadOverTheCurvesTimeSpan) {
    float v = 0;
    // Up to the end value and back to the start: a pulse.
    AnimationCurve pulse({{0, 0}, {1, 1}, {2, 0}}, CurveInterpolation::Linear);
    // The curve spans 2 s and the tween 1 s, so progress is stretched over the curve: 0.5 s reads
    // curve time 1 and gives 10, the end reads 2 and gives 0. The curve's last key, not the
    // tween's end value, decides where v stops.
    FloatTween(&v, 10.0f, 1.0f)->SetEase(pulse);
    Frames(5, 0.1f);
    EXPECT_NEAR(v, 10.0f, 1e-4f);
    Frames(5, 0.1f);
    EXPECT_NEAR(v, 0.0f, 1e-4f);
}

// ---------------------------------------------------------------- routines

Routine AwaitTween(std::shared_ptr<Tween> tween, float* doneAt) {
    // The handle is taken by value, so the suspended routine keeps it alive. doneAt is a raw
    // pointer and must outlive the routine.
    co_await WaitForCompletion(tween);
    *doneAt = Time::time();
}

Routine AwaitTweenByWaitFor(std::shared_ptr<Tween> tween, float* doneAt) {
    co_await WaitFor<Tween>(tween);
    *doneAt = Time::time();
}

// An empty component, needed just as the owner of the coroutines.
class Runner : public MonoBehaviour {};

TEST_F(TweenTest, RoutineAwaitsCompletionAndStoppingRoutinesLeavesTweensRunning) {
    auto* runner = GameObject::Create("runner")->AddComponent<Runner>();
    float a = 0, b = 0, c = 0;
    // -1 marks a wait that has not resumed, since time does not go below 0.
    float doneA = -1, doneB = -1, doneC = -1;
    runner->StartCoroutine(AwaitTween(FloatTween(&a, 1.0f, 0.5f), &doneA));
    runner->StartCoroutine(AwaitTweenByWaitFor(FloatTween(&b, 1.0f, 0.3f), &doneB));
    auto killed = FloatTween(&c, 1.0f, 5.0f);
    runner->StartCoroutine(AwaitTween(killed, &doneC));
    Frames(2, 0.1f);
    killed->Kill();
    Frames(1, 0.1f);
    EXPECT_NEAR(doneC, 0.3f, 1e-4f) << "a killed tween ends the wait";
    Frame(0.1f);
    EXPECT_NEAR(doneB, 0.4f, 1e-4f) << "resumed in the frame after the tween's last update";
    // At 0.4 s a is still running. Its waiting routine is stopped, so doneA stays -1, while the
    // tween itself goes on to 1.
    runner->StopAllCoroutines();
    Frames(5, 0.1f);
    EXPECT_EQ(doneA, -1.0f);
    EXPECT_EQ(a, 1.0f);
}

// ---------------------------------------------------------------- paths and shakes

TEST(TweenPathTest, CatmullRomPassesThroughEveryWaypoint) {
    std::vector<Vector3> wps{{0, 0, 0}, {2, 3, 0}, {5, 1, 2}, {6, 6, 1}, {9, 0, 0}};
    TweenPath path(PathType::CatmullRom, wps, 10);
    // Walk along the length: the mapped points must hit each waypoint.
    for (size_t k = 0; k < wps.size(); ++k) {
        // Samples sit roughly 20 / 4000 = 0.005 apart along the path, so one must fall within 0.01
        // of a waypoint the curve passes through.
        float best = 1e9f;
        for (int i = 0; i <= 4000; ++i)
            best = std::min(best, Vector3::Distance(path.GetPoint(i / 4000.0f, true), wps[k]));
        EXPECT_LT(best, 0.01f) << "waypoint " << k;
    }
    EXPECT_EQ(path.GetPoint(1.0f, true), wps.back());
    EXPECT_GT(path.length(), 0.0f);
}

TEST_F(TweenTest, LocalPathTweenMovesAtConstantSpeedAndEndsOnTheLastPoint) {
    auto* go = GameObject::Create("light");
    go->transform()->SetLocalPosition(Vector3(0, 0, 0));
    std::vector<Vector3> points{{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    int starts = 0, completes = 0;
    std::vector<Vector3> trail;
    DOLocalPath(go->transform(), points, 3.0f, PathType::CatmullRom, PathMode::Full3D, 10)
        ->SetEase(Ease::Linear)
        ->OnStart([&] { ++starts; })
        ->OnUpdate([&] { trail.push_back(go->transform()->localPosition()); })
        ->OnComplete([&] { ++completes; });
    Frames(300, 0.01f);
    // One OnUpdate a frame, the finishing frame included, gives 300 samples in 3 s.
    ASSERT_EQ(trail.size(), 300u);
    EXPECT_EQ(trail.back(), Vector3(0, 10, 0));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    float minStep = 1e9f, maxStep = 0;
    for (size_t i = 1; i < trail.size(); ++i) {
        float s = Vector3::Distance(trail[i - 1], trail[i]);
        minStep = std::min(minStep, s);
        maxStep = std::max(maxStep, s);
    }
    // Linear ease should give equal steps; straight distances between points on a curve are
    // approximate, so 15 percent of spread is allowed.
    EXPECT_LT(maxStep / minStep, 1.15f);
    for (const auto& p : points) {
        float best = 1e9f;
        for (const auto& q : trail) best = std::min(best, Vector3::Distance(p, q));
        EXPECT_LT(best, 0.1f);
    }
}

TEST_F(TweenTest, ShakeRotationFadesOutBackToTheStartAndIsDeterministic) {
    auto run = [this](std::vector<Vector3>* samples) {
        // The reset and the same seed make both runs draw the same numbers, which the sample
        // comparison below depends on.
        Engine::Reset();
        Random::InitState(42);
        auto* go = GameObject::Create("bow");
        go->transform()->SetLocalEulerAngles(Vector3(10, 20, 0));
        DOShakeRotation(go->transform(), 0.5f, Vector3(5, 5, 0), 20, 5, true)->OnUpdate([go, samples] {
            samples->push_back(go->transform()->localEulerAngles());
        });
        Frames(50, 0.01f);
        return go->transform()->localEulerAngles();
    };
    std::vector<Vector3> first, second;
    Vector3 end = run(&first);
    run(&second);
    EXPECT_EQ(end, Vector3(10, 20, 0));
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]);

    auto offset = [](const Vector3& e) {
        // DeltaAngle takes the signed short difference, so a reading of 359 does not look like a
        // large offset from 10.
        return Vector2(Mathf::DeltaAngle(10, e.x), Mathf::DeltaAngle(20, e.y)).magnitude();
    };
    float early = 0, late = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(Mathf::DeltaAngle(0, first[i].z), 0.0f, 1e-3f) << "no strength on z";
        EXPECT_LE(Mathf::Abs(Mathf::DeltaAngle(10, first[i].x)), 5.001f);
        (i < first.size() / 4 ? early : late) =
            std::max(i < first.size() / 4 ? early : late, offset(first[i]));
    }
    EXPECT_GT(early, 1.0f);
    float tail = 0;
    // With 50 samples this covers indices 45 to 49, where the fade must have brought the offset
    // under the early peak.
    for (size_t i = first.size() * 9 / 10; i < first.size(); ++i) tail = std::max(tail, offset(first[i]));
    EXPECT_LT(tail, early);
}

TEST_F(TweenTest, PunchScaleReturnsToTheStartScale) {
    auto* go = GameObject::Create("coin");
    float peak = 0;
    DOPunchScale(go->transform(), Vector3(0.5f, 0.5f, 0.5f), 0.5f)->OnUpdate([&] {
        peak = std::max(peak, go->transform()->localScale().x);
    });
    Frames(50, 0.01f);
    // A punch of 0.5 on a scale of 1 would reach 1.5 at full strength; the peak need only pass
    // 1.3. The scale must then settle exactly where it began.
    EXPECT_GT(peak, 1.3f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
}

}  // namespace

namespace {

TEST_F(TweenTest, FieldOfViewTweenStopsWhenTheCameraGoes) {
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    auto t = DOFieldOfView(cam, 44.0f, 1.5f)->SetEase(Ease::OutSine);
    Frames(15, 0.1f);
    // 15 * 0.1 = 1.5 s is the full duration, so the end value must be exact.
    EXPECT_EQ(cam->fieldOfView(), 44.0f);
    auto back = DOFieldOfView(cam, 60.0f, 0.4f);
    Frame(0.1f);
    // The tween's target is the camera component, which is destroyed along with its game object.
    Object::Destroy(cam->gameObject());
    Frames(5, 0.1f);
    EXPECT_FALSE(back->IsActive());
}

}  // namespace
