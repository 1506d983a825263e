/*
 * Drives the animated widgets with frames of known length and compares what they show with
 * hand-computed positions, values and timings. The number and progress tests start a change, step
 * frames while `begin` is set, and then check the exact final value and a single callback. The
 * coin tests record the arrival messages and their order, and the last two tests sample positions
 * at chosen moments of a repeating sequence. Widgets that act on activation are built on an
 * inactive object, so their fields are filled in before they run.
 */
#include <any>
#include <cmath>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/FlyThroughAnim.h"
#include "shell/MessageDefine.h"
#include "shell/MoveLight.h"
#include "shell/NumberChange.h"
#include "shell/ProgressChange.h"
#include "shell/UICoinAnimation.h"
#include "shell/WidgetTestSupport.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Drops the thousands separators before parsing, so "1,000" gives 1000. Text with a suffix makes
// the parse fail and is reported as a test failure, so call this just for changes with an empty
// suffix.
int64_t Shown(const engine::Text* label) {
    std::string digits;
    for (char c : label->text())
        if (c != ',') digits += c;
    int64_t v = 0;
    EXPECT_TRUE(engine::TryParseInt64(digits, v)) << label->text();
    return v;
}

// ---------------------------------------------------------------- NumberChange

class NumberChangeTest : public WidgetTest {
protected:
    engine::Text* label = nullptr;
    NumberChange* change = nullptr;
    int completions = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform* rt = Rect("label", nullptr, {300, 50});
        label = rt->gameObject()->AddComponent<engine::Text>();
        change = rt->gameObject()->AddComponent<NumberChange>();
    }
    std::function<void()> Counted() {
        return [this] { ++completions; };
    }
};

// The limits follow from distance divided by frames: 1000 in one second at 60 frames is 16.67 a
// frame, so whole-number steps are 16 or 17. Five billion gives about 83.3 million a frame, a
// range that 32-bit arithmetic could not hold. From 10 to 0 in two seconds is less than a unit a
// frame, so many frames show no change.
TEST_F(NumberChangeTest, CountsInWholeUnitsAndEndsExactlyOnTheTarget) {
    struct Case {
        int64_t from, to;
        double seconds;
        float dt;
        int64_t minStep, maxStep;  // units per frame, before the last frame
        const char* last;
    };
    const Case cases[] = {
        {0, 1000, 1.0, 1.0f / 60, 16, 17, "1,000"},
        {10, 0, 2.0, 1.0f / 60, 0, 1, "0"},
        {0, 5000000000LL, 1.0, 1.0f / 60, 83000000, 83700000, "5,000,000,000"},
        {7, 8, 0.5, 0.2f, 0, 1, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.last));
        completions = 0;
        label->SetText("start");
        change->Change(c.from, c.to, c.seconds, "", Counted());
        EXPECT_EQ(label->text(), "start");  // written from the next frame on
        int64_t previous = c.from;
        int frames = 0;
        // The frame limit keeps a change that never ends from hanging the test; the checks after
        // the loop then fail.
        while (change->begin && frames < 10000) {
            Frame(c.dt);
            ++frames;
            // The closing frame jumps to the exact target, so its step may be shorter than the
            // limits allow and is not measured.
            if (!change->begin) break;
            // A slow count may leave the label unwritten for several frames, and the placeholder
            // cannot be parsed.
            if (label->text() == "start") continue;
            int64_t step = std::llabs(Shown(label) - previous);
            ASSERT_GE(step, c.minStep) << "frame " << frames;
            ASSERT_LE(step, c.maxStep) << "frame " << frames;
            previous = Shown(label);
        }
        EXPECT_EQ(label->text(), c.last);
        EXPECT_EQ(completions, 1);
        // Allows two frames of error, because a change can only end on a frame boundary: 0.5 s in
        // frames of 0.2 s ends at the third, after 0.6 s.
        EXPECT_NEAR(frames * c.dt, c.seconds, 2 * c.dt);
        // Further frames would reveal a second callback or a late write.
        Frames(3, c.dt);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(label->text(), c.last);
    }
}

TEST_F(NumberChangeTest, CountingDownStepsOneUnitEveryFifthOfASecond) {
    change->Change(10, 0, 2.0, " left", nullptr);
    std::vector<int> changedAt;
    std::string shown;
    for (int frame = 1; frame <= 130; ++frame) {
        Frame();
        if (label->text() != shown) {
            shown = label->text();
            changedAt.push_back(frame);
        }
    }
    EXPECT_EQ(label->text(), "0 left");
    // Ten entries stand for 9 down to 0. The start value is not written, or there would be an
    // eleventh.
    ASSERT_EQ(changedAt.size(), 10u);
    // Five units a second is one every 12 frames, so the changes fall near frames 12, 24 and so on
    // up to 120, each within one frame.
    for (size_t i = 0; i < changedAt.size(); ++i) EXPECT_NEAR(changedAt[i], 12 * (i + 1), 1) << i;
}

TEST_F(NumberChangeTest, ANonPositiveDurationJumpsToTheTargetOnTheNextFrame) {
    // NaN is listed because ordered comparisons with it are false: a test such as `seconds <= 0`
    // would let it through as a valid duration.
    for (double seconds : {0.0, -2.0, std::nan("")}) {
        SCOPED_TRACE(seconds);
        completions = 0;
        label->SetText("1,000");
        change->Change(1000, 250, seconds, "", Counted());
        // The callback waits for the next frame together with the write, unlike a change whose
        // start equals its end, which completes inside the call.
        EXPECT_EQ(completions, 0);
        Frame();
        EXPECT_EQ(label->text(), "250");
        EXPECT_FALSE(change->begin);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(NumberChangeTest, EqualStartAndEndCompleteAtOnceWithoutWriting) {
    label->SetText("untouched");
    change->Change(42, 42, 1.0, "", Counted());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(change->begin);
    Frames(5);
    EXPECT_EQ(label->text(), "untouched");
}

TEST_F(NumberChangeTest, TheFinalWriteComesAfterTheCallback) {
    // 0.05 s is three frames, so the change has ended well within the ten below. The callback's
    // text is overwritten by the final value, which means a callback cannot leave its own text in
    // the label.
    change->Change(0, 5, 0.05, "", [this] { label->SetText("written by the callback"); });
    Frames(10);
    EXPECT_EQ(label->text(), "5");
}

TEST_F(NumberChangeTest, CountsFromTheShownNumberAndANewChangeReplacesTheRunningOne) {
    label->SetText("1,234");
    // Without a start value the count begins at the number in the label, so 2000 is the target and
    // 1.0 the seconds. The separator in "1,234" must be understood for startNum to be 1234.
    change->Change(2000, 1.0, " coins", Counted());
    EXPECT_EQ(change->startNum, 1234);
    Frames(10);
    EXPECT_EQ(label->text().substr(label->text().size() - 6), " coins");
    change->Change(1500, 100, 0.5, "", nullptr);
    Frames(40);
    EXPECT_EQ(label->text(), "100");
    // Replacing a running change drops its callback; the first one is neither completed early nor
    // called later.
    EXPECT_EQ(completions, 0);
}

TEST_F(NumberChangeTest, AnUnreadableLabelJumpsToTheTarget) {
    engine::LogCapture cap;
    label->SetText("lots");
    change->Change(300, 1.0, "", Counted());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "is not a number"));
    EXPECT_EQ(completions, 0);
    Frame();
    EXPECT_EQ(label->text(), "300");
    EXPECT_EQ(completions, 1);
}

// ---------------------------------------------------------------- ProgressChange

class ProgressChangeTest : public WidgetTest {
protected:
    engine::Image* image = nullptr;
    ProgressChange* progress = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform* rt = Rect("bar", nullptr, {300, 20});
        image = rt->gameObject()->AddComponent<engine::Image>();
        image->SetType(engine::Image::Type::Filled);
        image->SetFillAmount(0.2f);
        progress = rt->gameObject()->AddComponent<ProgressChange>();
    }
};

// Start and target are both limited to 0..1: a target of 1.5 ends at 1, and a start of -1 begins
// at 0. One second is 60 frames, and the check accepts 59 to 61 to absorb rounding in the summed
// frame times; durations of zero or less must end within three frames.
TEST_F(ProgressChangeTest, FillsTowardsTheClampedTargetAndStopsExactlyOnIt) {
    struct Case {
        float start, target, seconds, end;
        int frames;  // at least this many frames of 1/60 s
    };
    const Case cases[] = {
        {0.2f, 1.5f, 1.0f, 1.0f, 59}, {0.9f, 0.1f, 0.5f, 0.1f, 29}, {-1.0f, 0.5f, 1.0f, 0.5f, 59},
        {0.3f, 0.6f, 0.0f, 0.6f, 1},  {0.3f, 0.6f, -1.0f, 0.6f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        int done = 0;
        progress->Change(c.start, c.target, c.seconds, [&] { ++done; });
        int frames = 0;
        // The image shows the limited start, so comparing with the raw -1 would let a first step
        // below the real start go unnoticed.
        float previous = engine::Mathf::Clamp01(c.start);
        while (progress->begin && frames < 1000) {
            Frame();
            ++frames;
            float now = image->fillAmount();
            if (c.target > c.start)
                ASSERT_GE(now, previous);
            else
                ASSERT_LE(now, previous);
            previous = now;
        }
        // Compared exactly, not approximately: the last frame must set the target itself and not a
        // sum that comes close to it.
        EXPECT_EQ(image->fillAmount(), c.end);
        EXPECT_EQ(done, 1);
        EXPECT_GE(frames, c.frames);
        EXPECT_LE(frames, c.frames + 2);
    }
}

TEST_F(ProgressChangeTest, StartsFromTheCurrentFill) {
    Frame();
    // The target equals the current fill of 0.2, so there is nothing to animate and `begin` stays
    // false.
    progress->Change(0.2f, 1.0f, nullptr);
    EXPECT_FALSE(progress->begin);
    progress->Change(0.7f, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(progress->startNum, 0.2f);
    Frames(40);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.7f);
}

// ---------------------------------------------------------------- UICoinAnimation

class CoinBurstTest : public WidgetTest {
protected:
    UICoinAnimation* anim = nullptr;
    std::vector<MsgData>* first = nullptr;
    std::vector<MsgData>* all = nullptr;
    std::vector<std::string> order;

    void SetUp() override {
        WidgetTest::SetUp();
        // A fixed seed makes any random choices repeat from run to run.
        engine::Random::InitState(7);
        RectTransform* rt = Rect("burst", nullptr, {10, 10});
        for (int i = 0; i < 3; ++i) {
            RectTransform* coin = Rect("coin" + std::to_string(i), rt, {80, 80});
            coin->gameObject()->AddComponent<engine::Image>();
        }
        // Inactive while the component is added and configured, so that Show() decides when it
        // becomes enabled.
        rt->gameObject()->SetActive(false);
        anim = rt->gameObject()->AddComponent<UICoinAnimation>();
        for (int i = 0; i < 3; ++i)
            anim->childImgs.push_back(rt->GetChild(i)->gameObject()->GetComponent<engine::Image>());
        anim->spawnDuration = 0.5f;
        anim->moveDuraiton = 1.0f;
        first = &Record(MessageDefine::Msg_FirstArrive);
        all = &Record(MessageDefine::Msg_AllArrive);
        // The two recorders keep separate lists and cannot tell which message came first; these
        // extra listeners write both into one sequence.
        funmsg a(this, "order first", [this](const MsgData&) { order.push_back("first"); });
        funmsg b(this, "order all", [this](const MsgData&) { order.push_back("all"); });
        UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_FirstArrive, a);
        UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_AllArrive, b);
    }
    // Clears the end messages and the sequence after activation, so a test counts what happens
    // from here on. `first` is not cleared.
    void Show() {
        anim->gameObject()->SetActive(true);
        all->clear();
        order.clear();
    }
    void Burst(bool destroyAfter = false) {
        anim->Animate(destroyAfter, nullptr, Vector3(100, 100, 0), Vector3(600, 900, 0), Vector2(80, 80),
                      Vector2(20, 20));
    }
};

TEST_F(CoinBurstTest, ABurstAnnouncesTheFirstArrivalAndTheEndOnceEachInOrder) {
    Show();
    Burst();
    // Coins are hidden by the call itself and appear as their turn to leave comes.
    for (engine::Image* coin : anim->childImgs) EXPECT_FALSE(coin->gameObject()->activeSelf());
    Frame();
    EXPECT_TRUE(anim->childImgs[0]->gameObject()->activeSelf());  // the first coin leaves at once
    // Two seconds cover the 0.5 s of spawning plus the 1 s of flight.
    Frames(120);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "all"}));
    ASSERT_EQ(first->size(), 1u);
    // The first-arrival message carries a float equal to spawnDuration, here 0.5; any_cast throws
    // if the payload has another type.
    EXPECT_FLOAT_EQ(std::any_cast<float>(first->front()), 0.5f);
    EXPECT_TRUE(anim->firstReach);
    EXPECT_TRUE(anim->sendAllArrived);
    for (engine::Image* coin : anim->childImgs) {
        EXPECT_FALSE(coin->gameObject()->activeSelf());
        EXPECT_NEAR(coin->rectTransform()->sizeDelta().x, 20.0f, 1e-3f);
        Vector3 p = coin->transform()->position();
        EXPECT_NEAR(p.x, 600.0f, 1e-2f);
        EXPECT_NEAR(p.y, 900.0f, 1e-2f);
    }
    EXPECT_TRUE(anim->IsAlive());
}

TEST_F(CoinBurstTest, DestroyAfterRemovesTheObjectAFrameAfterTheEnd) {
    Show();
    Burst(true);
    while (all->empty()) Frame();
    EXPECT_TRUE(anim->IsAlive());
    // The handle gives null once the object is gone, whereas the raw `anim` pointer would dangle.
    engine::Handle<UICoinAnimation> h(anim);
    Frames(2);
    EXPECT_EQ(h.Get(), nullptr);
    // Destruction also takes the object out of use, and that must not announce the end a second
    // time.
    EXPECT_EQ(all->size(), 1u);
}

TEST_F(CoinBurstTest, HidingABurstHalfwayEndsItAtOnceAndForGood) {
    Show();
    Burst();
    // Twenty frames are a third of a second, less than one coin's flight of 1 s, so no arrival has
    // been announced yet.
    Frames(20);
    anim->gameObject()->SetActive(false);
    EXPECT_EQ(all->size(), 1u);
    // Longer than the rest of the burst, to show that no leftover animation sends a message later.
    Frames(200);
    EXPECT_EQ(all->size(), 1u);
    EXPECT_EQ(order, std::vector<std::string>{"all"});
    EXPECT_TRUE(first->empty());
}

// The end is announced on disabling even if no burst ever ran, and enabling again does not arm it
// for another announcement.
TEST_F(CoinBurstTest, AnIdleAnimationAnnouncesTheEndOnceWhenFirstDisabled) {
    Show();
    anim->gameObject()->SetActive(false);
    EXPECT_EQ(all->size(), 1u);
    anim->gameObject()->SetActive(true);
    anim->gameObject()->SetActive(false);
    EXPECT_EQ(all->size(), 1u);
}

TEST_F(CoinBurstTest, ABurstOnAHiddenObjectDoesNothing) {
    Burst();
    Frames(120);
    EXPECT_TRUE(first->empty());
    EXPECT_TRUE(all->empty());
}

// ---------------------------------------------------------------- FlyThroughAnim, MoveLight

TEST_F(WidgetTest, FlyThroughEntersLeavesAndRestartsOnItsTimetable) {
    RectTransform* row = Rect("row", nullptr, {1000, 100});
    for (int i = 0; i < 3; ++i)
        Rect("item" + std::to_string(i), row, {50, 50})->SetAnchoredPosition({100.0f * i, 0});
    auto* fly = row->gameObject()->AddComponent<Morvik::Common::Utility::FlyThroughAnim>();
    // Gives each item's offset from its resting place at 0, 100 or 200, so 0 means at rest,
    // positive means still to the right and negative means leaving to the left.
    auto x = [&](int i) {
        return static_cast<RectTransform*>(row->GetChild(i))->anchoredPosition().x - 100.0f * i;
    };
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(x(i), 1000.0f);
    const float dt = 0.05f;
    // Steps to an absolute time on the engine clock. The small margin keeps rounding in the summed
    // frame times from adding an extra frame.
    auto until = [&](float t) {
        while (engine::Time::time() < t - 1e-4f) Frame(dt);
    };
    until(0.05f);  // only the first has started
    EXPECT_LT(x(0), 1000.0f);
    EXPECT_FLOAT_EQ(x(1), 1000.0f);
    EXPECT_FLOAT_EQ(x(2), 1000.0f);
    until(0.15f);
    EXPECT_LT(x(1), 1000.0f);
    EXPECT_FLOAT_EQ(x(2), 1000.0f);
    until(1.0f);  // all in
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(x(i), 0.0f, 1e-2f);
    until(1.55f);  // the first is leaving, the others rest
    EXPECT_LT(x(0), 0.0f);
    EXPECT_NEAR(x(1), 0.0f, 1e-2f);
    until(2.15f);
    // The wide tolerance accepts an item that is nearly, but not yet fully, one row width away.
    EXPECT_NEAR(x(1), -1000.0f, 30.0f);
    until(2.3f);  // a new cycle
    EXPECT_GT(x(0), 0.0f);
    row->gameObject()->SetActive(false);
    // Hiding the row drops the sequence and leaves the items where they were, without moving them
    // back to rest.
    EXPECT_EQ(fly->animSeq, nullptr);
    float frozen = x(0);
    Frames(10, dt);
    EXPECT_FLOAT_EQ(x(0), frozen);
}

TEST_F(WidgetTest, MoveLightSweepsAcrossItsFrameRestsAndStartsOver) {
    struct Case {
        MoveLight::DirectionEnum direction;
        bool horizontal;
        float from;
    };
    // The start is where the light lies just outside the frame, half of both sizes added: (500 +
    // 100) / 2 = 300 across and (400 + 100) / 2 = 250 up or down.
    const Case cases[] = {{MoveLight::Left2Right, true, -300},
                          {MoveLight::Right2Left, true, 300},
                          {MoveLight::Top2Bottom, false, 250},
                          {MoveLight::Bottom2Top, false, -250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        engine::Engine::Reset();
        RectTransform* frame = Rect("frame", nullptr, {500, 400});
        RectTransform* light = Rect("light", frame, {100, 100});
        frame->gameObject()->SetActive(false);
        auto* sweep = frame->gameObject()->AddComponent<MoveLight>();
        sweep->_light = light;
        sweep->_duration = 1.0f;
        sweep->_direction = c.direction;
        frame->gameObject()->SetActive(true);
        auto along = [&] { return c.horizontal ? light->anchoredPosition().x : light->anchoredPosition().y; };
        auto across = [&] {
            return c.horizontal ? light->anchoredPosition().y : light->anchoredPosition().x;
        };
        // A frame of zero length lets the sweep place the light without moving it on.
        Frame(0.0f);
        EXPECT_FLOAT_EQ(along(), c.from);
        Frames(10, 0.05f);
        EXPECT_NEAR(along(), 0.0f, 1.0f);
        Frames(20, 0.05f);  // 1.5 s: resting at the end
        EXPECT_NEAR(along(), -c.from, 1e-2f);
        Frames(12, 0.05f);  // 2.1 s: swept again from the start
        // A sweep of 1 s and a rest of 1 s make a cycle of 2 s, so 2.1 s is a tenth into the next
        // sweep. A tenth of the way from 300 to -300 is 240, or 0.8 of the start.
        EXPECT_NEAR(along(), c.from * 0.8f, 1.0f);
        EXPECT_FLOAT_EQ(across(), 0.0f);
        int before = engine::DOTween::TotalActiveTweens();
        // Destroying the frame must end the endless sweep too, or it would go on working on a
        // destroyed light.
        engine::Object::Destroy(frame->gameObject());
        Frame();
        EXPECT_LT(engine::DOTween::TotalActiveTweens(), before);
    }
}

}  // namespace
