#pragma once
// The per-user record files of the persistent-data folder and the records they hold.
//
// A file's name carries the account's user id. Only ids made of ASCII letters, digits, '_' and '-' name a
// file; any other id (empty, or holding '/', '.', spaces...) is refused rather than cleaned, so that two
// accounts never share a file and no id reaches outside the folder. A refused id reads as a fresh record
// and a write for it fails, each with an error line.
//
// Files are saves (engine::SaveFile): written whole and crash-safely, with the previous good version kept
// as the last good copy. A missing file reads as the record's fresh form (an info line). An unreadable,
// unparsable or wrongly typed one is moved aside and its last good copy is read (an error line); when that
// fails too, the record's fresh form, another error line, and the reader answers false.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Grant.h"
#include "engine/File.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SaveFile.h"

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

// The id a grant settles a store payment by: its product and store order id (a record without an order id:
// its whole content).
inline std::string PaymentId(const PurchaseRecord& r) {
    if (!r.oder.empty()) return "purchase:" + r.identifier + ":" + r.oder;
    return "purchase-record:" + Grant::Digest(engine::JsonUtility::ToJson(r));
}

// True for a non-empty id of ASCII letters, digits, '_' and '-'.
bool IsUsableUserId(const std::string& userId);
// persistentDataPath() + "/" + prefix + userId + suffix; nullopt (and an error line) for an unusable id.
std::optional<std::string> PathFor(const std::string& prefix, const std::string& userId,
                                   const std::string& suffix);

// True when `json` is an object holding at least one of the record's fields. The writer writes them all,
// so JSON of another shape ({}, {"a":1}, an array) is damage, while a file of an older version that lacks
// a newer field still reads.
template <class T>
bool HoldsAFieldOf(const engine::JsonValue& json, const T& record) {
    if (!json.is_object()) return false;
    const engine::JsonValue shape = engine::ToJsonValue(record);
    for (auto it = shape.begin(); it != shape.end(); ++it)
        if (json.contains(it.key())) return true;
    return false;
}

// Reads `path` into `out`. A missing file gives `fresh` (true). A file that cannot be read or parsed, is
// not a record of this kind (HoldsAFieldOf), or whose content `valid` rejects is damaged: its last good
// copy is read instead (true), and without one `fresh` and an error line (false). A last good copy whose
// content a grant replaced (Grant::SettlesContentOf) counts as none.
template <class T>
bool Read(const std::optional<std::string>& path, T& out, const T& fresh, const std::string& what,
          const std::function<bool(const T&)>& valid = nullptr) {
    out = fresh;
    if (!path) return false;
    T record = fresh;
    std::string problem;
    auto isRecord = [&](const std::string& text) {
        engine::JsonValue json;
        std::string error;
        if (!engine::TryParseJson(text, json, &error)) {
            problem = error;
            return false;
        }
        if (!HoldsAFieldOf(json, fresh)) {
            problem = "not a record of this kind";
            return false;
        }
        T parsed = fresh;
        if (!engine::TryFromJsonValue(json, parsed, engine::JsonReadPolicy::Utility(), &error)) {
            problem = error;
            return false;
        }
        if (valid && !valid(parsed)) {
            problem = "unusable values";
            return false;
        }
        record = std::move(parsed);
        return true;
    };
    std::string text;
    switch (engine::SaveFile::Read(*path, isRecord, text, what)) {
        case engine::SaveFile::Source::File:
            out = std::move(record);
            return true;
        case engine::SaveFile::Source::LastGood:
            // A copy older than a grant that settled it would bring back what the grant took away.
            if (Grant::IsSettledContent(*path, text)) {
                problem = "its last good copy is older than a grant that settled it";
                break;
            }
            out = std::move(record);
            return true;
        case engine::SaveFile::Source::Missing:
            engine::Debug::Log(what + ": no record file yet, starting fresh");
            return true;
        case engine::SaveFile::Source::Damaged:
            break;
    }
    engine::Debug::LogError(what + ": the record file is damaged" +
                            (problem.empty() ? "" : " (" + problem + ")") + "; starting fresh");
    return false;
}

// Writes the record's JSON over `path`, keeping the last good copy (false and an error line on failure).
template <class T>
bool Write(const std::optional<std::string>& path, const T& record, const std::string& what) {
    if (!path) return false;
    if (!engine::SaveFile::Write(*path, engine::JsonUtility::ToJson(record))) {
        engine::Debug::LogError(what + ": the record file could not be written");
        return false;
    }
    return true;
}

}  // namespace user_records
