// Staying away from a duel against a recorded opponent: 15 seconds or more forfeit it (the scene closes, the
// loss is reported with the sets played, and every way ends at "Msg_BreakConnect"); less, or after the duel
// is decided, nothing happens. The report's tips are never hidden under the Waiting window.
#include <gtest/gtest.h>

#include <string>

#include "duel/DuelTestSupport.h"
#include "engine/Settings.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "support/FakeGameServer.h"

using Config = OneVsOneGameConfig;

namespace {

const char* kCode = R"({"code":"200","success":"true","data":{"code":"v-123"}})";
const char* kAccepted = R"({"code":"200","success":"true","data":{}})";

}  // namespace

class DuelForfeitTest : public DuelPlayTest {
protected:
    void SetUp() override {
        DuelPlayTest::SetUp();
        engine::Settings::Set("server_base_url", server_.baseUrl());
        engine::Settings::Set("dev_allow_plain_http", "true");
        server_.SetReply("verificationCode", FakeGameServer::Reply::Json(kCode));
        server_.SetReply("battle/result/upload", FakeGameServer::Reply::Json(kAccepted));
    }
    // Frames until `done`, bringing in the server's answers between them.
    bool RunNet(const std::function<bool()>& done, float seconds = 10.0f) {
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            server_.Settle(2000);
            engine::Engine::Step(kStep);
        }
        return done();
    }
    size_t Requests(const std::string& path) const {
        size_t n = 0;
        for (const auto& r : server_.Received())
            if (r.path == FakeGameServer::FullPath(path)) ++n;
        return n;
    }
    FakeGameServer server_;
};

TEST_F(DuelForfeitTest, FifteenSecondsAwayForfeitTheDuelAndReportTheSetsPlayed) {
    struct Case {
        const char* why;
        int set;
        int away;
        bool forfeit;
    };
    const Case cases[] = {
        {"14 seconds in set 1: the duel goes on", 1, 14, false},
        {"15 seconds in set 1", 1, 15, true},
        {"16 seconds in set 2", 2, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(EnterAndStart(1, 1, 1));
        ASSERT_TRUE(StepUntil([&] { return Config::round == c.set && Game()->startCount; }, 120.0f));
        Away(c.away);
        ASSERT_TRUE(RunNet([&] { return !c.forfeit || Count(MessageDefine::Msg_BreakConnect) > 0; }, 5.0f));
        if (!c.forfeit) {
            EXPECT_NE(Game(), nullptr);
            EXPECT_TRUE(Showing(UIWindowName::OneVsOneGame));
            EXPECT_EQ(Requests("verificationCode"), 0u);
            EXPECT_EQ(Count(MessageDefine::CLOSE_ONEVSONE), 0);
            continue;
        }
        EXPECT_EQ(Game(), nullptr);
        EXPECT_EQ(Count(MessageDefine::CLOSE_ONEVSONE), 1);
        auto upload = server_.Last("battle/result/upload");
        ASSERT_TRUE(upload);
        EXPECT_NE(upload->json.find("\"round\":\"" + std::to_string(c.set - 1) + "\""), std::string::npos)
            << upload->json;
        EXPECT_NE(upload->json.find("\"match_id\":\"1\""), std::string::npos) << upload->json;
        EXPECT_NE(upload->json.find("\"code\":\"v-123\""), std::string::npos) << upload->json;
        EXPECT_EQ(Count(MessageDefine::Msg_BreakConnect), 1);
        // A forfeit leaves nothing pending.
        EXPECT_FALSE(UserData::GetInstance()->pvpRecord && UserData::GetInstance()->pvpRecord->field != 0);
    }
}

TEST_F(DuelForfeitTest, NoForfeitOnceTheDuelIsDecidedOrWhenFocusReturnsWithoutAPause) {
    ASSERT_NO_FATAL_FAILURE(EnterAndStart(1, 1, 1));
    // A system dialog: focus comes back without a pause before it.
    engine::Engine::SendApplicationFocus(true);
    RunFor(0.1f);
    EXPECT_EQ(Game()->outIndex, 0);
    EXPECT_EQ(Game()->enterIndex, 0);
    // Two quick pauses in order keep the counters equal, and each return is checked.
    Away(2);
    Away(3);
    RunFor(0.1f);
    EXPECT_EQ(Game()->outIndex, 2);
    EXPECT_EQ(Game()->enterIndex, 2);
    ASSERT_TRUE(StepUntil([] { return Config::pvpover; }, 200.0f));
    Away(30);
    ASSERT_TRUE(RunNet([this] { return Count(MessageDefine::CLOSE_ONEVSONE) > 0; }, 5.0f));
    RunFor(0.5f);
    EXPECT_EQ(Requests("verificationCode"), 0u);
    EXPECT_EQ(Count(MessageDefine::Msg_BreakConnect), 0);
    EXPECT_TRUE(Showing(UIWindowName::Bg));
}

TEST_F(DuelForfeitTest, TheReportsTipsLieAboveNoWaitingWindowAndRetryShowsItAgain) {
    server_.QueueReply("verificationCode", FakeGameServer::Reply::Drop());
    server_.QueueReply("battle/result/upload", FakeGameServer::Reply::Drop());
    server_.QueueReply("battle/result/upload",
                       FakeGameServer::Reply::Json(R"({"code":"500","success":"false","data":{}})"));
    ASSERT_NO_FATAL_FAILURE(EnterAndStart(1, 1, 1));
    Away(20);
    // The code request fails: Retry and Cancel, with nothing over them.
    ASSERT_TRUE(RunNet([] { return Entered(UIWindowName::TipsDoubleButton); }));
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    EXPECT_EQ(Game(), nullptr);
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickLeft();
    ASSERT_TRUE(RunNet([] { return Showing(UIWindowName::Waiting); }, 2.0f));
    // The code comes; the upload fails: Retry and Cancel again, Waiting closed first.
    ASSERT_TRUE(RunNet([] { return Entered(UIWindowName::TipsDoubleButton); }));
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    EXPECT_EQ(Requests("verificationCode"), 2u);
    EXPECT_EQ(Requests("battle/result/upload"), 1u);
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickLeft();
    // The upload is refused: one tip with Continue, then the way to the login.
    ASSERT_TRUE(RunNet([] { return Entered(UIWindowName::TipsSingleButton); }));
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    EXPECT_EQ(Requests("battle/result/upload"), 2u);
    EXPECT_EQ(Count(MessageDefine::Msg_BreakConnect), 0);
    Win<TipsSingleButtonWindow>(UIWindowName::TipsSingleButton)->OnClick();
    ASSERT_TRUE(RunNet([this] { return Count(MessageDefine::Msg_BreakConnect) == 1; }, 3.0f));
}

TEST_F(DuelForfeitTest, CancelGivesTheReportUpAndGoesToTheLogin) {
    server_.QueueReply("verificationCode", FakeGameServer::Reply::Drop());
    ASSERT_NO_FATAL_FAILURE(EnterAndStart(1, 1, 1));
    Away(15);
    ASSERT_TRUE(RunNet([] { return Entered(UIWindowName::TipsDoubleButton); }));
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickRight();
    ASSERT_TRUE(RunNet([this] { return Count(MessageDefine::Msg_BreakConnect) == 1; }, 3.0f));
    EXPECT_EQ(Requests("battle/result/upload"), 0u);
}
