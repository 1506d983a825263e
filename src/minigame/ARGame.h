#pragma once
// The balloon mini-game's scene controller (template "prefab/gamelogic/ARGame"): a mode root with the
// camera "arcamera", the balloon pool and the arrow pool. It loads the first-person hand with the equipped
// bow, sight and arrow under "arcamera", fills the arrow pool from the equipped arrow, and waits for Play
// ("Msg_ARStart") from the balloon window (AR = 1); the hand shows once both have happened, in either
// order. Nine balloons float in front of the camera; each burst ("Msg_QiqiuDie") brings another. One arrow
// is nocked at a time, the next one on "Msg_Ready". "Msg_GameOver" switches the archer off, retires the
// nocked arrow and parks the balloons; "Msg_Retry" starts again; "CLOSE_ONEVSONE" leaves.
//
// Enter() is the way in (the Match page's AR button behind the setting "ar_game_enabled", and the driver):
// the lobby gives way, no Loading window shows, the window AR opens over the mode.
#include <memory>

#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "gameplay/GameModeController.h"

class ARArrowCotrl;
class ARHeroContrl;
class ArrowPool;
class CombineHand;
class Qiqiu;
class QiqiuPool;

class ARGame : public GameModeController {
public:
    static constexpr const char* TemplatePath = "prefab/gamelogic/ARGame";
    static constexpr const char* EnabledSetting = "ar_game_enabled";
    static constexpr int kBalloons = 9;
    static inline bool isSupport = true;

    // The lobby closes and the balloon game begins.
    static void Enter();
    // The Match page's AR button: Enter when the setting allows the game.
    static void OnClickAR();

    engine::Transform* ShootCamera = nullptr;
    engine::Handle<CombineHand> combine1;
    engine::Handle<ARHeroContrl> contrl1;
    ARArrowCotrl* arrow = nullptr;
    bool canStart = false;
    bool arStart = false;
    QiqiuPool* qPool = nullptr;
    ArrowPool* aPool = nullptr;

    const char* CloseMessage() const override;
    void Awake() override;
    void Start() override;

    void GameStart();
    void SetArrow();
    // Where a launched balloon floats, from its two draws: ahead by the first, up or down by the second, and
    // sideways within the view.
    void Place(Qiqiu* q, float distance, float height);

protected:
    void OnClose() override;

private:
    engine::Routine LoadAssets();
    engine::Routine LoadHand();
    engine::Routine LoadArrow();
    engine::Routine LoadQiqiu();
    void Launch(float farthest);
    void ChargeOneQiqiu(const MsgData&);
    void OnReady(const MsgData&);
    void OnShoot(const MsgData&) {}
    void GameOver(const MsgData&);
    void ReTry(const MsgData&);
    void OnARStart(const MsgData&);
    // The nocked arrow back to its pool (game over, and a replay before it was shot).
    void RetireArrow();

    engine::Handle<engine::Camera> otherCamera_;
};
