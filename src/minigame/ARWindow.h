#pragma once
// The balloon game's screen (window AR = 1, normal layer): the ready panel (description, the guide phone
// sliding left and right, Play), the game panel (the 60 s clock, the score, a pop-up for each burst
// balloon, the reticle at full draw) and the result panel (the final score, Replay). It owns the clock:
// when the time runs out it ends the game ("Msg_GameOver"). Close and the back key leave the mode for the
// Match page, during a game after asking ("AR_GAME_STOP_BOX": Resume or Exit).
//
// Messages handled while shown: "Msg_AimPos", "Msg_DisableAim", "Msg_ShowScoreAnim"(int 1..3). Sent:
// "Msg_ARStart", "Msg_Retry", "Msg_GameOver", "CLOSE_ONEVSONE", "PLAY_EFFECT", "PLAY_LobbyBGM" on leaving.
#include <array>
#include <memory>

#include "engine/GameObject.h"
#include "engine/SkeletonAnimation.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class ARWindow : public BaseWindow {
public:
    int timeShow = 60;
    engine::GameObject* readyPanel = nullptr;
    engine::GameObject* gamePanel = nullptr;
    engine::GameObject* resultPanel = nullptr;
    engine::GameObject* btnClose = nullptr;
    engine::GameObject* btnStart = nullptr;
    engine::GameObject* tipsFrame = nullptr;
    engine::RectTransform* guidePhone = nullptr;
    std::shared_ptr<engine::Sequence> moveSeq;
    engine::Text* tips = nullptr;
    engine::RectTransform* zhunxing = nullptr;
    engine::SkeletonAnimation* zhunxingAnim = nullptr;
    engine::Text* timeTxt = nullptr;
    engine::Text* scoreTxt = nullptr;
    engine::Image* scoreImg = nullptr;
    std::array<std::shared_ptr<engine::Sprite>, 3> scoreSps{};
    std::shared_ptr<engine::Sequence> scoreSeq;
    engine::Text* resultScoreTxt = nullptr;
    bool isPlaying = false;
    bool startCounting = false;

    void OnClickPlay();
    void OnClickRePlay();
    void OnClickClose();
    void OnClickBack() { OnClickClose(); }
    void Exit();
    void GameOver();

    void Start() override;
    void Update() override;

protected:
    void RegisterWindowEvent() override;
    void OnDidEnter() override;
    void OnBack() override;

private:
    void OnAimPos(const MsgData&);
    void OnDisableAim(const MsgData&);
    void ShowScore(int value);
    void ShowHint();
    engine::Routine HideHint();
};
