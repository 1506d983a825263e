#pragma once
// Server answers the login flow reads besides the login answer itself (data/LoginRecords.h).
#include <string>

#include "engine/Json.h"
#include "net/NetBaseData.h"
#include "rewards/RewardRecords.h"

struct VertificationData {
    std::string code;
};
JSON_RECORD(VertificationData, code)

// A one-time verification code.
using VertificationCondom = Envelope<VertificationData>;

// The server notice; its two switches ("stop_server", "show_announcement") are read from the document.
using AnnouncementCondom = Envelope<AnnouncementData>;
