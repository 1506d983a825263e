#pragma once
// The room screen of the LAN room browser (its object `myroom`), the same on both phones: the room number,
// the arena, the stake (logged-in players only), the own card and, once somebody has joined, the
// opponent's card, Ready and Quit. Ready repeats "/room/ready" once a second until the host answers that
// both are ready; the panel then takes the match's target, set conditions, first seat and the opponent's
// card from that answer and, a second later, enters the LAN duel ("prefab/gamelogic/WifiGame").
//
// Messages in (for the panel's whole life): "Msg_UpdateRoomPlayer" (boxed count, from the heartbeat: a
// change asks "/room/info" again), "Msg_QuitRoom" (the room is gone: ForceQuit). Out: "Msg_StartHeartBeat"
// (shown), "Msg_StopHeartBeat" (left), "CLOSE_MENU" (through the mode change). The host leaves at once;
// the joiner leaves when the host has answered its "/room/quit" with "200".
#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "lan/LanRecords.h"
#include "lan/room.h"
#include "net/NetResponse.h"
#include "shell/Subscriptions.h"
#include "shell/funmsg.h"

class HomeSearchWindow;
class WifiPlayerInfoComponent;

class RoomPanel : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr float kReadyRepeat = 1.0f;
    static constexpr float kRetrySeconds = 0.5f;

    int32_t playerCount = 1;
    engine::Text* roomId = nullptr;
    engine::Text* arena = nullptr;
    engine::Text* betNum = nullptr;
    engine::GameObject* betObj = nullptr;
    engine::GameObject* waitingTxt = nullptr;
    engine::GameObject* waitingCircle = nullptr;
    engine::GameObject* readyObj = nullptr;
    engine::GameObject* cancelObj = nullptr;
    WifiPlayerInfoComponent* player1 = nullptr;
    WifiPlayerInfoComponent* player2 = nullptr;
    HomeSearchWindow* parentPanel = nullptr;
    bool isReady = false;
    float count = 0.0f;
    bool inRoom = false;
    bool isDetroy = false;
    bool started = false;
    std::optional<RoomInfo> info;
    SinglePlayerData selfData;
    room roomData;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // The browser's join answer.
    void Fresh(RoomInfo answer);
    void OnClickReady();
    void OnClickQuitRoom();
    // The browser's back key: only while Quit is offered.
    void QuitRoom();
    // Leaves the room without asking the host.
    void ForceQuit();

    void Init();
    void RequestReady();
    void OnReadyRoom(NetResponse r);
    void RequestRoomInfo();
    void OnGetRoomInfo(NetResponse r);
    void RequestQuit();
    void OnQuitResponse(NetResponse r);
    void OnUpdatePlayerCount(const MsgData& payload);
    void OnQuitRoom(const MsgData& payload);
    void EnterPVP();

    // The match start has been taken from a ready answer.
    bool Starting() const { return starting_; }

private:
    engine::Routine GotoPvpScene();
    bool starting_ = false;
};
