#pragma once
// The per-user record files of the persistent-data folder and the records they hold.
//
// A file's name carries the account's user id. Only ids made of ASCII letters, digits, '_' and '-' name a
// file; any other id (empty, or holding '/', '.', spaces...) is refused rather than cleaned, so that two
// accounts never share a file and no id reaches outside the folder. A refused id reads as a fresh record
// and a write for it fails, each with an error line.
//
// Files are written whole and crash-safely (engine::File). A missing file reads as the record's fresh
// form (an info line); an unreadable, unparsable or wrongly typed one too, with an error line, and the
// reader answers false. The damaged file stays until the next write replaces it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/File.h"
#include "engine/Json.h"
#include "engine/Log.h"

struct PurchaseRecord {
    std::string user_id;
    int channel = 0;  // AppChannel
    std::string identifier;
    std::string signature;
    std::string oder;
    std::string json;
    int item_id = 0;
    std::string purchase_id;
    int cashNum = 0;
    int coinNum = 0;
    std::string local_oder;
};
JSON_RECORD(PurchaseRecord, user_id, channel, identifier, signature, oder, json, item_id, purchase_id,
            cashNum, coinNum, local_oder)

// Store payments waiting for the server's receipt check.
struct PurchaseRecordList {
    std::vector<PurchaseRecord> list;
};
JSON_RECORD(PurchaseRecordList, list)

struct OderRecord {
    std::string user_id;
    std::string channel;  // AppChannel name
    std::string identifier;
    std::string local_oder;  // user id + Unix seconds of the purchase start
    std::string time;        // UTC date and time
};
JSON_RECORD(OderRecord, user_id, channel, identifier, local_oder, time)

struct OderRecordList {
    std::vector<OderRecord> list;
};
JSON_RECORD(OderRecordList, list)

// Offer pop-ups shown on one day. The year is kept with the day of the year so that the same date of
// another year counts as another day; a record without it counts as another day.
struct PopSpecialRecord {
    std::string user_id;
    int day = 0;  // day of the year, 1..366
    int count = 0;
    int year = 0;

    // Today's record with no pop-up shown.
    static PopSpecialRecord Today();
    bool IsToday() const;
};
JSON_RECORD(PopSpecialRecord, user_id, day, count, year)

// Category ids marked with a red dot, in the order they were added.
struct DotRecord {
    std::vector<int> bows;
    std::vector<int> arrows;
    std::vector<int> sights;

    int GetBowDots() const { return static_cast<int>(bows.size()); }
    int GetArrowDots() const { return static_cast<int>(arrows.size()); }
    int GetSightDots() const { return static_cast<int>(sights.size()); }
    int GetTotalDots() const { return GetBowDots() + GetArrowDots() + GetSightDots(); }
};
JSON_RECORD(DotRecord, bows, arrows, sights)

// A duel result the server has not accepted yet; field 0 means none is pending.
struct LocalPvpResultRecord {
    std::string user_id;
    std::string vertificationCode;
    int field = 0;  // arena id
    int round = 0;
    bool win = false;
};
JSON_RECORD(LocalPvpResultRecord, user_id, vertificationCode, field, round, win)

namespace user_records {

// True for a non-empty id of ASCII letters, digits, '_' and '-'.
bool IsUsableUserId(const std::string& userId);
// persistentDataPath() + "/" + prefix + userId + suffix; nullopt (and an error line) for an unusable id.
std::optional<std::string> PathFor(const std::string& prefix, const std::string& userId,
                                   const std::string& suffix);

// Reads `path` into `out`. A missing file gives `fresh` (true); a file that cannot be read or parsed, or
// whose content `valid` rejects, gives `fresh` and an error line (false).
template <class T>
bool Read(const std::optional<std::string>& path, T& out, const T& fresh, const std::string& what,
          const std::function<bool(const T&)>& valid = nullptr) {
    out = fresh;
    if (!path) return false;
    if (!engine::File::Exists(*path)) {
        engine::Debug::Log(what + ": no record file yet, starting fresh");
        return true;
    }
    std::string text;
    if (!engine::File::ReadAllText(*path, text)) {
        engine::Debug::LogError(what + ": the record file could not be read; starting fresh");
        return false;
    }
    T record = fresh;
    std::string error;
    if (!engine::JsonUtility::TryFromJson(text, record, &error)) {
        engine::Debug::LogError(what + ": the record file is damaged (" + error + "); starting fresh");
        return false;
    }
    if (valid && !valid(record)) {
        engine::Debug::LogError(what + ": the record file holds unusable values; starting fresh");
        return false;
    }
    out = std::move(record);
    return true;
}

// Writes the record's JSON over `path` (false and an error line on failure).
template <class T>
bool Write(const std::optional<std::string>& path, const T& record, const std::string& what) {
    if (!path) return false;
    if (!engine::File::WriteAllText(*path, engine::JsonUtility::ToJson(record))) {
        engine::Debug::LogError(what + ": the record file could not be written");
        return false;
    }
    return true;
}

}  // namespace user_records
