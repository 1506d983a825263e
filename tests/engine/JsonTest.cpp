/*
 * Checks how C++ records become JSON text and come back, through two front ends that share the
 * registered field lists. JsonUtility accepts a value only when its JSON type suits the field,
 * while JsonMapper also converts certain scalars, such as the text "42" into an int. Expected
 * output is compared byte for byte, so field order, number format and escaping are all part of the
 * contract. Bad input is checked in two forms: the Try functions return false and can fill an
 * error text, and FromJson, ToObject and ToData throw JsonError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Json.h"

using namespace engine;

namespace jsontest {

// The defaults are not empty, so a test can tell a field that was absent from the input from one
// that was read as an empty text.
struct NetBaseData {
    std::string code = "200";
    std::string success = "true";
};
// The names given here are the JSON keys. They are listed in member order, and the expected texts
// in the tests depend on that order.
JSON_RECORD(NetBaseData, code, success)

struct OwnItem {
    int id = 0;
    int exp = 0;
    int cate_id = 0;
};
JSON_RECORD(OwnItem, id, exp, cate_id)

struct OwnData {
    std::vector<OwnItem> items;
};
JSON_RECORD(OwnData, items)

struct OwnWrapper : NetBaseData {
    OwnData data;
};
JSON_RECORD_DERIVED(OwnWrapper, NetBaseData, data)

struct BareWrapper : NetBaseData {};
// A derived record without fields of its own still has to be registered, or it would have no field
// list to write. Its output is just the base's fields.
JSON_RECORD_DERIVED(BareWrapper, NetBaseData)

enum class Rank { Bronze = 0, Gold = 7 };

// zeta stands before alpha on purpose: output sorted by name would fail the order test. The
// integer members differ in width and sign so that range checks can be tested at each limit.
struct Scalars {
    std::string zeta = "z";
    int alpha = 1;
    int64_t big = 0;
    uint8_t small = 0;
    uint32_t count = 0;
    // 0.5 is exact in binary, so the tests can compare it with == and no tolerance.
    float ratio = 0.5f;
    double distance = 0;
    bool on = false;
    Rank rank = Rank::Bronze;
};
JSON_RECORD(Scalars, zeta, alpha, big, small, count, ratio, distance, on, rank)

struct Shapes {
    std::vector<std::vector<int>> grid;
    // The optional element keeps a null row apart from an empty one: [[1,2],null,[]] gives a
    // vector, no value, and an empty vector.
    std::vector<std::optional<std::vector<int>>> rows;
    std::optional<int> level;
    std::shared_ptr<OwnItem> best;
    std::map<std::string, int> counts;
    std::vector<std::string> names;
    JsonValue extra;
};
JSON_RECORD(Shapes, grid, rows, level, best, counts, names, extra)

struct Texts {
    std::string text;
};
JSON_RECORD(Texts, text)

}  // namespace jsontest

using namespace jsontest;

TEST(Json, WritesFieldsInDeclarationOrder) {
    OwnData own;
    own.items = {{10101, 1, 101}, {20101, 1, 201}};
    const std::string text = JsonUtility::ToJson(own);
    EXPECT_EQ(text, R"({"items":[{"id":10101,"exp":1,"cate_id":101},{"id":20101,"exp":1,"cate_id":201}]})");

    Scalars s;
    // The lowest int64_t has no positive counterpart in the same type, so a writer that negates
    // first and then prints digits would overflow.
    s.big = std::numeric_limits<int64_t>::min();
    // 4000000000 is above the int maximum of 2147483647; written through a signed 32-bit type it
    // would come out negative.
    s.count = 4000000000u;
    s.on = true;
    s.rank = Rank::Gold;
    s.distance = 0.1;
    EXPECT_EQ(JsonUtility::ToJson(s),
              R"({"zeta":"z","alpha":1,"big":-9223372036854775808,"small":0,"count":4000000000,)"
              R"("ratio":0.5,"distance":0.1,"on":true,"rank":7})");

    OwnData back = JsonUtility::FromJson<OwnData>(text);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[1].cate_id, 201);
}

TEST(Json, PrettyOutputIndentsByFourSpaces) {
    EXPECT_EQ(JsonUtility::ToJson(NetBaseData{}, true),
              "{\n    \"code\": \"200\",\n    \"success\": \"true\"\n}");
}

TEST(Json, MissingFieldsKeepDefaultsAndUnknownFieldsAreIgnored) {
    NetBaseData base = JsonUtility::FromJson<NetBaseData>("{}");
    EXPECT_EQ(base.code, "200");
    EXPECT_EQ(base.success, "true");

    // The unknown key holds nested data, so the reader has to pass over a whole subtree and still
    // pick up alpha.
    Scalars s = JsonMapper::ToObject<Scalars>(R"({"alpha":5,"unknown":{"deep":[1,2]},"zz":null})");
    EXPECT_EQ(s.alpha, 5);
    EXPECT_EQ(s.zeta, "z");
    EXPECT_EQ(s.ratio, 0.5f);

    // null leaves a plain field as it was.
    Scalars nulls = JsonUtility::FromJson<Scalars>(R"({"zeta":null,"alpha":null})");
    EXPECT_EQ(nulls.zeta, "z");
    EXPECT_EQ(nulls.alpha, 1);
}

TEST(Json, DerivedRecordWritesBaseFieldsFirstAndReadsThem) {
    OwnWrapper w;
    w.code = "201";
    w.data.items = {{1, 2, 3}};
    EXPECT_EQ(JsonUtility::ToJson(w),
              R"({"code":"201","success":"true","data":{"items":[{"id":1,"exp":2,"cate_id":3}]}})");
    EXPECT_EQ(JsonUtility::ToJson(BareWrapper{}), R"({"code":"200","success":"true"})");

    // Leaves out code in the base, and exp in the list item, to show that defaults survive at both
    // levels.
    OwnWrapper read = JsonUtility::FromJson<OwnWrapper>(R"({"success":"false","data":{"items":[{"id":9}]}})");
    EXPECT_EQ(read.code, "200");
    EXPECT_EQ(read.success, "false");
    ASSERT_EQ(read.data.items.size(), 1u);
    EXPECT_EQ(read.data.items[0].id, 9);
    EXPECT_EQ(read.data.items[0].exp, 0);
}

TEST(Json, NestedListsOptionalsAndMapsRoundTrip) {
    const std::string text =
        R"({"grid":[[1],[],[2,3]],"rows":[[1,2],null,[]],"level":null,"best":{"id":4,"exp":5,"cate_id":6},)"
        R"("counts":{"b":2,"a":1},"names":[],"extra":{"k":[true,null]}})";
    Shapes s = JsonUtility::FromJson<Shapes>(text);
    ASSERT_EQ(s.grid.size(), 3u);
    EXPECT_EQ(s.grid[2], (std::vector<int>{2, 3}));
    ASSERT_EQ(s.rows.size(), 3u);
    // Comparing an optional with a plain vector is false when the optional is empty, so this also
    // proves that the row has a value.
    EXPECT_EQ(s.rows[0], (std::vector<int>{1, 2}));
    EXPECT_FALSE(s.rows[1].has_value());
    ASSERT_TRUE(s.rows[2].has_value());
    EXPECT_TRUE(s.rows[2]->empty());
    EXPECT_FALSE(s.level.has_value());
    ASSERT_NE(s.best, nullptr);
    EXPECT_EQ(s.best->cate_id, 6);
    EXPECT_EQ(s.counts.at("a"), 1);
    EXPECT_EQ(s.extra["k"][0], true);

    // Maps write in key order; everything else comes back as it was read.
    EXPECT_EQ(
        JsonUtility::ToJson(s),
        R"({"grid":[[1],[],[2,3]],"rows":[[1,2],null,[]],"level":null,"best":{"id":4,"exp":5,"cate_id":6},)"
        R"("counts":{"a":1,"b":2},"names":[],"extra":{"k":[true,null]}})");
}

TEST(Json, UnsetOptionalsWriteNullAndNullClearsThem) {
    EXPECT_EQ(JsonUtility::ToJson(Shapes{}),
              R"({"grid":[],"rows":[],"level":null,"best":null,"counts":{},"names":[],"extra":null})");

    Shapes s;
    s.level = 3;
    s.best = std::make_shared<OwnItem>();
    // A second owner of the same item, used below to see whether a later read writes into the old
    // object or puts a new one in its place.
    auto shared = s.best;
    ASSERT_TRUE(JsonUtility::TryFromJson(R"({"level":null,"best":null})", s));
    EXPECT_FALSE(s.level.has_value());
    EXPECT_EQ(s.best, nullptr);

    // A read never changes an object that other owners still hold.
    s.best = shared;
    // After this read s.best has id 8 while shared still has id 0, so the two pointers must refer
    // to different objects.
    ASSERT_TRUE(JsonUtility::TryFromJson(R"({"best":{"id":8}})", s));
    EXPECT_EQ(s.best->id, 8);
    EXPECT_EQ(shared->id, 0);
}

TEST(Json, MapperImportersConvertScalarsThatUtilityRejects) {
    // One input with the outcome for the mapper. Where mapperOk is false, the expected values are
    // the record's defaults, because a refused conversion must not alter the field.
    struct Case {
        const char* text;
        bool mapperOk;
        const char* zeta;  // expected after the mapper's read
        int alpha;
        float ratio;
    };
    const Case cases[] = {
        {R"({"zeta":123})", true, "123", 1, 0.5f},
        {R"({"zeta":-5})", true, "-5", 1, 0.5f},
        {R"({"zeta":18446744073709551615})", true, "18446744073709551615", 1, 0.5f},
        {R"({"zeta":true})", true, "True", 1, 0.5f},
        {R"({"zeta":false})", true, "False", 1, 0.5f},
        {R"({"alpha":"42"})", true, "z", 42, 0.5f},
        {R"({"alpha":" -7 "})", true, "z", -7, 0.5f},
        {R"({"ratio":"1.25"})", true, "z", 1, 1.25f},
        {R"({"ratio":"3"})", true, "z", 1, 3.0f},
        // Not registered: fractions into texts, bad numeric texts, texts into bools.
        {R"({"zeta":1.5})", false, "z", 1, 0.5f},
        {R"({"alpha":"4x"})", false, "z", 1, 0.5f},
        {R"({"alpha":"2.5"})", false, "z", 1, 0.5f},
        {R"({"on":"true"})", false, "z", 1, 0.5f},
    };
    for (const auto& c : cases) {
        Scalars mapped;
        EXPECT_EQ(JsonMapper::TryToObject(c.text, mapped), c.mapperOk) << c.text;
        EXPECT_EQ(mapped.zeta, c.zeta) << c.text;
        EXPECT_EQ(mapped.alpha, c.alpha) << c.text;
        EXPECT_EQ(mapped.ratio, c.ratio) << c.text;

        // JsonUtility has to refuse the same input in all of these cases, including those the
        // mapper converts, and leave the defaults in place.
        Scalars strict;
        EXPECT_FALSE(JsonUtility::TryFromJson(c.text, strict)) << c.text;
        EXPECT_EQ(strict.zeta, "z") << c.text;
        EXPECT_EQ(strict.alpha, 1) << c.text;
        EXPECT_EQ(strict.ratio, 0.5f) << c.text;
    }
}

TEST(Json, NumbersGoIntoNumberFieldsOnlyWhenTheyFit) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Values sit at or just past a limit: 255 fits uint8_t and 256 does not, 2147483648 is one
    // more than int holds, 1e19 exceeds the int64_t maximum of about 9.22e18, and 1e39 exceeds the
    // float maximum of about 3.4e38. A number such as 5.0 has no fractional part and is accepted
    // for an int, 5.5 is not. An enum is range checked like an integer.
    const Case cases[] = {
        {R"({"ratio":7,"distance":-3})", true},
        {R"({"alpha":5.0})", true},
        {R"({"small":255,"count":4294967295})", true},
        {R"({"big":-9223372036854775808})", true},
        {R"({"alpha":5.5})", false},
        {R"({"alpha":2147483648})", false},
        {R"({"small":256})", false},
        {R"({"count":-1})", false},
        {R"({"big":1e19})", false},
        {R"({"ratio":1e39})", false},
        {R"({"rank":300000000000})", false},
        {R"({"on":1})", false},
    };
    for (const auto& c : cases) {
        // Both readers use the same record. That is harmless here because only the returned flags
        // are compared.
        Scalars s;
        EXPECT_EQ(JsonUtility::TryFromJson(c.text, s), c.ok) << c.text;
        EXPECT_EQ(JsonMapper::TryToObject(c.text, s), c.ok) << c.text;
    }
    Scalars s = JsonUtility::FromJson<Scalars>(R"({"ratio":7,"alpha":5.0,"rank":7})");
    EXPECT_EQ(s.ratio, 7.0f);
    EXPECT_EQ(s.alpha, 5);
    EXPECT_EQ(s.rank, Rank::Gold);
}

TEST(Json, FailedValueKeepsItsDefaultWhileTheRestIsRead) {
    OwnWrapper w;
    std::string error;
    EXPECT_FALSE(JsonUtility::TryFromJson(
        R"({"code":"500","data":{"items":[{"id":1},{"id":"two","exp":3},{"id":3}]}})", w, &error));
    // The path names members with dots and list positions from zero, so items[1] is the second
    // item. Reading goes on after the failure: that item's exp and the third item are still
    // filled.
    EXPECT_EQ(error, "data.items[1].id: expected an integer, got a text");
    EXPECT_EQ(w.code, "500");
    ASSERT_EQ(w.data.items.size(), 3u);
    EXPECT_EQ(w.data.items[1].id, 0);
    EXPECT_EQ(w.data.items[1].exp, 3);
    EXPECT_EQ(w.data.items[2].id, 3);

    // The error text still holds the earlier message, so the comparison below also shows that a
    // new failure replaces it.
    EXPECT_FALSE(JsonUtility::TryFromJson(R"({"data":[]})", w, &error));
    EXPECT_EQ(error, "data: expected an object, got an array");
    EXPECT_THROW(JsonMapper::ToObject<OwnWrapper>(R"({"data":{"items":{}}})"), JsonError);
}

TEST(Json, MalformedTextFailsSoftlyAndLeavesTheRecordUntouched) {
    // Mixes broken syntax with valid JSON whose top level is not an object. A top-level null fails
    // too, although a null field inside an object is merely skipped.
    const char* texts[] = {
        "{\"code\":", "can not deCompress", "", "   ", "{\"code\":\"1\"} trailing", "null", "[1,2]",
        "\"text\"",   "{'code':'1'}"};
    for (const char* text : texts) {
        NetBaseData base;
        // "keep" differs from the default "200", so resetting the record to its defaults would be
        // noticed as well as a partial read.
        base.code = "keep";
        std::string error;
        EXPECT_FALSE(JsonUtility::TryFromJson(text, base, &error)) << text;
        EXPECT_FALSE(JsonMapper::TryToObject(text, base)) << text;
        EXPECT_EQ(base.code, "keep") << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_THROW(JsonUtility::FromJson<NetBaseData>(text), JsonError) << text;
    }
}

TEST(Json, TextsAreEscapedAndUnicodeKeptAsIs) {
    Texts t;
    t.text = "say \"hi\" \\ tab\t line\n \x01 caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x8E\xAF";
    const std::string json = JsonUtility::ToJson(t);
    EXPECT_EQ(json,
              "{\"text\":\"say \\\"hi\\\" \\\\ tab\\t line\\n \\u0001 caf\xC3\xA9 \xE4\xB8\xAD "
              "\xF0\x9F\x8E\xAF\"}");
    EXPECT_EQ(JsonUtility::FromJson<Texts>(json).text, t.text);

    EXPECT_EQ(JsonUtility::FromJson<Texts>(R"({"text":"caf\u00e9 \ud83c\udfaf"})").text,
              "caf\xC3\xA9 \xF0\x9F\x8E\xAF");
    Texts bad;
    // The literal is split because b is a hex digit and would otherwise be taken into the \xFF
    // escape. The byte FF cannot occur in UTF-8, so the writer puts U+FFFD (EF BF BD) in its
    // place.
    bad.text =
        "a\xFF"
        "b";
    EXPECT_EQ(JsonUtility::ToJson(bad),
              "{\"text\":\"a\xEF\xBF\xBD"
              "b\"}");
}

TEST(Json, FloatsWriteTheShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    // Floats must be formatted as floats: 0.1f widened to double would print as
    // 0.10000000149011612. The value 2.0f keeps its ".0".
    const Case cases[] = {{0.1f, "0.1"},
                          {1.0f / 3.0f, "0.33333334"},
                          {2.0f, "2.0"},
                          {-1.5f, "-1.5"},
                          {1e-5f, "1e-05"},
                          {9999.98f, "9999.98"},
                          {3.4028235e38f, "3.4028235e+38"}};
    for (const auto& c : cases) {
        Scalars s;
        s.ratio = c.value;
        const std::string json = JsonUtility::ToJson(s);
        // The comma after the number is part of the search, so a longer text with surplus digits,
        // such as 0.333333343, would not match.
        EXPECT_NE(json.find(std::string("\"ratio\":") + c.text + ","), std::string::npos) << json;
        EXPECT_EQ(JsonUtility::FromJson<Scalars>(json).ratio, c.value) << json;
    }
    Scalars nan;
    // JSON has no notation for NaN, so null is written instead.
    nan.ratio = std::nanf("");
    EXPECT_NE(JsonUtility::ToJson(nan).find("\"ratio\":null"), std::string::npos);
}

TEST(Json, DynamicValuesReadMembersAsTextWhateverTheirType) {
    // Scalars come back as text, with booleans spelled "True" and "False". A null, a list, an
    // object or an absent member gives nullopt, and so does asking for a member of something that
    // is not an object.
    JsonValue v = JsonMapper::ToData(R"({"code":200,"text":"200","on":true,"off":false,"x":1.5,"neg":-3,)"
                                     R"("none":null,"list":[1],"obj":{}})");
    EXPECT_EQ(JsonMemberText(v, "code"), "200");
    EXPECT_EQ(JsonMemberText(v, "text"), "200");
    EXPECT_EQ(JsonMemberText(v, "on"), "True");
    EXPECT_EQ(JsonMemberText(v, "off"), "False");
    EXPECT_EQ(JsonMemberText(v, "x"), "1.5");
    EXPECT_EQ(JsonMemberText(v, "neg"), "-3");
    EXPECT_EQ(JsonMemberText(v, "none"), std::nullopt);
    EXPECT_EQ(JsonMemberText(v, "list"), std::nullopt);
    EXPECT_EQ(JsonMemberText(v, "obj"), std::nullopt);
    EXPECT_EQ(JsonMemberText(v, "missing"), std::nullopt);
    EXPECT_EQ(JsonMemberText(v["list"], "code"), std::nullopt);

    // Member order is kept through a round trip.
    EXPECT_EQ(JsonMapper::ToJson(JsonMapper::ToData(R"({"b":1,"a":2})")), R"({"b":1,"a":2})");

    // Starts with a recognisable value to show that a failed parse does not assign to its target.
    JsonValue kept = 5;
    std::string error;
    EXPECT_FALSE(JsonMapper::TryToData("{oops}", kept, &error));
    EXPECT_EQ(kept, 5);
    EXPECT_FALSE(error.empty());
    EXPECT_THROW(JsonMapper::ToData("[1,"), JsonError);
}

TEST(Json, RecordsConvertToAndFromJsonValues) {
    OwnItem item{1, 2, 3};
    JsonValue v = ToJsonValue(item);
    EXPECT_EQ(v["cate_id"], 3);
    // Replaces the number with a text, so the same value is refused under the Utility policy and
    // converted to 7 under the Mapper policy.
    v["id"] = "7";
    OwnItem back;
    EXPECT_FALSE(TryFromJsonValue(v, back, JsonReadPolicy::Utility()));
    EXPECT_TRUE(TryFromJsonValue(v, back, JsonReadPolicy::Mapper()));
    EXPECT_EQ(back.id, 7);
    EXPECT_EQ(JsonUtility::ToJson(std::vector<int>{1, 2}), "[1,2]");
}
