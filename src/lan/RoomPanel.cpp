/*
 * Drives the room screen from button presses, messages and the replies to its own HTTP requests.
 * `info` holds the last room answer taken, and Init redraws the screen from it, so a change of
 * room state is stored there first and then drawn. The flags `inRoom`, `isReady`, `starting_` and
 * `isDetroy` decide whether a late reply, retry or message still counts. A match start runs from
 * RequestReady to OnReadyRoom, which fills RealPVPGameData before EnterPVP schedules the change of
 * scene.
 */
#include "lan/RoomPanel.h"

#include <any>

#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "duel/WifiPlayerInfoComponent.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "lan/HomeSearchWindow.h"
#include "lan/LanReplyCheck.h"
#include "net/HttpNetWork.h"
#include "platform/Statistics.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// Accepts null, so callers can pass an object the screen does not have.
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void ShowCard(WifiPlayerInfoComponent* card, const SinglePlayerData& data) {
    if (!card) return;
    // The card refreshes when it is enabled, so it is switched off and on with the new player.
    card->gameObject()->SetActive(false);
    card->playerData = data;
    card->gameObject()->SetActive(true);
}

}  // namespace

void RoomPanel::Awake() {
    Listen(MessageDefine::Msg_UpdateRoomPlayer, &RoomPanel::OnUpdatePlayerCount);
    Listen(MessageDefine::Msg_QuitRoom, &RoomPanel::OnQuitRoom);
}

void RoomPanel::Start() {
    Init();
    started = true;
}

// Resets the flags of the previous showing. With my_index 2 the count starts at 2, so a heartbeat
// count of 2 brings no request; otherwise it starts at 1, and the same 2 makes OnUpdatePlayerCount
// ask for the room. Until Start has run, `started` is false and the drawing is left to Start.
void RoomPanel::OnEnable() {
    isReady = false;
    starting_ = false;
    inRoom = true;
    UnsafeMsgCenter::Send(MessageDefine::Msg_StartHeartBeat);
    playerCount = RealPVPGameData::my_index == 2 ? 2 : 1;
    if (started) Init();
}

void RoomPanel::OnDisable() {
    inRoom = false;
    isReady = false;
    // Otherwise the next showing would draw the previous room's answer before a new one arrives.
    info.reset();
}

void RoomPanel::OnDestroy() {
    isDetroy = true;
    StopListening();
}

void RoomPanel::Init() {
    SetActive(betObj, HttpNetWork::isLogin);
    if (roomId) roomId->SetText(T("room_number") + roomData.show_id);
    if (arena) arena->SetText(T(OneVsOneGameConfig::curEntry.name));
    ShowCard(player1, selfData);
    // Before the first answer the stake comes from the advert in roomData; afterwards the answer's
    // own bet is shown.
    if (!info) {
        if (betNum) betNum->SetText(engine::Format("{0:N0}", static_cast<int64_t>(roomData.bet)));
        SetActive(waitingTxt, true);
        SetActive(waitingCircle, true);
        SetActive(readyObj, false);
        SetActive(player2 ? player2->gameObject() : nullptr, false);
        return;
    }
    if (betNum) betNum->SetText(engine::Format("{0:N0}", static_cast<int64_t>(info->bet)));
    if (info->other_player) {
        ShowCard(player2, *info->other_player);
    } else {
        SetActive(readyObj, false);
        SetActive(player2 ? player2->gameObject() : nullptr, false);
    }
    const bool alone = info->player_count <= 1;
    SetActive(waitingTxt, alone);
    SetActive(waitingCircle, alone);
    // Ready stays hidden once pressed and answered; it comes back with the next room answer.
    SetActive(readyObj, !alone && !starting_);
    // The player count wins over a filled other_player: with a count of 1 the card shown above is
    // switched off again.
    if (alone) SetActive(player2 ? player2->gameObject() : nullptr, false);
}

void RoomPanel::Fresh(RoomInfo answer) {
    info = std::move(answer);
    Init();
}

void RoomPanel::Update() {
    if (!isReady || !inRoom) return;
    // The remainder is carried over, not cleared: three frames of 0.4 s reach 1.2, send one
    // request and leave 0.2. A single step of 2.5 s from zero sends two and leaves 0.5.
    count += engine::Time::deltaTime();
    while (count >= kReadyRepeat) {
        count -= kReadyRepeat;
        RequestReady();
    }
}

// ---------------------------------------------------------------- ready and the start

void RoomPanel::OnClickReady() {
    isReady = true;
    RequestReady();
}

void RoomPanel::RequestReady() {
    HttpNetWork::GetInstance()->ReadyRoom(NetCallback(this, [this](NetResponse r) { OnReadyRoom(std::move(r)); }));
}

void RoomPanel::OnReadyRoom(NetResponse r) {
    if (isDetroy || r.IsError) return;
    RoomStatusWrapper answer;
    // A failed or refused reply changes nothing, and Update asks again on its next beat while
    // isReady holds.
    if (!engine::JsonMapper::TryToObject(r.Data, answer) || answer.code != "200") return;
    SetActive(readyObj, false);
    const RoomStatus& status = answer.data;
    // Repeated requests can bring several answers with isStart set; starting_ lets only the first
    // of a showing through.
    if (!status.isStart || starting_ || !inRoom) return;
    // Has to stay ahead of the reads below, which dereference other_player and index four
    // oneRoundStates without another test. A refused answer leaves isReady set, so the request
    // repeats.
    if (!LanReplyCheck::RoomStatusOk(status) || status.other_player->player_index != RealPVPGameData::other_index) {
        engine::Debug::LogWarning("LAN: the room's start does not read as a match; asking again");
        return;
    }
    starting_ = true;
    // Ends the repeats in Update, while starting_ keeps Init from showing Ready again.
    isReady = false;
    RealPVPGameData::targetData = status.targetData;
    std::array<OneRoundState, 4> rounds{};
    for (size_t i = 0; i < rounds.size(); ++i) rounds[i] = status.oneRoundStates[i];
    RealPVPGameData::oneRoundStates = rounds;
    RealPVPGameData::first_index = status.firstIndex;
    RealPVPGameData::oppData = status.other_player;
    RealPVPGameData::gameStarted = true;
    engine::Debug::Log("拿到的对手信息： " + engine::JsonMapper::ToJson(status));
    EnterPVP();
}

// Indexes count from 0 and the event names from 1: a betIndex of 2 is reported as "pvp_bet_3", and
// a panel without a parent as "pvp_bet_1".
void RoomPanel::EnterPVP() {
    const int betIndex = parentPanel ? parentPanel->betIndex : 0;
    Statistics::GA_DesignEvent("pvp_bet_" + std::to_string(betIndex + 1));
    Statistics::GA_DesignEvent("pvp_create_room_" + std::to_string(HomeSearchWindow::lastEnterIndex + 1));
    SetActive(readyObj, false);
    SetActive(cancelObj, false);
    engine::Debug::Log("LAN: the duel starts in room " + roomData.show_id);
    StartCoroutine(GotoPvpScene());
}

engine::Routine RoomPanel::GotoPvpScene() {
    co_await engine::WaitForSeconds(1.0f);
    ManagerScene::EnterGameMode(ManagerScene::WifiTemplate, false);
}

// ---------------------------------------------------------------- the player count

void RoomPanel::OnUpdatePlayerCount(const MsgData& payload) {
    if (!inRoom) return;
    // The pointer form of any_cast gives null instead of throwing when the payload is not exactly
    // an int32_t.
    const auto* n = std::any_cast<int32_t>(&payload);
    if (!n) return;
    engine::Debug::Log("RRRRRRRR==========>" + std::to_string(*n));
    // Comes before the equality test, so a count of 1 stops the ready repeat even when playerCount
    // is already 1.
    if (*n <= 1) isReady = false;
    if (*n == playerCount) return;
    // Stored before the answer is in, so later heartbeats with the same count do not ask again;
    // OnGetRoomInfo repeats a failed request itself.
    playerCount = *n;
    RequestRoomInfo();
}

void RoomPanel::RequestRoomInfo() {
    HttpNetWork::GetInstance()->GetRoomInfo(NetCallback(this, [this](NetResponse r) { OnGetRoomInfo(std::move(r)); }));
}

void RoomPanel::OnGetRoomInfo(NetResponse r) {
    if (isDetroy) return;
    RoomInfoWrapper answer;
    if (!r.IsError && engine::JsonMapper::TryToObject(r.Data, answer) && LanReplyCheck::RoomInfoOk(answer.data)) {
        info = answer.data;
        Init();
        return;
    }
    if (!inRoom) return;
    // The retry runs half a second later, when the panel may be gone or the room left, so both are
    // tested inside the callback.
    engine::Handle<RoomPanel> self(this);
    Invoke("RequestRoomInfo", kRetrySeconds, [self] {
        if (RoomPanel* p = self.Get(); p && p->inRoom) p->RequestRoomInfo();
    });
}

// ---------------------------------------------------------------- leaving

void RoomPanel::OnClickQuitRoom() {
    RequestQuit();
}

void RoomPanel::QuitRoom() {
    // EnterPVP hides cancelObj, so this does nothing once the duel is starting.
    if (cancelObj && cancelObj->activeSelf()) RequestQuit();
}

void RoomPanel::RequestQuit() {
    if (RealPVPGameData::my_index == 1) {
        ForceQuit();
        return;
    }
    HttpNetWork::GetInstance()->QuitRoom(NetCallback(this, [this](NetResponse r) { OnQuitResponse(std::move(r)); }));
}

// After a network error, an unreadable reply or code "1007" the player stays in the room and
// nothing is retried. Codes other than these and "200" repeat the request after half a second.
void RoomPanel::OnQuitResponse(NetResponse r) {
    if (isDetroy) return;
    if (r.IsError) {
        engine::Debug::Log("退出失败！网络错误！");
        return;
    }
    NetBaseData answer;
    if (!engine::JsonMapper::TryToObject(r.Data, answer)) {
        engine::Debug::Log("退出失败！网络错误！");
        return;
    }
    if (answer.code == "1007") {
        engine::Debug::Log("退出失败！！");
        return;
    }
    if (answer.code == "200") {
        engine::Debug::Log("退出成功！！");
        ForceQuit();
        return;
    }
    engine::Debug::Log("退出失败！！" + answer.code);
    engine::Handle<RoomPanel> self(this);
    Invoke("RequestQuit", kRetrySeconds, [self] {
        if (RoomPanel* p = self.Get(); p && p->inRoom) p->RequestQuit();
    });
}

void RoomPanel::ForceQuit() {
    // Cleared first, so that messages and pending retries arriving from here on are ignored. The
    // parent is told last, once the match data is dropped and the heartbeat told to stop.
    inRoom = false;
    isReady = false;
    info.reset();
    SetActive(player1 ? player1->gameObject() : nullptr, false);
    SetActive(player2 ? player2->gameObject() : nullptr, false);
    OneVsOneGameConfig::battleData.reset();
    RealPVPGameData::oppData.reset();
    UnsafeMsgCenter::Send(MessageDefine::Msg_StopHeartBeat);
    if (parentPanel) parentPanel->OnQuitRoom();
}

void RoomPanel::OnQuitRoom(const MsgData&) {
    if (!inRoom) return;
    ForceQuit();
}
