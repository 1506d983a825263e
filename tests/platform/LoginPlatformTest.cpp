/*
 * Runs platform logins for several channels and checks the result messages they send. A test picks
 * the channel in the settings, starts the login, then plays the platform's part by calling the
 * bridge by method name or by letting frames pass until the time-out. The message log must exist
 * before Login is called, because some channels answer within that call. An attempt gives one
 * result, and answers that come after it are ignored.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/GameData.h"
#include "engine/Settings.h"
#include "platform/PlatformTestSupport.h"
#include "shell/MessageDefine.h"

class LoginPlatformTest : public PlatformTest {
protected:
    // The channel is stored as the enum's number in text form. GameData is reset after the setting
    // is written, so that it takes up the new channel.
    static void UseChannel(AppChannel channel) {
        engine::Settings::Set("project_channel", std::to_string(static_cast<int>(channel)));
        GameData::ResetForTests();
    }
    // Lists the login results in order of arrival; an empty list means that no answer has been
    // sent yet.
    static std::vector<bool> Results(const MessageLog& log) {
        return log.Payloads<bool>(MessageDefine::Msg_PlatformLoginResult);
    }
};

TEST_F(LoginPlatformTest, ChannelsWithoutAnAccountSystemSucceedAtOnce) {
    for (AppChannel channel : {AppChannel::GooglePlay, AppChannel::AppStore}) {
        SCOPED_TRACE(AppChannelName(channel));
        UseChannel(channel);
        MessageLog log({MessageDefine::Msg_PlatformLoginResult});
        // No frame runs between this call and the check, so the success has to be sent from inside
        // Login.
        LoginPlatform::Login();
        EXPECT_EQ(Results(log), std::vector<bool>{true});
    }
}

TEST_F(LoginPlatformTest, AnOppoLoginAnswersOnceOnSuccessAndOnEveryFailure) {
    using Answer = std::pair<const char*, const char*>;
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::vector<bool> results;
        float secondsAfter = 0;  // waited after the answers
    };
    // Success needs both the login result and an id, in either order; a "false" for either ends
    // the attempt. The waits of 10.5 seconds outlast the default time-out, and the wait of 30
    // shows that a success also stops the timer.
    const Case cases[] = {
        {"login and id", {{"OppoLoginResult", "true"}, {"OnGetOppoId", "ssoid-1"}}, {true}},
        {"refused login", {{"OppoLoginResult", "false"}}, {false}},
        {"refused id", {{"OppoLoginResult", "true"}, {"OnGetOppoId", "false"}}, {false}},
        {"id reported before the login result",
         {{"OnGetOppoId", "ssoid-1"}, {"OppoLoginResult", "true"}},
         {true}},
        {"no answer at all", {}, {false}, 10.5f},
        {"no id after the login", {{"OppoLoginResult", "true"}}, {false}, 10.5f},
        {"a success is not followed by a time-out",
         {{"OppoLoginResult", "true"}, {"OnGetOppoId", "s"}},
         {true},
         30},
    };
    UseChannel(AppChannel::OPPO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the state of the previous row's attempt, so its timer or step cannot answer for
        // this one.
        LoginPlatform::ResetForTests();
        MessageLog log({MessageDefine::Msg_PlatformLoginResult});
        LoginPlatform::Login();
        for (const auto& [method, arg] : c.answers) {
            // Lets a frame pass before each answer, so it arrives after Login has returned, with
            // the attempt still running.
            Frame();
            Bridge()->CallByName(method, arg);
        }
        for (float t = 0; t < c.secondsAfter; t += 0.5f) Frame(0.5f);
        // Late answers of a finished attempt change nothing.
        Bridge()->CallByName("OppoLoginResult", "true");
        Bridge()->CallByName("OnGetOppoId", "late");
        // Checked after the late answers, so a repeated result would show up as an extra entry.
        EXPECT_EQ(Results(log), c.results);
        EXPECT_EQ(LoginOPPO::step, LoginOPPO::Step::None);
    }
}

TEST_F(LoginPlatformTest, TheOppoTimeOutIsASetting) {
    UseChannel(AppChannel::OPPO);
    engine::Settings::Set("oppo_login_timeout", "3");
    MessageLog log({MessageDefine::Msg_PlatformLoginResult});
    LoginPlatform::Login();
    // Five half-second frames make 2.5 seconds, short of the limit of 3; two more make 3.5 and
    // pass it.
    Frames(5, 0.5f);
    EXPECT_TRUE(Results(log).empty());
    Frames(2, 0.5f);
    EXPECT_EQ(Results(log), std::vector<bool>{false});
}

TEST_F(LoginPlatformTest, RetriesEndAfterTheLimitOfFailuresInARow) {
    engine::Settings::Set("platform_login_retries", "2");
    std::vector<bool> canRetry;
    for (int i = 0; i < 3; ++i) {
        LoginPlatform::LoginFailed();
        canRetry.push_back(LoginPlatform::CanRetry());
    }
    // A limit of 2 permits two retries after the first attempt, so the third failure in a row is
    // the one that ends them. A success sets the count back to zero.
    EXPECT_EQ(canRetry, (std::vector<bool>{true, true, false}));
    LoginPlatform::LoginSuccess();
    EXPECT_TRUE(LoginPlatform::CanRetry());
    EXPECT_EQ(LoginPlatform::failedAttempts, 0);
}

TEST_F(LoginPlatformTest, ATolvaLoginIsAnsweredByItsResultAndASwitchBreaksTheConnection) {
    UseChannel(AppChannel::TOLVA);
    MessageLog log({MessageDefine::Msg_PlatformLoginResult, MessageDefine::Msg_BreakConnect});
    LoginPlatform::Login();
    EXPECT_TRUE(log.seen.empty());
    Bridge()->CallByName("TolvaLoginResult", "true");
    EXPECT_EQ(Results(log), std::vector<bool>{true});
    // A "switch" after a finished login adds no second result; it asks for the connection to be
    // broken instead.
    Bridge()->CallByName("TolvaLoginResult", "switch");
    EXPECT_EQ(Results(log), std::vector<bool>{true});
    EXPECT_EQ(log.Count(MessageDefine::Msg_BreakConnect), 1u);
}
