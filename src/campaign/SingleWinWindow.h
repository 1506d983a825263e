#pragma once
// The end of a won campaign run (window SingleWin = 64): the score, the stars earned landing one by one,
// Next (hidden when there is no next level), Retry, Menu (the map), and a rewarded video that pays 1000
// coins through the server's free-coin reward, once per window. The stars and the level progress were
// already settled by the rules object when the run ended.
#include "engine/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"
#include "shell/funmsg.h"

class SingleWinWindow : public BaseWindow {
public:
    static constexpr int kVideoCoins = 1000;
    // The placement name of the platform bridge's video (a way to the reward no flow starts).
    static constexpr const char* kVideoPos = "single_win_video";

    engine::RectTransform* bg = nullptr;
    engine::RectTransform* star1 = nullptr;
    engine::RectTransform* star2 = nullptr;
    engine::RectTransform* star3 = nullptr;
    engine::Text* score = nullptr;
    engine::GameObject* next = nullptr;
    engine::Button* video = nullptr;
    engine::AudioSource* starSound = nullptr;
    int Level = 0;

    void OnClickMenu();
    void OnClickRetry();
    void OnClickNext();
    void OnClickSingleVideo();
    // The advertising wrapper's call once the rewarded video asked for has finished.
    void OnRewardSuccessOnClickSingleVideo();
    // Claims the video coins: a fresh verification code, then the free-coin reward.
    void ReSureVideo();
    void OnGetVertificationCode(NetResponse response);
    void OnSureVideo(NetResponse response);
    void ShowVideo();

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnBack() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void Init();
    void OnVideoOver(bool finished);
    void StarLanded(float shake, bool soundFirst);
    void PlayStarSound();
    void FailClaim(const std::string& error);
    // Asks for the coins with the code in HttpNetWork::vertificationCode.
    void RequestCoins();
};
