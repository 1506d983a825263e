/*
 * Checks a key/value settings store fed by a JSON file and by overrides that win over it. The
 * fixture points the assets path at a temporary folder and resets the store, so a test writes
 * settings.json first and lets the first access load it. LogCapture objects collect the lines
 * logged while they are in scope, so they are created before the calls they watch.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::MakeTempDir("engine_settings");
        ASSERT_FALSE(dir_.empty());
        Application::SetAssetsPath(dir_.string());
        // The store is reached through static calls and would otherwise carry values and overrides
        // from one test into the next.
        Settings::ResetForTests();
    }
    void TearDown() override {
        Settings::ResetForTests();
        Application::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next call reads it.
    void WriteSettings(const std::string& json) { std::ofstream(dir_ / "settings.json") << json; }

    fs::path dir_;
};

TEST_F(SettingsTest, OverrideBeatsTheFileAndSurvivesAReload) {
    WriteSettings(R"({"server": "http://file.example", "channel": 0, "other": "kept"})");
    // The split is at the first '=', so the one in a=b stays in the value.
    EXPECT_TRUE(Settings::ApplyOverride("server=http://cli.example:8080/a=b"));
    Settings::Set("channel", "3");
    EXPECT_EQ(Settings::GetString("server"), "http://cli.example:8080/a=b");
    EXPECT_EQ(Settings::GetInt("channel"), 3);
    EXPECT_EQ(Settings::GetString("other"), "kept");

    WriteSettings(R"({"server": "http://changed.example"})");
    // A reload replaces what came from the file, so other disappears, while overrides stay on top.
    EXPECT_TRUE(Settings::Load((dir_ / "settings.json").string()));
    EXPECT_EQ(Settings::GetString("server"), "http://cli.example:8080/a=b");
    EXPECT_EQ(Settings::GetString("other", "gone"), "gone");
}

TEST_F(SettingsTest, GettersConvertTextNumbersAndBools) {
    WriteSettings(R"({"s": "text", "i": 42, "neg": "-5", "f": 1.5, "ftext": "2.25", "b": true,
                      "bTrue": "True", "bOne": "1", "bZero": 0, "bFalse": "false", "junk": "12abc",
                      "huge": 99999999999})");
    struct Case {
        const char* key;
        std::string asString;
        int asInt;      // default 7
        float asFloat;  // default -1
    };
    // A number in text must fill it: 12abc is not read as 12. 1.5 is no int, and 99999999999
    // overflows int but still converts to float.
    const Case cases[] = {
        {"s", "text", 7, -1.0f},      {"i", "42", 42, 42.0f},
        {"neg", "-5", -5, -5.0f},     {"f", "1.5", 7, 1.5f},
        {"ftext", "2.25", 7, 2.25f},  {"b", "true", 7, -1.0f},
        {"bTrue", "True", 7, -1.0f},  {"bOne", "1", 1, 1.0f},
        {"bZero", "0", 0, 0.0f},      {"bFalse", "false", 7, -1.0f},
        {"junk", "12abc", 7, -1.0f},  {"huge", "99999999999", 7, 99999999999.0f},
        {"absent", "dflt", 7, -1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Settings::GetString(c.key, "dflt"), c.asString) << c.key;
        EXPECT_EQ(Settings::GetInt(c.key, 7), c.asInt) << c.key;
        EXPECT_FLOAT_EQ(Settings::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
    }
    EXPECT_TRUE(Settings::GetBool("b"));
    EXPECT_TRUE(Settings::GetBool("bTrue"));
    EXPECT_TRUE(Settings::GetBool("bOne"));
    // The default is the opposite of the expected result, so falling back to it would fail the
    // test.
    EXPECT_FALSE(Settings::GetBool("bZero", true));
    EXPECT_FALSE(Settings::GetBool("bFalse", true));
    EXPECT_TRUE(Settings::GetBool("junk", true));
    EXPECT_FALSE(Settings::GetBool("s", false));
    EXPECT_TRUE(Settings::GetBool("absent", true));
}

TEST_F(SettingsTest, MissingOrBrokenFileGivesDefaultsAndALogLine) {
    {
        LogCapture cap;
        EXPECT_EQ(Settings::GetString("server", "none"), "none");
        EXPECT_EQ(cap.Count(LogLevel::Warning), 1u);
        // The missing file is reported on first use; a second read adds no warning.
        EXPECT_EQ(Settings::GetInt("x", 3), 3);
        EXPECT_EQ(cap.Count(LogLevel::Warning), 1u);
    }
    // JSON cut off after the colon fails to parse and logs an error, where the missing file gave a
    // warning.
    WriteSettings("{\"server\": ");
    LogCapture cap;
    EXPECT_FALSE(Settings::Load((dir_ / "settings.json").string()));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
    EXPECT_EQ(Settings::GetString("server", "none"), "none");
}

TEST_F(SettingsTest, NestedValuesAreIgnored) {
    WriteSettings(R"({"list": [1, 2], "obj": {"a": 1}, "flat": "yes"})");
    LogCapture cap;
    EXPECT_EQ(Settings::GetString("list", "no"), "no");
    EXPECT_EQ(Settings::GetString("obj", "no"), "no");
    EXPECT_EQ(Settings::GetString("flat"), "yes");
    EXPECT_EQ(cap.Count(LogLevel::Warning), 2u);
}

TEST_F(SettingsTest, OverridesLogKeyNamesButNeverValues) {
    WriteSettings("{}");
    LogCapture cap;
    EXPECT_TRUE(Settings::ApplyOverride("codec_key=s3cr3t-codec"));
    Settings::Set("server_token", "tok-123456");
    Settings::Set("server", "http://plain.example");
    EXPECT_TRUE(cap.Contains("codec_key"));
    EXPECT_TRUE(cap.Contains("server_token"));
    // Values stay out of the log even for a key as plain as server.
    for (const auto& line : cap.Lines()) {
        EXPECT_EQ(line.text.find("s3cr3t-codec"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("tok-123456"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("plain.example"), std::string::npos) << line.text;
    }
    EXPECT_EQ(Settings::GetString("codec_key"), "s3cr3t-codec");
}

TEST_F(SettingsTest, OverrideWithoutKeyIsRejected) {
    WriteSettings("{}");
    LogCapture cap;
    // No '=', a blank key, a key of spaces and an empty string: four rejects, one warning each.
    for (const char* bad : {"novalue", "=value", "  =x", ""})
        EXPECT_FALSE(Settings::ApplyOverride(bad)) << bad;
    EXPECT_EQ(cap.Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(Settings::ApplyOverride("empty="));
    // A key that is present but blank counts as set, so the default is not used.
    EXPECT_EQ(Settings::GetString("empty", "dflt"), "");
}

}  // namespace
