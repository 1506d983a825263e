#pragma once
// Server answers the login flow reads besides the login answer itself (data/LoginRecords.h).
#include <string>

#include "data/NetBaseData.h"
#include "engine/Json.h"
#include "rewards/RewardRecords.h"

struct VertificationData {
    std::string code;
};
JSON_RECORD(VertificationData, code)

// A one-time verification code.
struct VertificationCondom : NetBaseData {
    VertificationData data;
};
JSON_RECORD_DERIVED(VertificationCondom, NetBaseData, data)

// The server notice; its two switches ("stop_server", "show_announcement") are read from the document.
struct AnnouncementCondom : NetBaseData {
    AnnouncementData data;
};
JSON_RECORD_DERIVED(AnnouncementCondom, NetBaseData, data)
