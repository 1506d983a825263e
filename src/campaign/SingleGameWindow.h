#pragma once
// The in-level screen of a campaign level (window SingleGame = 60): arrows left, the score against task
// one's target, the three tasks with a star for each task done, the wind banner before every arrow (its end
// sends "Msg_WindAnimOver"), the score pop-up after every arrow (its end sends "Msg_CameraGoBack"), the
// reticle while the player aims, the aim item (logged in only) and a pause button that asks whether to
// leave. "Msg_GameUIEnter" once it has fully entered lets the first touch start play.
#include <array>

#include "engine/GameObject.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/funmsg.h"

class SingleGameWindow : public BaseWindow {
public:
    engine::Text* arrowNum = nullptr;
    engine::Text* bullNum = nullptr;
    engine::Button* aim = nullptr;
    engine::GameObject* aimInuse = nullptr;
    engine::GameObject* aimCanbuy = nullptr;
    engine::GameObject* pause = nullptr;
    engine::GameObject* windAnimObj = nullptr;
    engine::RectTransform* windAnimTrans = nullptr;
    engine::RectTransform* windAnimArrowTrans = nullptr;
    engine::Text* windText = nullptr;
    engine::Text* windLose = nullptr;
    engine::GameObject* scoreAnimObj = nullptr;
    engine::GameObject* scoreBot = nullptr;
    engine::RectTransform* scoreAnimTrans = nullptr;
    engine::Image* scoreImg = nullptr;
    std::array<engine::GameObject*, 3> stars{};
    engine::RectTransform* zhunxing = nullptr;
    engine::SkeletonAnimation* zhunxingAnim = nullptr;
    engine::GameObject* detailBg = nullptr;
    engine::Text* task1 = nullptr;
    engine::Text* task2 = nullptr;
    engine::Text* task3 = nullptr;
    engine::Text* task1Num = nullptr;
    engine::Text* task2Num = nullptr;
    engine::Text* task3Num = nullptr;

    void Init(const MsgData& data = MsgData());
    void OnClickPause();
    void OnClickAim();
    void OnPressDownTop();
    void OnPressUpTop();
    // The actions handed to the tip windows.
    void OnClickContinue();
    void Quit();

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    void OnDidEnter() override;
    void OnBack() override;

private:
    void ShowWindAnim(const MsgData& data);
    void ShowScoreAnim(const MsgData& data);
    void OnArrowChange(const MsgData& data);
    void OnBullChange(const MsgData& data);
    void OnTaskComplete(int task);
    void OnEnablePause(bool on);
    void OnChangeAim(const MsgData& data);
    void OnAimPos(const MsgData& data);
    void OnDisableAim(const MsgData& data);
    void OnEnableAimItem(const MsgData& data);
    void SetAimButton();
};
