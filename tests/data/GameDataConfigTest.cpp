/*
 * Checks the game's configuration data on its way from the shipped SQLite files to the tables and
 * lookups of GameData. A test that needs the tables calls Load, which runs the start-up and
 * returns the shared GameData instance. Settings and the streaming folder act during that
 * start-up, so they have to be set before Load, and a second start in the same test needs
 * GameData::ResetForTests first. Some tests swap in a folder with missing, damaged or hand-made
 * databases, and two leave GameData out and run ConfigTable on an in-memory database.
 */
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <set>

#include "DataTestSupport.h"
#include "data/ConfigTable.h"
#include "data/TargetRecord.h"
#include "engine/Localization.h"
#include "support/MessageLog.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class GameDataConfigTest : public DataTest {};

// The expected counts are those of the shipped data, so adding or removing a row there means
// changing the numbers here as well. The capture has to be open before Load, since the summary
// line is logged during it.
TEST_F(GameDataConfigTest, StartupCopiesTheDatabasesLoadsEveryTableAndLogsTheCounts) {
    LogCapture cap;
    GameData& d = Load();
    EXPECT_TRUE(
        cap.Contains(LogLevel::Info,
                     "GameData: loaded 28 bow, 19 arrow, 19 sight categories, 1000 level rows, 6 arenas, "
                     "240 levels"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(Exists("VT_config.sqlite"));
    EXPECT_TRUE(Exists("VT_save.sqlite"));
    EXPECT_EQ(d.Sql, nullptr);  // closed after the tables are read
    EXPECT_EQ(d.LuckyData.size(), 8u);
    EXPECT_EQ(d.CoinData.size(), 6u);
    EXPECT_EQ(d.CashData.size(), 6u);
    EXPECT_EQ(d.StarDataDic.size(), 40u);
    EXPECT_TRUE(d.HeroData.empty());  // its reader is not part of the start-up
    EXPECT_EQ(d.GetChannel(), AppChannel::GooglePlay);
    EXPECT_EQ(d.PurchaseData.size(), 9u);
    EXPECT_TRUE(d.TolvaPurchaseData.empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("version"), "2.0.0.2");
    EXPECT_EQ(d.GetVersionCompareStr(), "2.0.0");

    // The hero table can still be read on request after the start-up has closed its connection.
    d.ReadHeroData();
    EXPECT_EQ(d.HeroData.size(), 3u);
}

// Level rows are numbered category * 100 + level, so level 12 of bow 101 is row 10112. The
// experience in a row is what the next level costs, so it must be above zero on each level except
// the last, where zero marks the end.
TEST_F(GameDataConfigTest, EveryCategoryHasOneRowPerLevelEndingWithZeroExperience) {
    GameData& d = Load();
    for (const auto& [id, c] : d.ItemData) {
        SCOPED_TRACE(id);
        int quality = static_cast<int>(c.quality);
        EXPECT_GE(quality, 1);
        EXPECT_LE(quality, 4);
        EXPECT_GE(c.max_level, 12);
        for (int level = 1; level <= c.max_level; ++level) {
            int row = id * 100 + level;
            // -1 stands for a missing row, because 0 is a valid value on the last level. The count
            // checks come before operator[], which would otherwise insert an empty row and hide
            // the gap.
            int exp = -1;
            if (id < 200 && d.BowLevelDic.count(row)) exp = d.BowLevelDic[row].exp_to_next;
            if (id > 200 && id < 300 && d.ArrowLevelDic.count(row)) exp = d.ArrowLevelDic[row].exp_to_next;
            if (id > 300 && d.SightLevelDic.count(row)) exp = d.SightLevelDic[row].exp_to_next;
            ASSERT_GE(exp, 0) << "row " << row << " is missing";
            if (level == c.max_level)
                EXPECT_EQ(exp, 0);
            else
                EXPECT_GT(exp, 0);
        }
        // No row may follow the last level. For a bow 101 with max_level 12, row 10113 must be
        // absent from all three level tables.
        EXPECT_FALSE(d.BowLevelDic.count(id * 100 + c.max_level + 1) ||
                     d.ArrowLevelDic.count(id * 100 + c.max_level + 1) ||
                     d.SightLevelDic.count(id * 100 + c.max_level + 1));
    }
    int categories[3] = {0, 0, 0};
    // The hundreds digit of an id gives its kind: 128 / 100 - 1 is 0 for bows, 219 gives 1 for
    // arrows and 319 gives 2 for sights. An id outside 100 to 399 would index past the array.
    for (const auto& [id, c] : d.ItemData) ++categories[id / 100 - 1];
    EXPECT_EQ(categories[0], 28);
    EXPECT_EQ(categories[1], 19);
    EXPECT_EQ(categories[2], 19);
    EXPECT_TRUE(d.ItemData.count(101) && d.ItemData.count(128) && d.ItemData.count(219) &&
                d.ItemData.count(319));
}

// These ids are written out here, so a change to the shipped data that drops one of them fails in
// this test and not first in the feature that uses it.
TEST_F(GameDataConfigTest, RowsThatOtherFeaturesNameExist) {
    GameData& d = Load();
    for (int row : {10101, 10105, 10107, 10112, 10201, 10701, 10801, 11501})
        EXPECT_EQ(d.BowLevelDic.count(row), 1u) << row;
    for (int row : {20101, 20102, 21101}) EXPECT_EQ(d.ArrowLevelDic.count(row), 1u) << row;
    for (int row : {30101, 30201, 30301}) EXPECT_EQ(d.SightLevelDic.count(row), 1u) << row;
    for (const char* product : {"vantoril.shooting.free.game.android.bow.epic.1999",
                                "vantoril.shooting.free.game.android.arrow.epic.999",
                                "vantoril.shooting.free.game.android.sight.epic.999"})
        EXPECT_EQ(d.PurchaseData.count(product), 1u) << product;
    // Each cash pack must point to a product that can be bought on the default channel; a pack
    // whose androidId has no purchase row would have no price to look up.
    for (const auto& [id, pack] : d.CashData) EXPECT_EQ(d.PurchaseData.count(pack.androidId), 1u) << id;
    for (int id = 1; id <= 6; ++id) EXPECT_EQ(d.CashData.count(id), 1u) << id;
}

TEST_F(GameDataConfigTest, LookupsAnswerTheSampleRows) {
    GameData& d = Load();
    // The Primery lookups take a category id and return its first level: 101 leads to row 101 *
    // 100 + 1 = 10101.
    BowLevel bow = d.GetBowLevelPrimery(101);
    EXPECT_EQ(bow.id, 10101);
    EXPECT_EQ(bow.cate_id, 101);
    EXPECT_DOUBLE_EQ(bow.pull_speed, 1.0);
    EXPECT_EQ(d.GetArrowLevelPrimery(201).exp_to_next, 5);
    EXPECT_EQ(d.GetSightLevelPrimery(302).id, 30201);
    EXPECT_GT(d.GetSightLevelPrimery(301).zoom, 0);

    // The member pointer lets one table of cases cover all six validators, since they share the
    // signature int(int).
    struct Case {
        int (GameData::*valid)(int);
        int given, expected;
    };
    // A known id comes back unchanged, and an unknown one is replaced by the first of its kind.
    // Bow 129 is one past the last bow and gives 101; level row 10113 is one past the last level
    // of bow 101 and gives 10101, not 10112.
    const Case cases[] = {
        {&GameData::ValidBow, 128, 128},
        {&GameData::ValidBow, 129, 101},
        {&GameData::ValidArrow, 219, 219},
        {&GameData::ValidArrow, 220, 201},
        {&GameData::ValidSight, 319, 319},
        {&GameData::ValidSight, 999, 301},
        {&GameData::ValidBowLevel, 10112, 10112},
        {&GameData::ValidBowLevel, 10113, 10101},
        {&GameData::ValidArrowLevel, 21101, 21101},
        {&GameData::ValidArrowLevel, 20199, 20101},
        {&GameData::ValidSightLevel, 30201, 30201},
        {&GameData::ValidSightLevel, 0, 30101},
    };
    for (const auto& c : cases) EXPECT_EQ((d.*c.valid)(c.given), c.expected) << c.given;

    // A failed lookup returns an empty record or text and logs one error, so the two calls below
    // make exactly two. The capture opens only now, which keeps the lookups above out of the
    // count.
    LogCapture cap;
    EXPECT_EQ(d.GetBowLevelPrimery(999).id, 0);
    EXPECT_EQ(d.GetItemPrice("no.such.product"), "");
    EXPECT_EQ(cap.Count(LogLevel::Error), 2u);
}

TEST_F(GameDataConfigTest, ArenaRowsAndTheirTargetsAndRounds) {
    GameData& d = Load();
    for (int id = 1; id <= 6; ++id) {
        ASSERT_EQ(d.MatchDic.count(id), 1u) << id;
        const EntryData& e = d.MatchDic[id].entry;
        EXPECT_EQ(e.id, id);
        EXPECT_EQ(e.count, id);
        // The price of an arena is not a column of its own: it is twice the fee, so arena 1 with a
        // fee of 50 has a price of 100.
        EXPECT_EQ(e.price, e.fee * 2);
        EXPECT_TRUE(e.cards.empty());
        EXPECT_FALSE(d.MatchDic[id].target.empty());
    }
    EXPECT_EQ(d.MatchDic[1].entry.fee, 50);
    EXPECT_EQ(d.MatchDic[1].entry.price, 100);

    // Arena 1 has one target pair and no speed: always the same answer.
    for (int i = 0; i < 5; ++i) {
        TargetData t = d.GetWifiEntryTargetData(1);
        EXPECT_EQ(t.name, "Target_Basic");
        EXPECT_FLOAT_EQ(t.speed, 0);
    }
    auto rounds = d.GetWifiEntryRoundsData(1);
    // The fourth entry is the shoot-off, after the three normal rounds.
    const float distances[4] = {18, 20, 25, 25};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rounds[i].distance, distances[i]);
        EXPECT_FLOAT_EQ(rounds[i].speed, 0);
    }
    // The shoot-off range of arena 6 is "3,3"; its other rounds stay within their ranges.
    std::set<std::string> names;
    // The values are drawn anew on each call, so one draw would prove little; fifty make a value
    // outside the range likely to show up.
    for (int i = 0; i < 50; ++i) {
        auto r = d.GetWifiEntryRoundsData(6);
        // A range with equal ends, like "3,3", always gives that one value, so this can be
        // compared exactly.
        EXPECT_FLOAT_EQ(r[3].speed, 3);
        EXPECT_GE(r[0].speed, 1.5f);
        // The upper end is exclusive: a first-round speed may be 1.5 but has to stay below 2.0.
        EXPECT_LT(r[0].speed, 2.0f);
        names.insert(d.GetWifiEntryTargetData(6).name);
    }
    // An empty name is what a failed lookup returns, so none of the fifty draws may have produced
    // one.
    for (const auto& n : names) EXPECT_NE(n, "");

    LogCapture cap;
    // Arena 7 is one past the last. Both calls answer with empty or zero values and log one error
    // each, so callers get a usable object and not a crash.
    EXPECT_EQ(d.GetWifiEntryTargetData(7).name, "");
    EXPECT_FLOAT_EQ(d.GetWifiEntryRoundsData(7)[0].distance, 0);
    EXPECT_EQ(cap.Count(LogLevel::Error), 2u);
}

// The channel setting decides which purchase table fills PurchaseData. "0" gives the android
// products, while "1" and "OPPO" both give the ios ones. "3" gives android product ids too, and is
// the only case here that also fills TolvaPurchaseData.
TEST_F(GameDataConfigTest, ChannelChoosesThePurchaseTable) {
    struct Case {
        const char* channel;
        const char* product;  // a product of the chosen table
        size_t tolvaRows;
    };
    const Case cases[] = {
        {"0", "vantoril.shooting.free.game.android.cash.1", 0},
        {"1", "vantoril.shooting.free.game.ios.cash.1", 0},
        {"OPPO", "vantoril.shooting.free.game.ios.cash.1", 0},
        {"3", "vantoril.shooting.free.game.android.cash.1", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // The old instance has to go before the channel changes, because the purchase table is
        // chosen while loading and not on later lookups.
        GameData::ResetForTests();
        engine::Settings::Set("project_channel", c.channel);
        GameData& d = Load();
        EXPECT_EQ(d.PurchaseData.count(c.product), 1u);
        EXPECT_EQ(d.PurchaseData.size(), 9u);
        EXPECT_EQ(d.TolvaPurchaseData.size(), c.tolvaRows);
    }
    // This is still the instance loaded for the last case, so channel "3" has to stay at the end
    // of the list.
    GameData& tolva = *GameData::GetInstance();
    // The second map is keyed by the tolva id, and its record carries the store's product id, so a
    // purchase can be followed from one naming to the other.
    const PurchaseConfig& p = tolva.TolvaPurchaseData.at("tolva_cash_1");
    EXPECT_EQ(p.id, "vantoril.shooting.free.game.android.cash.1");
    EXPECT_FALSE(p.name.empty());
    EXPECT_FALSE(p.desc.empty());
}

// Store prices are taken all or nothing. While a single product has no usable price, GetSkuPrices
// returns false, no message goes out and the local price stays the one from the table; otherwise
// the shop could show a mix of currencies.
TEST_F(GameDataConfigTest, SkuPricesAreTakenOnlyWhenTheStoreKnowsThemAll) {
    GameData& d = Load();
    const std::string epic = "vantoril.shooting.free.game.android.bow.epic.1999";
    MessageLog sent({"Msg_SkuGot"});
    int gotFlag = 0;
    std::string answer = "wait";
    // The overrides sit in optionals so that they can be removed before the test ends.
    std::optional<decltype(GameData::GetSkuPrice)::Override> price;
    // The answer is captured by reference, so assigning to it changes what the store says without
    // installing a new override. Only the epic bow is affected; all other products have a price
    // from the start.
    price.emplace(GameData::GetSkuPrice,
                  [&](const std::string& id) { return id == epic ? answer : std::string("1,00 EUR"); });
    std::optional<decltype(GameData::SetSkuPriceGot)::Override> got;
    got.emplace(GameData::SetSkuPriceGot, [&] { ++gotFlag; });
    // Each of these three texts counts as "price not known yet", and one such product is enough to
    // hold back all the others.
    for (const char* unknown : {"wait", "", "NULL"}) {
        answer = unknown;
        EXPECT_FALSE(d.GetSkuPrices()) << unknown;
        EXPECT_EQ(d.GetItemPriceLocal(epic), "$19.99");
    }
    EXPECT_TRUE(sent.seen.empty());
    EXPECT_EQ(gotFlag, 0);

    answer = "19,99 EUR";
    // Now each product has a price, so the call succeeds and announces it once through the message
    // and once through SetSkuPriceGot. Only the local price changes: GetItemPrice keeps answering
    // "$19.99" from the table.
    EXPECT_TRUE(d.GetSkuPrices());
    EXPECT_EQ(d.GetItemPriceLocal(epic), "19,99 EUR");
    EXPECT_EQ(d.GetItemPrice(epic), "$19.99");
    EXPECT_EQ(sent.Ids(), std::vector<std::string>{"Msg_SkuGot"});
    EXPECT_EQ(gotFlag, 1);

    // With no products there is no unknown price either, so the call succeeds even without the
    // overrides.
    d.PurchaseData.clear();
    got.reset();
    price.reset();
    EXPECT_TRUE(d.GetSkuPrices());  // nothing to ask for
}

TEST_F(GameDataConfigTest, TaskTextsAndLanguagePictures) {
    GameData& d = Load();
    engine::LocalizationManager::ClearSources();  // the terms themselves, then a table's texts for them
    // Types 1 to 4 have a text; the neighbours 0 and 5 check that a type outside that range gives
    // an empty text.
    const std::pair<int, const char*> tasks[] = {{0, ""},
                                                 {1, "Get points"},
                                                 {2, "Hit 9th ring or higher"},
                                                 {3, "Hit 10th ring or higher"},
                                                 {4, "Hit the bull's eye"},
                                                 {5, ""}};
    for (const auto& [type, text] : tasks) EXPECT_EQ(d.GetTaskDesc(type), text) << type;
    // The English text is itself the key of the translation. The same GameData instance gives the
    // new text straight away, so the description is looked up at each call and not stored at load
    // time.
    engine::LocalizationManager::ImportCSV("Key,Type,Desc,English\nGet points,Text,,[Get points]\n");
    EXPECT_EQ(d.GetTaskDesc(1), "[Get points]");

    // A language without a picture of its own falls back to "English", as "French" does here,
    // while Korean and traditional Chinese are returned unchanged.
    const std::pair<const char*, const char*> languages[] = {
        {"French", "English"},
        {"Korean", "Korean"},
        {"Chinese (Traditional)", "Chinese (Traditional)"},
        {"", "English"}};
    for (const auto& [given, expected] : languages)
        EXPECT_EQ(GameData::GetLanguageImageString(given), expected);
    EXPECT_EQ(d.GetTotalStars(1), 720);
}

TEST_F(GameDataConfigTest, DatabaseDigestIsCheckedAgainstTheSettingOrTheShippedDigest) {
    struct Case {
        const char* setting;
        bool mismatch;
    };
    const Case cases[] = {
        {"", false},                                 // the digest file the build wrote
        {"00000000000000000000000000000000", true},  // a release digest that does not fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The digest is compared during the load, so the previous instance is dropped, the setting
        // changed and the capture opened before Load runs.
        GameData::ResetForTests();
        engine::Settings::Set("db_md5", c.setting);
        LogCapture cap;
        Load();
        EXPECT_EQ(cap.Contains(LogLevel::Error, "does not match the digest"), c.mismatch);
    }
}

TEST_F(GameDataConfigTest, AStartOverTheSameCopiesWritesNothingAndAChangedCopyIsReplaced) {
    Load();
    // The file's inode number tells whether it was replaced. Comparing contents would not do,
    // since a rewrite of the same bytes looks identical.
    struct stat first {};
    ASSERT_EQ(::stat(Path("VT_config.sqlite").c_str(), &first), 0);
    GameData::ResetForTests();
    Load();
    struct stat again {};
    ASSERT_EQ(::stat(Path("VT_config.sqlite").c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, first.st_ino);  // not rewritten: a rewrite renames a new file over it

    GameData::ResetForTests();
    // The copy in the data folder is not a place to keep changes: when its bytes differ from the
    // shipped file, the next start puts the shipped ones back and treats this as normal, without
    // an error.
    Write("VT_save.sqlite", "changed by someone");
    LogCapture cap;
    GameData& d = Load();
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
    // Binary mode matters here, as the two databases are compared byte for byte.
    std::ifstream shipped(std::string(ARCHERY_STREAMING_DIR) + "/VT_save.sqlite", std::ios::binary);
    EXPECT_EQ(Read("VT_save.sqlite"), std::string(std::istreambuf_iterator<char>(shipped), {}));
    EXPECT_FALSE(d.ItemData.empty());
}

// Covers two failures in turn: first a streaming folder with no database at all, then one whose
// database is not SQLite. In both the game must start with empty tables and say why in the log.
TEST_F(GameDataConfigTest, MissingOrDamagedShippedDatabaseLeavesEmptyTablesWithoutCrashing) {
    auto streaming = dir_ / "stream";
    std::filesystem::create_directories(streaming);
    engine::Application::SetStreamingAssetsPath(streaming.string());
    {
        // The inner block closes this capture before the second half opens its own, so the errors
        // of the two starts are not mixed.
        LogCapture cap;
        GameData& d = Load();
        EXPECT_TRUE(
            cap.Contains(LogLevel::Error,
                         "ERROR: the file DB named VT_config.sqlite doesn't exist in the StreamingAssets "
                         "Folder, please copy it there."));
        EXPECT_TRUE(d.ItemData.empty());
        EXPECT_EQ(d.LevelDic.size(), 240u);  // the level files do not come from the database
        EXPECT_EQ(d.OwnItemDic.size(), 3u);
    }
    GameData::ResetForTests();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(streaming / "VT_config.sqlite") << "this is not a database";
    // The shipped digest of the real database beside a damaged copy.
    std::ifstream digest(std::string(ARCHERY_STREAMING_DIR) + "/VT_config.sqlite.md5");
    std::ofstream(streaming / "VT_config.sqlite.md5") << digest.rdbuf();
    LogCapture cap;
    GameData& d = Load();
    // A wrong digest is reported but does not stop the load. The start-up goes on, fails on the
    // tables one step later and still logs its summary with the 240 levels, which come from files.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "does not match the digest"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "GameData: cannot read table"));
    EXPECT_TRUE(d.ItemData.empty());
    EXPECT_TRUE(cap.Contains(
        "GameData: loaded 0 bow, 0 arrow, 0 sight categories, 0 level rows, 0 arenas, 240 levels"));
}

// Reads a small database made here and compares it field by field. As the values differ, two
// swapped columns or a column bound to the wrong field show up as a wrong number, which row counts
// on the shipped data would not reveal.
TEST_F(GameDataConfigTest, EveryColumnOfEveryTableLandsInItsField) {
    auto streaming = dir_ / "fixture";
    std::filesystem::create_directories(streaming);
    engine::Application::SetStreamingAssetsPath(streaming.string());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((streaming / "VT_config.sqlite").string().c_str(), &db), SQLITE_OK);
    // One row per table; every value differs from the others and from the records' defaults.
    const char* kSql = R"(
        create table luckyconfig (id integer, reward_id integer, reward_num integer, reward_weight integer);
        insert into luckyconfig values (11, 800, 250, 7);
        create table tolva_purchase (id text, price text, tolva_id text, name text, desc text);
        insert into tolva_purchase values ('p.cash.1', '$0.99', 't1', 'Cash pack', 'Some cash');
        create table gp_purchase (id text, price text);
        insert into gp_purchase values ('gp.cash.1', '$1.99');
        create table coinconfig (id integer, price integer, real_num integer, desc text);
        insert into coinconfig values (2, 30, 3000, 'coins');
        create table cashconfig (id integer, price real, real_num integer, android_id text, ios_id text,
                                 hot text, product_name text, product_desc text);
        insert into cashconfig values (3, 4.99, 500, 'a.cash', 'i.cash', 'hot', 'Cash', 'Lots');
        create table category (id integer, name text, quality integer, price integer, max_level integer);
        insert into category values (104, 'Bow4', 3, 900, 12);
        create table sight_level (id integer, cate_id integer, zoom integer, aim_speed real, zoom_show real,
                                  aim_speed_show real, exp_to_next integer, coin_to_next integer);
        insert into sight_level values (30102, 301, 4, 1.5, 2.5, 3.5, 40, 400);
        create table bow_level (id integer, cate_id integer, controllability real, pull_speed real,
                                controllability_show real, pull_speed_show real, exp_to_next integer,
                                coin_to_next integer);
        insert into bow_level values (10102, 101, 0.25, 1.25, 2.25, 3.25, 50, 500);
        create table arrow_level (id integer, cate_id integer, defend real, bonus real, defend_show real,
                                  bonus_show real, exp_to_next integer, coin_to_next integer);
        insert into arrow_level values (20102, 201, 0.75, 1.75, 2.75, 3.75, 60, 600);
        create table match_config (id integer, name text, fee integer, target text, speed_1 text,
                                   speed_2 text, speed_3 text, speed_4 text, distance_1 integer,
                                   distance_2 integer, distance_3 integer, distance_4 integer);
        insert into match_config values (5, 'Arena5', 70, '1,0.5', '0,1', '1,2', '2,3', '3,4', 15, 16, 17, 18);
        create table star (id integer, star integer, quality integer);
        insert into star values (9, 27, 2);
        create table heroconfig (id integer, name text, price integer);
        insert into heroconfig values (6, 'Hero', 66);
    )";
    char* error = nullptr;
    // The SQL error text is added to the failure message, because a typo in the script would
    // otherwise only show as a result code.
    ASSERT_EQ(sqlite3_exec(db, kSql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The connection is closed before Load, so the file is complete on disk when the start-up
    // copies it.
    sqlite3_close(db);

    // Channel "3" reads tolva_purchase, the purchase table with the tolva id, name and description
    // columns.
    engine::Settings::Set("project_channel", "3");
    GameData& d = Load();
    const LuckyConfig& lucky = d.LuckyData.at(11);
    EXPECT_EQ((std::vector<int>{lucky.id, lucky.reward_id, lucky.reward_num, lucky.rewardWeight}),
              (std::vector<int>{11, 800, 250, 7}));
    const PurchaseConfig& product = d.PurchaseData.at("p.cash.1");
    // The third value, local_price, has no column and must stay empty after loading; it is filled
    // later from the store's prices.
    EXPECT_EQ((std::vector<std::string>{product.id, product.price, product.local_price, product.tolva_id,
                                        product.name, product.desc}),
              (std::vector<std::string>{"p.cash.1", "$0.99", "", "t1", "Cash pack", "Some cash"}));
    EXPECT_EQ(d.TolvaPurchaseData.at("t1").id, "p.cash.1");
    const CoinConfig& coins = d.CoinData.at(2);
    EXPECT_EQ(coins.price, 30);
    EXPECT_EQ(coins.realNum, 3000);
    EXPECT_EQ(coins.desc, "coins");
    const CashConfig& cash = d.CashData.at(3);
    EXPECT_DOUBLE_EQ(cash.price, 4.99);
    EXPECT_EQ(cash.realNum, 500);
    EXPECT_EQ((std::vector<std::string>{cash.androidId, cash.iosId, cash.hot, cash.product_name,
                                        cash.product_desc}),
              (std::vector<std::string>{"a.cash", "i.cash", "hot", "Cash", "Lots"}));
    const Category& bow4 = d.ItemData.at(104);
    EXPECT_EQ(bow4.name, "Bow4");
    EXPECT_EQ(bow4.quality, EquipQuality::Epic);
    EXPECT_EQ(bow4.price, 900);
    EXPECT_EQ(bow4.max_level, 12);
    const SightLevel& sight = d.SightLevelDic.at(30102);
    // All numbers are widened to double so that one vector comparison covers integer and real
    // columns. The values used are exact in binary, so comparing with == is sound.
    EXPECT_EQ((std::vector<double>{double(sight.cate_id), double(sight.zoom), sight.aim_speed, sight.zoom_show,
                                   sight.aim_speed_show, double(sight.exp_to_next), double(sight.coin_to_next)}),
              (std::vector<double>{301, 4, 1.5, 2.5, 3.5, 40, 400}));
    const BowLevel& bow = d.BowLevelDic.at(10102);
    EXPECT_EQ((std::vector<double>{double(bow.cate_id), bow.controllability, bow.pull_speed,
                                   bow.controllability_show, bow.pull_speed_show, double(bow.exp_to_next),
                                   double(bow.coin_to_next)}),
              (std::vector<double>{101, 0.25, 1.25, 2.25, 3.25, 50, 500}));
    const ArrowLevel& arrow = d.ArrowLevelDic.at(20102);
    EXPECT_EQ((std::vector<double>{double(arrow.cate_id), arrow.defend, arrow.bonus, arrow.defend_show,
                                   arrow.bonus_show, double(arrow.exp_to_next), double(arrow.coin_to_next)}),
              (std::vector<double>{201, 0.75, 1.75, 2.75, 3.75, 60, 600}));
    const OfflineEntryData& arena = d.MatchDic.at(5);
    EXPECT_EQ(arena.entry.id, 5);
    // The arena table has no count or price column: count repeats the id, 5, and price is twice
    // the fee, 2 * 70 = 140.
    EXPECT_EQ(arena.entry.count, 5);
    EXPECT_EQ(arena.entry.name, "Arena5");
    EXPECT_EQ(arena.entry.fee, 70);
    EXPECT_EQ(arena.entry.price, 140);
    EXPECT_EQ(arena.target, "1,0.5");
    // The four speed columns land in the field named wind, as unparsed range texts; the numbers
    // are drawn from them when rounds are asked for.
    EXPECT_EQ(arena.wind, (std::array<std::string, 4>{"0,1", "1,2", "2,3", "3,4"}));
    EXPECT_EQ(arena.distance, (std::array<float, 4>{15, 16, 17, 18}));
    const StarData& star = d.StarDataDic.at(9);
    EXPECT_EQ(star.star, 27);
    EXPECT_EQ(star.quality, 2);
    EXPECT_TRUE(d.HeroData.empty());  // start-up does not read the hero table
    d.ReadHeroData();
    const HeroConfig& hero = d.HeroData.at(6);
    EXPECT_EQ(hero.name, "Hero");
    EXPECT_EQ(hero.price, 66);

    // The other channels read only the id and the price of their own table.
    GameData::ResetForTests();
    engine::Settings::Set("project_channel", "0");
    GameData& gp = Load();
    EXPECT_EQ(gp.PurchaseData.size(), 1u);
    EXPECT_EQ(gp.PurchaseData.at("gp.cash.1").price, "$1.99");
    EXPECT_TRUE(gp.TolvaPurchaseData.empty());
}

// The table name becomes part of the SQL text, where it can't be bound as a parameter, so ReadInto
// checks it first. "Star" is refused too, although SQLite itself ignores case in table names.
TEST_F(GameDataConfigTest, ATableNameThatIsNoPlainNameIsNeverQueried) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table star (id integer); insert into star values (1);", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    for (const char* name : {"star; drop table star", "Star", "star--", ""}) {
        SCOPED_TRACE(name);
        LogCapture cap;
        std::map<int, StarData> rows;
        ConfigTable<StarData>(name, {{"id", &StarData::id}}).ReadInto(db, rows);
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "GameData: refused to read the table named"));
    }
    std::map<int, StarData> rows;
    // The plain name works on the same connection, which shows that the refusals came from the
    // check and that none of the statements ran.
    ConfigTable<StarData>("star", {{"id", &StarData::id}}).ReadInto(db, rows);
    EXPECT_EQ(rows.size(), 1u);  // the table is still there
    sqlite3_close(db);
}

// The table's columns are deliberately in another order than the bindings, so values can only be
// right if columns are found by name.
TEST_F(GameDataConfigTest, ColumnsAreFoundOnEveryRowAndAMissingOneIsLoggedOncePerRead) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "create table star (quality integer, id integer, star integer);"
                           "insert into star values (7, 1, 3), (8, 2, 4), (9, 3, 5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The same column asked under two names of equal text (one not a literal) reads the same cell.
    const std::string starName = "star";
    LogCapture cap;
    std::map<int, StarData> rows;
    // A binding is either a pointer to a field or a function that gets the row and the cell. The
    // functions here use each cell in two ways, directly and through a copy, and both have to read
    // the same value.
    ConfigTable<StarData>("star", {{"id", &StarData::id},
                                   {starName.c_str(), &StarData::star},
                                   {"quality", [](StarData& row, const ConfigCell& cell) {
                                        row.quality = cell.Int() + ConfigCell(cell).Int();
                                    }},
                                   {"missing", [](StarData& row, const ConfigCell& cell) {
                                        row.star += cell.Int();
                                    }}})
        .ReadInto(db, rows);
    ASSERT_EQ(rows.size(), 3u);
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        // The absent column adds 0, so star keeps its own value: row 1 has 3, which is id + 2.
        // Quality is read twice and summed: 7 + 7 = 14 for row 1, which is 2 * (1 + 6).
        EXPECT_EQ(rows.at(id).star, id + 2);
        EXPECT_EQ(rows.at(id).quality, 2 * (id + 6));
    }
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "GameData: table star has no column missing"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u) << "logged once, not once per row";
    sqlite3_close(db);
}

TEST_F(GameDataConfigTest, TargetTableNamesTwentyTwoTemplates) {
    // The templates are keyed by number as text, from "1" to "22", so a lookup needs the string
    // and not an integer.
    EXPECT_EQ(TargetRecord::TargetMapper.size(), 22u);
    EXPECT_EQ(TargetRecord::TargetMapper.at("1"), "Target_Basic");
    EXPECT_EQ(TargetRecord::TargetMapper.at("22"), "Target_Snow");
}

}  // namespace
