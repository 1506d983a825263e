// Owned equipment and level progress of GameData.
#include <algorithm>
#include <limits>

#include "data/GameData.h"
#include "data/StringEncrypt.h"
#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SaveFile.h"
#include "engine/Settings.h"
#include "shell/GameUtil.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Debug;
using engine::File;

namespace {

// Ids 200 and 300 fail both tests and so count as sights, as does every id from 300 up.
EquipKind KindOf(int cateId) {
    if (cateId < 200) return EquipKind::Bow;
    if (cateId > 200 && cateId < 300) return EquipKind::Arrow;
    return EquipKind::Sight;
}

// The sum is formed in 64 bits because overflow of a plain int is undefined. 2147483647 plus 5
// stays at 2147483647, and a large negative b stops at the smallest int.
int AddClamped(int a, int b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The current row of an owned item: its exp_to_next, or nullopt when the row is missing.
template <class Row>
std::optional<int> ExpToNext(const std::map<int, Row>& table, int rowId) {
    // A missing row (nullopt) is kept apart from a row whose exp_to_next is 0, which marks the top
    // row. AddItem gives no red dot in either case.
    auto it = table.find(rowId);
    if (it == table.end()) return std::nullopt;
    return it->second.exp_to_next;
}

// The key serves twice: as the preference that marks the milestone as reported, and as the ending
// of the setting "adjust_token_<key>" that holds the event token.
struct Milestone {
    const char* key;
    int above;  // reported for a level above this
};
// Keep these in ascending order: ReportMilestone stops at the first one not yet reported, so a
// higher entry placed early would hold back the lower ones behind it.
constexpr Milestone kMilestones[] = {{"level10", 10}, {"level30", 30},   {"level50", 50},
                                     {"level80", 80}, {"level100", 100}, {"level115", 115}};

// Parses "newest!level,stars;level,stars..." strictly; false on any malformed piece.
bool ParseProgress(const std::string& text, int& newest, std::vector<std::pair<int, int>>& entries) {
    // "3!1,3;2,2;3,0" gives newest 3 and the entries (1,3), (2,2), (3,0). The outputs may be
    // partly filled when the answer is false, so callers use them only after true. Neither the
    // range of the numbers nor repeated levels are checked here.
    size_t bang = text.find('!');
    if (bang == std::string::npos || text.find('!', bang + 1) != std::string::npos) return false;
    if (!engine::TryParseInt(std::string_view(text).substr(0, bang), newest)) return false;
    std::string_view rest = std::string_view(text).substr(bang + 1);
    entries.clear();
    // At least one entry is required, and a ";" must be followed by another: both "1!" and
    // "1!1,0;" leave an empty piece without a comma and are rejected. When no ";" is left, semi is
    // npos and substr takes the whole remainder as the last entry.
    for (;;) {
        size_t semi = rest.find(';');
        std::string_view entry = rest.substr(0, semi);
        size_t comma = entry.find(',');
        if (comma == std::string_view::npos) return false;
        int level = 0, stars = 0;
        if (!engine::TryParseInt(entry.substr(0, comma), level) ||
            !engine::TryParseInt(entry.substr(comma + 1), stars))
            return false;
        entries.emplace_back(level, stars);
        if (semi == std::string_view::npos) break;
        rest = rest.substr(semi + 1);
    }
    return true;
}

// This text has to satisfy ParseProgress, because ReadUnlockLevelData falls back to it without
// looking at the result. It means newest level 1, with level 1 unlocked at no stars.
const char* const kFreshProgress = "1!1,0";

}  // namespace

// ---- Owned equipment ----

std::vector<int>* GameData::DotListOf(EquipKind kind) {
    return DotList(kind);
}

void GameData::SaveDots() {
    WriteDotRecord();
}

void GameData::AddItem(int itemId, int amount, bool showDot) {
    Debug::Log("$$$$$$$  " + std::to_string(itemId));
    // The category is cut from the first three digits, so shorter ids and negative ones are turned
    // away before the cut.
    if (itemId < 100) {
        Debug::LogError("GameData: AddItem of id " + std::to_string(itemId) + " names no category");
        return;
    }
    std::string digits = std::to_string(itemId);
    // Both a category id and a row id lead to the category: 101 gives 101, and 10105 gives 101
    // too.
    int cateId = std::stoi(digits.substr(0, 3));
    auto owned = OwnItemDic.find(cateId);

    if (showDot) {
        EquipKind kind = KindOf(cateId);
        const auto firstOfKind = [](EquipKind k) {
            return k == EquipKind::Bow ? 101 : k == EquipKind::Arrow ? 201 : 301;
        };
        const int equipped = EquippedCategory.Or(firstOfKind, kind);
        // Equipment below the equipped one earns no dot: with bow 103 equipped, 102 is passed over
        // while 103 and 104 may qualify.
        if (cateId >= equipped) {
            bool qualifies = owned == OwnItemDic.end();
            if (!qualifies) {
                // Stays empty when the item's row is not in its table, and the item then does not
                // qualify.
                std::optional<int> need;
                int row = owned->second.id;
                if (kind == EquipKind::Bow)
                    need = ExpToNext(BowLevelDic, row);
                else if (kind == EquipKind::Arrow)
                    need = ExpToNext(ArrowLevelDic, row);
                else
                    need = ExpToNext(SightLevelDic, row);
                // A top row (exp_to_next 0) cannot be upgraded.
                qualifies = need && *need > 0 && owned->second.exp >= *need;
            }
            if (qualifies) {
                if (std::vector<int>* list = DotListOf(kind)) {
                    // The search keeps a category from being listed twice when it is added
                    // repeatedly before its dot is erased.
                    if (std::find(list->begin(), list->end(), cateId) == list->end()) list->push_back(cateId);
                }
            }
        }
        // Saving and the message follow whenever showDot is set, even if no dot was added.
        SaveDots();
        UnsafeMsgCenter::Instance().RunListener("Msg_UpdateEquipDot");
    }

    // For an owned item only the experience grows; the row in itemId is ignored, so adding 10105
    // to an owned 101 leaves its row as it is.
    if (owned != OwnItemDic.end()) {
        owned->second.exp = AddClamped(owned->second.exp, amount);
    } else {
        OwnItem item;
        item.cate_id = cateId;
        // From 1000 up the id is taken as the starting row itself, so 10103 starts at row 10103. A
        // bare category starts at its level-1 row: 101 becomes 10101.
        item.id = itemId >= 1000 ? itemId : cateId * 100 + 1;
        item.exp = amount;
        OwnItemDic[cateId] = item;
    }
}

// OwnItemDic is the working copy and ownedData the form that is written. The list is rebuilt from
// the map, so a category dropped from the map also leaves the file.
bool GameData::RefreshAndUpdateItemTable() {
    ownedData.items.clear();
    for (const auto& [cate, item] : OwnItemDic) {
        ownedData.items.push_back(item);
        Debug::Log("OwnItem: " + engine::JsonUtility::ToJson(item));
    }
    return UpdateItemTable();
}

// Writes ownedData as it stands. Changes made in OwnItemDic reach the file only through
// RefreshAndUpdateItemTable.
bool GameData::UpdateItemTable() {
    return ownedData.WriteToDisk();
}

void GameData::UnlockEquip(int cateId) {
    // An owned item is left alone, since storing a new one would reset its row and experience.
    if (OwnItemDic.count(cateId)) return;
    // Category 103 starts at row 10301.
    OwnItemDic[cateId] = OwnItem{cateId * 100 + 1, 1, cateId};
    RefreshAndUpdateItemTable();
}

namespace {

// Moves an owned item to its next row; refused when the next row does not exist.
template <class Row>
void Upgrade(GameData& data, const std::map<int, Row>& table, int cateId, const char* what) {
    auto owned = data.OwnItemDic.find(cateId);
    if (owned == data.OwnItemDic.end()) {
        Debug::LogError(std::string("GameData: cannot upgrade ") + what + " " + std::to_string(cateId) +
                        ": not owned");
        return;
    }
    OwnItem& item = owned->second;
    auto row = table.find(item.id);
    // exp_to_next of 0 or less marks the top row. The lookup of the next id also stops the item
    // from moving to a row the table lacks, for which CurrentRow would find nothing.
    if (row == table.end() || row->second.exp_to_next <= 0 || !table.count(item.id + 1)) {
        Debug::LogError(std::string("GameData: cannot upgrade ") + what + " " + std::to_string(cateId) +
                        " from row " + std::to_string(item.id));
        return;
    }
    // The cost is read from the old row, so it is taken off before the id moves on. Experience
    // left over carries into the next level: at row 10102 with 50 experience and a cost of 30, the
    // item ends at row 10103 with 20.
    item.exp = AddClamped(item.exp, -row->second.exp_to_next);
    item.id += 1;
    data.RefreshAndUpdateItemTable();
}

template <class Row>
Row CurrentRow(GameData& data, const std::map<int, Row>& table, int cateId, const char* what) {
    auto owned = data.OwnItemDic.find(cateId);
    // A category not owned is shown at level 1, so 204 looks up row 20401. The row is returned by
    // value, and changing it does not touch the table.
    int rowId = owned != data.OwnItemDic.end() ? owned->second.id : cateId * 100 + 1;
    auto it = table.find(rowId);
    if (it != table.end()) return it->second;
    Debug::LogError(std::string("GameData: no ") + what + " row " + std::to_string(rowId));
    return Row{};
}

}  // namespace

void GameData::UpgradeBow(int cateId) {
    Upgrade(*this, BowLevelDic, cateId, "bow");
}

void GameData::UpgradeArrow(int cateId) {
    Upgrade(*this, ArrowLevelDic, cateId, "arrow");
}

void GameData::UpgradeSight(int cateId) {
    Upgrade(*this, SightLevelDic, cateId, "sight");
}

BowLevel GameData::GetBowLevel(int cateId) {
    return CurrentRow(*this, BowLevelDic, cateId, "bow level");
}

ArrowLevel GameData::GetArrowLevel(int cateId) {
    return CurrentRow(*this, ArrowLevelDic, cateId, "arrow level");
}

SightLevel GameData::GetSightLevel(int cateId) {
    return CurrentRow(*this, SightLevelDic, cateId, "sight level");
}

// Ownership is simply presence in OwnItemDic; no separate flag exists to keep in step.
bool GameData::IsEquipUnlock(int cateId) {
    return OwnItemDic.count(cateId) > 0;
}

int GameData::GetOwneBowNum() {
    return static_cast<int>(
        std::count_if(OwnItemDic.begin(), OwnItemDic.end(), [](auto& e) { return e.first < 200; }));
}

int GameData::GetOwneArrowNum() {
    return static_cast<int>(std::count_if(OwnItemDic.begin(), OwnItemDic.end(),
                                          [](auto& e) { return e.first > 200 && e.first < 300; }));
}

int GameData::GetOwneSightNum() {
    return static_cast<int>(
        std::count_if(OwnItemDic.begin(), OwnItemDic.end(), [](auto& e) { return e.first > 300; }));
}

void GameData::EraseDot(int cateId) {
    // Here 200 counts with the sights, as everywhere else.
    EquipKind kind =
        cateId < 200 ? EquipKind::Bow : (cateId > 200 && cateId < 300 ? EquipKind::Arrow : EquipKind::Sight);
    // Removes every copy of the category, and does nothing to the list when it is absent.
    if (std::vector<int>* list = DotListOf(kind))
        list->erase(std::remove(list->begin(), list->end(), cateId), list->end());
    SaveDots();
}

bool GameData::ReadOwnItemData() {
    bool ok = OwnData::ReadFromDisk(ownedData);
    // The map is refilled even after a failed read, because ownedData then holds the fresh record.
    // If the file lists a category twice, the later item wins, and the next refresh writes just
    // that one.
    OwnItemDic.clear();
    for (const auto& item : ownedData.items) OwnItemDic[item.cate_id] = item;
    return ok;
}

// ---- Level progress ----

std::string GameData::ProgressFilePath() {
    return engine::Application::persistentDataPath() + "/UnlockLevelEncrypt.txt";
}

std::string GameData::LegacyProgressFilePath() {
    return engine::Application::persistentDataPath() + "/UnlockLevel.txt";
}

void GameData::ReadUnlockLevelData() {
    std::string path = ProgressFilePath();
    std::string legacy = LegacyProgressFilePath();
    std::string text;
    bool fromLegacy = false;
    // A good file unscrambles into a progress text (or the empty text of a fresh one).
    std::string plain;
    // Used by SaveFile::Read to judge a candidate file. Besides answering, it leaves the
    // unscrambled text in `plain`, which spares a second decoding; `plain` is set only on
    // acceptance, so a rejected candidate leaves nothing behind.
    auto isProgress = [&plain](const std::string& scrambled) {
        std::optional<std::string> unscrambled = StringEncrypt::GetDecryptString(scrambled, "");
        if (!unscrambled) return false;
        int newest = 0;
        std::vector<std::pair<int, int>> entries;
        if (!GameUtil::IsNullOrEmpty(*unscrambled) && !ParseProgress(*unscrambled, newest, entries))
            return false;
        plain = std::move(*unscrambled);
        return true;
    };
    std::string scrambled;
    switch (engine::SaveFile::Read(path, isProgress, scrambled, "GameData: level progress")) {
        case engine::SaveFile::Source::File:
        case engine::SaveFile::Source::LastGood:
            text = plain;
            break;
        // The text stays empty here and is replaced by the fresh progress below.
        case engine::SaveFile::Source::Damaged:
            break;  // logged; the first level
        // The plain legacy file is consulted only when there is no scrambled file, so an old copy
        // cannot override newer progress.
        case engine::SaveFile::Source::Missing:
            if (File::Exists(legacy)) {
                fromLegacy = true;
                if (!File::ReadAllText(legacy, text))
                    Debug::LogError("GameData: cannot read " + legacy);
                else if (text.empty())
                    Debug::LogWarning("GameData: " + legacy + " is empty; starting from the first level");
            } else {
                Debug::Log("GameData: no level progress yet; starting from the first level");
            }
            break;
    }
    if (text.empty() || GameUtil::IsNullOrEmpty(text)) text = kFreshProgress;

    localLevelStr = text;
    // A scrambled file's text was already parsed by isProgress, but a legacy text is first checked
    // here. If it is malformed, the fresh progress takes its place.
    if (!ConvertStringToLevels(text)) {
        localLevelStr = kFreshProgress;
        ConvertStringToLevels(kFreshProgress);
    }
    // A text can parse without listing level 1, for example "2!2,0", yet the first level has to be
    // playable. UnlockLevel also queues a write of the progress.
    if (!IsLevelUnlock(1)) UnlockLevel(1);
    if (fromLegacy) {
        // The plain file goes only once its content is safely in the scrambled one.
        if (SaveProgress(true)) File::Delete(legacy);
    }
}

bool GameData::ConvertStringToLevels(const std::string& text) {
    bool ok = true;
    if (!text.empty()) {
        int newest = 0;
        std::vector<std::pair<int, int>> entries;
        // Parsing goes into locals first, so a malformed text leaves both the map and the newest
        // level untouched.
        if (ParseProgress(text, newest, entries)) {
            SetNewstLevel(newest);
            UnlockLevelDic.clear();
            // The text carries only level and stars, so the third value starts at 0. For a level
            // listed twice the last entry counts.
            for (const auto& [level, stars] : entries) UnlockLevelDic[level] = LevelData(level, stars, 0);
        } else {
            Debug::LogError("GameData: ignoring a malformed level progress text");
            ok = false;
        }
    }
    GetServerNormalLevel = true;
    return ok;
}

bool GameData::MergeLevels(const std::string& text) {
    int newest = 0;
    std::vector<std::pair<int, int>> entries;
    if (text.empty() || !ParseProgress(text, newest, entries)) {
        if (!text.empty()) Debug::LogError("GameData: ignoring a malformed level progress text");
        return false;
    }
    bool changed = false;
    // With "3!1,3;2,1;3,0" held, merging "2!1,2;2,2" raises level 2 to two stars, while level 1
    // keeps its three and the newest level stays 3. Nothing is written to the progress file here,
    // so a caller that gets true has to save.
    for (const auto& [level, stars] : entries) {
        auto it = UnlockLevelDic.find(level);
        if (it == UnlockLevelDic.end()) {
            UnlockLevelDic[level] = LevelData(level, stars, 0);
            changed = true;
        } else if (stars > it->second.Star) {
            it->second.Star = stars;
            changed = true;
        }
    }
    if (newest > GetNewstLevel()) {
        SetNewstLevel(newest);
        changed = true;
    }
    return changed;
}

std::string GameData::ConvertLevelsToString() {
    // The newest level comes from the preferences and the entries from the map, in ascending level
    // order. The result is what ParseProgress reads back.
    std::string text = std::to_string(GetNewstLevel()) + "!";
    for (const auto& [level, data] : UnlockLevelDic)
        text += std::to_string(level) + "," + std::to_string(data.Star) + ";";
    text.pop_back();  // the last ";", or the "!" when nothing is unlocked
    return text;
}

bool GameData::WriteLevel2Local() {
    return SaveProgress(false);
}

// With `wait` the write is done (and checked) before answering; else it is queued.
bool GameData::SaveProgress(bool wait) {
    // Refreshed before the write is tried, so localLevelStr shows the current progress even if
    // saving fails.
    localLevelStr = ConvertLevelsToString();
    std::string path = ProgressFilePath();
    std::string folder = engine::Application::persistentDataPath();
    std::string failure = "Write to " + path + " Error! ErrorLog: the file could not be written";
    if (!File::CreateDirectory(folder)) {
        Debug::LogError(failure);
        return false;
    }
    if (!wait) {
        // Scrambling (gzip) costs more than the rest of a frame: the writer does it.
        engine::SaveFile::WriteInBackground(
            path, [plain = localLevelStr] { return StringEncrypt::GetEncryptString(plain, ""); },
            std::move(failure));
        // True means only that the write is queued; a later failure reaches the log through the
        // message handed over above.
        return true;
    }
    if (!engine::SaveFile::Write(path, StringEncrypt::GetEncryptString(localLevelStr, ""))) {
        Debug::LogError(failure);
        return false;
    }
    return true;
}

bool GameData::AddUnlockedLevel(int level) {
    // A level already unlocked keeps its stars and the newest level stays put. The false answer
    // also keeps UnlockLevel and SaveWin from reporting a milestone again.
    if (IsLevelUnlock(level)) return false;
    UnlockLevelDic[level] = LevelData(level, 0, 0);
    SetNewstLevel(level);
    return true;
}

void GameData::ReportMilestone(int level) {
    // The lowest milestone needs a level above 10, so earlier levels skip the preference reads.
    if (level <= 10) return;
    for (const auto& m : kMilestones) {
        // Finds the first milestone not yet reported and looks no further, so one unlock sends at
        // most one event. Jumping to level 35 with none reported sends "level10"; "level30"
        // follows at the next unlock above 30.
        if (engine::PlayerPrefs::GetInt(m.key, 0) == 1) continue;
        if (level > m.above) {
            // The mark is set before the event goes out, so the milestone is not tried again even
            // when its token setting is empty.
            engine::PlayerPrefs::SetInt(m.key, 1);
            std::string token = engine::Settings::GetString(std::string("adjust_token_") + m.key, "");
            AdjustEvent(token);
        }
        break;
    }
}

void GameData::UnlockLevel(int level) {
    if (!AddUnlockedLevel(level)) return;
    WriteLevel2Local();
    ReportMilestone(level);
}

bool GameData::SaveWin(const std::optional<LevelData>& better, int next) {
    bool changed = false;
    if (better) {
        auto it = UnlockLevelDic.find(better->id);
        // Only an existing record is replaced; a level that is not unlocked is not added, though
        // the file is still written.
        if (it != UnlockLevelDic.end()) it->second = *better;
        changed = true;
    }
    // The test on `next` comes first, so 0 or a negative number unlocks nothing.
    const bool unlocked = next > 0 && AddUnlockedLevel(next);
    if (!changed && !unlocked) return false;
    // Both changes are in memory by now, so this one write carries them together. Calling
    // ChangeLevelInfo and UnlockLevel instead would queue two.
    WriteLevel2Local();
    if (unlocked) ReportMilestone(next);
    return true;
}

bool GameData::IsLevelUnlock(int level) {
    return UnlockLevelDic.count(level) > 0;
}

// Answers a copy, so a caller that changes it must hand it back through ChangeLevelInfo or
// SaveWin.
LevelData GameData::GetLevelData(int level) {
    auto it = UnlockLevelDic.find(level);
    if (it != UnlockLevelDic.end()) return it->second;
    Debug::LogError("GameData: level " + std::to_string(level) + " is not unlocked");
    return LevelData(level, 0, 0);
}

void GameData::ChangeLevelInfo(const LevelData& data) {
    auto it = UnlockLevelDic.find(data.id);
    // A level that is not unlocked is not added by this, but the progress is saved either way.
    if (it != UnlockLevelDic.end()) it->second = data;
    WriteLevel2Local();
}

int GameData::GetNewstLevel() {
    // Kept in the preferences, apart from UnlockLevelDic. Loading a valid progress text overwrites
    // it with the number before the "!"; without any stored value it is 1.
    return engine::PlayerPrefs::GetInt("newlevel", 1);
}

void GameData::SetNewstLevel(int level) {
    engine::PlayerPrefs::SetInt("newlevel", level);
}

int GameData::GetCurrentStars() {
    int sum = 0;
    // Adds up the best stars held for each unlocked level; with nothing unlocked the sum is 0.
    for (const auto& [level, data] : UnlockLevelDic) sum += data.Star;
    return sum;
}
