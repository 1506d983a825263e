/*
 * Feeds server answers to the acceptance check and looks at three things: the verdict, the record
 * filled and the warning logged. An answer passes through stages, and the first that fails gives
 * the reason: the exchange, the JSON object, the code, success, the named fields, and last the
 * reading into the record. Check stops before the record, Read goes on to fill it, and RefusalText
 * picks what the player is told.
 */
#include "net/AcceptedAnswer.h"

#include <gtest/gtest.h>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "data/NetBaseData.h"

namespace {

struct CoinData {
    int64_t current_coin = 0;
    int64_t current_cash = 0;
};
JSON_RECORD(CoinData, current_coin, current_cash)
struct CoinCondom : NetBaseData {
    // Nested under data as in the answer, which is why the needed fields are named by paths such
    // as data.current_coin.
    CoinData data;
};
JSON_RECORD_DERIVED(CoinCondom, NetBaseData, data)

const AcceptedAnswer::Needs kCoins = {{"data.current_coin", AnswerField::Integer},
                                      {"data.current_cash", AnswerField::Integer}};

// An exchange that went through: no error, no message, just the text received.
NetResponse Answer(const std::string& data) {
    return NetResponse(false, "", data, false);
}

}  // namespace

TEST(AcceptedAnswerTest, OnlyACompleteAnswerWithCode200AndNoFalseSuccessIsAccepted) {
    struct Case {
        const char* name;
        NetResponse response;
        std::string reason;  // empty: accepted
    };
    const std::string coins = R"("data":{"current_coin":8765,"current_cash":4321})";
    // The code is looked at before success, so a refusal with both wrong is reported by its code.
    // A missing success is tolerated, but one that is present must be the text "true", not a flag.
    // Numbers are not converted: "8765" in quotes and 1.5 are refused, and so is 1e30, which is
    // far beyond the 64-bit limit of about 9.2e18.
    const std::vector<Case> cases = {
        {"accepted", Answer(R"({"code":"200","success":"true",)" + coins + "}"), ""},
        {"accepted without success", Answer(R"({"code":"200",)" + coins + "}"), ""},
        {"empty object", Answer("{}"), "no code"},
        {"missing data", Answer(R"({"code":"200","success":"true"})"), "data.current_coin is missing"},
        {"mistyped data", Answer(R"({"code":"200","success":"true","data":"lots"})"),
         "data.current_coin is missing"},
        {"mistyped field", Answer(R"({"code":"200","data":{"current_coin":"8765","current_cash":1}})"),
         "data.current_coin is not a whole number"},
        {"fraction", Answer(R"({"code":"200","data":{"current_coin":1.5,"current_cash":1}})"),
         "data.current_coin is not a whole number"},
        {"one field missing", Answer(R"({"code":"200","data":{"current_coin":1}})"),
         "data.current_cash is missing"},
        {"success false", Answer(R"({"code":"200","success":"false",)" + coins + "}"),
         "success is not \"true\""},
        {"success as a flag", Answer(R"({"code":"200","success":true,)" + coins + "}"),
         "success is not \"true\""},
        {"failure with an error text", Answer(R"({"success":"false","error":"database down"})"), "no code"},
        {"refusal code", Answer(R"({"code":"9","success":"false"})"), "the code is not \"200\""},
        {"numeric code", Answer(R"({"code":200,)" + coins + "}"), "the code is not \"200\""},
        {"garbled", NetResponse(true, "Connection error", "can not deCompress", true), "the exchange failed"},
        {"truncated", Answer(R"({"code":"200","data":{"current_co)"), "not a JSON object"},
        {"not an object", Answer("[1]"), "not a JSON object"},
        {"HTTP 500", NetResponse(true, "Connection error", "", false), "the exchange failed"},
        {"a field too large for its record",
         Answer(R"({"code":"200","data":{"current_coin":1e30,"current_cash":1}})"),
         "data.current_coin is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoinCondom out;
        // A mark that no answer here contains, so a refused answer that still wrote to the record
        // would show.
        out.data.current_coin = -1;
        // Made anew for each case and before the read, so the counts below belong to this answer
        // alone.
        engine::LogCapture log;
        bool accepted = AcceptedAnswer::Read(c.response, out, "Shop: coins", kCoins);
        EXPECT_EQ(accepted, c.reason.empty());
        if (accepted) {
            EXPECT_EQ(out.data.current_coin, 8765);
            EXPECT_EQ(out.data.current_cash, 4321);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
            continue;
        }
        EXPECT_EQ(out.data.current_coin, -1) << "a refused answer leaves the record alone";
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains("Shop: coins: the server's answer was not accepted (" + c.reason + ")"));
        // Several refused answers do contain 8765, the one with success false among them, so this
        // would catch a log that quotes the answer.
        EXPECT_FALSE(log.Contains("8765")) << "no value of the answer is logged";
    }
}

TEST(AcceptedAnswerTest, ARecordThatDoesNotReadWholeIsRefused) {
    // No field named, but the record's field cannot hold what came.
    CoinCondom out;
    // Without named fields the paths are not checked, so it is the reading into the record that
    // fails on a list where a number belongs.
    EXPECT_FALSE(AcceptedAnswer::Read(Answer(R"({"code":"200","data":{"current_coin":[1]}})"), out, "x"));
    // current_cash is absent here and the answer still passes: a field must be present only if it
    // is named.
    EXPECT_TRUE(AcceptedAnswer::Read(Answer(R"({"code":"200","data":{"current_coin":3}})"), out, "x"));
    EXPECT_EQ(out.data.current_coin, 3);
}

TEST(AcceptedAnswerTest, CheckNeedsOnlyTheEnvelopeUnlessFieldsAreNamed) {
    EXPECT_TRUE(AcceptedAnswer::Check(Answer(R"({"code":"200"})"), "x"));
    EXPECT_FALSE(AcceptedAnswer::Check(Answer(R"({})"), "x"));
    // The envelope alone lets a missing success pass; naming it as a field makes it required.
    EXPECT_FALSE(AcceptedAnswer::Check(Answer(R"({"code":"200"})"), "x", {{"success", AnswerField::Text}}));
    engine::JsonValue parsed;
    // An empty list and a false flag satisfy their needs, since presence and type are checked and
    // not the value.
    EXPECT_TRUE(AcceptedAnswer::Check(Answer(R"({"code":"200","data":{"list":[],"ok":false}})"), "x",
                                      {{"data.list", AnswerField::Array}, {"data.ok", AnswerField::Bool}},
                                      &parsed));
    EXPECT_TRUE(parsed["data"]["list"].is_array());
    EXPECT_FALSE(AcceptedAnswer::Check(Answer(R"({"code":"200","data":{"list":{}}})"), "x",
                                       {{"data.list", AnswerField::Array}}));
}

TEST(AcceptedAnswerTest, ARefusalIsToldWithTheExchangesMessageOrElseTheTerm) {
    // The translation differs from its key by the exclamation mark, so the test can tell a
    // looked-up text from the bare term.
    engine::LocalizationManager::ImportCSV("Key,Type,Desc,English\nUnable to claim,Text,,Unable to claim!\n");
    const NetResponse refused = Answer(R"({"code":"200","success":"false","data":{}})");
    // This exchange brought no message, so the translated term is used; the failed one below has
    // its own, and that goes first.
    EXPECT_EQ(AcceptedAnswer::RefusalText(refused, "Unable to claim"), "Unable to claim!");
    const NetResponse failed(true, "Not enough Cash", "", false);
    EXPECT_EQ(AcceptedAnswer::RefusalText(failed, "Unable to claim"), "Not enough Cash");
    // The imported terms are shared by the whole process and would otherwise reach later tests.
    engine::LocalizationManager::ResetForTests();
}
