#pragma once
// The wheel record both lucky wheels share (wheelData of the reward cache) and the resource answers the
// wheels read in place of server replies. The names are crossed on purpose and kept: "spin" is both the
// record the Match page takes in and the normal wheel's spin result, and the normal wheel refreshes from
// "superspin" after a spin; the super wheel's result is "superspinresult".
//
// Taking a record in fills its equipment sectors from what the player owns (one owned item of the sector's
// family drawn at random, else a default level row, with 2 to 4 cards), stores it, copies its video
// cool-down into spinResetTime and restarts the wheel-video clock.
#include <memory>
#include <vector>

#include "rewards/RewardRecords.h"

namespace WheelRecord {

inline constexpr const char* kRecord = "spin";
inline constexpr const char* kNormalResult = "spin";
inline constexpr const char* kNormalRefresh = "superspin";
inline constexpr const char* kSuperResult = "superspinresult";
inline constexpr const char* kCode = "spinverificationcode";

enum class Sectors { Normal = 1, Super = 2, Both = 3 };

// Overwrites the equipment sectors of the given wheel(s).
void FillEquipmentSectors(LuckyWheelData& record, Sectors which);
// Reads the resource answer `name`, fills it and stores it; null when it does not read.
std::shared_ptr<LuckyWheelData> TakeIn(const char* name, Sectors which);
// The stored record, or null.
LuckyWheelData* Current();
// Seconds of the video cool-down still to run: video_time minus the whole seconds since the record came.
int CooldownLeft();
// A rewarded video can be shown for the wheel's ad location.
bool VideoAvailable();
// Reads the verification code answer into HttpNetWork::vertificationCode.
void TakeCode();
// The sector `index` of `list`, or an empty prize when the record is short.
RewardData SectorOf(const std::vector<RewardData>& list, int index);

}  // namespace WheelRecord
