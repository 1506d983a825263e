/*
 * Tells whether a pop-up record belongs to today, and turns a user id into the path of a record
 * file.
 */
#include "data/UserRecords.h"

#include "engine/Application.h"
#include "engine/Clock.h"

PopSpecialRecord PopSpecialRecord::Today() {
    // One reading of the clock supplies both values, so they cannot straddle midnight at New Year.
    engine::DateTime now = engine::DateTime::Now();
    PopSpecialRecord record;
    record.day = now.DayOfYear();
    record.year = now.Year();
    return record;
}

bool PopSpecialRecord::IsToday() const {
    engine::DateTime now = engine::DateTime::Now();
    return day == now.DayOfYear() && year == now.Year();
}

namespace user_records {

bool IsUsableUserId(const std::string& userId) {
    if (userId.empty()) return false;
    for (char c : userId) {
        // Explicit ranges keep the result independent of the locale, and bytes of non-ASCII
        // letters are refused.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> PathFor(const std::string& prefix, const std::string& userId,
                                   const std::string& suffix) {
    if (!IsUsableUserId(userId)) {
        engine::Debug::LogError("UserRecords: the user id cannot name a record file; \"" + prefix +
                                "\" not used");
        return std::nullopt;
    }
    std::string folder = engine::Application::persistentDataPath();
    // Done on each call, so the folder is requested before a caller opens the path.
    engine::File::CreateDirectory(folder);
    return folder + "/" + prefix + userId + suffix;
}

}  // namespace user_records
