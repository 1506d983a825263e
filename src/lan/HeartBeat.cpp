/*
 * Beats once a second between the start and stop messages and turns each reply into messages for
 * the room and the duel. Update counts the time and sends requests; OnHeartBeat handles replies,
 * which may arrive after a stop. The started flag ties the two together, and quitting clears it so
 * that the beating ends with the room.
 */
#include "lan/HeartBeat.h"

#include "duel/EmojiEnum.h"
#include "duel/RealPVPGameData.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

void HeartBeat::Awake() {
    BaseAllSceneSingleton<HeartBeat>::Awake();
    if (!IsAlive()) return;
    live_ = true;
    // An object that did not survive the base Awake never gets here, so it subscribes to nothing
    // and its Update stays idle.
    Listen(MessageDefine::Msg_StartHeartBeat, &HeartBeat::OnStartHeartBeat);
    Listen(MessageDefine::Msg_StopHeartBeat, &HeartBeat::OnStopHeartBeat);
}

void HeartBeat::OnStartHeartBeat(const MsgData&) {
    loseCount = 0;
    started = true;
}

void HeartBeat::OnStopHeartBeat(const MsgData&) {
    loseCount = 0;
    started = false;
}

void HeartBeat::Update() {
    if (!live_ || !started) return;
    count += engine::Time::unscaledDeltaTime();
    // A frame of 2.5 seconds sends two beats and carries 0.5 over.
    while (count >= 1.0f && started) {
        count -= 1.0f;
        RequestHeartBeat();
    }
}

void HeartBeat::RequestHeartBeat() {
    HttpNetWork::GetInstance()->PvpHeartBeat(NetCallback(this, [this](NetResponse r) { OnHeartBeat(std::move(r)); }));
}

void HeartBeat::OnHeartBeat(NetResponse r) {
    // A reply to a beat sent before the stop is ignored.
    if (!started) return;
    BattleHeartBeatWrapper answer;
    const bool read = !r.IsError && engine::JsonMapper::TryToObject(r.Data, answer);
    if (!read) {
        if (++loseCount >= kFailuresToQuit) {
            started = false;
            loseCount = 0;
            UnsafeMsgCenter::Send(MessageDefine::Msg_QuitRoom);
        }
        return;
    }
    loseCount = 0;
    const BattleHeartBeat& beat = answer.data;
    // Only an emoji of the picker goes on; anything else a host sends is dropped.
    if (beat.emoji >= 0 && beat.emoji < kEmojiCount)
        UnsafeMsgCenter::Send(MessageDefine::Msg_SendEmojiOpp, static_cast<EmojiEnum>(beat.emoji));
    // A host alone before the duel keeps beating while it waits for a joiner.
    if ((beat.playerIndex == 2 || RealPVPGameData::gameStarted) && beat.playerCount <= 1) {
        started = false;
        UnsafeMsgCenter::Send(MessageDefine::Msg_QuitRoom);
    }
    engine::Debug::Log("RRRRRRRR==========>" + engine::JsonMapper::ToJson(answer));
    UnsafeMsgCenter::Send(MessageDefine::Msg_UpdateRoomPlayer, beat.playerCount);
}
