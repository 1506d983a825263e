#include "platform/InterstitialController.h"

#include "data/UserData.h"
#include "data/UserRecords.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "shell/GameUtil.h"

namespace {

std::optional<std::string> RecordPath() {
    return user_records::PathFor("op_", UserData::GetInstance()->user_id, ".txt");
}

}  // namespace

LocalOperationData LocalOperationData::Fresh() {
    LocalOperationData data;
    data.date = std::to_string(engine::Clock::NowUnixSeconds());
    data.joinPvpRecord.assign(kSlots, 0);
    data.pageSwitchRecord.assign(kSlots, 0);
    return data;
}

bool LocalOperationData::IsToday() const {
    std::optional<engine::DateTime> reset = GameUtil::GetTime(date);
    if (!reset) return false;
    engine::DateTime now = engine::DateTime::Now();
    return reset->Year() == now.Year() && reset->DayOfYear() == now.DayOfYear();
}

bool LocalOperationData::IsWellFormed() const {
    return joinPvpRecord.size() == kSlots && pageSwitchRecord.size() == kSlots &&
           GameUtil::GetTime(date).has_value();
}

bool InterstitialController::ReadRecord() {
    auto data = std::make_shared<LocalOperationData>();
    bool ok =
        user_records::Read<LocalOperationData>(RecordPath(), *data, LocalOperationData::Fresh(), "op record",
                                               [](const LocalOperationData& d) { return d.IsWellFormed(); });
    if (!ok) engine::Debug::LogWarning("InterstitialController: the interstitial counters were reset");
    if (!data->IsToday()) *data = LocalOperationData::Fresh();
    OpData = data;
    return ok;
}

bool InterstitialController::WriteRecord() {
    if (!OpData) {
        engine::Debug::LogError("op record: not read yet; nothing written");
        return false;
    }
    return user_records::Write(RecordPath(), *OpData, "op record");
}

bool InterstitialController::ReFresh() {
    if (OpData && !OpData->IsToday()) *OpData = LocalOperationData::Fresh();
    return WriteRecord();
}
