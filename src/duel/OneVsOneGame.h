#pragma once
// The scene controller of the duel against a recorded opponent (template "prefab/gamelogic/OneVsOneGame",
// mode 3). The matchmaking leaves the chosen recording in OneVsOneGameConfig::resData and the arena in
// curEntry before it makes the controller. Behind the Loading window the controller loads the arena's range,
// the recording's two targets (seat 1 on the left at x -7, seat 2 on the right at x +7), the distance signs,
// both archers (the local one with the equipped gear, the opponent with random gear) and the first arrow.
// When Loading has gone, the camera flies to the opening seat and the HUD (OneVsOneGame = 46) comes in.
//
// Each turn is one chain of messages with the HUD, the shooting core and the opponent archer:
// "Msg_ShowTurnAnim"(seat) -> HUD banner -> "Msg_TurnAnimOver" -> the set's wind -> "Msg_ShowWindAnim" ->
// "Msg_WindAnimOver" -> shooter armed, "Msg_StartCount" and the 15 s clock (the warning "Msg_ScreenBlink"
// at 5 s on the local player's turn, the time-out on it at 0) -> the release books the arrow and sends
// "Msg_Shoot" -> flight and score -> "Msg_CameraGoBack" -> "Msg_Ready" -> the turn step (next seat, set
// change "Msg_SetChange", the end checks) and the next banner, or nothing once the match is decided (the
// HUD then ends it).
//
// Leaving the app for 15 s or more before the match is decided forfeits it (ShowBreak): the scene closes
// and the loss is reported (DuelForfeitReport.h). The controller ends on "CLOSE_ONEVSONE".
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "duel/PvpCondom.h"
#include "gameplay/ShotModeController.h"
#include "shell/UIWindowName.h"
#include "shell/funmsg.h"

class CombineHand;
class OneVsOneHeroContrl;
class SingleHeroContrl;

class OneVsOneGame : public ShotModeController {
public:
    static constexpr const char* TemplatePath = "prefab/gamelogic/OneVsOneGame";
    // Seconds away from the app that forfeit the match.
    static constexpr int kAwayForfeit = 15;

    // The running controller.
    static OneVsOneGame* Inst() { return inst_.Get(); }
    // The seat that opens the next duel instead of the even draw (the driver's and tests' choice); used once.
    static inline std::optional<int> openingSeat;

    // Camera poses: the start, and behind seat 1 and seat 2.
    engine::Vector3 StartPos{12.0f, 5.0f, -1.01f};
    engine::Vector3 StartEuler{9.88f, -4.0f, 0.0f};
    engine::Vector3 ReadyPos1{-6.96f, 1.6917f, -0.3627f};
    engine::Vector3 ReadyPos2{6.83f, 1.7f, -0.24f};
    engine::Vector3 ReadyEuler2{0.0f, 6.0f, 0.0f};

    engine::Handle<SingleHeroContrl> contrl1;
    engine::Handle<OneVsOneHeroContrl> contrl2;
    engine::Handle<CombineHand> combine1;
    engine::Handle<CombineHand> combine2;
    engine::Handle<engine::GameObject> cj;
    // Arrows prepared for each seat, newest last.
    std::vector<engine::Handle<engine::GameObject>> arrows1;
    std::vector<engine::Handle<engine::GameObject>> arrows2;
    // The shot clock runs; the 5 s warning may still fire this turn.
    bool startCount = false;
    bool playClock = true;
    // Pauses and returns of the app, for the away check.
    int outIndex = 0;
    int enterIndex = 0;
    // The opponent's gear for this match (category ids).
    int NewRandomBow = 101;
    int NewRndomArrow = 201;
    int NewRndomSight = 301;

    engine::GameObject* JianBa1() const { return jianBa1_.Get(); }
    engine::GameObject* JianBa2() const { return jianBa2_.Get(); }
    engine::GameObject* DisBar1() const { return disBar1_.Get(); }
    engine::GameObject* DisBar2() const { return disBar2_.Get(); }

    const char* CloseMessage() const override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    // The steps of a turn; the LAN duel adds its host's calls to them.
    virtual void OnGameUIEnter(const MsgData& data);
    void CalWind(const MsgData& data);
    void OnWindAnimOver(const MsgData& data);
    virtual void OnShoot(const MsgData& data);
    void OnReady(const MsgData& data);

    // Prepares the arrow of the seat on turn, out of sight until it is shot.
    void SetArrow();
    void RecordCameraPos();
    void ResetCameraPos();
    // The turn step after a shot: next seat, next set, the end checks, the next banner.
    virtual void NextTurn();
    // The forfeit: every window closed, the scene closed, the loss reported.
    void ShowBreak();

protected:
    // What the members of the family change: the listeners and services every duel scene sets up on
    // creation; the match's target (its record: a name without a template is written back as the basic
    // one) and the template name and speed taken from it; the opponent's gear (category ids); the figures
    // of the archers seen in the camera intro; the music and the HUD of the entrance; what the clock
    // running out on either player's turn does (the local player's: the arrow is booked as not shot).
    struct Gear {
        int bow = 101;
        int arrow = 201;
        int sight = 301;
    };
    void AwakeCommon();
    virtual TargetData* MatchTarget();
    virtual std::string TargetName();
    virtual Gear OpponentGear();
    virtual engine::Routine LoadMan();
    virtual std::string MusicName() const;
    virtual UIWindowName HudWindow() const;
    virtual void SelfTimeOut();
    virtual void OppClockOut() {}
    void ShowHands(bool on);
    // The side (1 the local player's, 2 the opponent's) of the seat on turn.
    static int SideOnTurn();
    // Puts both targets and both signs at the current set's distance.
    void PlaceTargets();

    void StartLoading() override;
    void BeginPlay() override;
    void OnClose() override;

private:
    engine::Routine LoadAssets();
    engine::Routine LoadCJ();
    void RestOnOwnFace();
    engine::Routine LoadTarget();
    engine::Routine LoadDistance();
    engine::Routine LoadHands();
    engine::Routine LoadArrow();
    engine::Routine AwayCheck();
    void SetUpOpponentGear();
    void PlaceArrow(const std::shared_ptr<engine::Asset>& asset, int side);

    static inline engine::Handle<OneVsOneGame> inst_;
    engine::Handle<engine::GameObject> jianBa1_;
    engine::Handle<engine::GameObject> jianBa2_;
    engine::Handle<engine::GameObject> disBar1_;
    engine::Handle<engine::GameObject> disBar2_;
    engine::Handle<engine::GameObject> hand1_;
    engine::Handle<engine::GameObject> hand2_;
};
