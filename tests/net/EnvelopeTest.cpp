/*
 * Checks that Envelope reads and writes its code and success fields around payloads of different
 * types, and that defaults stay in place for fields an answer leaves out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Json.h"
#include "data/NetBaseData.h"

namespace {

struct Prize {
    // The defaults differ from the values in the answers, so a field that was not read can be told
    // from one that was.
    int item_id = 0;
    std::string name = "none";
};
// The order given here is the order in which the fields are written.
JSON_RECORD(Prize, item_id, name)

using PrizeCondom = Envelope<Prize>;
using PrizeListCondom = Envelope<std::vector<Prize>>;
using TextCondom = Envelope<std::string>;

}  // namespace

TEST(Envelope, ReadsItsPayloadAndKeepsTheEnvelopeDefaultsOfAShortAnswer) {
    struct Case {
        const char* json;
        std::string code, success;
        int item;
        std::string name;
        bool ok;
    };
    // The number 500 is read as the text "500" and the text "12" as the number 12. "x" can't
    // become a number, so the read fails, yet the code read before it is kept and item_id stays 0.
    const std::vector<Case> cases = {
        {R"({"code":"201","success":"false","data":{"item_id":7,"name":"bow"}})", "201", "false", 7, "bow", true},
        {R"({"data":{"item_id":3}})", "200", "true", 3, "none", true},
        {R"({"code":500,"data":{"item_id":"12"}})", "500", "true", 12, "none", true},  // the mapper's importers
        {R"({"code":"200"})", "200", "true", 0, "none", true},
        {R"({"code":"200","data":{"item_id":"x"}})", "200", "true", 0, "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new object for each row, so nothing carries over from the last answer.
        PrizeCondom answer;
        EXPECT_EQ(engine::JsonMapper::TryToObject(c.json, answer), c.ok);
        EXPECT_EQ(answer.code, c.code);
        EXPECT_EQ(answer.success, c.success);
        EXPECT_EQ(answer.data.item_id, c.item);
        EXPECT_EQ(answer.data.name, c.name);
    }
}

TEST(Envelope, WritesTheEnvelopeFieldsBeforeItsPayloadForAnyPayloadType) {
    PrizeListCondom list;
    list.data = {{1, "a"}, {2, "b"}};
    EXPECT_EQ(engine::JsonUtility::ToJson(list),
              R"({"code":"200","success":"true","data":[{"item_id":1,"name":"a"},{"item_id":2,"name":"b"}]})");
    TextCondom text;
    text.code = "1";
    text.data = "3;4";
    EXPECT_EQ(engine::JsonUtility::ToJson(text), R"({"code":"1","success":"true","data":"3;4"})");
    // Reading back what was just written must give the same values.
    TextCondom back = engine::JsonUtility::FromJson<TextCondom>(engine::JsonUtility::ToJson(text));
    EXPECT_EQ(back.code, "1");
    EXPECT_EQ(back.data, "3;4");
}
