#pragma once
// The scene controller of the tutorial (template "prefab/gamelogic/guideGame"): two arrows at a Basic target
// 12 m away, the first without wind and the second with wind 2 from the left, each coached by the tutorial
// window (Guide = 29). The end dialog's "TRY AGAIN" ("Msg_GuideAgain") runs both arrows again; leaving
// ("CLOSE_SINGLE") tears the tutorial down. It plays on the campaign rules object with a record of its own
// and sets its own mode, wind and aim item when it is made, whatever a previous game left there.
//
// Messages: "Msg_Ready", "Msg_GuideAgain", "Msg_GameUIEnter", "Msg_LoadingUIExitOver",
// "Msg_LoadingUIDidEnter", "CLOSE_SINGLE", "Msg_WindAnimOver"; sends "Msg_SingleGameLoadOver",
// "PLAY_IngameBGM", "Msg_ShowWindAnim", "Msg_ShowStep1", "Msg_ShowStep4" and "Msg_ShowGuideOver".
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "shell/Subscriptions.h"

class Breath;
class CombineHand;
class FollowTarget;
class SingleHeroContrl;

class GuideGame : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr const char* TemplatePath = "prefab/gamelogic/guideGame";
    static constexpr float kDistance = 12.0f;
    // The second arrow's wind.
    static constexpr float kSecondWind = 2.0f;

    engine::Handle<engine::Transform> ShootCamera;
    engine::Vector3 StartPos{6.95f, 1.25f, -1.01f};
    engine::Vector3 ReadyPos{0.04f, 1.6917f, -0.3627f};
    engine::Vector3 SightPos{-0.65f, 1.49f, -3.15f};
    engine::Handle<engine::GameObject> Hero;
    engine::Handle<engine::Animator> HeroAnimator;
    engine::Handle<CombineHand> combine;
    engine::Handle<Breath> breath;
    engine::Handle<SingleHeroContrl> contrl;
    engine::Handle<engine::GameObject> cj;
    // The arrow waiting to be shot.
    engine::Handle<engine::GameObject> arrows;
    bool firstArrow = false;
    // The windy second arrow is still to come.
    bool secondArrow = true;

    engine::GameObject* JianBa() const { return jianBa_.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitGame(const MsgData& data);
    void StartGame(const MsgData& data);
    void OnGameUIEnter(const MsgData& data);
    void OnReady(const MsgData& data);
    void windOver(const MsgData& data);
    void GuideAgain(const MsgData& data);
    void OnCloseSelf(const MsgData& data);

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
    void SetArrow();
    void UnloadJianBa();
    static bool IsTouchDown();
    void UnloadMan();

private:
    void ReleaseCamera();

    engine::Handle<engine::GameObject> jianBa_;
    engine::Handle<FollowTarget> follow_;
};
