#pragma once
// The scene controller of a campaign level (template "prefab/gamelogic/SingleGame"). Behind the Loading
// window it loads the level's range, target, distance sign, hand rig and first arrow; when Loading has gone
// it flies the camera in and shows the HUD (SingleGame = 60); the first touch after the HUD has entered
// starts play. Before every arrow it rolls the wind; each time the camera is back from the target it sets
// up the next arrow, and when the arrows are used up (or all three tasks are done) the level ends in
// exactly one window: SingleWin (64) with a task done, SingleMoreArrow (62) once per level load when no task
// is done and the player is logged in, else SingleLose (61).
//
// A level whose record is missing, or whose target or hand rig cannot be made, is not played: the
// controller says so in a tip and goes back to the map.
//
// Messages: "Msg_LoadingUIDidEnter", "Msg_LoadingUIExitOver", "Msg_GameUIEnter", "Msg_WindAnimOver",
// "Msg_Ready", "Msg_Retry", "Msg_ContinueGame", "CLOSE_SINGLE"; sends "Msg_SingleGameLoadOver",
// "PLAY_IngameBGM", "Msg_ShowWindAnim", "Msg_EnablePasue"(true) and the queued "Msg_EnableBlank"(true).
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "gameplay/ShotModeController.h"
#include "shell/funmsg.h"

class ArrowCotrl;
class Breath;
class CombineHand;
class SingleHeroContrl;

class SingleGame : public ShotModeController {
public:
    static constexpr const char* TemplatePath = "prefab/gamelogic/SingleGame";

    engine::Vector3 StartPos{6.95f, 1.25f, -1.01f};
    engine::Vector3 ReadyPos{0.04f, 1.6917f, -0.3627f};
    engine::Vector3 SightPos{0.04f, 1.6917f, -0.3627f};
    engine::Handle<engine::GameObject> Hero;
    engine::Handle<engine::Animator> HeroAnimator;
    engine::Handle<CombineHand> combine;
    engine::Handle<Breath> breath;
    engine::Handle<SingleHeroContrl> contrl;
    // Play has started in this run.
    bool ruchang = false;
    // The HUD is up: a touch may start play.
    bool canRuchang = false;
    // The one-more-arrow offer may still come in this level load.
    bool canshowMoreArrow = true;
    // An extra arrow was given against a rewarded video still to be shown at the level's end.
    static inline bool inVideo = false;
    engine::Handle<engine::GameObject> cj;
    // Every arrow of this run, flown or waiting.
    std::vector<engine::Handle<engine::GameObject>> arrows;

    engine::GameObject* JianBa() const { return jianBa_.Get(); }

    const char* CloseMessage() const override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void OnGameUIEnter(const MsgData& data);
    void OnWindAnimOver(const MsgData& data);
    void OnShoot(const MsgData& data);
    void OnReady(const MsgData& data);
    void ReTry(const MsgData& data);
    void ContinueGame(const MsgData& data);

    engine::Routine LoadAssets();
    engine::Routine LoadCJ();
    engine::Routine LoadTarget();
    engine::Routine LoadDistance();
    engine::Routine LoadMan();
    engine::Routine LoadHand();
    engine::Routine LoadArrow();

    void RecordCameraPos();
    void ResetCameraPos();
    void Sight();
    void Ruchang();
    void CalWind();
    void SetArrow();
    void UnloadJianBa();
    void ChangeArrow(const MsgData& data);
    void UnloadMan();
    void UnloadArrow();
    void SetJianBa();

    // The level could not be set up: nothing is played (the reason is logged).
    bool Aborted() const { return aborted_; }

protected:
    // "Msg_LoadingUIDidEnter": LoadAssets. "Msg_LoadingUIExitOver": in-game music and the fly-in.
    void StartLoading() override;
    void BeginPlay() override;

private:
    void AddArrow(ArrowCotrl* arrow);
    // Places a target instance as the level's target; false when it is not a target.
    bool PlaceTarget(engine::GameObject* target);
    void ShowPromisedVideo();
    void Abort(const std::string& why);

    engine::Handle<engine::GameObject> jianBa_;
    bool aborted_ = false;
    // An arrow left the bow since the wind was last rolled: the first arrow can be drawn during the wind
    // banner, and the banner's end must not arm the archer again while that arrow flies.
    bool shotSinceWind_ = false;
};
