#pragma once
// The room heartbeat: while started it posts "/room/heartbeat" to the host once a second of real time (the
// game's time scale does not slow it) and turns every answer into messages. It lives on its own persistent
// object from the first room browser on, so it hears the stops on the home screen and at log-in and keeps
// beating through the LAN duel.
//
// Messages in: "Msg_StartHeartBeat", "Msg_StopHeartBeat". Out: "Msg_UpdateRoomPlayer" (boxed count, after
// every good answer), "Msg_SendEmojiOpp" (boxed EmojiEnum, an emoji the other phone sent through the host),
// "Msg_QuitRoom" (three failed beats in a row, or a player left alone: the joiner, or anyone once the duel
// has started). A failed beat is a transport error or an answer that does not read as the heartbeat's;
// a good one forgives the failures before it.
#include <cstdint>

#include "lan/LanRecords.h"
#include "net/NetResponse.h"
#include "shell/BaseAllSceneSingleton.h"
#include "shell/Subscriptions.h"
#include "shell/funmsg.h"

class HeartBeat : public BaseAllSceneSingleton<HeartBeat>, public Subscriptions {
public:
    static constexpr const char* TypeName = "HeartBeat";
    static constexpr int kFailuresToQuit = 3;

    bool started = false;
    // Real seconds since the last beat; the fraction stays across a stop and a start.
    float count = 0.0f;
    int32_t loseCount = 0;

    void Awake() override;
    void Update() override;

    void OnStartHeartBeat(const MsgData& payload);
    void OnStopHeartBeat(const MsgData& payload);
    void RequestHeartBeat();
    void OnHeartBeat(NetResponse r);

private:
    bool live_ = false;
};
