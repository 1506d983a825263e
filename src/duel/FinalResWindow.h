#pragma once
// The result screen of a duel against a recorded opponent (window FinalRes = 20), opened by the duel HUD
// once the result is recorded, with videoCoin set in the Show callback. Filling it grants the result: a
// winner gets the played arena's prize and, with a chest slot free (box_count 3 or fewer), the chest joins
// the chests flying to Home (else the full-slots panel with its quick open shows). Then, row by row every
// 0.8 s, both players' set totals with the cups, the shoot-off distances and the pot flying to the winner.
// Level set points are a draw: paid like a loss, but with the bubble and without the lose-gift offer.
//
// After entering: the Rate window after more than four wins since the last prompt, else after a loss the
// lose-gift offer when its answer says popup. Counters: "MULTIPLAYER_WIN_COUNT" (win banner), "M_TOTALWIN"
// and "M_TOTAL_TWO_ROUND_VICTORY" (the pot step), "finishFirstMatch". Back goes to Home, Again to another
// match in the same arena (the coin-shop prompt when short of the fee), Shop to the shop's coin section.
// The rewarded video pays videoCoin through "reward/match/freeCoin" only on an accepted answer; sharing
// uploads the duel as a friend challenge; every server step closes Waiting before its tip or pop-up.
//
// Messages handled while shown: "Msg_FirstArrive", "Msg_AllArrive", "Msg_EnableQuikOpen",
// "Msg_VideoOver"(bool), "Msg_HomeShowPage"(HomePageEnum). Sent: "Msg_RequestBoxInfo", "PLAY_EFFECT".
#include <array>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/HomePageEnum.h"
#include "shell/NumberChange.h"
#include "shell/UICoinAnimation.h"
#include "shell/WaitingWindow.h"

class FinalResWindow : public BaseWindow {
public:
    static constexpr float kRowSeconds = 0.8f;
    static constexpr const char* kVideoWin = "pvpwin";
    static constexpr const char* kVideoLose = "pvplose";

    engine::GameObject* selfWin = nullptr;
    engine::GameObject* oppWin = nullptr;
    engine::GameObject* set3 = nullptr;
    engine::GameObject* set4 = nullptr;
    std::array<engine::GameObject*, 3> selfCups{};
    std::array<engine::GameObject*, 3> oppCups{};
    std::array<engine::GameObject*, 3> selfNoCups{};
    std::array<engine::GameObject*, 3> oppNoCups{};
    std::array<engine::GameObject*, 3> selfEff{};
    std::array<engine::GameObject*, 3> oppEff{};
    std::array<engine::Text*, 4> selfScore{};
    std::array<engine::Text*, 4> oppScore{};
    engine::Color winTxtColor{1.0f, 0.85f, 0.2f, 1.0f};
    engine::Color loseTxtColor{0.6f, 0.6f, 0.65f, 1.0f};
    engine::Text* oppName = nullptr;
    engine::Image* oppHead = nullptr;
    engine::Image* Oppframe = nullptr;
    engine::Text* selfCoin = nullptr;
    engine::Text* oppCoin = nullptr;
    engine::RectTransform* selfCoinObj = nullptr;
    engine::RectTransform* oppCoinObj = nullptr;
    UICoinAnimation* coinAnimSelf = nullptr;
    UICoinAnimation* coinAnimOpp = nullptr;
    std::shared_ptr<engine::Sprite> coinSprite;
    engine::GameObject* eff = nullptr;
    engine::GameObject* bubble = nullptr;
    engine::GameObject* fullObj = nullptr;
    engine::Button* video = nullptr;
    engine::Text* videoTxt = nullptr;
    engine::AudioSource* coinAudio = nullptr;
    bool gotoShop = false;
    int videoCoin = 0;

    // The outcome by the set points: strictly more is a win, equal a draw.
    static bool Won();
    static bool Drawn();
    // A shoot-off shot as the screen writes it: distance x 100 and "cm", "-- cm" when missing or not valid.
    static std::string ShootOffText(int seat);

    void OnClickBack();
    void OnClickAgain();
    void OnClickShop();
    void OnClickVideo();
    void OnClickBox();
    void OnClickShare();
    // The share reward, after a successful share (the platform reports none in this build).
    void OnShareSuccess();
    // Animation steps: the win banner, and the chest effect that starts the reveal.
    void DOwinAnim();
    void DoBoxAnim();
    void DoTextAnimation();
    // The reveal has run (it counts wins, so it runs once per result).
    bool Revealed() const { return revealStarted_; }

    void Awake() override;
    void Start() override;

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnResume() override;
    void OnBack() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void Init();
    engine::Routine Reveal();
    engine::Routine ShowBubble();
    void ShowSet(int set);
    void FlyPot();
    void OnFirstArrive(float spread);
    void OnAllArrive(const MsgData& data);
    void OnEnableQuikOpen(const MsgData& data);
    void OnVideoOver(bool finished);
    void OnHomeShowPage(HomePageEnum page);
    void LeaveToLobby(UIWindowName view);

    void AskVideoCode();
    void OnVideoCode(NetResponse response);
    void ShowVideo();
    void RequestVideoCoins();
    void OnVideoCoins(NetResponse response);
    void UploadShare();
    void OnShareUploaded(NetResponse response);
    void AskShareCode();
    void OnShareCode(NetResponse response);
    void RequestShareReward();
    void OnShareReward(NetResponse response);
    // Waiting closed, then the two-button tip: the text, "Retry" (runs retry) and "Cancel".
    void RetryTip(const std::string& text, void (FinalResWindow::*retry)(), bool retryOnLeft = true);

    // Waiting is shown for a request and closed on its reply, also when the reply comes before Waiting
    // has been placed.

    bool revealStarted_ = false;
};
