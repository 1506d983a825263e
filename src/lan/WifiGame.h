#pragma once
// The scene controller of the LAN duel ("prefab/gamelogic/WifiGame", mode 4), run by both phones at once
// once both players of a room are ready. It is the recorded-opponent duel's scene (OneVsOneGame) with its
// data from the room and its decisions from the host's referee: on each phone the local player is the left
// archer and the other phone's the right one, whichever seat each holds; the target, the set distances and
// winds are those the referee drew, the opponent's gear is its card's.
//
// Host calls: "/game/ready" when the HUD has come in and at every new set (again after 0.5 s on a
// transport error); "/game/upload" for every own arrow, a time-out included (again after 1 s until the
// host answers); "/game/getPlayerData" every 1.5 s of real time while the opponent's arrow is awaited. The
// replies keep the set and shot counters, the opponent's arrows and the end of the match in step with the
// host; the scene makes no end check of its own, and there is no forfeit for leaving the app.
//
// Messages in, on top of the duel's: "Msg_ContinueGame" (the set's wind), "Msg_BeginRequestPlayerData"
// (bool: start or stop asking), "Msg_QuitRoom" (the room broke up before the end: back to the room
// browser with "room_dismiss"). Out: "Msg_PlayerDataGot" (the opponent's arrow has come), "Msg_StopHeartBeat",
// "Msg_StopServer". Ends on "CLOSE_ONEVSONE".
#include <string>

#include "duel/OneVsOneGame.h"
#include "lan/LanRecords.h"
#include "net/NetResponse.h"

class WifiGame : public OneVsOneGame {
public:
    static constexpr float kAskSeconds = 1.5f;
    static constexpr float kReportRetry = 1.0f;
    static constexpr float kReadyRetry = 0.5f;

    bool beginRequest = false;
    // Real seconds gathered toward the next ask.
    float askCounter = 0.0f;
    bool serverGameReady = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool) override {}
    void OnApplicationFocus(bool) override {}

    void OnGameUIEnter(const MsgData& data) override;
    void OnShoot(const MsgData& data) override;
    void NextTurn() override;
    void OnBeginRequest(bool on);
    void OnQuitRoom(const MsgData& data);

    void SendGameReady();
    void OnGameReady(NetResponse r);
    void SendGameGrade();
    void OnUploadOneShootGrade(NetResponse r);
    void SendRequestPlayerData();
    void OnGetPlayerData(NetResponse r);
    void OppTimeOut();

    // The record of the own current arrow (a report) or of the awaited one (a query).
    static OneRoundShotDataPvP ShotRecord();

protected:
    Gear OpponentGear() override;
    std::string TargetName() override;
    void SelfTimeOut() override;
    void BeginPlay() override;
};
