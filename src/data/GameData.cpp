#include "data/GameData.h"

#include <sqlite3.h>

#include <cctype>
#include <set>

#include "data/TargetRecord.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "shell/GameUtil.h"

using engine::Application;
using engine::Debug;
using engine::File;

namespace {

std::unique_ptr<GameData> g_instance;
GameDataServices g_services;

const char* const kConfigDb = "VT_config.sqlite";
const char* const kSaveDb = "VT_save.sqlite";

// One prepared SELECT whose columns are read by name. A missing column is logged once and reads as empty.
class Query {
public:
    Query(sqlite3* db, const char* sql, const char* table) : table_(table) {
        if (!db) return;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            Debug::LogError(std::string("GameData: cannot read table ") + table + ": " + sqlite3_errmsg(db));
            stmt_ = nullptr;
            return;
        }
        for (int i = 0; i < sqlite3_column_count(stmt_); ++i) columns_[sqlite3_column_name(stmt_, i)] = i;
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool Step() {
        if (!stmt_) return false;
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE)
            Debug::LogError(std::string("GameData: reading table ") + table_ +
                            " failed: " + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
        return false;
    }
    int Int(const char* column) {
        int i = Index(column);
        return i < 0 ? 0 : sqlite3_column_int(stmt_, i);
    }
    double Real(const char* column) {
        int i = Index(column);
        return i < 0 ? 0.0 : sqlite3_column_double(stmt_, i);
    }
    std::string Text(const char* column) {
        int i = Index(column);
        if (i < 0) return {};
        const unsigned char* t = sqlite3_column_text(stmt_, i);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<size_t>(sqlite3_column_bytes(stmt_, i)))
                 : std::string();
    }

private:
    int Index(const char* column) {
        auto it = columns_.find(column);
        if (it != columns_.end()) return it->second;
        if (missing_.insert(column).second)
            Debug::LogError(std::string("GameData: table ") + table_ + " has no column " + column);
        return -1;
    }

    sqlite3_stmt* stmt_ = nullptr;
    const char* table_;
    std::map<std::string, int> columns_;
    std::set<std::string> missing_;
};

// The text of the resource at `path` (a text file under the assets' Resources folder).
bool LoadResourceText(const std::string& path, std::string& out) {
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) return false;
    out = asset->text();
    return true;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    s.erase(0, start);
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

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

template <class Row>
Row FindRow(const std::map<int, Row>& table, int id, const char* what) {
    auto it = table.find(id);
    if (it != table.end()) return it->second;
    Debug::LogError(std::string("GameData: no ") + what + " row " + std::to_string(id));
    return Row{};
}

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
        engine::Engine::AddResetHook([] { g_instance.reset(); });
    }
    g_instance.reset(new GameData());
    GameData& d = *g_instance;
    d.projectConfig = ProjectConfig::Load();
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

void GameData::SetServices(GameDataServices services) {
    g_services = std::move(services);
}

const GameDataServices& GameData::Services() {
    return g_services;
}

GameData::~GameData() {
    CloseDatabase();
}

void GameData::overrideDBFile(const std::string& fileName) {
    std::string source = Application::streamingAssetsPath() + "/" + fileName;
    std::string folder = Application::persistentDataPath();
    std::string destination = folder + "/" + fileName;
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
    if (File::CreateDirectory(folder)) File::Copy(source, destination, true);
}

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
    if (actual && *actual != expected)
        Debug::LogError("GameData: " + path + " does not match the digest of " + from + " (found " + *actual +
                        ")");
}

bool GameData::OpenDatabase() {
    if (Sql) return true;
    std::string path = Application::persistentDataPath() + "/" + kConfigDb;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        Debug::LogError("GameData: cannot open " + path + ": " +
                        (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        sqlite3_close(db);
        return false;
    }
    Sql = db;
    return true;
}

void GameData::CloseDatabase() {
    if (Sql) sqlite3_close(Sql);
    Sql = nullptr;
}

std::string GameData::GetVersionName() {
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

    int bows = 0, arrows = 0, sights = 0;
    for (const auto& [id, c] : ItemData) {
        if (id < 200)
            ++bows;
        else if (id > 200 && id < 300)
            ++arrows;
        else
            ++sights;
    }
    int levels = 0;
    for (const auto& [n, info] : LevelDic)
        if (info) ++levels;
    size_t rows = BowLevelDic.size() + ArrowLevelDic.size() + SightLevelDic.size();
    Debug::Log("GameData: loaded " + std::to_string(bows) + " bow, " + std::to_string(arrows) + " arrow, " +
               std::to_string(sights) + " sight categories, " + std::to_string(rows) + " level rows, " +
               std::to_string(MatchDic.size()) + " arenas, " + std::to_string(levels) + " levels");
}

void GameData::ReadLuckyData() {
    Query q(Sql, "select * from luckyconfig", "luckyconfig");
    while (q.Step()) {
        LuckyConfig r;
        r.id = q.Int("id");
        r.reward_id = q.Int("reward_id");
        r.reward_num = q.Int("reward_num");
        r.rewardWeight = q.Int("reward_weight");
        LuckyData[r.id] = r;
    }
}

void GameData::ReadPurchaseData() {
    AppChannel channel = GetChannel();
    const char* sql = "select * from ios_purchase";
    const char* table = "ios_purchase";
    if (channel == AppChannel::GooglePlay) {
        sql = "select * from gp_purchase";
        table = "gp_purchase";
    } else if (channel == AppChannel::TOLVA) {
        sql = "select * from tolva_purchase";
        table = "tolva_purchase";
    }
    Query q(Sql, sql, table);
    while (q.Step()) {
        PurchaseConfig r;
        r.id = q.Text("id");
        r.price = q.Text("price");
        r.local_price = "";
        if (channel == AppChannel::TOLVA) {
            r.tolva_id = q.Text("tolva_id");
            r.name = q.Text("name");
            r.desc = q.Text("desc");
            TolvaPurchaseData[r.tolva_id] = r;
        }
        PurchaseData[r.id] = r;
    }
}

void GameData::ReadCoinData() {
    Query q(Sql, "select * from coinconfig", "coinconfig");
    while (q.Step()) {
        CoinConfig r;
        r.id = q.Int("id");
        r.price = q.Int("price");
        r.realNum = q.Int("real_num");
        r.desc = q.Text("desc");
        CoinData[r.id] = r;
    }
}

void GameData::ReadCashData() {
    Query q(Sql, "select * from cashconfig", "cashconfig");
    while (q.Step()) {
        CashConfig r;
        r.id = q.Int("id");
        r.price = q.Real("price");
        r.realNum = q.Int("real_num");
        r.androidId = q.Text("android_id");
        r.iosId = q.Text("ios_id");
        r.hot = q.Text("hot");
        r.product_name = q.Text("product_name");
        r.product_desc = q.Text("product_desc");
        CashData[r.id] = r;
    }
}

void GameData::ReadCateData() {
    Query q(Sql, "select * from category", "category");
    while (q.Step()) {
        Category r;
        r.id = q.Int("id");
        r.name = q.Text("name");
        r.quality = static_cast<EquipQuality>(q.Int("quality"));
        r.price = q.Int("price");
        r.max_level = q.Int("max_level");
        ItemData[r.id] = r;
    }
}

void GameData::ReadSightData() {
    Query q(Sql, "select * from sight_level", "sight_level");
    while (q.Step()) {
        SightLevel r;
        r.id = q.Int("id");
        r.cate_id = q.Int("cate_id");
        r.zoom = q.Int("zoom");
        r.aim_speed = q.Real("aim_speed");
        r.zoom_show = q.Real("zoom_show");
        r.aim_speed_show = q.Real("aim_speed_show");
        r.exp_to_next = q.Int("exp_to_next");
        r.coin_to_next = q.Int("coin_to_next");
        SightLevelDic[r.id] = r;
    }
}

void GameData::ReadBowData() {
    Query q(Sql, "select * from bow_level", "bow_level");
    while (q.Step()) {
        BowLevel r;
        r.id = q.Int("id");
        r.cate_id = q.Int("cate_id");
        r.controllability = q.Real("controllability");
        r.pull_speed = q.Real("pull_speed");
        r.controllability_show = q.Real("controllability_show");
        r.pull_speed_show = q.Real("pull_speed_show");
        r.exp_to_next = q.Int("exp_to_next");
        r.coin_to_next = q.Int("coin_to_next");
        BowLevelDic[r.id] = r;
    }
}

void GameData::ReadArrowData() {
    Query q(Sql, "select * from arrow_level", "arrow_level");
    while (q.Step()) {
        ArrowLevel r;
        r.id = q.Int("id");
        r.cate_id = q.Int("cate_id");
        r.defend = q.Real("defend");
        r.bonus = q.Real("bonus");
        r.defend_show = q.Real("defend_show");
        r.bonus_show = q.Real("bonus_show");
        r.exp_to_next = q.Int("exp_to_next");
        r.coin_to_next = q.Int("coin_to_next");
        ArrowLevelDic[r.id] = r;
    }
}

void GameData::ReadPvpData() {
    static const char* const kSpeed[4] = {"speed_1", "speed_2", "speed_3", "speed_4"};
    static const char* const kDistance[4] = {"distance_1", "distance_2", "distance_3", "distance_4"};
    Query q(Sql, "select * from match_config", "match_config");
    while (q.Step()) {
        OfflineEntryData r;
        r.entry.id = q.Int("id");
        r.entry.count = r.entry.id;
        r.entry.name = q.Text("name");
        r.entry.fee = q.Int("fee");
        r.entry.price = r.entry.fee * 2;
        r.target = q.Text("target");
        for (int i = 0; i < 4; ++i) {
            r.wind[i] = q.Text(kSpeed[i]);
            r.distance[i] = static_cast<float>(q.Int(kDistance[i]));
        }
        MatchDic[r.entry.id] = r;
    }
}

void GameData::ReadStarData() {
    Query q(Sql, "select * from star", "star");
    while (q.Step()) {
        StarData r;
        r.id = q.Int("id");
        r.star = q.Int("star");
        r.quality = q.Int("quality");
        StarDataDic[r.id] = r;
    }
}

void GameData::ReadHeroData() {
    bool opened = Sql != nullptr || OpenDatabase();
    if (!opened) return;
    Query q(Sql, "select * from heroconfig", "heroconfig");
    while (q.Step()) {
        HeroConfig r;
        r.id = q.Int("id");
        r.name = q.Text("name");
        r.price = q.Int("price");
        HeroData[r.id] = r;
    }
}

void GameData::ReadLevelData() {
    for (int n = 1; n <= kLevelCount; ++n) {
        std::string path = "levels/level_" + std::to_string(n);
        std::shared_ptr<LevelInfo> entry;
        std::string text;
        if (!LoadResourceText(path, text)) {
            Debug::LogWarning("GameData: level resource " + path + " is missing");
        } else {
            engine::JsonValue doc;
            std::string error;
            auto info = std::make_shared<LevelInfo>();
            if (!engine::TryParseJson(text, doc, &error)) {
                Debug::LogError("GameData: rejected " + path + ": not JSON (" + error + ")");
            } else if (!doc.is_object()) {
                Debug::LogError("GameData: rejected " + path + ": not a JSON object");
            } else if (!engine::TryFromJsonValue(doc, *info, engine::JsonReadPolicy::Utility(), &error)) {
                Debug::LogError("GameData: rejected " + path + ": " + error);
            } else if (info->levelId != n) {
                Debug::LogError("GameData: rejected " + path + ": its levelId is " +
                                std::to_string(info->levelId));
            } else {
                entry = std::move(info);
            }
        }
        LevelDic[n] = std::move(entry);
    }
}

BowLevel GameData::GetBowLevelPrimery(int cateId) {
    return FindRow(BowLevelDic, cateId * 100 + 1, "bow level");
}

ArrowLevel GameData::GetArrowLevelPrimery(int cateId) {
    return FindRow(ArrowLevelDic, cateId * 100 + 1, "arrow level");
}

SightLevel GameData::GetSightLevelPrimery(int cateId) {
    return FindRow(SightLevelDic, cateId * 100 + 1, "sight level");
}

int GameData::ValidBow(int cateId) {
    return ItemData.count(cateId) ? cateId : 101;
}

int GameData::ValidArrow(int cateId) {
    return ItemData.count(cateId) ? cateId : 201;
}

int GameData::ValidSight(int cateId) {
    return ItemData.count(cateId) ? cateId : 301;
}

int GameData::ValidBowLevel(int rowId) {
    return BowLevelDic.count(rowId) ? rowId : 10101;
}

int GameData::ValidArrowLevel(int rowId) {
    return ArrowLevelDic.count(rowId) ? rowId : 20101;
}

int GameData::ValidSightLevel(int rowId) {
    return SightLevelDic.count(rowId) ? rowId : 30101;
}

std::string GameData::GetItemPrice(const std::string& productId) {
    auto it = PurchaseData.find(productId);
    if (it != PurchaseData.end()) return it->second.GetPrice();
    Debug::LogError("GameData: no store product " + productId);
    return {};
}

std::string GameData::GetItemPriceLocal(const std::string& productId) {
    auto it = PurchaseData.find(productId);
    if (it != PurchaseData.end()) return it->second.GetLocalPrice();
    Debug::LogError("GameData: no store product " + productId);
    return {};
}

bool GameData::GetSkuPrices() {
    std::vector<std::string> ids;
    for (const auto& [id, p] : PurchaseData) ids.push_back(id);
    for (const auto& id : ids) {
        std::string price = g_services.GetSkuPrice ? g_services.GetSkuPrice(id) : std::string();
        if (GameUtil::IsNullOrEmpty(price) || price == "wait") return false;
        auto it = PurchaseData.find(id);
        if (it != PurchaseData.end()) it->second.local_price = price;
    }
    if (g_services.SetSkuPriceGot) g_services.SetSkuPriceGot();
    if (g_services.SendMessage) g_services.SendMessage("Msg_SkuGot");
    return true;
}

TargetData GameData::GetWifiEntryTargetData(int arenaId) {
    TargetData result;
    const OfflineEntryData* arena = FindArena(MatchDic, arenaId);
    if (!arena) return result;
    std::vector<std::string> pairs = Split(arena->target, ';');
    engine::SystemRandom random;
    std::vector<std::string> pair =
        Split(pairs[static_cast<size_t>(random.Next(0, static_cast<int>(pairs.size())))], ',');
    auto it = TargetRecord::TargetMapper.find(pair[0]);
    if (it == TargetRecord::TargetMapper.end() || pair.size() < 2 ||
        !engine::TryParseFloat(pair[1], result.speed)) {
        Debug::LogError("GameData: arena " + std::to_string(arenaId) + " has a malformed target list");
        result.speed = 0;
        return result;
    }
    result.name = it->second;
    return result;
}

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
            min = max = 0;
        }
        rounds[i].speed = min + (max - min) * static_cast<float>(random.NextDouble());
    }
    return rounds;
}

std::string GameData::GetTaskDesc(int taskType) {
    static const char* const kTerms[] = {"Get points", "Hit 9th ring or higher", "Hit 10th ring or higher",
                                         "Hit the bull's eye"};
    if (taskType < 1 || taskType > 4) return {};
    std::string term = kTerms[taskType - 1];
    return g_services.Translate ? g_services.Translate(term) : term;
}

std::string GameData::GetLanguageImageString(const std::string& language) {
    for (const auto& l : languages)
        if (l == language) return language;
    return "English";
}

int GameData::GetTotalStars(int /*mode*/) {
    return kLevelCount * 3;
}
