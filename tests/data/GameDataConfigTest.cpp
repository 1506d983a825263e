#include <set>

#include "DataTestSupport.h"
#include "data/TargetRecord.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class GameDataConfigTest : public DataTest {};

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

    d.ReadHeroData();
    EXPECT_EQ(d.HeroData.size(), 3u);
}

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
        EXPECT_FALSE(d.BowLevelDic.count(id * 100 + c.max_level + 1) ||
                     d.ArrowLevelDic.count(id * 100 + c.max_level + 1) ||
                     d.SightLevelDic.count(id * 100 + c.max_level + 1));
    }
    int categories[3] = {0, 0, 0};
    for (const auto& [id, c] : d.ItemData) ++categories[id / 100 - 1];
    EXPECT_EQ(categories[0], 28);
    EXPECT_EQ(categories[1], 19);
    EXPECT_EQ(categories[2], 19);
    EXPECT_TRUE(d.ItemData.count(101) && d.ItemData.count(128) && d.ItemData.count(219) &&
                d.ItemData.count(319));
}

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
    for (const auto& [id, pack] : d.CashData) EXPECT_EQ(d.PurchaseData.count(pack.androidId), 1u) << id;
    for (int id = 1; id <= 6; ++id) EXPECT_EQ(d.CashData.count(id), 1u) << id;
}

TEST_F(GameDataConfigTest, LookupsAnswerTheSampleRows) {
    GameData& d = Load();
    BowLevel bow = d.GetBowLevelPrimery(101);
    EXPECT_EQ(bow.id, 10101);
    EXPECT_EQ(bow.cate_id, 101);
    EXPECT_DOUBLE_EQ(bow.pull_speed, 1.0);
    EXPECT_EQ(d.GetArrowLevelPrimery(201).exp_to_next, 5);
    EXPECT_EQ(d.GetSightLevelPrimery(302).id, 30201);
    EXPECT_GT(d.GetSightLevelPrimery(301).zoom, 0);

    struct Case {
        int (GameData::*valid)(int);
        int given, expected;
    };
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
    const float distances[4] = {18, 20, 25, 25};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rounds[i].distance, distances[i]);
        EXPECT_FLOAT_EQ(rounds[i].speed, 0);
    }
    // The shoot-off range of arena 6 is "3,3"; its other rounds stay within their ranges.
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        auto r = d.GetWifiEntryRoundsData(6);
        EXPECT_FLOAT_EQ(r[3].speed, 3);
        EXPECT_GE(r[0].speed, 1.5f);
        EXPECT_LT(r[0].speed, 2.0f);
        names.insert(d.GetWifiEntryTargetData(6).name);
    }
    for (const auto& n : names) EXPECT_NE(n, "");

    LogCapture cap;
    EXPECT_EQ(d.GetWifiEntryTargetData(7).name, "");
    EXPECT_FLOAT_EQ(d.GetWifiEntryRoundsData(7)[0].distance, 0);
    EXPECT_EQ(cap.Count(LogLevel::Error), 2u);
}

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
        GameData::ResetForTests();
        engine::Settings::Set("project_channel", c.channel);
        GameData& d = Load();
        EXPECT_EQ(d.PurchaseData.count(c.product), 1u);
        EXPECT_EQ(d.PurchaseData.size(), 9u);
        EXPECT_EQ(d.TolvaPurchaseData.size(), c.tolvaRows);
    }
    GameData& tolva = *GameData::GetInstance();
    const PurchaseConfig& p = tolva.TolvaPurchaseData.at("tolva_cash_1");
    EXPECT_EQ(p.id, "vantoril.shooting.free.game.android.cash.1");
    EXPECT_FALSE(p.name.empty());
    EXPECT_FALSE(p.desc.empty());
}

TEST_F(GameDataConfigTest, SkuPricesAreTakenOnlyWhenTheStoreKnowsThemAll) {
    GameData& d = Load();
    const std::string epic = "vantoril.shooting.free.game.android.bow.epic.1999";
    std::vector<std::string> sent;
    int gotFlag = 0;
    std::string answer = "wait";
    GameDataServices store;
    store.GetSkuPrice = [&](const std::string& id) { return id == epic ? answer : std::string("1,00 EUR"); };
    store.SetSkuPriceGot = [&] { ++gotFlag; };
    store.SendMessage = [&](const std::string& id) { sent.push_back(id); };
    GameData::SetServices(store);
    for (const char* unknown : {"wait", "", "NULL"}) {
        answer = unknown;
        EXPECT_FALSE(d.GetSkuPrices()) << unknown;
        EXPECT_EQ(d.GetItemPriceLocal(epic), "$19.99");
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(gotFlag, 0);

    answer = "19,99 EUR";
    EXPECT_TRUE(d.GetSkuPrices());
    EXPECT_EQ(d.GetItemPriceLocal(epic), "19,99 EUR");
    EXPECT_EQ(d.GetItemPrice(epic), "$19.99");
    EXPECT_EQ(sent, std::vector<std::string>{"Msg_SkuGot"});
    EXPECT_EQ(gotFlag, 1);

    d.PurchaseData.clear();
    GameData::SetServices({});
    EXPECT_TRUE(d.GetSkuPrices());  // nothing to ask for
}

TEST_F(GameDataConfigTest, TaskTextsAndLanguagePictures) {
    GameData& d = Load();
    const std::pair<int, const char*> tasks[] = {{0, ""},
                                                 {1, "Get points"},
                                                 {2, "Hit 9th ring or higher"},
                                                 {3, "Hit 10th ring or higher"},
                                                 {4, "Hit the bull's eye"},
                                                 {5, ""}};
    for (const auto& [type, text] : tasks) EXPECT_EQ(d.GetTaskDesc(type), text) << type;
    GameDataServices localisation;
    localisation.Translate = [](const std::string& term) { return "[" + term + "]"; };
    GameData::SetServices(localisation);
    EXPECT_EQ(d.GetTaskDesc(1), "[Get points]");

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
        GameData::ResetForTests();
        engine::Settings::Set("db_md5", c.setting);
        LogCapture cap;
        Load();
        EXPECT_EQ(cap.Contains(LogLevel::Error, "does not match the digest"), c.mismatch);
    }
}

TEST_F(GameDataConfigTest, MissingOrDamagedShippedDatabaseLeavesEmptyTablesWithoutCrashing) {
    auto streaming = dir_ / "stream";
    std::filesystem::create_directories(streaming);
    engine::Application::SetStreamingAssetsPath(streaming.string());
    {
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
    std::ofstream(streaming / "VT_config.sqlite") << "this is not a database";
    // The shipped digest of the real database beside a damaged copy.
    std::ifstream digest(std::string(ARCHERY_STREAMING_DIR) + "/VT_config.sqlite.md5");
    std::ofstream(streaming / "VT_config.sqlite.md5") << digest.rdbuf();
    LogCapture cap;
    GameData& d = Load();
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "does not match the digest"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "GameData: cannot read table"));
    EXPECT_TRUE(d.ItemData.empty());
    EXPECT_TRUE(cap.Contains(
        "GameData: loaded 0 bow, 0 arrow, 0 sight categories, 0 level rows, 0 arenas, 240 levels"));
}

TEST_F(GameDataConfigTest, TargetTableNamesTwentyTwoTemplates) {
    EXPECT_EQ(TargetRecord::TargetMapper.size(), 22u);
    EXPECT_EQ(TargetRecord::TargetMapper.at("1"), "Target_Basic");
    EXPECT_EQ(TargetRecord::TargetMapper.at("22"), "Target_Snow");
}

}  // namespace
