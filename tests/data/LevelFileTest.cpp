/*
 * Checks the level table twice, on the levels shipped with the build and on a folder of
 * hand-written files with one good level among malformed ones. Both tests call Load() and then go
 * through LevelDic, which reads and judges a level file when that level is first asked for. A file
 * that is refused or absent shows as a null entry and a log line. The second test has to set its
 * asset folder and start its log capture before Load(), since it also checks that loading alone
 * reads no level.
 */
#include <set>

#include "DataTestSupport.h"
#include "data/TargetRecord.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class LevelFileTest : public DataTest {};

TEST_F(LevelFileTest, ShippedLevelsAreValidAndGetHarderAlongTheMap) {
    GameData& d = Load();
    std::set<std::string> templates;
    // The names to match are the mapper's values, so a TargetType of "Basic" passes if
    // "Target_Basic" is among them.
    for (const auto& [id, name] : TargetRecord::TargetMapper) templates.insert(name);
    ASSERT_EQ(d.LevelDic.size(), 240u);
    for (const auto& [n, info] : d.LevelDic) {
        SCOPED_TRACE(n);
        // ASSERT, not EXPECT: the checks below dereference info, and a refused level file would
        // make it null.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->levelId, n);
        EXPECT_EQ(templates.count("Target_" + info->TargetType), 1u);
        EXPECT_GE(info->TargetDistance, 8.0f);
        EXPECT_LE(info->taskTwoNum, info->hitChance);
        EXPECT_LE(info->WindMin, info->WindMax);
    }
    const LevelInfo& first = *d.LevelDic[1];
    const LevelInfo& last = *d.LevelDic[240];
    EXPECT_EQ(first.TargetType, "Basic");
    EXPECT_FLOAT_EQ(first.WindMax, 0);
    // Only the two ends of the map are compared: the last level must be more than 40 farther,
    // windier and on another target. A dip in between would not fail here.
    EXPECT_GT(last.TargetDistance, first.TargetDistance + 40);
    EXPECT_GT(last.WindMax, 4);
    EXPECT_NE(last.TargetType, "Basic");
    EXPECT_TRUE(d.SuperLevelDic.empty());
}

TEST_F(LevelFileTest, MalformedLevelFilesAreRejectedAndLoggedOthersTakeDefaults) {
    // Level files from a test assets folder; the database still comes from the build.
    auto assets = dir_ / "assets";
    engine::Application::SetAssetsPath(assets.string());
    engine::Application::SetStreamingAssetsPath(ARCHERY_STREAMING_DIR);
    struct Case {
        int level;
        const char* content;  // nullptr: no file
        const char* log;      // expected error fragment, nullptr: accepted
    };
    // Level 8 is refused because an absent levelId takes the default 1, which does not match the 8
    // in the file name. Level 7 gives its id and a distance only, which is enough to be accepted.
    const Case cases[] = {
        {1, R"({"levelId": 2, "hitChance": 6})", "rejected levels/level_1: its levelId is 2"},
        {2, "[1, 2]", "rejected levels/level_2: not a JSON object"},
        {3, "7", "rejected levels/level_3: not a JSON object"},
        {4, R"({"levelId": 4, "hitCh)", "rejected levels/level_4: not JSON"},
        {5, R"({"levelId": 5, "hitChance": "many"})", "rejected levels/level_5: hitChance"},
        {6, "", "rejected levels/level_6: not JSON"},
        {7, R"({"levelId": 7, "TargetDistance": 22.5})", nullptr},
        {8, R"({})", "rejected levels/level_8: its levelId is 1"},
    };
    for (const auto& c : cases) {
        if (!c.content) continue;
        auto file = assets / "Resources" / "levels" / ("level_" + std::to_string(c.level) + ".json");
        // An output stream does not create folders, so without this the files would silently not
        // be written.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before Load().
        std::ofstream(file) << c.content;
    }
    LogCapture cap;
    GameData& d = Load();
    // The start reads no level file: each is read, and judged, when its level is first asked for.
    EXPECT_EQ(d.LevelDic.ReadCount(), 0);
    EXPECT_FALSE(cap.Contains("rejected levels/"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        if (c.log) {
            // This at() call is the first use of the level, so it has to come before the log
            // check: it reads the file and writes the error.
            EXPECT_EQ(d.LevelDic.at(c.level), nullptr);
            EXPECT_TRUE(cap.Contains(LogLevel::Error, c.log));
        } else {
            // Ends the test if level 7 is null, because it is dereferenced after the loop.
            ASSERT_NE(d.LevelDic.at(c.level), nullptr);
        }
    }
    const LevelInfo& seven = *d.LevelDic.at(7);
    EXPECT_FLOAT_EQ(seven.TargetDistance, 22.5f);
    // The file did not name these fields, so 5, "Basic", 10, 10 and 1 are their defaults.
    EXPECT_EQ(seven.hitChance, 5);
    EXPECT_EQ(seven.TargetType, "Basic");
    EXPECT_EQ(seven.taskOneScore, 10);
    EXPECT_EQ(seven.taskThreeNum, 10);
    EXPECT_FLOAT_EQ(seven.targetMoveSpeed, 1);
    // An absent file also gives null, but as a warning, where a malformed one is an error.
    EXPECT_EQ(d.LevelDic.at(9), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "GameData: level resource levels/level_9 is missing"));
    EXPECT_TRUE(cap.Contains(", 240 levels read on first use"));
    // Asked again, a level is not read again.
    const int reads = d.LevelDic.ReadCount();
    EXPECT_EQ(d.LevelDic.at(7), d.LevelDic.find(7)->second);
    // A refusal is remembered like a good level: level 1 gives null again without another read.
    EXPECT_EQ(d.LevelDic.at(1), nullptr);
    EXPECT_EQ(d.LevelDic.ReadCount(), reads);
}

}  // namespace
