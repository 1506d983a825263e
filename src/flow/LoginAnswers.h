#pragma once
// Server answers the login flow reads besides the login answer itself (data/LoginRecords.h).
#include "data/NetBaseData.h"
#include "engine/Json.h"
#include "rewards/RewardRecords.h"

// The server notice; its two switches ("stop_server", "show_announcement") are read from the document.
using AnnouncementCondom = Envelope<AnnouncementData>;
