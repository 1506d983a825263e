/*
 * Steps a DelayTime component through frames of fixed length with faked ping results, and checks
 * the delay, the failure count and the shared HttpNetWork::isConnect flag after each probe. The
 * fake result has to be set before the frames in which the probe runs. Both isConnect and the fake
 * ping are static, so the fixture restores them around each test.
 */
#include "net/DelayTime.h"

#include <gtest/gtest.h>

#include "engine/Ping.h"
#include "net/HttpNetWork.h"
#include "support/EngineFixture.h"

class DelayTimeTest : public EngineTest {
protected:
    // An eighth is exact in binary, so eight frames add up to exactly 1 s with no rounding.
    static constexpr float kDt = 0.125f;
    DelayTime* probe = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        HttpNetWork::isConnect = true;
    }
    void TearDown() override {
        engine::Ping::ResetForTests();
        HttpNetWork::isConnect = true;
        EngineTest::TearDown();
    }
    // The first probe goes out before the first frame; each later one 1 s after the previous finished.
    void FirstProbe(int result) {
        engine::Ping::SetFakeResult(result);
        probe = engine::GameObject::Create("DelayTime")->AddComponent<DelayTime>();
        Frame(kDt);
    }
    void NextProbe(int result) {
        engine::Ping::SetFakeResult(result);
        // Eight frames make up the 1 s wait and the ninth brings the next result.
        Frames(9, kDt);
    }
};

TEST_F(DelayTimeTest, MoreThanFiveFailuresInARowMarkTheNetworkDownAndOneSuccessUp) {
    struct Step {
        int result;
        float delay;
        int tryTime;
        bool connected;
    };
    // The count reaches 5 with the flag still true; the sixth failure (6 > 5) clears it. A result
    // of 30 sets the count to 0 and the flag to true, and 0 counts as a success too.
    const Step steps[] = {
        {-1, -1, 1, true},  {-1, -1, 2, true},  {-1, -1, 3, true}, {-1, -1, 4, true}, {-1, -1, 5, true},
        {-1, -1, 6, false}, {-1, -1, 7, false}, {30, 30, 0, true}, {-1, -1, 1, true}, {0, 0, 0, true},
    };
    bool first = true;
    for (const auto& s : steps) {
        if (first)
            FirstProbe(s.result);
        else
            NextProbe(s.result);
        first = false;
        EXPECT_EQ(probe->Delay, s.delay) << "tryTime " << s.tryTime;
        EXPECT_EQ(probe->tryTime, s.tryTime);
        EXPECT_EQ(HttpNetWork::isConnect, s.connected) << "tryTime " << s.tryTime;
    }
}

TEST_F(DelayTimeTest, ProbesOncePerSecondAfterTheLastOneFinished) {
    FirstProbe(-1);
    EXPECT_EQ(probe->tryTime, 1);
    engine::Ping::SetFakeResult(-1);
    // 8 x 0.125 s is exactly 1 s, which is still too early for a second result.
    Frames(8, kDt);
    EXPECT_EQ(probe->tryTime, 1);
    Frame(kDt);
    EXPECT_EQ(probe->tryTime, 2);
}
