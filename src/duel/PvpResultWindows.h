#pragma once
// Two result windows of the duel against a recorded opponent that nothing in the game opens (the result
// screen in use is FinalRes); their ids (PvpGiveup, PvpReward) let tests and scripts show them over the
// match state of a finished duel. Both show the opponent's name and head and the pot (twice the fee) on
// one side; Back goes through Loading to the lobby on Home.
//
// PvpGiveupWindow: a given-up duel, the pot on the opponent's side. Its caller uploads the give-up with
// OnUpload as the answer's handler and calls ExpectUpload() first: Waiting shows only while that upload
// runs. The back key is ignored.
// PvpRewardWindow: a played-out duel, the pot on the winner's side (level set points are not a win), the
// card of the chest won in its quality's colour and, with more than 3 chests held, the full-slots notice
// and the button to the quick open; "Msg_EnableQuikOpen" brings them back after it.
#include <memory>

#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class PvpResultWindow : public BaseWindow {
public:
    engine::RectTransform* selfBg = nullptr;
    engine::RectTransform* oppBg = nullptr;
    engine::RectTransform* backTrans = nullptr;
    engine::Text* oppName = nullptr;
    engine::Image* oppHead = nullptr;
    engine::Text* selfCoin = nullptr;
    engine::Text* oppCoin = nullptr;

    void OnClickBack();

protected:
    // The opponent's name and head.
    void ShowOpponent();
    // Both halves of the background: `front` slides in over `back`, which fades out.
    std::shared_ptr<engine::Tween> Slide(engine::RectTransform* front, engine::RectTransform* back);
    engine::Routine PopBack();
};

class PvpGiveupWindow : public PvpResultWindow {
public:
    bool uploaded = false;

    // An upload of the give-up is under way: Waiting shows until OnUpload.
    void ExpectUpload();
    void OnUpload(NetResponse response);
    void OnClickPack();

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnBack() override {}

private:
    WaitingHold waiting_;
};

class PvpRewardWindow : public PvpResultWindow {
public:
    engine::RectTransform* cardTrans = nullptr;
    engine::Image* card = nullptr;
    engine::GameObject* fullObj = nullptr;
    engine::Button* packBtn = nullptr;
    std::shared_ptr<engine::Sprite> green, blue, yellow, red;
    bool selfWin = false;

    void OnClickPack();

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnBack() override;

private:
    void OnEnableQuik(const MsgData& data);
};
