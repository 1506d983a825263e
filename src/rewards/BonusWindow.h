#pragma once
// The hourly and video bonus panel, the first tab of the bonus window (a component on its bonus panel).
// Free coins on two clocks that each enable their own button: the bonus record's countdown (`freeBtn`) and
// the preference "BONUS_TIME" (`newGetBtn`); either claims 300 coins on the device and re-arms both clocks,
// and neither can be claimed while its clock runs. Coins or cash for a rewarded video, paid by the server
// ("reward/freeCoin"); the progress of the daily video chest, whose button opens the video task window.
//
// Listens while it lives: "Msg_VideoOver" (boxed flag; acts only for "bonus1" and "bonus2"),
// "Msg_VideoStateChange", "Msg_WechatLogInSuccess". Sends "Msg_RequestBonusInfo" at its first frame,
// "Msg_InitDot" after each grant.
#include <array>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "rewards/RewardRecords.h"
#include "shell/Subscriptions.h"
#include "shell/WaitingWindow.h"
#include "shell/funmsg.h"

class AllBonusWindow;

class BonusWindow : public engine::MonoBehaviour, public Subscriptions {
public:
    // What either free button grants.
    static constexpr int kFreeCoins = 300;
    static constexpr int kPrefClockSeconds = 3600;
    // How often a video reward that ends in a network error is asked again before the player is told.
    static constexpr int kVideoRetries = 5;
    static constexpr float kRequestWaitSeconds = 20.0f;

    engine::GameObject* waiting = nullptr;
    engine::GameObject* content = nullptr;
    engine::Text* freeTime = nullptr;
    engine::Text* vedioNum = nullptr;
    engine::Text* vedioNumCash = nullptr;
    engine::Button* freeBtn = nullptr;
    engine::Button* vvedioBtn = nullptr;
    engine::Button* vvedioBtnCash = nullptr;
    engine::GameObject* log = nullptr;
    engine::GameObject* wechatLog = nullptr;
    engine::GameObject* FBshare = nullptr;
    engine::GameObject* Normalshare = nullptr;
    engine::GameObject* Wechatshare = nullptr;
    engine::GameObject* FreeCoinObj = nullptr;
    engine::GameObject* FreeCashObj = nullptr;
    engine::Image* VideoBoxImg = nullptr;
    engine::GameObject* VideoBoxNotGet = nullptr;
    engine::GameObject* VideoBoxGot = nullptr;
    engine::Text* VideoBoxProgressTxt = nullptr;
    engine::Image* VideoBoxProgress = nullptr;
    engine::GameObject* videoCashEff = nullptr;
    engine::GameObject* videoCoinEff = nullptr;
    engine::Button* newGetBtn = nullptr;
    engine::Text* newfreeTime = nullptr;
    float counter = 0.0f;
    bool inited = false;
    std::shared_ptr<BonusData> inboxData;

    // Builds the panel under `parent` for the bonus window; returns its object.
    static engine::GameObject* Build(engine::Transform* parent, AllBonusWindow* owner);
    // The hourly free coins and the restarted clock, saved as one grant.
    static void GrantFreeCoins();

    // Today's video target, frozen for the day in "VideoTaskLimit" and "VideoTaskDate".
    static int VideoTarget(const BonusData& data);
    // Today's videos: rewarded ones and interstitials.
    static int VideoCount();
    // The chest picture of a video chest quality 1..4.
    static std::string VideoBoxSprite(int quality);

    void Init();
    void InitVideo(const MsgData& = {});
    void OnClickFree();
    void OnClickVideoCoin();
    void OnClickVideoCash();
    void OnClickVideoBox();
    void OnClickNormalShare();
    void OnClickWechat();
    void OnVideoSuccessOnClickVideoCoin();
    void OnVideoSuccessOnClickVideoCash();
    void OnGetBonusInfo(bool success);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnVideoOver(bool completed);
    void OnLoginWechat(const MsgData&);
    void DrawVideoBox();
    void RequestCode();
    void ShowVideo();
    void GetVideoReward();
    void OnGetVideoReward(const NetResponse& response);
    // The free grant: 300 coins, both clocks re-armed.
    void GetFreeCoin();
    bool FreeClaimOpen() const;
    void CheckBonusData();

    WaitingHold hold_;
    int videoRetries_ = 0;
    std::string lastClock_;
    float checkCounter_ = 0.0f;
};
