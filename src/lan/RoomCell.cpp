/*
 * Copies one room advert into the row's text fields, at Start and again when Refresh replaces the
 * stored advert; a click publishes that stored advert.
 */
#include "lan/RoomCell.h"

#include <any>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

}  // namespace

void RoomCell::Start() {
    Init();
}

void RoomCell::Init() {
    if (arana) arana->SetText(T(roomData.entryName));
    if (bet) bet->SetText(T("ENTRY FEE:") + std::to_string(roomData.bet));
    if (owner) owner->SetText(T("room_number") + roomData.show_id);
    if (playerCount) playerCount->SetText(std::to_string(roomData.count) + "/2");
}

void RoomCell::Refresh(const room& r) {
    roomData = r;
    Init();
}

void RoomCell::OnClickJoin() {
    engine::Debug::Log("LAN: join room " + roomData.show_id);
    // The std::any holds a copy of roomData typed as `room`, so a listener must cast to exactly
    // that type.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_JoinRoom, std::any(roomData));
}
