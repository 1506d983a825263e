/*
 * Copies the shipped databases to the data folder, loads the configuration tables into maps and
 * answers lookups on them. GetInstance copies the files, checks the digest and opens the
 * configuration database; GetData then reads the tables through the shared handle Sql, closes it
 * and goes on to the levels and owned items. Each table declaration maps columns to fields, and
 * the Read methods choose the map and its key. The lookups only see what GetData has loaded;
 * before that they log a missing row or return their fallback.
 */
#include "data/GameData.h"

#include <sqlite3.h>

#include <cctype>

#include "data/ConfigTable.h"
#include "data/TargetRecord.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "shell/GameUtil.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Application;
using engine::Debug;
using engine::File;

namespace {

std::unique_ptr<GameData> g_instance;

const char* const kConfigDb = "VT_config.sqlite";
const char* const kSaveDb = "VT_save.sqlite";

// The text of the resource at `path` (a text file under the assets' Resources folder).
bool LoadResourceText(const std::string& path, std::string& out) {
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    // On failure out keeps its old content.
    if (!asset) return false;
    out = asset->text();
    return true;
}

// Strips white space at both ends and lower-cases the rest, so " 9AB\n" becomes "9ab". The casts
// to unsigned char are needed because isspace and tolower are undefined for negative values.
std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    s.erase(0, start);
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Empty parts are kept: "a,,b" gives three parts, a trailing separator adds an empty last one, and
// empty text gives one empty part. The result therefore has at least one element, which lets
// callers read index 0 unchecked.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// Returns a copy of the row. A missing id is logged and gives a default row, recognisable by its
// id of 0.
template <class Row>
Row FindRow(const std::map<int, Row>& table, int id, const char* what) {
    auto it = table.find(id);
    if (it != table.end()) return it->second;
    Debug::LogError(std::string("GameData: no ") + what + " row " + std::to_string(id));
    return Row{};
}

// The pointer leads into the map itself, so it must not be kept across a change that removes the
// arena.
const OfflineEntryData* FindArena(const std::map<int, OfflineEntryData>& arenas, int arenaId) {
    auto it = arenas.find(arenaId);
    if (it != arenas.end()) return &it->second;
    Debug::LogError("GameData: no arena " + std::to_string(arenaId));
    return nullptr;
}

}  // namespace

const std::vector<std::string> GameData::languages = {
    "Chinese", "Chinese (Traditional)", "English", "German", "Japanese", "Korean", "Portuguese", "Spanish",
    "Turkish"};

GameData* GameData::GetInstance() {
    if (g_instance) return g_instance.get();
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::Engine::AddResetHook(&GameData::ResetForTests);
    }
    // The instance is stored before its setup runs, so a nested GetInstance call from one of the
    // steps below gets this object and does not start a second one.
    g_instance.reset(new GameData());
    GameData& d = *g_instance;
    d.projectConfig = ProjectConfig::Load();
    // Both copies must be in place before the digest check reads the file and OpenDatabase opens
    // it; replacing the file under an open handle would not be sound.
    d.overrideDBFile(kConfigDb);
    d.overrideDBFile(kSaveDb);
    SetLocalVersion(d.GetVersionName());
    std::string db = Application::persistentDataPath() + "/" + kConfigDb;
    d.CheckDatabaseDigest(db);
    d.OpenDatabase();
    return g_instance.get();
}

void GameData::ResetForTests() {
    g_instance.reset();
    // A test may remove the folder next: queued progress writes land first.
    engine::File::FlushBackgroundWrites();
}

GameData::~GameData() {
    CloseDatabase();
}

void GameData::overrideDBFile(const std::string& fileName) {
    std::string source = Application::streamingAssetsPath() + "/" + fileName;
    std::string folder = Application::persistentDataPath();
    std::string destination = folder + "/" + fileName;
    // A source given as a URL, such as one inside an Android package, is not a plain file, so its
    // bytes come through StreamingAssets. This branch writes the copy each time without comparing
    // it.
    if (source.find("://") != std::string::npos) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!engine::StreamingAssets::Read(source, bytes, error)) {
            Debug::LogError("GameData: cannot read " + source + ": " + error);
            return;
        }
        if (File::CreateDirectory(folder)) File::WriteAllBytes(destination, bytes);
        return;
    }
    if (!File::Exists(source)) {
        Debug::LogError("ERROR: the file DB named " + fileName +
                        " doesn't exist in the StreamingAssets Folder, please copy it there.");
        return;
    }
    if (!File::CreateDirectory(folder)) return;
    // The shipped database replaces the data folder's copy at every start, before it is opened: the copy
    // needs no disk sync of its own, and a folder holding the same bytes already (every start but the
    // first) is not written at all.
    std::vector<uint8_t> shipped, held;
    // The early return needs both reads to succeed and the bytes to be equal; a copy that is
    // absent, unreadable or different falls through and is overwritten.
    if (File::Exists(destination) && File::ReadAllBytes(source, shipped) &&
        File::ReadAllBytes(destination, held) && held == shipped)
        return;
    File::Copy(source, destination, true, false);
}

// The setting db_md5 goes before the .md5 file next to the shipped database, and without either
// nothing is checked. A mismatch is only logged: the database is opened all the same.
void GameData::CheckDatabaseDigest(const std::string& path) {
    std::string expected = Trimmed(engine::Settings::GetString("db_md5", ""));
    std::string from = "the setting db_md5";
    if (expected.empty()) {
        std::vector<uint8_t> bytes;
        std::string error;
        std::string digestFile = Application::streamingAssetsPath() + "/" + kConfigDb + ".md5";
        bool present = digestFile.find("://") != std::string::npos
                           ? engine::StreamingAssets::Read(digestFile, bytes, error)
                           : (File::Exists(digestFile) && File::ReadAllBytes(digestFile, bytes));
        if (!present) return;
        expected = Trimmed(std::string(bytes.begin(), bytes.end()));
        from = std::string(kConfigDb) + ".md5";
    }
    if (!File::Exists(path)) return;
    std::optional<std::string> actual = GameUtil::BuildFileMd5(path);
    // An empty result means no digest could be computed, which is passed over in silence.
    if (actual && *actual != expected)
        Debug::LogError("GameData: " + path + " does not match the digest of " + from + " (found " + *actual +
                        ")");
}

bool GameData::OpenDatabase() {
    // Makes repeated calls harmless: GetData reuses the handle that GetInstance opened, and opens
    // a new one once it has been closed.
    if (Sql) return true;
    std::string path = Application::persistentDataPath() + "/" + kConfigDb;
    sqlite3* db = nullptr;
    // Read-only without the create flag, so a missing file is an error here and does not become a
    // new empty database.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        Debug::LogError("GameData: cannot open " + path + ": " +
                        (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        // SQLite can hand out a handle even when opening fails. It carries the error text, so it
        // is closed only after the message is built; closing a null handle does nothing.
        sqlite3_close(db);
        return false;
    }
    Sql = db;
    return true;
}

void GameData::CloseDatabase() {
    if (Sql) sqlite3_close(Sql);
    // Null marks the database as closed: OpenDatabase may open it again, and the destructor's call
    // finds nothing left to do.
    Sql = nullptr;
}

std::string GameData::GetVersionName() {
    // Loaded here as well, so the getters work even if GetInstance has not yet filled
    // projectConfig.
    if (!projectConfig) projectConfig = ProjectConfig::Load();
    return projectConfig->GetVersionName();
}

std::string GameData::GetVersionCompareStr() {
    if (!projectConfig) projectConfig = ProjectConfig::Load();
    return projectConfig->GetVersionCompareStr();
}

AppChannel GameData::GetChannel() {
    if (!projectConfig) projectConfig = ProjectConfig::Load();
    return projectConfig->GetChannel();
}

void GameData::SetLocalVersion(const std::string& version) {
    engine::PlayerPrefs::SetString("version", version);
}

std::string GameData::GetLocalVersion() {
    return engine::PlayerPrefs::GetString("version", "0");
}

// The table reads must stay between OpenDatabase and CloseDatabase. If opening fails, each of them
// returns at once on the null handle and leaves its map as it was. The maps are not cleared first,
// so a second call replaces rows by id and keeps the others. Hero rows are not part of this;
// ReadHeroData loads them separately.
void GameData::GetData() {
    OpenDatabase();
    ReadLuckyData();
    ReadPurchaseData();
    ReadCoinData();
    ReadCashData();
    ReadCateData();
    ReadSightData();
    ReadBowData();
    ReadArrowData();
    ReadPvpData();
    ReadStarData();
    CloseDatabase();
    ReadLevelData();
    ReadOwnItemData();
    ReadUnlockLevelData();

    // These counts only feed the log line: category 101 counts as a bow, 201 as an arrow and 301
    // as a sight.
    int bows = 0, arrows = 0, sights = 0;
    for (const auto& [id, c] : ItemData) {
        if (id < 200)
            ++bows;
        else if (id > 200 && id < 300)
            ++arrows;
        else
            ++sights;
    }
    size_t rows = BowLevelDic.size() + ArrowLevelDic.size() + SightLevelDic.size();
    Debug::Log("GameData: loaded " + std::to_string(bows) + " bow, " + std::to_string(arrows) + " arrow, " +
               std::to_string(sights) + " sight categories, " + std::to_string(rows) + " level rows, " +
               std::to_string(MatchDic.size()) + " arenas, " + std::to_string(LevelDic.size()) +
               " levels read on first use");
}

// ---- the tables: one row mapping each ----

namespace {

// The left side is the column's name in the database, the right side the field it fills; the two
// may differ, as with reward_weight. A renamed column must be changed here, or the field reads as
// 0 or "".
const ConfigTable<LuckyConfig> kLuckyTable("luckyconfig", {
    {"id", &LuckyConfig::id},
    {"reward_id", &LuckyConfig::reward_id},
    {"reward_num", &LuckyConfig::reward_num},
    {"reward_weight", &LuckyConfig::rewardWeight},
});

// The store's product tables: the same two columns on every channel, three more on TOLVA.
const std::vector<ConfigColumn<PurchaseConfig>> kStoreColumns = {
    {"id", &PurchaseConfig::id},
    {"price", &PurchaseConfig::price},
};
// Both tables copy kStoreColumns while static objects are being initialised, which runs in order
// of declaration within a file, so the column list has to stay above them.
const ConfigTable<PurchaseConfig> kGpPurchaseTable("gp_purchase", kStoreColumns);
const ConfigTable<PurchaseConfig> kIosPurchaseTable("ios_purchase", kStoreColumns);
const ConfigTable<PurchaseConfig> kTolvaPurchaseTable("tolva_purchase", {
    {"id", &PurchaseConfig::id},
    {"price", &PurchaseConfig::price},
    {"tolva_id", &PurchaseConfig::tolva_id},
    {"name", &PurchaseConfig::name},
    {"desc", &PurchaseConfig::desc},
});

const ConfigTable<CoinConfig> kCoinTable("coinconfig", {
    {"id", &CoinConfig::id},
    {"price", &CoinConfig::price},
    {"real_num", &CoinConfig::realNum},
    {"desc", &CoinConfig::desc},
});

// price is a double here and an int in kCoinTable, so the same column name is read as REAL in one
// and INTEGER in the other.
const ConfigTable<CashConfig> kCashTable("cashconfig", {
    {"id", &CashConfig::id},
    {"price", &CashConfig::price},
    {"real_num", &CashConfig::realNum},
    {"android_id", &CashConfig::androidId},
    {"ios_id", &CashConfig::iosId},
    {"hot", &CashConfig::hot},
    {"product_name", &CashConfig::product_name},
    {"product_desc", &CashConfig::product_desc},
});

// quality is cast from the integer without a range check, so the column has to hold 1 to 4 to
// match a named EquipQuality.
const ConfigTable<Category> kCategoryTable("category", {
    {"id", &Category::id},
    {"name", &Category::name},
    {"quality", &Category::quality},
    {"price", &Category::price},
    {"max_level", &Category::max_level},
});

const ConfigTable<SightLevel> kSightTable("sight_level", {
    {"id", &SightLevel::id},
    {"cate_id", &SightLevel::cate_id},
    {"zoom", &SightLevel::zoom},
    {"aim_speed", &SightLevel::aim_speed},
    {"zoom_show", &SightLevel::zoom_show},
    {"aim_speed_show", &SightLevel::aim_speed_show},
    {"exp_to_next", &SightLevel::exp_to_next},
    {"coin_to_next", &SightLevel::coin_to_next},
});

const ConfigTable<BowLevel> kBowTable("bow_level", {
    {"id", &BowLevel::id},
    {"cate_id", &BowLevel::cate_id},
    {"controllability", &BowLevel::controllability},
    {"pull_speed", &BowLevel::pull_speed},
    {"controllability_show", &BowLevel::controllability_show},
    {"pull_speed_show", &BowLevel::pull_speed_show},
    {"exp_to_next", &BowLevel::exp_to_next},
    {"coin_to_next", &BowLevel::coin_to_next},
});

const ConfigTable<ArrowLevel> kArrowTable("arrow_level", {
    {"id", &ArrowLevel::id},
    {"cate_id", &ArrowLevel::cate_id},
    {"defend", &ArrowLevel::defend},
    {"bonus", &ArrowLevel::bonus},
    {"defend_show", &ArrowLevel::defend_show},
    {"bonus_show", &ArrowLevel::bonus_show},
    {"exp_to_next", &ArrowLevel::exp_to_next},
    {"coin_to_next", &ArrowLevel::coin_to_next},
});

// An arena row fills the duel's entry record; round i's speed range and distance sit in speed_i, distance_i.
using Arena = OfflineEntryData;
// The setters are functions because most values land in the nested entry or in an array slot. The
// id fills both entry.id and entry.count. Distances are read as integers and then widened to
// float, so a fraction in the database would be lost.
const ConfigTable<Arena> kArenaTable("match_config", {
    {"id", [](Arena& r, const ConfigCell& c) { r.entry.id = r.entry.count = c.Int(); }},
    {"name", [](Arena& r, const ConfigCell& c) { r.entry.name = c.Text(); }},
    {"fee", [](Arena& r, const ConfigCell& c) {
         r.entry.fee = c.Int();
         // No column holds the prize: it is twice the fee, so a fee of 500 gives a price of 1000.
         // The fee has to be stored first.
         r.entry.price = r.entry.fee * 2;
     }},
    {"target", &Arena::target},
    {"speed_1", [](Arena& r, const ConfigCell& c) { r.wind[0] = c.Text(); }},
    {"distance_1", [](Arena& r, const ConfigCell& c) { r.distance[0] = static_cast<float>(c.Int()); }},
    {"speed_2", [](Arena& r, const ConfigCell& c) { r.wind[1] = c.Text(); }},
    {"distance_2", [](Arena& r, const ConfigCell& c) { r.distance[1] = static_cast<float>(c.Int()); }},
    {"speed_3", [](Arena& r, const ConfigCell& c) { r.wind[2] = c.Text(); }},
    {"distance_3", [](Arena& r, const ConfigCell& c) { r.distance[2] = static_cast<float>(c.Int()); }},
    {"speed_4", [](Arena& r, const ConfigCell& c) { r.wind[3] = c.Text(); }},
    {"distance_4", [](Arena& r, const ConfigCell& c) { r.distance[3] = static_cast<float>(c.Int()); }},
});

const ConfigTable<StarData> kStarTable("star", {
    {"id", &StarData::id},
    {"star", &StarData::star},
    {"quality", &StarData::quality},
});

const ConfigTable<HeroConfig> kHeroTable("heroconfig", {
    {"id", &HeroConfig::id},
    {"name", &HeroConfig::name},
    {"price", &HeroConfig::price},
});

}  // namespace

void GameData::ReadLuckyData() {
    kLuckyTable.ReadInto(Sql, LuckyData);
}

// Fills PurchaseData from the table of the current channel; channels other than GooglePlay and
// TOLVA share the iOS table.
void GameData::ReadPurchaseData() {
    switch (GetChannel()) {
        case AppChannel::GooglePlay:
            kGpPurchaseTable.ReadInto(Sql, PurchaseData);
            break;
        case AppChannel::TOLVA:
            // Two maps are filled from one pass, which ReadInto cannot do. They hold separate
            // copies: the local_price that GetSkuPrices stores later reaches PurchaseData only.
            kTolvaPurchaseTable.Read(Sql, [this](const PurchaseConfig& r) {
                TolvaPurchaseData[r.tolva_id] = r;
                PurchaseData[r.id] = r;
            });
            break;
        default:
            kIosPurchaseTable.ReadInto(Sql, PurchaseData);
            break;
    }
}

void GameData::ReadCoinData() {
    kCoinTable.ReadInto(Sql, CoinData);
}

void GameData::ReadCashData() {
    kCashTable.ReadInto(Sql, CashData);
}

void GameData::ReadCateData() {
    kCategoryTable.ReadInto(Sql, ItemData);
}

void GameData::ReadSightData() {
    kSightTable.ReadInto(Sql, SightLevelDic);
}

void GameData::ReadBowData() {
    kBowTable.ReadInto(Sql, BowLevelDic);
}

void GameData::ReadArrowData() {
    kArrowTable.ReadInto(Sql, ArrowLevelDic);
}

void GameData::ReadPvpData() {
    // The key sits in the nested entry, while ReadInto needs an id on the row itself.
    kArenaTable.Read(Sql, [this](const Arena& r) { MatchDic[r.entry.id] = r; });
}

void GameData::ReadStarData() {
    kStarTable.ReadInto(Sql, StarDataDic);
}

void GameData::ReadHeroData() {
    // This can run after GetData has closed the database, so it opens it on demand. The handle
    // then stays open until the next GetData or the destructor closes it.
    bool opened = Sql != nullptr || OpenDatabase();
    if (!opened) return;
    kHeroTable.ReadInto(Sql, HeroData);
}

void GameData::ReadLevelData() {
    // No level is read here: LevelDic gets the count and the reader to call when a level is asked
    // for.
    LevelDic.ReadOnDemand(kLevelCount, &GameData::ReadLevelFile);
}

// Returns the level, or null after logging why it was refused. The checks build on one another:
// the text must parse, be an object, fit LevelInfo and carry the number asked for. Record n comes
// from "levels/level_n", so level_7 must say levelId 7.
std::shared_ptr<LevelInfo> GameData::ReadLevelFile(int n) {
    std::string path = "levels/level_" + std::to_string(n);
    std::string text;
    if (!LoadResourceText(path, text)) {
        Debug::LogWarning("GameData: level resource " + path + " is missing");
        return nullptr;
    }
    engine::JsonValue doc;
    std::string error;
    // The record is filled in place and may be half read when a check fails; it leaves this
    // function only through the last branch.
    auto info = std::make_shared<LevelInfo>();
    if (!engine::TryParseJson(text, doc, &error)) {
        Debug::LogError("GameData: rejected " + path + ": not JSON (" + error + ")");
    } else if (!doc.is_object()) {
        Debug::LogError("GameData: rejected " + path + ": not a JSON object");
    } else if (!engine::TryFromJsonValue(doc, *info, engine::JsonReadPolicy::Utility(), &error)) {
        Debug::LogError("GameData: rejected " + path + ": " + error);
    } else if (info->levelId != n) {
        Debug::LogError("GameData: rejected " + path + ": its levelId is " + std::to_string(info->levelId));
    } else {
        return info;
    }
    return nullptr;
}

// Level rows are numbered category id * 100 + level, so bow 101 has its first level in row 10101.
// A category without that row gives a logged default record.
BowLevel GameData::GetBowLevelPrimery(int cateId) {
    return FindRow(BowLevelDic, cateId * 100 + 1, "bow level");
}

ArrowLevel GameData::GetArrowLevelPrimery(int cateId) {
    return FindRow(ArrowLevelDic, cateId * 100 + 1, "arrow level");
}

SightLevel GameData::GetSightLevelPrimery(int cateId) {
    return FindRow(SightLevelDic, cateId * 100 + 1, "sight level");
}

// Returns the id if the item table holds it, else the first bow, 101. Only presence is tested, not
// the kind of item, so the caller has to pass a bow id.
int GameData::ValidBow(int cateId) {
    return ItemData.count(cateId) ? cateId : 101;
}

int GameData::ValidArrow(int cateId) {
    return ItemData.count(cateId) ? cateId : 201;
}

int GameData::ValidSight(int cateId) {
    return ItemData.count(cateId) ? cateId : 301;
}

// Takes a level row id such as 10203 (bow 102, level 3), not a category id; an unknown row becomes
// level 1 of bow 101.
int GameData::ValidBowLevel(int rowId) {
    return BowLevelDic.count(rowId) ? rowId : 10101;
}

int GameData::ValidArrowLevel(int rowId) {
    return ArrowLevelDic.count(rowId) ? rowId : 20101;
}

int GameData::ValidSightLevel(int rowId) {
    return SightLevelDic.count(rowId) ? rowId : 30101;
}

// Gives the price from the configuration even when the store's localised price is known. An
// unknown product is logged and gives "".
std::string GameData::GetItemPrice(const std::string& productId) {
    auto it = PurchaseData.find(productId);
    if (it != PurchaseData.end()) return it->second.GetPrice();
    Debug::LogError("GameData: no store product " + productId);
    return {};
}

// Until GetSkuPrices has stored a localised price, this gives the same text as GetItemPrice.
std::string GameData::GetItemPriceLocal(const std::string& productId) {
    auto it = PurchaseData.find(productId);
    if (it != PurchaseData.end()) return it->second.GetLocalPrice();
    Debug::LogError("GameData: no store product " + productId);
    return {};
}

// Returns true once each product has a price from GetSkuPrice, and only then sends "Msg_SkuGot".
// The first price that is empty or "wait" ends the call with false; prices stored up to there
// remain, and the next call starts again from the first product. With no products loaded it
// succeeds at once.
bool GameData::GetSkuPrices() {
    std::vector<std::string> ids;
    // The ids are copied so that no iterator into PurchaseData is held while GetSkuPrice runs;
    // each product is looked up again before it is written.
    for (const auto& [id, p] : PurchaseData) ids.push_back(id);
    for (const auto& id : ids) {
        std::string price = GetSkuPrice(id);
        if (GameUtil::IsNullOrEmpty(price) || price == "wait") return false;
        auto it = PurchaseData.find(id);
        if (it != PurchaseData.end()) it->second.local_price = price;
    }
    SetSkuPriceGot();
    UnsafeMsgCenter::Instance().RunListener("Msg_SkuGot");
    return true;
}

// Draws one "id,speed" pair from the arena's target list. From "3,1.5;4,2" it may pick "3,1.5",
// which gives speed 1.5 and the name TargetMapper holds for "3". A pair listed twice is twice as
// likely.
TargetData GameData::GetWifiEntryTargetData(int arenaId) {
    TargetData result;
    const OfflineEntryData* arena = FindArena(MatchDic, arenaId);
    if (!arena) return result;
    // A list ending in ";" gains an empty pair, which can be drawn and is then reported as
    // malformed.
    std::vector<std::string> pairs = Split(arena->target, ';');
    engine::SystemRandom random;
    std::vector<std::string> pair =
        Split(pairs[static_cast<size_t>(random.Next(0, static_cast<int>(pairs.size())))], ',');
    auto it = TargetRecord::TargetMapper.find(pair[0]);
    // The size is tested before pair[1] is read; pair[0] exists even for empty text.
    if (it == TargetRecord::TargetMapper.end() || pair.size() < 2 ||
        !engine::TryParseFloat(pair[1], result.speed)) {
        Debug::LogError("GameData: arena " + std::to_string(arenaId) + " has a malformed target list");
        // Clears whatever the parse left in speed, so a failure returns an empty name and speed 0.
        result.speed = 0;
        return result;
    }
    result.name = it->second;
    return result;
}

// Gives each of the four rounds its fixed distance and a speed drawn from its range. An unknown
// arena gives four rounds of zeros.
std::array<OneRoundState, 4> GameData::GetWifiEntryRoundsData(int arenaId) {
    std::array<OneRoundState, 4> rounds{};
    const OfflineEntryData* arena = FindArena(MatchDic, arenaId);
    if (!arena) return rounds;
    engine::SystemRandom random;
    for (size_t i = 0; i < 4; ++i) {
        rounds[i].distance = arena->distance[i];
        std::vector<std::string> range = Split(arena->wind[i], ',');
        float min = 0, max = 0;
        if (range.size() < 2 || !engine::TryParseFloat(range[0], min) ||
            !engine::TryParseFloat(range[1], max)) {
            Debug::LogError("GameData: arena " + std::to_string(arenaId) +
                            " has a malformed speed range for round " + std::to_string(i + 1));
            // The first number may have parsed before the second failed, so both are reset. The
            // round then keeps its distance with speed 0, and the loop goes on to the next one.
            min = max = 0;
        }
        // Scales a fraction from 0 to 1 onto the range: "2,6" with a draw of 0.25 gives 2 + 4 *
        // 0.25 = 3.
        rounds[i].speed = min + (max - min) * static_cast<float>(random.NextDouble());
    }
    return rounds;
}

std::string GameData::GetTaskDesc(int taskType) {
    static const char* const kTerms[] = {"Get points", "Hit 9th ring or higher", "Hit 10th ring or higher",
                                         "Hit the bull's eye"};
    // Types start at 1 and the terms at index 0: type 1 gives "Get points", while 0 or 5 gives ""
    // without a lookup.
    if (taskType < 1 || taskType > 4) return {};
    std::string term = kTerms[taskType - 1];
    return engine::LocalizationManager::GetTranslation(term);
}

// The match is exact, including letter case; a language outside the list gets the English image.
std::string GameData::GetLanguageImageString(const std::string& language) {
    for (const auto& l : languages)
        if (l == language) return language;
    return "English";
}

int GameData::GetTotalStars(int /*mode*/) {
    // Three stars per level, whatever the mode. It rests on the level count and not on loaded
    // levels, so it needs no GetData.
    return kLevelCount * 3;
}
