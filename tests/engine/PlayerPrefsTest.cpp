/*
 * Exercises the PlayerPrefs key-value store through its static calls and checks what ends up in
 * prefs.json. A typical test sets values, drops the in-memory copy with ReloadForTests and reads
 * them back, so the answers have to come from the file. Writes go through the background queue of
 * File, which is why a test that looks at the file itself first flushes the queue or calls Save.
 * The store, the persistent folder and the queue are process-wide, so the fixture points them at a
 * fresh temporary folder and resets them around each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SaveCommit.h"
#include "support/SaveFileTestSupport.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::MakeTempDir("engine_prefs");
        ASSERT_FALSE(dir_.empty());
        // A folder that does not exist yet: the first save creates it.
        Application::SetPersistentDataPath((dir_ / "data").string());
        PlayerPrefs::ResetForTests();
    }
    // Releasing the hold comes first, so a test that ended while holding the queue cannot leave
    // writes stuck for the tests after it. The folder goes last, once the store and the path no
    // longer refer to it.
    void TearDown() override {
        File::HoldBackgroundWritesForTests(false);
        PlayerPrefs::ResetForTests();
        Application::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }
    fs::path PrefsFile() const { return dir_ / "data" / "prefs.json"; }
    // Returns the raw bytes, or an empty string when the file is missing. It does not wait for
    // queued writes, so callers need a Save, a flush or a reload before it.
    std::string Slurp() const {
        std::ifstream in(PrefsFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Plants file contents behind the store's back. The folder has to be created here because a
    // stream does not create one, and the temporary stream closes at the end of the statement, so
    // the bytes are in place on return. Values already loaded stay in memory until a reload.
    void WriteRaw(const std::string& text) {
        fs::create_directories(dir_ / "data");
        std::ofstream(PrefsFile(), std::ios::binary) << text;
    }

    // Root of the test's files; the persistent folders "data" and "other" lie beneath it.
    fs::path dir_;
};

TEST_F(PlayerPrefsTest, ValuesAreSavedAtOnceAndSurviveAReload) {
    PlayerPrefs::SetInt("CURRENTBOW", 101);
    // The set only queues the write, so the file's existence can be checked only after the flush.
    ASSERT_TRUE(File::FlushBackgroundWrites());
    ASSERT_TRUE(fs::exists(PrefsFile()));
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("language", "english");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("BONUS_TIME", -7);

    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("CURRENTBOW"), 101);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("language"), "english");
    // An empty string is a stored value, not a missing key, so the default "dflt" must not come
    // back.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "dflt"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("BONUS_TIME"), -7);
    // Looks at the first entry the folder lists; a leftover temporary file listed there would fail
    // this.
    EXPECT_EQ(fs::directory_iterator(dir_ / "data")->path().filename(), "prefs.json");
}

TEST_F(PlayerPrefsTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetInt("n", 5);
    PlayerPrefs::SetFloat("f", 1.5f);
    PlayerPrefs::SetString("s", "12");

    // Nothing is converted between types: the int 5 is not read as 5.0, and the string "12" is not
    // parsed into 12.
    EXPECT_EQ(PlayerPrefs::GetString("n", "none"), "none");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("n", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("f", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("s", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));

    // Setting another type replaces the value and its type.
    PlayerPrefs::SetString("n", "five");
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("n", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("n"), "five");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllAreSaved) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    // The reload makes the deletion count only if it reached the file, and "b" shows that the
    // other entry was written along with it.
    PlayerPrefs::ReloadForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::ReloadForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // The store has to stay usable after being emptied, down to saving new keys.
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST_F(PlayerPrefsTest, DamagedFileWithoutALastGoodCopyGivesDefaultsAndIsKeptAside) {
    // Three kinds of damage: an object cut short, valid JSON that is not an object, and binary
    // bytes. The last one passes its length, 2 + 7 = 9, because a string built from the bare
    // literal would stop at the leading zero byte.
    for (const std::string& damaged :
         {std::string("{\"a\": {\"int\": 1"), std::string("[1,2]"), std::string("\x00\x01garbage", 9)}) {
        WriteRaw(damaged);
        PlayerPrefs::ReloadForTests();
        LogCapture cap;
        EXPECT_EQ(PlayerPrefs::GetInt("a", 42), 42);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_EQ(PlayerPrefs::GetString("b", "d"), "d");
        // With no change made, Save must not put an empty prefs.json where the damaged one was.
        PlayerPrefs::Save();
        const size_t errors = cap.Count(LogLevel::Error);
        EXPECT_GE(errors, 1u);
        EXPECT_TRUE(HasDamagedCopy(dir_ / "data", "prefs.json", damaged));
        EXPECT_FALSE(fs::exists(PrefsFile())) << "nothing was changed yet";

        // A set after the damage starts a new file. The error count taken above must not grow, so
        // neither this save nor the reload complains again.
        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::ReloadForTests();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        EXPECT_EQ(cap.Count(LogLevel::Error), errors);
    }
}

TEST_F(PlayerPrefsTest, MalformedEntriesWithoutALastGoodCopyAreDroppedAndTheRestKept) {
    const std::string text =
        R"({"ok": {"int": 7}, "big": {"int": 99999999999}, "odd": {"bool": true}, "txt": {"string": 5}})";
    // No reload is needed here: nothing has been read since SetUp, so the first GetInt loads this
    // text. Of its four entries only "ok" fits; 99999999999 exceeds the int maximum of 2147483647,
    // "bool" is not an accepted type, and "txt" holds a number under "string".
    WriteRaw(text);
    LogCapture cap;
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    EXPECT_FALSE(PlayerPrefs::HasKey("odd"));
    EXPECT_FALSE(PlayerPrefs::HasKey("txt"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "kept 1 entries of the damaged file, ignored 3"));
    EXPECT_TRUE(HasDamagedCopy(dir_ / "data", "prefs.json", text));
}

TEST_F(PlayerPrefsTest, UnusualValuesSaveAndReload) {
    // JSON has no number for NaN or infinity, so these two need another spelling that still leaves
    // the file valid JSON, as checked further down.
    PlayerPrefs::SetFloat("nan", std::nanf(""));
    PlayerPrefs::SetFloat("inf", -INFINITY);
    PlayerPrefs::SetInt("min", INT32_MIN);
    PlayerPrefs::SetString("utf8", "\xE4\xB8\xAD\xE6\x96\x87 \"quoted\"\n");
    // The literal is split because b is a hex digit and would otherwise be swallowed by the \xFF
    // escape.
    PlayerPrefs::SetString("broken",
                           "a\xFF"
                           "b");  // not UTF-8: kept with a replacement character
    PlayerPrefs::SetString("plain \"key\"\t\\", "controls \x01\x1f\b\f\r\x7f /");
    PlayerPrefs::SetFloat("small", 1.0e-7f);
    PlayerPrefs::SetFloat("whole", 3.0f);
    PlayerPrefs::ReloadForTests();
    // NaN never equals itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -INFINITY);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetString("utf8"), "\xE4\xB8\xAD\xE6\x96\x87 \"quoted\"\n");
    EXPECT_EQ(PlayerPrefs::GetString("broken"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(PlayerPrefs::GetString("plain \"key\"\t\\"), "controls \x01\x1f\b\f\r\x7f /");
    // Compared exactly, not nearly: the text written for a float must read back as the same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("small"), 1.0e-7f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
    // The file is laid out as the JSON library lays out the same document, whoever reads it.
    const std::string text = Slurp();
    // Checked first because parse throws on invalid text. The comparison after it is byte for
    // byte, so escapes, number format, the one-tab indent and the library's sorted key order all
    // have to match.
    ASSERT_TRUE(nlohmann::json::accept(text));
    EXPECT_EQ(text, nlohmann::json::parse(text).dump(1, '\t'));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    EXPECT_EQ(Slurp(), "{}");
}

TEST_F(PlayerPrefsTest, ChangingThePersistentFolderSwitchesStores) {
    // The same key holds 1 in "data" and 2 in "other"; going back must show 1, so neither folder's
    // values leak into the other.
    PlayerPrefs::SetInt("k", 1);
    Application::SetPersistentDataPath((dir_ / "other").string());
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    PlayerPrefs::SetInt("k", 2);
    Application::SetPersistentDataPath((dir_ / "data").string());
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
}

TEST_F(PlayerPrefsTest, InsideACommitEachFolderKeepsWhatWasSetThere) {
    const std::string data = (dir_ / "data").string(), other = (dir_ / "other").string();
    fs::create_directories(other);
    {
        SaveCommit commit("two folders");
        PlayerPrefs::SetInt("k", 1);
        PlayerPrefs::SetInt("only_data", 3);
        Application::SetPersistentDataPath(other);
        EXPECT_FALSE(PlayerPrefs::HasKey("k"));
        PlayerPrefs::SetInt("k", 2);
        Application::SetPersistentDataPath(data);
        // Read back from what the open commit holds for the file.
        EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
        // Setting "k" again after the round trip must keep "only_data", which was set on the first
        // visit. That works only if the store was refilled from the commit's held contents, since
        // the disk still has no file.
        PlayerPrefs::SetInt("k", 4);
        EXPECT_FALSE(fs::exists(PrefsFile()));
        ASSERT_TRUE(commit.Commit());
    }
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("only_data"), 3);
    Application::SetPersistentDataPath(other);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("only_data"));
}

TEST_F(PlayerPrefsTest, FailedSaveIsRetriedBySave) {
    // A file in place of the persistent folder makes the save fail.
    std::ofstream(dir_ / "data") << "x";
    LogCapture cap;
    // The set reports the failed write in the log, yet the value stays readable from memory.
    PlayerPrefs::SetInt("k", 5);
    EXPECT_GE(cap.Count(LogLevel::Error), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);

    fs::remove(dir_ / "data");
    // Nothing has changed since the failed attempt, so Save must remember that the file is still
    // behind.
    PlayerPrefs::Save();
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
}

}  // namespace

TEST_F(PlayerPrefsTest, SettingTheValueAlreadyStoredDoesNotRewriteTheFile) {
    PlayerPrefs::SetString("language", "english");
    ASSERT_TRUE(File::FlushBackgroundWrites());
    auto written = fs::last_write_time(PrefsFile());
    // Moving the time back an hour makes a rewrite visible even where file times are coarse. It is
    // read back afterwards because the file system may round what was set.
    fs::last_write_time(PrefsFile(), written - std::chrono::hours(1));
    auto aged = fs::last_write_time(PrefsFile());
    PlayerPrefs::SetString("language", "english");
    ASSERT_TRUE(File::FlushBackgroundWrites());
    EXPECT_EQ(fs::last_write_time(PrefsFile()), aged);
    PlayerPrefs::SetInt("language", 1);  // same key, another type: a change
    ASSERT_TRUE(File::FlushBackgroundWrites());
    EXPECT_NE(fs::last_write_time(PrefsFile()), aged);
}

TEST_F(PlayerPrefsTest, ChangesAreQueuedForTheDiskAndSaveWaitsForThem) {
    File::HoldBackgroundWritesForTests(true);
    PlayerPrefs::SetInt("newlevel", 2);
    PlayerPrefs::SetString("CURRENT_LEVEL_", "2!1,3;2,0");
    EXPECT_FALSE(fs::exists(PrefsFile()));
    EXPECT_EQ(PlayerPrefs::GetInt("newlevel"), 2);
    // Called while the hold is still on, Save must get both values to disk itself; the parse below
    // has no flush before it.
    PlayerPrefs::Save();
    File::HoldBackgroundWritesForTests(false);
    auto doc = nlohmann::json::parse(Slurp());
    EXPECT_EQ(doc["newlevel"]["int"], 2);
    EXPECT_EQ(doc["CURRENT_LEVEL_"]["string"], "2!1,3;2,0");
}

TEST_F(PlayerPrefsTest, QueuedSaveThatFailsIsRetriedBySave) {
    // A folder in place of the file makes the queued write fail at its rename.
    fs::create_directories(PrefsFile());
    LogCapture cap;
    PlayerPrefs::SetInt("k", 5);
    // Save waits for the queued write, so its failure is known and logged by the time the count is
    // checked.
    PlayerPrefs::Save();
    EXPECT_GE(cap.Count(LogLevel::Error), 1u);

    // Removes the folder only if it is empty, which clears the way for the second Save to write
    // the still unsaved value.
    fs::remove(PrefsFile());
    PlayerPrefs::Save();
    EXPECT_TRUE(fs::is_regular_file(PrefsFile()));
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
}
