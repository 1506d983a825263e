#pragma once
// The Match page of Home (page 2), the way into every play mode: a pager with the campaign card (page 0),
// the LAN card (1) and the arena cards (arena n on page n + 1), the bonus and wheel buttons with their red
// dots, the login button while logged out and the rate-reward button of the TOLVA channel.
//
// Listens from creation to destruction (so also while Home is closed but cached): "Msg_ClickEntryCell"
// (boxed int, the 1-based arena) for the fee check, "Msg_InitDot", "Msg_GetEnryInfoSuccess",
// "Msg_GetEnryInfoFail", "Msg_VideoOver" (the platform route of the free arena videos),
// "Msg_RewardAnimOver", "Msg_Jump2Wheel" (text), "Msg_PopWheel".
//
// The chain of pop-ups on entering Home belongs to this component too (HomeGamePanelChain.cpp). It starts on
// the first Home entry after each login: the server notice when the login asked for one, else at once as if
// it had closed. "Msg_AnnouncementClose" leads to last week's ladder check-out, "Msg_LadderClose" to the
// purchase restore, "Msg_RestoreClose" to the arriving chests, "Msg_BoxArrive" to the gifts: the bonus page
// (which continues the chain itself when it closes), an offer ("Msg_RequestHotInfo", answered by
// "Msg_RequestHotInfoComplete"), the random gift or an interstitial. A step whose window is not registered,
// does not load, or closes without its message, logs and goes on; no wait of the chain is without a limit.
//
// Sends "Msg_GetEnryInfo" at its first frame when logged in, "Msg_RewardStateChange" when enabled while
// logged in, "Msg_ReLogin" from the login button, "Msg_HomeShowPage" (through HomePage::GoToShop) when an
// arena is too expensive and the player skips the prompt.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EntryData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Hook.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"
#include "shell/UIPageView.h"
#include "shell/UIWindowName.h"
#include "shell/WaitingWindow.h"
#include "shell/WrittenLabel.h"
#include "shell/funmsg.h"

class BaseWindow;
class SingleEntry;

class HomeGamePanel : public engine::MonoBehaviour, public Subscriptions {
public:
    // Set from the login answer's social reward: the panel shows the reward when it next starts and gives
    // back the cash the login took off for the display through UserData::ReturnSocialReward.
    static inline bool showAward = false;
    // The pager page shown when the panel is enabled; 0 is the campaign card, 1 the LAN card, n + 1 arena n.
    static inline int lastIndex = 2;
    // The chain of pop-ups asked for the offer list.
    static inline bool HomeRequstHot = false;
    // How long the bonus button waits behind Waiting for the daily data before it offers Retry.
    static constexpr float kBonusWaitSeconds = 15.0f;
    static constexpr int kRateRewardCoins = 3000;
    static constexpr int kSocialRewardCash = 50;
    // How often a failed arena list is asked again in a row.
    static constexpr int kEntryRetries = 3;
    // Set by every login: the next Home entry runs the chain.
    static inline bool chainPending = false;
    // How long the chain waits for last week's ladder answers, for a step's window to show, and for the
    // offer list behind Waiting.
    static constexpr float kLadderWaitSeconds = 10.0f;
    static constexpr float kStepShowSeconds = 5.0f;
    static constexpr float kOfferWaitSeconds = 15.0f;

    // The chain's steps, in order.
    enum class ChainStep { Ladder, Restore, Boxes, Gifts };

    // The window of a step can be shown: a template is registered for the id.
    static bool StepWindowReady(UIWindowName id);
    // The live Match page, or null.
    static HomeGamePanel* Live();

    // Shows the notice of RewardCache::announcementData; the chain goes on when it closes.
    void AnnouncementLogic();
    // The chain from its start: the notice when one is to show, else the ladder step at once.
    void StartChain();
    void LadderStep();
    void RestoreStep();
    void BoxStep();
    // The gift rules from `firstRule` (1 bonus page, 2 offer, 3 random gift, 4 interstitial).
    void GiftStep(int firstRule);
    // The bonus page takes the auto-jump flag from its Show callback through this (set by the bonus page).
    static inline engine::Hook<void(BaseWindow* bonus, bool autoJump)> SetBonusAutoJump;

    std::string jump2wheel;
    std::vector<SingleEntry*> pvpEntrys;
    // The arena list of the last login-time request; empty until it has arrived.
    std::vector<EntryData> entryData;

    UIPageView* page = nullptr;
    engine::RectTransform* leftPanel = nullptr;
    engine::RectTransform* rightPanel = nullptr;
    engine::GameObject* leftDot = nullptr;
    engine::Text* leftDotTxt = nullptr;
    engine::GameObject* rightObj = nullptr;
    engine::GameObject* rightDot = nullptr;
    engine::Text* rightDotTxt = nullptr;
    engine::SkeletonAnimation* spineBonus = nullptr;
    engine::SkeletonAnimation* spineWheel = nullptr;
    engine::GameObject* freeObj = nullptr;
    engine::GameObject* btnConnect = nullptr;
    engine::GameObject* btnRate = nullptr;
    engine::GameObject* btnAR = nullptr;
    engine::Text* New_rewardTime = nullptr;

    bool showAwarding = false;
    bool autoJump = false;
    bool started = false;
    float counter = 0.0f;

    // Counts a home page switch for the interstitial rules (0 level map, 1 LAN, 2 inbox, 3 equipment,
    // 4 rank) and shows the interstitial when a rule says so.
    static void CountPageSwitch(int switchId);
    // The free entry of arena 1 or 2 after a watched video: that arena without the fee. `card` is the
    // arena's row when the arena list has none (a player without a login).
    static void EnterFree(int arena, const EntryData* card);

    void OnClickSingle();
    void OnClickWIFI();
    void OnCliclAllBonus();
    void OnClickLuckyWheel();
    void OnClickLogin();
    void OnClickRate();
    void OnClickCLoseRate();
    // The balloon game, when the setting "ar_game_enabled" allows it (off by default).
    void OnClickAR();
    // One pager page back (-1) or on (+1).
    void TurnPage(int step);
    // The rate reward of the TOLVA channel: a verification code, then "tolva/star/reward".
    void OnRateResult();
    void RequestInfo();
    // The wheel-info step: Waiting closes and the wheel named by jump2wheel opens; the top bar shrinks
    // away once the wheel window is there.
    void OnGetSpinInfo();
    // Recounts the bonus and wheel dots.
    void InitDot();
    // The "FREE" badge on the wheel, shown in English only.
    void ShowFreeBadge();
    // The fee check of an arena (the handler of "Msg_ClickEntryCell").
    void OnClickEntryCell(int arena);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    // The wheel label's term and the term table's version it was last written from.
    WrittenLabel<const char*, uint64_t> wheelLabel_;
    void OnInitDot(const MsgData&);
    void OnGetEntryInfoSuccess(const MsgData&);
    void OnGetEntryInfoFail(const MsgData&);
    void OnVideoOver(bool completed);
    void OnRewardAnimOver(const MsgData&);
    void OnJump2Wheel(std::string wheel);
    void OnPopWheel(const MsgData&);
    void FillCards();
    void EnableSteps();
    void OpenBonus();
    engine::Routine WaitDailyData();
    void RequestRateCode();
    void RequestRateReward();

    void ListenChain();
    void OnAnnouncementClose(const MsgData&);
    void OnLadderClose(const MsgData&);
    void OnRestoreClose(const MsgData&);
    void OnBoxArrive(const MsgData&);
    void OnHotInfoComplete(bool success);
    void ShowOffer();
    // Shows the step's window and watches it; the chain goes on at the step's message, or without it when
    // the window never shows or goes away.
    void ShowStep(ChainStep step, UIWindowName id);
    void StepDone(ChainStep step);
    engine::Routine WatchStep(ChainStep step, UIWindowName id, int token);
    engine::Routine WaitLadder(int token);

    std::shared_ptr<engine::Coroutine> bonusWait_;
    int entryRetries_ = 0;
    // Bumped at every step, so a watch of an earlier step stops.
    int stepToken_ = 0;
    std::optional<ChainStep> watching_;
    WaitingHold offerHold_;
};
