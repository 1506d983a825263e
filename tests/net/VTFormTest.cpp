/*
 * Checks the JSON text that VTForm builds. Fields are appended in call order as quoted strings,
 * AddJson can insert a nested object, and ReadyToSend closes the text and returns it. Some tests
 * compare the exact text; those with awkward values parse it back and count the fields, so that a
 * value cannot turn into structure.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/Json.h"
#include "net/VTForm.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Fields is a vector of pairs and not a map, so call order and repeated names reach the form
// unchanged.
std::string Build(const Fields& fields) {
    VTForm form;
    for (const auto& [k, v] : fields) form.AddField(k, v);
    return form.ReadyToSend();
}

}  // namespace

TEST(VTFormTest, WritesFieldsInCallOrderAsQuotedTexts) {
    struct Case {
        Fields fields;
        std::string expected;
    };
    // No fields give a lone closing brace, an empty value becomes the text "null", a repeated name
    // is written twice, and the invalid byte FF is replaced by U+FFFD.
    const std::vector<Case> cases = {
        {{}, "}"},
        {{{"user_id", "42"}, {"type", "1"}}, R"({"user_id":"42","type":"1"})"},
        {{{"a", ""}}, R"({"a":"null"})"},
        {{{"email", "x"}, {"email", "y"}}, R"({"email":"x","email":"y"})"},
        {{{"list", "[1,2]"}, {"obj", "{\"k\":1}"}}, R"({"list":"[1,2]","obj":"{\"k\":1}"})"},
        {{{"name", "弓 🏹"}}, "{\"name\":\"弓 🏹\"}"},
        {{{"ctl", "a\"b\\c\n\t\x01"}}, R"({"ctl":"a\"b\\c\n\t\u0001"})"},
        {{{"bad", "\xff"}}, "{\"bad\":\"\xEF\xBF\xBD\"}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Build(c.fields), c.expected);
}

TEST(VTFormTest, NameWithQuotesAndBracesCannotAddOrChangeFields) {
    const std::vector<std::string> hostile = {
        R"(x","user_id":"1)",
        R"({"user_id":"1"})",
        R"(x"},"code":"200","y":{")",
        "x\\\",\"admin\":\"true",
    };
    // Unescaped, the first name would end its string after x and add a second user_id of 1. The
    // field count and both values are therefore checked.
    for (const auto& name : hostile) {
        VTForm form;
        form.AddField("user_id", "42");
        form.AddField("user_name", name);
        engine::JsonValue j;
        ASSERT_TRUE(engine::TryParseJson(form.ReadyToSend(), j)) << name;
        ASSERT_EQ(j.size(), 2u) << name;
        EXPECT_EQ(j["user_id"], "42");
        EXPECT_EQ(j["user_name"], name);
    }
}

TEST(VTFormTest, NestedJsonGoesInOnlyThroughAddJson) {
    VTForm form;
    form.AddField("user_id", "42");
    form.AddJson("data", R"({"score":[10,9],"name":"a\"b"})");
    EXPECT_EQ(form.ReadyToSend(), R"({"user_id":"42","data":{"score":[10,9],"name":"a\"b"}})");
}

TEST(VTFormTest, AddJsonInsertsOnlyOneWellFormedObjectAndQuotesAnythingElse) {
    // Several entries begin with a complete object, so checking only the start would accept them.
    // The zero bytes are joined on separately because a string built from a literal would stop at
    // them.
    const std::vector<std::string> notOneObject = {
        R"({"a":1},"user_id":"999")",
        R"({"a":1}{"b":2})",
        R"({"a":1)",
        R"([1,2])",
        R"("text")",
        "42",
        "",
        R"({"a":1} x)",
        std::string(R"({"a":1})") + '\0' + R"(,"user_id":"999"})",
        std::string(R"({"a":1})") + '\0',
    };
    for (const auto& value : notOneObject) {
        VTForm form;
        form.AddField("user_id", "42");
        form.AddJson("data", value);
        engine::JsonValue j;
        ASSERT_TRUE(engine::TryParseJson(form.ReadyToSend(), j)) << value;
        ASSERT_EQ(j.size(), 2u) << value;
        EXPECT_EQ(j["user_id"], "42") << value;
        // A refused value comes back whole as one string, and an empty one as "null", just as with
        // AddField.
        EXPECT_EQ(j["data"], value.empty() ? "null" : value) << value;
    }
    VTForm spaced;
    spaced.AddJson("data", " {\"a\":[1,{\"b\":null}]}\n");
    engine::JsonValue j;
    ASSERT_TRUE(engine::TryParseJson(spaced.ReadyToSend(), j));
    // Reaching the inner null shows that the value went in as an object despite the surrounding
    // whitespace.
    EXPECT_EQ(j["data"]["a"][1]["b"], nullptr);
}

TEST(VTFormTest, ClosesOnceAndKeepsSetDataText) {
    VTForm form;
    form.AddField("k", "v");
    std::string first = form.ReadyToSend();
    // A second call must not append another closing brace.
    EXPECT_EQ(form.ReadyToSend(), first);
    EXPECT_EQ(form.GetData(), first);

    VTForm shot;
    shot.SetData(R"({"grade":10})");
    // SetData replaces the earlier text, and ReadyToSend adds no brace to it.
    shot.SetData(R"({"grade":11})");
    EXPECT_EQ(shot.ReadyToSend(), R"({"grade":11})");
    EXPECT_EQ(shot.ReadyToSend(), R"({"grade":11})");
}
