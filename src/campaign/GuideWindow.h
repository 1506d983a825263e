#pragma once
// The tutorial's screen (window Guide = 29): five coached steps (hold to draw, release, the wind, hold
// again, release), each a panel with a pointing hand; the reticle while the player aims, the score pop-up
// after each arrow, the wind banner before the second arrow (it waits for a tap), and at the end "GO TO
// MATCH" or "TRY AGAIN". Leaving the tutorial in any way marks it done ("CompleteGuide" = 1) and goes to the
// lobby's home window.
#include <array>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/funmsg.h"

class GuideWindow : public BaseWindow {
public:
    // Seconds the window waits after its fade-in before the first step.
    static constexpr float kWelcomeSeconds = 1.5f;

    engine::GameObject* scoreAnimObj = nullptr;
    engine::GameObject* scoreBot = nullptr;
    engine::RectTransform* scoreAnimTrans = nullptr;
    engine::Image* scoreImg = nullptr;
    engine::RectTransform* zhunxing = nullptr;
    engine::SkeletonAnimation* zhunxingAnim = nullptr;
    engine::GameObject* welcome = nullptr;
    engine::GameObject* step1 = nullptr;
    engine::GameObject* step2 = nullptr;
    engine::GameObject* step3 = nullptr;
    engine::GameObject* step4 = nullptr;
    engine::GameObject* step5 = nullptr;
    engine::Animator* handAnim = nullptr;
    engine::GameObject* windAnimObj = nullptr;
    engine::RectTransform* windAnimTrans = nullptr;
    engine::RectTransform* windAnimArrowTrans = nullptr;
    engine::Text* windText = nullptr;
    // The step shown: 0 none (after TRY AGAIN), 1 to 5.
    static inline int step = 0;

    void Start() override;

    void Init(const MsgData& data = MsgData());
    void Step1(const MsgData& data = MsgData());
    void Step2(const MsgData& data = MsgData());
    void Step3();
    void Step4(const MsgData& data = MsgData());
    void Step5(const MsgData& data = MsgData());
    void HideStep(const MsgData& data = MsgData());
    void OnTapDown();
    void WindAnim();
    void OnClickPause();
    void OnClickGotoMatch();
    void OnClickTryAgain();
    void Quit();

protected:
    void RegisterWindowEvent() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnBack() override;

private:
    void ShowScoreAnim(const MsgData& data);
    void OnAimPos(const MsgData& data);
    void OnDisableAim(const MsgData& data);
    void ShowGuideOver(const MsgData& data);
    void ShowWindAnim(const MsgData& data);
    void ShowPanel(int number, engine::GameObject* panel);
    void HandHold();
    void HandRelease();
};
