/*
 * Checks how owned items and unlocked levels start, change, reach the disk and survive damage. A
 * test calls Load(), changes the GameData it gets, then looks at the file, or calls Restart() and
 * Load() to see what a new run finds. Level progress is a text such as "3!1,3;2,0;3,0", the newest
 * level followed by level and star pairs, which a background writer stores in scrambled form;
 * owned items are plain JSON. Tests of red dots and milestones call Connect() to record what
 * GameData sends through its hooks.
 */
#include <algorithm>
#include <optional>

#include "DataTestSupport.h"
#include "data/StringEncrypt.h"
#include "engine/Codec.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "support/MessageLog.h"
#include "support/SaveFileTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Read, Exists and Write here take the place of the DataTest ones and flush the background writer
// first. A test that wants the disk as it is at that moment names DataTest:: explicitly.
class ProgressTest : public DataTest {
protected:
    // Red dots, equipped ids, messages and attribution events as the player data and centres would keep them.
    void Connect() {
        messages.emplace(std::vector<std::string>{"Msg_UpdateEquipDot", "Msg_SkuGot"});
        adjust.emplace(GameData::AdjustEvent, [this](const std::string& token) { events.push_back(token); });
        // The kind is the index into both arrays: 0 for bows, 1 for arrows, 2 for sights.
        equippedHook.emplace(GameData::EquippedCategory,
                             [this](EquipKind k) { return equipped[static_cast<int>(k)]; });
        // Hands out the address of the fixture's own list, so GameData edits the vector that the
        // test reads.
        dotList.emplace(GameData::DotList, [this](EquipKind k) { return &dots[static_cast<int>(k)]; });
        dotWrite.emplace(GameData::WriteDotRecord, [this] { ++dotWrites; });
    }
    void TearDown() override {
        // A test that left early on a failed ASSERT may still be holding the writer, so it is
        // released before anything else.
        engine::File::HoldBackgroundWritesForTests(false);
        // The hooks go in the reverse order of Connect(), while the members they capture still
        // exist. In a test that never connected, reset() does nothing.
        dotWrite.reset();
        dotList.reset();
        equippedHook.reset();
        adjust.reset();
        messages.reset();
        DataTest::TearDown();
    }
    std::string Scramble(const std::string& text) { return StringEncrypt::GetEncryptString(text, ""); }
    // Progress is saved by the background writer: looking at the disk directly lets it land first.
    std::string Read(const std::string& name) const {
        engine::File::FlushBackgroundWrites();
        return DataTest::Read(name);
    }
    bool Exists(const std::string& name) const {
        engine::File::FlushBackgroundWrites();
        return DataTest::Exists(name);
    }
    void Write(const std::string& name, const std::string& text) const {
        // A save still in the queue would otherwise land after this text and replace it.
        engine::File::FlushBackgroundWrites();
        DataTest::Write(name, text);
    }

    // Category ids indexed by kind, equal to the starting items. A test raises one to move the
    // limit below which an item gets no dot.
    int equipped[3] = {101, 201, 301};
    std::vector<int> dots[3];
    std::vector<std::string> events;
    // Counts calls to the hook, including those where the list did not change.
    int dotWrites = 0;
    std::optional<MessageLog> messages;
    // An override replaces its hook for as long as it exists, hence the optionals: they are filled
    // in Connect() and emptied in TearDown().
    std::optional<decltype(GameData::AdjustEvent)::Override> adjust;
    std::optional<decltype(GameData::EquippedCategory)::Override> equippedHook;
    std::optional<decltype(GameData::DotList)::Override> dotList;
    std::optional<decltype(GameData::WriteDotRecord)::Override> dotWrite;
};

TEST_F(ProgressTest, NewInstallStartsWithTheStartingItemsAndLevelOne) {
    GameData& d = Load();
    // Checked before the loop, because indexing a missing category would add it.
    ASSERT_EQ(d.OwnItemDic.size(), 3u);
    for (int cate : {101, 201, 301}) {
        // A category's first row is its id times 100 plus 1, so category 101 starts at row 10101.
        EXPECT_EQ(d.OwnItemDic[cate].id, cate * 100 + 1);
        EXPECT_EQ(d.OwnItemDic[cate].exp, 1);
    }
    EXPECT_EQ(d.localLevelStr, "1!1,0");
    EXPECT_EQ(d.ConvertLevelsToString(), "1!1,0");
    EXPECT_EQ(GameData::GetNewstLevel(), 1);
    EXPECT_TRUE(d.GetServerNormalLevel);
    EXPECT_EQ(d.GetOwneBowNum(), 1);
    EXPECT_EQ(d.GetOwneArrowNum(), 1);
    EXPECT_EQ(d.GetOwneSightNum(), 1);
}

TEST_F(ProgressTest, ProgressSurvivesARestartWithStarsButNotScores) {
    GameData& d = Load();
    d.UnlockLevel(2);
    d.UnlockLevel(3);
    LevelData one(1, 3, 41);
    // The flags, like the score 41, are set so that the checks after the restart can show they
    // were not stored.
    one.OneComplete = one.TwoComplete = one.ThreeComplete = true;
    d.ChangeLevelInfo(one);
    d.ChangeLevelInfo(LevelData(2, 2, 30));
    // Newest level 3, then level 1 with 3 stars, level 2 with 2 and level 3 with none.
    EXPECT_EQ(d.ConvertLevelsToString(), "3!1,3;2,2;3,0");
    std::string file = Read("UnlockLevelEncrypt.txt");
    EXPECT_EQ(file.find("1,3"), std::string::npos);  // scrambled, not plain
    EXPECT_EQ(StringEncrypt::GetDecryptString(file, "").value_or(""), "3!1,3;2,2;3,0");

    Restart();
    GameData& again = Load();
    EXPECT_EQ(again.localLevelStr, "3!1,3;2,2;3,0");
    EXPECT_EQ(GameData::GetNewstLevel(), 3);
    // 3 + 2 + 0 stars from the three entries.
    EXPECT_EQ(again.GetCurrentStars(), 5);
    LevelData back = again.GetLevelData(1);
    EXPECT_EQ(back.Star, 3);
    // The text has room for level and stars only, so the other fields come back at their defaults.
    EXPECT_EQ(back.Score, 0);
    EXPECT_FALSE(back.OneComplete || back.TwoComplete || back.ThreeComplete);
}

TEST_F(ProgressTest, ProgressSavesDoNotWaitForTheDiskAndLandBeforeAnyReadAndOnPause) {
    GameData& d = Load();
    engine::File::HoldBackgroundWritesForTests(true);
    d.ChangeLevelInfo(LevelData(1, 3, 40));
    d.UnlockLevel(2);
    // Uses the DataTest version, since the fixture's own Exists() would flush the held saves.
    // Memory, checked next, already has both changes.
    EXPECT_FALSE(DataTest::Exists("UnlockLevelEncrypt.txt"));
    EXPECT_EQ(d.localLevelStr, "2!1,3;2,0");

    // A read through the engine waits for the queued saves.
    std::string scrambled;
    ASSERT_TRUE(engine::File::ReadAllText(Path("UnlockLevelEncrypt.txt"), scrambled));
    EXPECT_EQ(StringEncrypt::GetDecryptString(scrambled, ""), "2!1,3;2,0");

    d.UnlockLevel(3);
    // The pause itself must bring the third save to disk. The check below reads through
    // DataTest::Read(), so no flush by the fixture can hide a save that did not land.
    engine::Engine::SendApplicationPause(true);
    engine::File::HoldBackgroundWritesForTests(false);
    EXPECT_EQ(StringEncrypt::GetDecryptString(DataTest::Read("UnlockLevelEncrypt.txt"), ""), "3!1,3;2,0;3,0");
    Restart();
    EXPECT_EQ(Load().localLevelStr, "3!1,3;2,0;3,0");
}

TEST_F(ProgressTest, QueuedProgressSaveThatFailsLogsWhenItFails) {
    GameData& d = Load();
    std::filesystem::create_directories(Path("UnlockLevelEncrypt.txt"));  // nothing can be written there
    LogCapture cap;
    // The call succeeds because it only queues the save. The failure comes out later, as the false
    // result of the flush and as a log line.
    EXPECT_TRUE(d.WriteLevel2Local());
    EXPECT_FALSE(engine::File::FlushBackgroundWrites());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Write to " + Path("UnlockLevelEncrypt.txt") + " Error!"));
}

TEST_F(ProgressTest, ScramblerRoundTripsAndProducesTheGzipXorBase64Form) {
    const std::string texts[] = {"", "1!1,0", "3!1,3;2,2;3,0", "äöü – 中文", std::string(20000, 'x') + "end"};
    for (const auto& text : texts) {
        std::string s = StringEncrypt::GetEncryptString(text, "");
        // value_or keeps a failure apart from the empty text, which is itself a valid result.
        EXPECT_EQ(StringEncrypt::GetDecryptString(s, "").value_or("<failed>"), text);
    }
    // Undoing the XOR with a given 50-character key shows the gzip magic bytes.
    const std::string key(60, 'k');
    std::vector<uint8_t> bytes;
    // Base64 is the outermost layer, so it comes off first; under it lies the XOR, and under that
    // the gzip data.
    ASSERT_TRUE(engine::Codec::Base64Decode(StringEncrypt::GetEncryptString("hello", key), bytes));
    ASSERT_GE(bytes.size(), 2u);
    // The key is one repeated character, so the same 'k' undoes the XOR at both positions.
    EXPECT_EQ(bytes[0] ^ 'k', 0x1f);
    EXPECT_EQ(bytes[1] ^ 'k', 0x8b);
    // A text scrambled with another key gives no value at all, not a wrong text.
    EXPECT_FALSE(
        StringEncrypt::GetDecryptString(StringEncrypt::GetEncryptString("hello", key), "").has_value());

    LogCapture cap;  // a short key would be read past its end: the built-in key is used instead
    EXPECT_EQ(StringEncrypt::GetDecryptString(StringEncrypt::GetEncryptString("hi", "short"), ""), "hi");
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
}

TEST_F(ProgressTest, LegacyPlainProgressIsMigratedThenRemoved) {
    Write("UnlockLevel.txt", "2!1,3;2,0");
    GameData& d = Load();
    EXPECT_EQ(d.ConvertLevelsToString(), "2!1,3;2,0");
    // The plain file is removed once the scrambled copy is written; the next test shows that it
    // stays if that write fails.
    EXPECT_FALSE(Exists("UnlockLevel.txt"));
    EXPECT_EQ(StringEncrypt::GetDecryptString(Read("UnlockLevelEncrypt.txt"), ""), "2!1,3;2,0");

    Restart();
    // Only the scrambled file is left, so this start proves that it is enough.
    EXPECT_EQ(Load().localLevelStr, "2!1,3;2,0");
}

TEST_F(ProgressTest, LegacyFileStaysWhenTheScrambledCopyCannotBeWritten) {
    Write("UnlockLevel.txt", "2!1,3;2,0");
    std::filesystem::create_directories(Path("UnlockLevelEncrypt.txt"));  // nothing can be written there
    LogCapture cap;
    GameData& d = Load();
    // The failed copy does not cost the player anything in this run: the progress is in use, and
    // the plain file is still there for the next start.
    EXPECT_EQ(d.ConvertLevelsToString(), "2!1,3;2,0");
    // No flushing helper has run yet, so Load() itself must have waited for the write and seen it
    // fail.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Write to " + Path("UnlockLevelEncrypt.txt") + " Error!"));
    EXPECT_EQ(Read("UnlockLevel.txt"), "2!1,3;2,0");
}

TEST_F(ProgressTest, DamagedProgressFileGivesLevelOneAndALogLine) {
    std::string good = Scramble("3!1,3;2,2;3,0");
    // The cases break one layer after another: the file cut short or empty, text that is not
    // base64, base64 without gzip inside, and texts that unscramble well but hold no valid
    // progress.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"garbage", "%%% not base64 %%%"},
        {"base64 of no gzip", engine::Codec::Base64Encode(engine::Codec::Bytes("plain bytes"))},
        {"not a progress text", Scramble("{\"levels\": [1, 2]}")},
        {"bad number", Scramble("3!1,x;2,2")},
        {"no entries", Scramble("3!")},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        Restart();
        // Also empties the preferences, so nothing an earlier case stored there can reach this
        // load.
        engine::PlayerPrefs::DeleteAll();
        Write("UnlockLevelEncrypt.txt", content);
        LogCapture cap;
        GameData& d = Load();
        EXPECT_EQ(d.ConvertLevelsToString(), "1!1,0");
        // One entry and not none: level 1 is unlocked whatever the damage.
        EXPECT_EQ(d.UnlockLevelDic.size(), 1u);
        EXPECT_GE(cap.Count(LogLevel::Error), 1u);
        // The load still runs to its end after the error.
        EXPECT_TRUE(cap.Contains("GameData: loaded"));
    }
}

TEST_F(ProgressTest, DamagedInventoryFileGivesTheStartingItemsAndALogLine) {
    // The last four cases are valid JSON and are refused for their shape alone. An id given as the
    // string "10105" counts as damage too; it is not converted.
    const std::pair<const char*, const char*> cases[] = {
        {"truncated", R"({"items":[{"id":10105,"exp":3,"ca)"},
        {"empty", ""},
        {"garbage", "\x01\x02garbage"},
        {"items not an array", R"({"items":"many"})"},
        {"item field of the wrong type", R"({"items":[{"id":"10105","exp":3,"cate_id":101}]})"},
        {"array at the top", R"([{"id":10105,"exp":3,"cate_id":101}])"},
        {"null", "null"},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        Restart();
        Write("ownData.txt", content);
        LogCapture cap;
        GameData& d = Load();
        ASSERT_EQ(d.OwnItemDic.size(), 3u);
        // The starting row 10101, not the 10105 some of these files mention: nothing is salvaged
        // from a damaged file.
        EXPECT_EQ(d.OwnItemDic[101].id, 10101);
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "OwnData: " + Path("ownData.txt") + " is damaged"));
        EXPECT_TRUE(HasDamagedCopy(dir_, "ownData.txt", content));
        // Read again while it is damaged (no last good copy): the failure is reported.
        std::filesystem::remove(Path("ownData.txt.bak"));
        Write("ownData.txt", content);
        EXPECT_FALSE(d.ReadOwnItemData());
    }
    // An empty list, unlike the cases above, is a valid file: the read succeeds and the three
    // starting items are present.
    Write("ownData.txt", R"({"items":[]})");
    EXPECT_TRUE(GameData::GetInstance()->ReadOwnItemData());
    EXPECT_EQ(GameData::GetInstance()->OwnItemDic.size(), 3u);
}

TEST_F(ProgressTest, InventoryFileKeepsTheEngineJsonFormat) {
    GameData& d = Load();
    // 10105 belongs to category 101, already owned at row 10101 with 1 experience. The row stays
    // and the experience becomes 1 + 3 = 4.
    d.AddItem(10105, 3, false);
    ASSERT_TRUE(d.RefreshAndUpdateItemTable());
    // Compared as a whole text, so the field order, the item order and the lack of spaces are all
    // part of the format.
    EXPECT_EQ(Read("ownData.txt"),
              R"({"items":[{"id":10101,"exp":4,"cate_id":101},{"id":20101,"exp":1,"cate_id":201},)"
              R"({"id":30101,"exp":1,"cate_id":301}]})");
    Restart();
    EXPECT_EQ(Load().OwnItemDic[101].exp, 4);
}

TEST_F(ProgressTest, GrantingExperienceCreatesOrGrowsTheItem) {
    GameData& d = Load();
    struct Case {
        int item, amount;
        int cate, row, exp;
    };
    // The cases run on one GameData and build on each other: the second grant to 205 raises 2 to
    // 4. The category is the row id without its last two digits, so 10705 goes to 107 and 31102 to
    // 311.
    const Case cases[] = {
        {10105, 3, 101, 10101, 4},  // owned: only the experience grows
        {10705, 3, 107, 10705, 3},  // new, at the granted row
        {205, 2, 205, 20501, 2},    // new from a category id: level 1
        {205, 2, 205, 20501, 4},   {31102, 1, 311, 31102, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        d.AddItem(c.item, c.amount, false);
        ASSERT_EQ(d.OwnItemDic.count(c.cate), 1u);
        EXPECT_EQ(d.OwnItemDic[c.cate].id, c.row);
        EXPECT_EQ(d.OwnItemDic[c.cate].exp, c.exp);
        EXPECT_EQ(d.OwnItemDic[c.cate].cate_id, c.cate);
    }
    EXPECT_FALSE(Exists("ownData.txt"));  // a grant alone does not save

    LogCapture cap;
    d.AddItem(42, 1, false);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "names no category"));
    // The refused id adds nothing: the three starting items plus 107, 205 and 311.
    EXPECT_EQ(d.OwnItemDic.size(), 6u);
}

TEST_F(ProgressTest, RedDotsMarkNewOrUpgradableItemsAtOrAboveTheEquippedOne) {
    GameData& d = Load();
    Connect();
    // Arrow 205 is not owned yet and lies above the equipped 201, so it earns a dot.
    d.AddItem(205, 2, true);
    d.AddItem(205, 2, true);
    EXPECT_EQ(dots[1], std::vector<int>{205});  // once, though granted twice
    EXPECT_EQ(dotWrites, 2);
    // The message goes out for both grants, although the second left the list as it was.
    EXPECT_EQ(messages->Ids(), (std::vector<std::string>{"Msg_UpdateEquipDot", "Msg_UpdateEquipDot"}));

    equipped[0] = 103;
    // Bow 102 is new, but the equipped one is now 103. The write and the message happen all the
    // same, as the next counts show.
    d.AddItem(102, 5, true);
    EXPECT_TRUE(dots[0].empty());  // below the equipped bow
    EXPECT_EQ(dotWrites, 3);
    EXPECT_EQ(messages->seen.size(), 3u);

    // Owned sight 301 at exp 4 needs 5: the grant of 3 is judged on 4, the next one on 7.
    d.OwnItemDic[301].exp = 4;
    d.AddItem(301, 3, true);
    EXPECT_TRUE(dots[2].empty());
    d.AddItem(301, 1, true);
    EXPECT_EQ(dots[2], std::vector<int>{301});

    // An item at its top level cannot be upgraded, so it gets no dot however much it holds.
    d.OwnItemDic[202] = OwnItem{20212, 999, 202};
    d.AddItem(202, 1, true);
    EXPECT_TRUE(dots[1] == std::vector<int>{205});

    d.EraseDot(205);
    d.EraseDot(200);  // an id nobody holds: still saves
    EXPECT_TRUE(dots[1].empty());
    // Six grants and two erasures, one write for each.
    EXPECT_EQ(dotWrites, 8);
}

TEST_F(ProgressTest, UpgradesSpendExperienceAndStopAtTheTopRow) {
    GameData& d = Load();
    d.OwnItemDic[201].exp = 7;
    // The step from row 20101 to 20102 costs 5 experience, which leaves 7 - 5 = 2.
    d.UpgradeArrow(201);
    EXPECT_EQ(d.OwnItemDic[201].id, 20102);
    EXPECT_EQ(d.OwnItemDic[201].exp, 2);
    // The test calls no save: the upgrade writes the file itself, and so does UnlockEquip() below.
    EXPECT_NE(Read("ownData.txt").find(R"({"id":20102,"exp":2,"cate_id":201})"), std::string::npos);
    EXPECT_EQ(d.GetArrowLevel(201).id, 20102);
    EXPECT_EQ(d.GetBowLevel(105).id, 10501);  // not owned: its first row
    EXPECT_FALSE(d.IsEquipUnlock(105));

    struct Case {
        const char* name;
        void (GameData::*upgrade)(int);
        int cate;
    };
    d.OwnItemDic[102] = OwnItem{10212, 50, 102};  // top row of a 12-level bow
    const Case refused[] = {{"top row", &GameData::UpgradeBow, 102},
                            {"not owned", &GameData::UpgradeSight, 305}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        LogCapture cap;
        (d.*c.upgrade)(c.cate);
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "cannot upgrade"));
    }
    // A refused upgrade spends nothing: row and experience are as they were set.
    EXPECT_EQ(d.OwnItemDic[102].id, 10212);
    EXPECT_EQ(d.OwnItemDic[102].exp, 50);

    d.UnlockEquip(306);
    // An unlocked category starts at its first row with 1 experience, like the starting items.
    EXPECT_EQ(d.OwnItemDic[306].id, 30601);
    EXPECT_NE(Read("ownData.txt").find(R"({"id":30601,"exp":1,"cate_id":306})"), std::string::npos);
}

TEST_F(ProgressTest, UnlockingReportsOneMilestoneAtATimeInOrder) {
    GameData& d = Load();
    Connect();
    struct Step {
        int level;
        std::vector<std::string> events;  // all events reported so far
    };
    // The steps share one GameData, and an unlock reports at most one milestone, the next in the
    // list. Level 120 is past all of them but brings only lv30ev; 35 then brings nothing because
    // 50 comes next, and 116 brings lv50ev. By 121 the list is used up.
    const Step steps[] = {
        {9, {}},
        {12, {"lv10ev"}},
        {120, {"lv10ev", "lv30ev"}},  // only the next milestone in the list
        {35, {"lv10ev", "lv30ev"}},   // level50 not passed
        {116, {"lv10ev", "lv30ev", "lv50ev"}},
        {117, {"lv10ev", "lv30ev", "lv50ev", "lv80ev"}},
        {118, {"lv10ev", "lv30ev", "lv50ev", "lv80ev", "lv100e"}},
        {119, {"lv10ev", "lv30ev", "lv50ev", "lv80ev", "lv100e", "lv115e"}},
        {121, {"lv10ev", "lv30ev", "lv50ev", "lv80ev", "lv100e", "lv115e"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.level);
        d.UnlockLevel(s.level);
        EXPECT_EQ(events, s.events);
        EXPECT_EQ(GameData::GetNewstLevel(), s.level);  // newest, whatever came before
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level115"), 1);

    // Unlocking again changes and writes nothing.
    std::string before = Read("UnlockLevelEncrypt.txt");
    // With the file gone, a write by the second unlock of level 12 would show by its return.
    std::filesystem::remove(Path("UnlockLevelEncrypt.txt"));
    d.UnlockLevel(12);
    EXPECT_FALSE(Exists("UnlockLevelEncrypt.txt"));
    // Unlocking a level that is already open does not make it the newest.
    EXPECT_EQ(GameData::GetNewstLevel(), 121);
    // Makes sure there was a saved file to remove, or the check on its absence would prove
    // nothing.
    EXPECT_FALSE(before.empty());
}

TEST_F(ProgressTest, ChangingALockedLevelDropsTheRecordButStillSaves) {
    GameData& d = Load();
    // Removed so that its return proves the save, since the text itself does not change.
    std::filesystem::remove(Path("UnlockLevelEncrypt.txt"));
    d.ChangeLevelInfo(LevelData(5, 3, 10));
    EXPECT_FALSE(d.IsLevelUnlock(5));
    EXPECT_EQ(StringEncrypt::GetDecryptString(Read("UnlockLevelEncrypt.txt"), ""), "1!1,0");

    LogCapture cap;
    // A locked level answers with a record of 0 stars and a logged error, so callers get a usable
    // value.
    EXPECT_EQ(d.GetLevelData(5).Star, 0);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "level 5 is not unlocked"));

    // A progress text from elsewhere replaces the progress; a malformed one changes nothing.
    EXPECT_TRUE(d.ConvertStringToLevels("4!1,3;2,3;3,1;4,0"));
    EXPECT_EQ(d.UnlockLevelDic.size(), 4u);
    // The first entry here is readable, yet none of it is applied: the text is taken whole or not
    // at all.
    EXPECT_FALSE(d.ConvertStringToLevels("4!1,3;;"));
    EXPECT_EQ(d.UnlockLevelDic.size(), 4u);
    d.GetServerNormalLevel = false;
    // An empty text is accepted: it sets the flag again and leaves the four levels alone.
    EXPECT_TRUE(d.ConvertStringToLevels(""));
    EXPECT_TRUE(d.GetServerNormalLevel);
    EXPECT_EQ(d.ConvertLevelsToString(), "4!1,3;2,3;3,1;4,0");
}

}  // namespace
