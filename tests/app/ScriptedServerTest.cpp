// The driver's scripted game server against the game's real HTTP client: the script's server commands
// decide the answers, and the runner's frames settle every exchange.
#include "archery/ScriptedServer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "archery/ScriptRunner.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "net/HttpNetWork.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

namespace fs = std::filesystem;

namespace {

// Each test loads a script, runs it to put the server's rules in place, sends requests through the
// real client and then steps frames until the answers land. The fixture owns the server and the
// runner that carries its commands; the client is the process-wide instance, fetched again after
// each reset so that no test keeps a stale pointer.
class ScriptedServerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("scripted_server");
        ASSERT_FALSE(dir_.empty());
        engine::Application::ResetForTests();
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::Settings::ResetForTests();
        HttpNetWork::ResetForTests();
        // Imports one term for the client's connection error, so a test can tell from
        // "T:connection" that the error text went through localization and is not a raw key.
        engine::LocalizationManager::ImportCSV("Key,Type,Desc,English\nConnection error,Text,,T:connection\n");
        net = HttpNetWork::GetInstance();
    }
    // The message centre and the engine are shut down while the runner and server still exist, and
    // the runner is reset before the server whose commands it holds. The settings and the client
    // are reset last, so the next test starts from defaults.
    void TearDown() override {
        UnsafeMsgCenter::Instance().Dispose();
        EngineTest::TearDown();
        runner.reset();
        server.reset();
        engine::Settings::ResetForTests();
        HttpNetWork::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }

    // Loads the script (and starts the server when it uses one); false with the reason in `err`.
    bool Load(const std::string& script) {
        // The old runner holds commands added by the old server, so it is dropped before the next
        // line replaces that server.
        runner.reset();
        server = std::make_unique<ScriptedServer>();
        ScriptRunner::Options o;
        o.out = &out;
        o.err = &err;
        runner = std::make_unique<ScriptRunner>(o);
        server->AddCommands(*runner);
        std::string error;
        if (!runner->Load(script, error)) {
            err << error;
            return false;
        }
        // The server starts only after a successful load, since the loaded lines decide whether it
        // is used. Scripts with nothing but "expect server" lines count as use too: their test
        // gets its request answered and recorded.
        if (server->Used()) server->Start(*runner);
        return true;
    }

    // Sends a form of these fields to the scripted server's `path`; the answer lands in the result.
    std::shared_ptr<std::optional<NetResponse>> Send(const std::string& path,
                                                     const std::vector<std::pair<std::string, std::string>>& fields,
                                                     int timeout = 15) {
        // The callback holds its own reference to this result, so an answer can still land after
        // the caller has dropped the returned pointer. The optional stays empty while the request
        // is pending, which is how tests tell waiting from failed.
        auto got = std::make_shared<std::optional<NetResponse>>();
        VTForm form;
        for (const auto& [k, v] : fields) form.AddField(k, v);
        net->Send(HttpNetWork::ServerBaseUrl() + path, std::move(form),
                  NetCallback(this, [got](NetResponse r) { *got = std::move(r); }), timeout);
        return got;
    }

    std::ostringstream out, err;
    std::unique_ptr<ScriptedServer> server;
    std::unique_ptr<ScriptRunner> runner;
    HttpNetWork* net = nullptr;

private:
    fs::path dir_;
};

// Gives an empty string when the document cannot be loaded. The exchange table below reads an
// empty string as "expect a network error", so a caller must make sure the document exists.
std::string Shipped(const std::string& document) {
    auto text = engine::Resources::Load<engine::TextAsset>("json/" + document);
    return text ? text->text() : "";
}

}  // namespace

// One-time answers come before the standing one even though the script gives b its standing reply
// first: b yields b1, b2, then b. For login the single queued answer is used up and the next
// request falls back to the shipped document.
TEST_F(ScriptedServerTest, EachPathGetsItsQueuedAnswersInOrderThenItsStandingOneThenTheShippedDefault) {
    ASSERT_TRUE(Load(R"(server reply a {"code":"200","n":"a"}
server reply b {"code":"200","n":"b"}
server reply-once b {"code":"200","n":"b1"}
server reply-once b {"code":"200","n":"b2"}
server reply-once login {"code":"200","n":"first login"}
)")) << err.str();
    ASSERT_EQ(runner->Run(), 0) << err.str();
    // Using the scripted server leaves this setting on.
    EXPECT_EQ(engine::Settings::GetString("dev_allow_plain_http"), "true");

    struct Exchange {
        const char* path;
        std::string data;  // the answer's JSON; empty: a network error
    };
    // Requests to a and b are interleaved to show that each path keeps its own queue: asking for a
    // between b1 and b2 does not use up an answer of b. The last row has neither a rule nor a
    // shipped default, so it must fail.
    const Exchange exchanges[] = {
        {"a", R"({"code":"200","n":"a"})"},
        {"b", R"({"code":"200","n":"b1"})"},
        {"a", R"({"code":"200","n":"a"})"},
        {"b", R"({"code":"200","n":"b2"})"},
        {"b", R"({"code":"200","n":"b"})"},
        {"login", R"({"code":"200","n":"first login"})"},
        {"login", Shipped("login")},
        {"verificationCode", Shipped("verificationcode")},
        {"nothing/scripted", ""},
    };
    // Every exchange is settled before the next is sent, so the table's order is also the order in
    // which the queued answers are taken.
    for (const Exchange& e : exchanges) {
        auto got = Send(e.path, {{"user_id", "42"}});
        // One frame settles the exchange: the answer is there when the frame runs.
        runner->StepFrames(1);
        ASSERT_TRUE(got->has_value()) << e.path;
        EXPECT_EQ((*got)->IsError, e.data.empty()) << e.path;
        EXPECT_EQ((*got)->NetWorkError, e.data.empty()) << e.path;
        EXPECT_EQ((*got)->Data, e.data) << e.path;
    }
    // Guards the table above: with an empty login document, its second login row would expect an
    // error instead of the shipped answer.
    EXPECT_FALSE(Shipped("login").empty());
}

// The delay of 0 only brings the server into use; it sets no answer, so the default still decides.
// For this path the type field picks the document: checkout gets ladder and realtime gets rank.
TEST_F(ScriptedServerTest, TheShippedDefaultCanDependOnARequestField) {
    ASSERT_TRUE(Load("server delay ladder/rank 0\n")) << err.str();
    ASSERT_EQ(runner->Run(), 0);
    for (const auto& [type, document] : {std::pair{"checkout", "ladder"}, std::pair{"realtime", "rank"}}) {
        auto got = Send("ladder/rank", {{"type", type}});
        runner->StepFrames(1);
        ASSERT_TRUE(got->has_value());
        EXPECT_EQ((*got)->Data, Shipped(document)) << type;
    }
    // A type that has no document ends as a network error and does not fall back to one of the
    // other two.
    auto other = Send("ladder/rank", {{"type", "weekly"}});
    runner->StepFrames(1);
    ASSERT_TRUE(other->has_value());
    EXPECT_TRUE((*other)->NetWorkError);
}

// Both failures give the game the same flags and the same localized message. They differ only in
// Data: a dropped answer leaves it empty, while a garbled one arrives but cannot be unpacked, and
// Data then carries the client's own text.
TEST_F(ScriptedServerTest, DroppedAndGarbledAnswersReachTheGameAsConnectionErrors) {
    ASSERT_TRUE(Load("server fail drop\nserver garble garble\n")) << err.str();
    ASSERT_EQ(runner->Run(), 0);
    struct Case {
        const char* path;
        std::string data;
    };
    for (const Case& c : {Case{"drop", ""}, Case{"garble", "can not deCompress"}}) {
        auto got = Send(c.path, {{"k", "v"}});
        runner->StepFrames(1);
        ASSERT_TRUE(got->has_value()) << c.path;
        EXPECT_TRUE((*got)->IsError) << c.path;
        EXPECT_TRUE((*got)->NetWorkError) << c.path;
        EXPECT_EQ((*got)->Error, "T:connection") << c.path;
        EXPECT_EQ((*got)->Data, c.data) << c.path;
    }
}

// The two requests go out together. The slow answer is due at 2 s, within the limit; the late one
// is due at 20 s, so the client's 15 s limit ends it first.
TEST_F(ScriptedServerTest, ADelayRunsOnTheRealTimeClockAndOnePastTheTimeOutEndsTheRequest) {
    ASSERT_TRUE(Load(R"(server reply slow {"code":"200","n":"slow"}
server delay slow 2
server reply late {"code":"200","n":"late"}
server delay late 20
)")) << err.str();
    ASSERT_EQ(runner->Run(), 0);

    auto slow = Send("slow", {});
    auto late = Send("late", {}, 15);
    const double sent = engine::Time::realtimeSinceStartupAsDouble();
    runner->StepSeconds(1.9f);
    EXPECT_FALSE(slow->has_value());
    // Both requests are still held at 1.9 s; the next step passes 2 s and releases only the slow
    // one.
    EXPECT_EQ(server->server()->HeldCount(), 2u);
    runner->StepSeconds(0.2f);
    ASSERT_TRUE(slow->has_value());
    EXPECT_EQ((*slow)->Data, R"({"code":"200","n":"slow"})");

    runner->StepSeconds(12.8f);  // 14.9 s after sending
    EXPECT_FALSE(late->has_value());
    // Brings the total to 15.1 s, just past the limit, while the server's answer is still almost 5
    // s away.
    runner->StepSeconds(0.2f);
    ASSERT_TRUE(late->has_value());
    EXPECT_GE(engine::Time::realtimeSinceStartupAsDouble() - sent, 15.0);
    EXPECT_TRUE((*late)->IsError);
    EXPECT_TRUE((*late)->NetWorkError);
    EXPECT_EQ((*late)->Data, "");
    // The server lets go of the request the client gave up on.
    EXPECT_EQ(server->server()->HeldCount(), 0u);
}

TEST_F(ScriptedServerTest, AnExpectedFieldThatIsMissingOrDifferentFailsTheScript) {
    ASSERT_TRUE(Load(R"(expect server purchase/cash item_id 10101
expect server purchase/cash purchase_id 7
expect server purchase/cash receipt wrong
expect server reward/freeCoin type 3
expect server purchase/cash receipt {"order":"A1"}
)")) << err.str();
    // Sent after Load, which starts the server, but before Run, because the expect lines look at
    // the last request that has already come in.
    auto got = Send("purchase/cash", {{"item_id", "10101"}, {"receipt", R"({"order":"A1"})"}});
    runner->StepFrames(1);
    ASSERT_TRUE(got->has_value());

    EXPECT_EQ(runner->Run(), 1);
    const std::string report = err.str();
    EXPECT_EQ(report.find(":1:"), std::string::npos) << report;
    EXPECT_NE(report.find(":2: expect server purchase/cash purchase_id 7: failed: the last request to "
                          "purchase/cash has no field purchase_id; it has item_id, receipt"),
              std::string::npos)
        << report;
    // A secret value is shown by its length, also when it is wrong.
    EXPECT_NE(report.find(":3: expect server purchase/cash receipt wrong: failed: the last request to "
                          "purchase/cash has receipt=<14 bytes>"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(":4: expect server reward/freeCoin type 3: failed: no request to reward/freeCoin came"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find(":5:"), std::string::npos) << report;
}

// The rule for another path only brings the server into use; the request to purchase/cash has no
// rule of its own and is traced all the same. A value with a space is quoted, an empty one shows
// as null, and a secret shows its byte count, such as 18 for the receipt.
TEST_F(ScriptedServerTest, EveryRequestIsTracedWithItsFieldsInOrderAndSecretsAsTheirLength) {
    TraceCapture trace;
    ASSERT_TRUE(Load("server fail /prod/getAddressInfo\n")) << err.str();
    ASSERT_EQ(runner->Run(), 0);
    Send("purchase/cash", {{"user_id", "42"},
                           {"user_name", "Ann Lee"},
                           {"receipt", "RECEIPT-0123456789"},
                           {"code", "5d8b02"},
                           {"signal_token", "tok"},
                           {"item_id", ""}});
    runner->StepFrames(1);
    EXPECT_EQ(trace.Starting("server got"),
              std::vector<std::string>{"server got purchase/cash user_id=42 user_name=\"Ann Lee\" "
                                       "receipt=<18 bytes> code=<6 bytes> signal_token=<3 bytes> item_id=null"});
}

// Covers broken JSON, missing or surplus arguments, a delay that is negative or not a number, a
// path that climbs with "..", and an expectation without a value. Each must fail in Load, before
// the server starts.
TEST_F(ScriptedServerTest, BadServerLinesAreRefusedBeforeTheScriptRuns) {
    const char* bad[] = {
        "server reply a {not json",
        "server reply a",
        "server delay a soon",
        "server delay a -1",
        "server fail",
        "server fail a b",
        "server garble ../a",
        "expect server a field",
    };
    for (const char* line : bad) {
        // Errors pile up in this stream, so without clearing it an earlier line's message would
        // satisfy the check for this one.
        err.str("");
        EXPECT_FALSE(Load(line)) << line;
        EXPECT_NE(err.str().find("script:1:"), std::string::npos) << err.str();
    }
}
