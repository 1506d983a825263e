#pragma once
// The process-wide configuration (the tables of VT_config.sqlite and the 240 campaign level files) and the
// player's progress kept beside it: owned equipment ("/ownData.txt") and level progress
// ("/UnlockLevelEncrypt.txt"), both in the persistent-data folder and shared by every account.
//
// The configuration database ships in the streaming folder and is copied to the persistent folder at each
// start. When an expected digest is known (the setting "db_md5", else the digest file "VT_config.sqlite.md5"
// that the build writes beside the shipped database) the copy is checked against it and a mismatch is
// logged; an empty setting and no digest file skip the check.
//
// A damaged or missing progress file gives a fresh record (the three starting items; "1!1,0") and a log
// line; nothing throws. Lookups of rows, products, arenas or levels that do not exist log an error and
// answer an empty record.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigRecords.h"
#include "data/LevelInfo.h"
#include "data/LevelTable.h"
#include "data/OwnData.h"
#include "data/ProjectConfig.h"
#include "engine/Hook.h"

struct sqlite3;

// Kinds of equipment by category id: below 200 a bow, 201 to 299 an arrow, any other id a sight.
enum class EquipKind { Bow, Arrow, Sight };

class GameData {
public:
    static const std::vector<std::string> languages;

    std::map<int, StarData> StarDataDic;
    std::map<int, OfflineEntryData> MatchDic;
    std::map<int, Category> ItemData;
    std::map<int, ArrowLevel> ArrowLevelDic;
    std::map<int, BowLevel> BowLevelDic;
    std::map<int, SightLevel> SightLevelDic;
    std::map<int, LuckyConfig> LuckyData;
    std::map<int, HeroConfig> HeroData;
    std::map<int, CoinConfig> CoinData;
    std::map<int, CashConfig> CashData;
    std::map<std::string, PurchaseConfig> PurchaseData;
    std::map<std::string, PurchaseConfig> TolvaPurchaseData;
    // Keys 1 to 240, each level file read when its level is first asked for; a level file that is missing
    // or rejected is kept as a null entry.
    LevelTable LevelDic;
    LevelTable SuperLevelDic;
    std::map<int, OwnItem> OwnItemDic;        // by category id
    std::map<int, LevelData> UnlockLevelDic;  // by level number
    std::string localLevelStr;
    sqlite3* Sql = nullptr;  // open between GetInstance and the end of GetData
    OwnData ownedData;
    bool GetServerNormalLevel = false;
    bool LevelSync = false;
    std::optional<ProjectConfig> projectConfig;

    static constexpr int kLevelCount = 240;

    // Made on first use: loads "ProjectSetting", copies VT_config.sqlite and VT_save.sqlite to the
    // persistent folder, stores the version name in the preference "version" and opens the database.
    static GameData* GetInstance();
    // Drops the instance (tests; also run by engine::Engine::Reset).
    static void ResetForTests();

    // What GameData takes from the layers above it, each registered by its owner (unset, the default noted):
    // the store's localised price of a product, "" or "wait" while unknown (unset: ""; the flow's platform
    // bridge); telling the shot state that every product has its store price (the shooting core); one
    // attribution event by its token (unset: nowhere; the analytics).
    static inline engine::Hook<std::string(const std::string& productId)> GetSkuPrice;
    static inline engine::Hook<void()> SetSkuPriceGot;
    static inline engine::Hook<void(const std::string& token)> AdjustEvent;
    // The player data: the equipped category of a kind (unset: 101, 201, 301), the red-dot list of a kind in
    // the player's red-dot record (null or unset: no list), and saving that record. UserData registers them.
    static inline engine::Hook<int(EquipKind kind)> EquippedCategory;
    static inline engine::Hook<std::vector<int>*(EquipKind kind)> DotList;
    static inline engine::Hook<void()> WriteDotRecord;

    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
    ~GameData();

    // Copies the streaming folder's file over the persistent folder's.
    void overrideDBFile(const std::string& fileName);

    std::string GetVersionName();
    std::string GetVersionCompareStr();
    AppChannel GetChannel();
    static void SetLocalVersion(const std::string& version);
    static std::string GetLocalVersion();  // "0" when absent

    // Reads every table, closes the database, sets the level files to be read on first use, loads the owned
    // equipment and the level progress, and logs the counts.
    void GetData();

    void ReadLuckyData();
    void ReadPurchaseData();
    void ReadCoinData();
    void ReadCashData();
    void ReadCateData();
    void ReadSightData();
    void ReadBowData();
    void ReadArrowData();
    void ReadPvpData();
    void ReadStarData();
    void ReadHeroData();
    void ReadLevelData();
    // The record of levels/level_<n>, null (and logged) when it is missing or rejected.
    static std::shared_ptr<LevelInfo> ReadLevelFile(int n);

    // The category's level-1 row (category * 100 + 1), owned or not.
    BowLevel GetBowLevelPrimery(int cateId);
    ArrowLevel GetArrowLevelPrimery(int cateId);
    SightLevel GetSightLevelPrimery(int cateId);
    // The id when known, else 101 / 201 / 301.
    int ValidBow(int cateId);
    int ValidArrow(int cateId);
    int ValidSight(int cateId);
    // The row id when known, else 10101 / 20101 / 30101.
    int ValidBowLevel(int rowId);
    int ValidArrowLevel(int rowId);
    int ValidSightLevel(int rowId);

    std::string GetItemPrice(const std::string& productId);
    std::string GetItemPriceLocal(const std::string& productId);
    // Asks the store for every product's localised price; true (with SkuPriceGot set and "Msg_SkuGot" sent)
    // once all are known, false at the first one still unknown.
    bool GetSkuPrices();

    // A random target of the arena ("id,speed" pairs) as template name and speed.
    TargetData GetWifiEntryTargetData(int arenaId);
    // Distance and a random target speed within the range of each of the four rounds.
    std::array<OneRoundState, 4> GetWifiEntryRoundsData(int arenaId);

    // The translated task text of a task type 1..4; "" for any other type.
    std::string GetTaskDesc(int taskType);
    // The name when it is one of `languages`, else "English".
    static std::string GetLanguageImageString(const std::string& language);
    int GetTotalStars(int mode);

    // ---- Owned equipment ----

    // Adds `amount` experience to the item of the category formed by the id's first three digits, creating
    // it when not owned (at row itemId when itemId >= 1000, else at level 1). With showDot, a category at
    // or above the equipped one of its kind that is new or ready to upgrade gets a red dot, the red-dot
    // record is saved and "Msg_UpdateEquipDot" is sent. Does not save the inventory.
    void AddItem(int itemId, int amount, bool showDot);
    // Copies OwnItemDic into ownedData, logs each item and saves the file.
    bool RefreshAndUpdateItemTable();
    bool UpdateItemTable();
    void UnlockEquip(int cateId);
    // Spends the current row's exp_to_next and moves to the next row, then saves. Refused (logged) for
    // an item not owned, at its top row, or whose rows are missing.
    void UpgradeBow(int cateId);
    void UpgradeArrow(int cateId);
    void UpgradeSight(int cateId);
    // The owned item's current row; for a category not owned its level-1 row.
    BowLevel GetBowLevel(int cateId);
    ArrowLevel GetArrowLevel(int cateId);
    SightLevel GetSightLevel(int cateId);
    bool IsEquipUnlock(int cateId);
    int GetOwneBowNum();
    int GetOwneArrowNum();
    int GetOwneSightNum();
    // Removes the category from its kind's red-dot list and saves the red-dot record in any case.
    void EraseDot(int cateId);
    // Reads "/ownData.txt" into ownedData and refills OwnItemDic; false when the file was unreadable (a fresh
    // record is then in place).
    bool ReadOwnItemData();

    // ---- Level progress ----
    // The text: newest level, "!", then "level,stars" entries joined by ";" ("3!1,3;2,2;3,0").

    void ReadUnlockLevelData();
    // Replaces the progress with the text's (an empty text changes nothing). A malformed text is logged
    // and changes nothing; answers false then. Sets GetServerNormalLevel in every case.
    bool ConvertStringToLevels(const std::string& text);
    std::string ConvertLevelsToString();
    // Takes the levels and stars of the text that the progress lacks, never lowering what it holds (nor
    // the newest level); true when the progress changed. A malformed text is logged and changes nothing.
    bool MergeLevels(const std::string& text);
    // Saves the progress scrambled through the background writer (crash-safe, in order, never waited for
    // by the frame); false (logged) when the folder cannot be made. A write that fails later logs
    // "Write to <path> Error!..." when it happens.
    bool WriteLevel2Local();
    void UnlockLevel(int level);
    bool IsLevelUnlock(int level);
    LevelData GetLevelData(int level);
    void ChangeLevelInfo(const LevelData& data);
    // A won level in one write of the progress file: its better result (`better`, when given, replaces the
    // saved record as ChangeLevelInfo does) and the unlock of level `next` (0: none; as UnlockLevel does),
    // so that a save cut short keeps both or neither. False when there was nothing to save.
    bool SaveWin(const std::optional<LevelData>& better, int next);
    static int GetNewstLevel();
    static void SetNewstLevel(int level);
    int GetCurrentStars();

    static std::string ProgressFilePath();        // ".../UnlockLevelEncrypt.txt"
    static std::string LegacyProgressFilePath();  // ".../UnlockLevel.txt"

private:
    GameData() = default;
    bool SaveProgress(bool wait);
    // UnlockLevel without the write: false when the level was unlocked already.
    bool AddUnlockedLevel(int level);
    void ReportMilestone(int level);
    bool OpenDatabase();
    void CloseDatabase();
    void CheckDatabaseDigest(const std::string& path);
    std::vector<int>* DotListOf(EquipKind kind);
    void SaveDots();
};
