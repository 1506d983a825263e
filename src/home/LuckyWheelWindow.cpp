/*
 * Decides whether the normal wheel offers a free spin, a video spin or a countdown, and runs the
 * spin. OnClickSpin and a watched video in OnVideoOver both go through OnGetVertificationCode to
 * OnGetSpinResult, which starts the turn; Grant pays, and closing the pop-up leads through
 * OnRewardAnimOver to OnGetSpinInfo and back to Init. Two flags steer Init: justSpin, set by a
 * spin, lets it hand over to the super wheel when no video can follow, and videoing holds that
 * back during a cool-down.
 */
#include "home/LuckyWheelWindow.h"

#include <algorithm>

#include "data/Grant.h"
#include "data/UserData.h"
#include "home/LobbyWindow.h"
#include "home/WheelRecord.h"
#include "platform/AdsManager.h"
#include "platform/SDKManager.h"
#include "rewards/DailySpinController.h"
#include "rewards/RewardAnswerRecords.h"
#include "net/BackgroundDownload.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"

namespace {

const std::vector<RewardData> kNone;

// 0: the equipment of that sector.
const RewardData kPrizes[10] = {{900, 50}, {900, 200}, {0, 0},    {800, 500},  {800, 1000},
                                {0, 0},    {800, 2000}, {900, 100}, {800, 5000}, {800, 3000}};

// Two overloads, because buttons and labels are components while the titles are plain objects;
// both accept null.
void Shown(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Shown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

const std::vector<RewardData>& LuckyWheelWindow::Sectors() const {
    const LuckyWheelData* record = WheelRecord::Current();
    return record ? record->lists : kNone;
}

const std::vector<RewardData>& LuckyWheelWindow::Showcase() const {
    const LuckyWheelData* record = WheelRecord::Current();
    return record ? record->special_list : kNone;
}

const RewardData* LuckyWheelWindow::PrizeTable() const {
    return kPrizes;
}

void LuckyWheelWindow::RegisterWindowEvent() {
    LuckyWheelBase::RegisterWindowEvent();
    Listen(MessageDefine::Msg_VideoOver, &LuckyWheelWindow::OnVideoOver);
}

void LuckyWheelWindow::OnDidEnter() {
    LuckyWheelBase::OnDidEnter();
    InitCells();
    Init();
}

// Chooses the title and the buttons from the record, and after a spin may close the window. The
// early returns keep the buttons as set up to that point and skip the free-spin test at the end.
void LuckyWheelWindow::Init() {
    ShowBalances();
    const LuckyWheelData* record = WheelRecord::Current();
    const int cost = record ? record->cost : 0;
    bool handOver = false;
    // Without ads no video can be offered, so the free-spin look is used whatever the cost.
    if (cost == 0 || !SDKManager::IsAdOpen()) {
        Shown(btnSpin, true);
        Shown(btnVideo, false);
        Shown(btnVideoUnable, false);
        videoLight = false;
        Shown(dailyTitle, true);
        Shown(videoTitle, false);
    } else {
        Shown(dailyTitle, false);
        Shown(videoTitle, true);
        if (WheelRecord::CooldownLeft() > 0) {
            videoLight = false;
            Shown(btnVideo, false);
            Shown(btnVideoUnable, true);
            Shown(videoTime, true);
            // On a plain visit during the cool-down the countdown stays on screen; only after a
            // spin, with no video under way, does the player move on.
            if (!justSpin || videoing) return;
            handOver = true;
        } else {
            Shown(btnSpin, false);
            Shown(btnVideoUnable, false);
            Shown(btnVideo, true);
            if (WheelRecord::VideoAvailable()) {
                videoLight = true;
                if (btnVideo) btnVideo->SetInteractable(true);
            } else {
                videoLight = false;
                // The cool-down is over but no video is available: the button stays visible and
                // disabled until Countdown notices one.
                if (btnVideo) btnVideo->SetInteractable(false);
                if (!justSpin) return;
                handOver = true;
            }
        }
    }
    // This has the last word on the two buttons: after a branch has shown btnVideo, a free spin
    // that is due swaps it for btnSpin.
    const bool due = DailySpinController::Ensure()->CanRewardNow();
    Shown(btnSpin, due);
    Shown(btnVideo, !due);
    if (handOver) HandOver();
}

void LuckyWheelWindow::HandOver() {
    // Cleared before closing, so a further Init does not hand over a second time.
    justSpin = false;
    CloseTo(UIWindowName::SuperWheel, false);
}

void LuckyWheelWindow::Update() {
    LuckyWheelBase::Update();
    Countdown();
}

void LuckyWheelWindow::Countdown() {
    if (curState == UIWindowState::None) return;
    if (videoTime && videoTime->gameObject()->activeInHierarchy()) {
        const int left = WheelRecord::CooldownLeft();
        // While a video is under way the label stays, held at zero by the max, and Init is not
        // called under the running video.
        if (left > 0 || videoing) {
            videoTime->SetText(GameUtil::ConvertToTimeStrMS(std::max(left, 0)));
        } else {
            if (LuckyWheelData* record = WheelRecord::Current()) record->video_time = 0;
            Init();
        }
        return;
    }
    // Looks each frame for a video that has become available. Init then sets videoLight, which
    // ends the search, and a disabled btnSpin, as after a watched video, keeps the buttons from
    // changing.
    if (!justSpin && !videoLight && btnSpin && btnSpin->interactable() && WheelRecord::VideoAvailable()) Init();
}

void LuckyWheelWindow::OnClickSpin() {
    LuckyWheelData* record = WheelRecord::Current();
    // 100 is the value OnGetSpinResult writes once a spin has been used, so the button then leads
    // to the super wheel.
    if (record && record->cost == 100) {
        CloseTo(UIWindowName::SuperWheel, false);
        return;
    }
    LockForSpin();
    waiting_.Begin(15.0f);
    OnGetVertificationCode();
}

void LuckyWheelWindow::OnGetVertificationCode() {
    WheelRecord::TakeCode();
    OnGetSpinResult();
}

void LuckyWheelWindow::OnGetSpinResult() {
    tryTime = 0;
    waiting_.End();
    justSpin = true;
    LuckyWheelResultDataCondom answer;
    BackgroundDownload::ReadAnswer(WheelRecord::kNormalResult, answer);
    result = answer.data;
    if (LuckyWheelData* record = WheelRecord::Current()) record->cost = 100;
    UserData::GetInstance()->freeSpin = false;
    if (btnVideo) btnVideo->SetInteractable(false);
    // Must follow the copy of the answer, which would otherwise replace the drawn index, and come
    // before BeginSpin, which stops the disc on it.
    DrawSpin();
    StartCoroutine(BeginSpin());
}

void LuckyWheelWindow::Grant() {
    DailySpinController* timer = DailySpinController::Ensure();
    // Read once before the timer is reset: the same value decides whether the reset is needed and
    // which button shows until the pop-up closes and Init runs again.
    const bool due = timer->CanRewardNow();
    {
        // The free spin's new moment is saved with the prize it paid.
        ::Grant grant("free wheel spin");
        GrantPrize();
        if (due) timer->ResetNextRewardTime();
        grant.Commit();
    }
    UnlockAfterSpin();
    Shown(btnSpin, due);
    Shown(btnVideo, !due);
    UIManager::isrotatingwheel = false;
}

void LuckyWheelWindow::OnRewardAnimOver(const MsgData&) {
    SDKManager::SetChallengeEnable(true);
    beginRotate = true;
    // Cleared before the refresh, because Init would otherwise refuse to hand over during the
    // cool-down that follows a video spin.
    videoing = false;
    waiting_.Begin(15.0f);
    OnGetSpinInfo();
}

void LuckyWheelWindow::OnGetSpinInfo() {
    tryTime = 0;
    waiting_.End();
    WheelRecord::TakeIn(WheelRecord::kNormalRefresh, WheelRecord::Sectors::Normal);
    RedrawCells();
    if (btnSpin) btnSpin->SetInteractable(true);
    Init();
    InitCells();
}

void LuckyWheelWindow::OnClickVideo() {
    // The video may have gone since the button was drawn; Init then brings the buttons up to date
    // instead.
    if (!WheelRecord::VideoAvailable()) {
        Init();
        return;
    }
    // Set before the video starts, since OnVideoOver ignores any result whose videoPos is not this
    // one.
    SDKManager::videoPos = kVideoPos;
    videoing = true;
    SDKManager::ShowRewardVideo(SDKManager::RewardedAdLocation);
}

void LuckyWheelWindow::OnVideoOver(bool watched) {
    if (SDKManager::videoPos != kVideoPos) return;
    // The wheel has taken its video: another feature's next video is not mistaken for this one.
    SDKManager::videoPos.clear();
    // A watched video locks the window as a spin press does and goes straight to the spin, past
    // the cost test in OnClickSpin. videoing stays true until the prize's pop-up closes.
    if (watched) {
        if (btnClose) btnClose->SetActive(false);
        Shown(btnSuper, false);
        canvasGroup->SetInteractable(false);
        beginRotate = false;
        if (btnSpin) btnSpin->SetInteractable(false);
        LobbyWindow::canTouch = false;
        waiting_.Begin(15.0f);
        OnGetVertificationCode();
        return;
    }
    // A video that was broken off earns no spin: the window is unlocked, the idle turn resumes and
    // Init chooses the buttons again.
    videoing = false;
    UnlockAfterSpin();
    beginRotate = true;
    if (btnSpin) btnSpin->SetInteractable(true);
    Init();
}

void LuckyWheelWindow::OnClickVideoUnable() {
    CloseTo(UIWindowName::SuperWheel, false);
}

void LuckyWheelWindow::OnClickClose() {
    // Only this way out shows the interstitial; the moves to the super wheel call CloseTo directly
    // and skip it.
    AdsManager::ShowInterstitial();
    LuckyWheelBase::OnClickClose();
}
