/*
 * Runs the seven-day reward panel: it draws the day cells, counts down to the next claim and pays
 * the prize. A claim starts from the claim button, directly or through the video prompt, or from
 * the video button, and each route ends in OnGetRewardSuccess with the day it was started for.
 * That method checks the day against the cached receive_days, has GrantDay store the prize, then
 * refreshes the panel and shows the popup. The stored day count and the cached receive_days must
 * move together, since the check against double payment rests on them.
 */
#include "rewards/DailyWindow.h"

#include <cstdio>

#include "data/Grant.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "platform/AdsManager.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "platform/VideoRewardHandler.h"
#include "rewards/AddCurrencyWindow.h"
#include "rewards/AllBonusWindow.h"
#include "rewards/DailyRewardController.h"
#include "rewards/DailyVideoWindow.h"
#include "rewards/GetItemWindow.h"
#include "rewards/RewardAnswerRecords.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using engine::Debug;
using M = MessageDefine;

namespace {

// Number of days claimed in the current round, kept in PlayerPrefs; receive_days in the cache is
// reloaded from it after each grant.
constexpr const char* kDayKey = "NewDailyRewardCurrentDay";

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

std::string PictureOf(const RewardData& r) {
    if (r.item_id == 800) return "ui/coin";
    if (r.item_id == 900) return "ui/cash";
    // Item pictures go by the first three digits, so 10701 uses "icon/107".
    return "icon/" + std::to_string(r.item_id).substr(0, 3);
}

bool VideoReady() {
    return SDKManager::IsRewardADAvailable("Rewarded-01");
}

}  // namespace

const std::array<RewardData, 7> DailyWindow::kPrizes = {
    RewardData(800, 500),  RewardData(10701, 3), RewardData(800, 1000), RewardData(800, 1500),
    RewardData(10801, 3), RewardData(900, 25),  RewardData(11501, 1),
};

RewardData DailyWindow::PrizeOf(int d, const RewardData& fallback) {
    // Days 0 to 6 come from the table; a day outside it yields the fallback instead of reading
    // past the array.
    return d >= 0 && d < static_cast<int>(kPrizes.size()) ? kPrizes[d] : fallback;
}

// ---------------------------------------------------------------- a day cell

void DailyCell::Init(const DailyData& daily) {
    // receive_days counts claimed days and so is also the index of the current cell: with 2, cells
    // 0 and 1 are claimed, cell 2 is current and cells 3 to 6 are still to come.
    const int r = daily.receive_days;
    const engine::Color today(0.95f, 0.7f, 0.2f, 1), claimed(0.25f, 0.32f, 0.3f, 1), coming(0.2f, 0.25f, 0.38f, 1);
    if (CurrentDay == r) {
        if (bgFrame) bgFrame->SetColor(today);
        EnableCurrent(daily.receive);
    } else if (CurrentDay < r) {
        EnableCurrent(false);
        if (bgFrame) bgFrame->SetColor(claimed);
        if (rewardedDaysImg) rewardedDaysImg->SetActive(true);
    } else {
        EnableCurrent(false);
        if (bgFrame) bgFrame->SetColor(coming);
    }
    // Cells are drawn again on every refresh, so a claimed mark from the previous round must be
    // switched off when the count returns to 0.
    if (CurrentDay >= r && rewardedDaysImg) rewardedDaysImg->SetActive(false);
    if (icon) WindowFactory::SetPicture(icon, PictureOf(data));
    if (num)
        num->SetText(data.item_id == 800 || data.item_id == 900 ? engine::Format("{0:N0}", data.count)
                                                                : "X" + std::to_string(data.count));
}

// ---------------------------------------------------------------- the panel

void DailyWindow::Awake() {
    DailyRewardController::Ensure();
    Listen(M::Msg_VideoOver, &DailyWindow::OnVideoOver);
    Listen(M::Msg_VideoStateChange, &DailyWindow::InitVideo);
}

void DailyWindow::Start() {
    Init();
}

void DailyWindow::Init() {
    // Both buttons follow the same waiting flag, and the video button also needs a loaded ad.
    // Update sets the claim button from the timer on each frame.
    const bool waiting = UserData::GetInstance()->dailyRewardReceive;
    if (btnVideoObj) btnVideoObj->SetActive(SDKManager::IsAdOpen());
    if (btnGet) btnGet->SetInteractable(waiting);
    if (buttonVideo) buttonVideo->SetInteractable(waiting && VideoReady());
    if (videoEff) videoEff->SetActive(waiting && VideoReady());
    RefreshCells();
}

void DailyWindow::InitVideo(const MsgData&) {
    const bool waiting = UserData::GetInstance()->dailyRewardReceive;
    if (btnVideoObj) btnVideoObj->SetActive(true);
    if (btnGet) btnGet->SetInteractable(waiting);
    if (buttonVideo) buttonVideo->SetInteractable(waiting && VideoReady());
    if (videoEff) videoEff->SetActive(waiting && VideoReady());
}

void DailyWindow::RefreshCells() {
    const auto& daily = RewardCache::Instance()->dailyData;
    // Without cached daily data there is no current day to draw, so the cells stay as they are.
    if (!daily) return;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) continue;
        // A server list shorter than seven entries is filled up from the local prize table.
        cells[i]->data = i < daily->list.size() ? daily->list[i] : PrizeOf(static_cast<int>(i), {});
        cells[i]->CurrentDay = static_cast<int>(i);
        cells[i]->Init(*daily);
    }
}

void DailyWindow::HideAllCurrent() {
    for (DailyCell* cell : cells)
        if (cell) cell->EnableCurrent(false);
}

void DailyWindow::Update() {
    DailyRewardController* timer = DailyRewardController::Ensure();
    const bool open = timer->CanRewardNow();
    if (btnGet) btnGet->SetInteractable(open);
    std::string text = T("REWARD NOW");
    if (!open) {
        const engine::TimeSpan left = timer->TimeUntilReward();
        char clock[32];
        // TotalHours is cut to whole hours and is not wrapped at 24, while minutes and seconds are
        // the remaining parts: 5 h 7 min 9 s reads " 05:07:09".
        std::snprintf(clock, sizeof clock, " %02d:%02d:%02d", static_cast<int>(left.TotalHours()), left.Minutes(),
                      left.Seconds());
        text = T("REWARD AFTER") + clock;
    }
    // Update runs each frame, so the text is logged only when it differs from the last one, about
    // once a second during the countdown.
    if (text != lastTimer_) {
        lastTimer_ = text;
        Debug::Log("DailyWindow: " + text);
    }
    if (OpenAfterText) OpenAfterText->SetText(text);
    count += engine::Time::deltaTime();
    // Every 5 seconds this looks for an ad that has finished loading since the last check. It only
    // switches the video button on, never off.
    if (count < 5.0f) return;
    count = 0.0f;
    if (UserData::GetInstance()->dailyRewardReceive && buttonVideo && !buttonVideo->interactable() && VideoReady()) {
        buttonVideo->SetInteractable(true);
        if (videoEff) videoEff->SetActive(true);
    }
}

void DailyWindow::OnClickObtain() {
    auto& daily = RewardCache::Instance()->dailyData;
    if (!daily || !DailyRewardController::Ensure()->CanRewardNow()) return;
    // After the seventh claim the stored count is 7. The next claim resets both the count and the
    // cached day to 0, so a new round begins with the first prize.
    if (engine::PlayerPrefs::GetInt(kDayKey, 0) > 6) {
        engine::PlayerPrefs::SetInt(kDayKey, 0);
        daily->receive_days = 0;
    }
    // The day is fixed here and carried through the prompt, so OnGetRewardSuccess can tell whether
    // it is still the one to pay.
    const int d = daily->receive_days;
    if (btnGet) btnGet->SetInteractable(false);
    if (DataCache::Instance()->doubleTip && VideoReady()) {
        HideAllCurrent();
        // The prompt may outlast this panel, so its actions go through a handle and do nothing
        // once the panel is gone.
        engine::Handle<DailyWindow> self(this);
        DailyVideoWindow::Ask(
            [self, d] {
                if (DailyWindow* w = self.Get()) w->NormalClaim(d);
            },
            [self, d] {
                if (DailyWindow* w = self.Get()) w->OnClickVideo(d);
            });
        return;
    }
    NormalClaim(d);
}

void DailyWindow::NormalClaim(int day) {
    // Type 0 is the plain claim and type 1 the one by video; OnVideoOver sends the value to the
    // server. The plain claim goes straight to the grant without a request.
    claimType = 0;
    Statistics::GA_DesignEvent("7day_bonus");
    OnGetRewardSuccess(day);
}

void DailyWindow::OnClickVideo(int day) {
    // Remembered here because the video's end arrives as a message that carries only whether it
    // completed. The handler's rewardType is set before the video is asked for, so that the result
    // is led back to this panel.
    videoDay_ = day;
    if (AdsManager* ads = AdsManager::instance.Get())
        if (VideoRewardHandler* h = ads->vrh.Get()) h->rewardType = RewardType::OnClickVideo;
    AdsManager::ShowReweardedVideo();
}

void DailyWindow::OnVideoSuccessOnClickVideo() {
    RefreshCells();
    claimType = 1;
    // Set before the ad is shown, because OnVideoOver uses this name to recognise its own video.
    SDKManager::videoPos = "7day_double_video";
    Statistics::GA_DesignEvent("7day_double_video");
    SDKManager::ShowRewardVideo(SDKManager::RewardedAdLocation);
}

void DailyWindow::OnVideoOver(bool completed) {
    // The message can concern a video started elsewhere, so the position must match, the video
    // must have completed and a day must be pending.
    if (SDKManager::videoPos != "7day_double_video" || !completed || !videoDay_) return;
    // Copied because OnGetRewardSuccess clears videoDay_, while both callbacks below still need
    // the day.
    const int day = *videoDay_;
    Statistics::GA_DesignEvent("7day_double_video_complete");
    // The wait's callback and the server's answer both end in OnGetRewardSuccess with the same
    // day. Whichever comes first pays; for day 2 it moves receive_days to 3, and the other then
    // finds 3 instead of 2 and returns.
    hold_.Begin(kRequestWaitSeconds, [self = engine::Handle<DailyWindow>(this), day] {
        if (DailyWindow* w = self.Get()) w->OnGetRewardSuccess(day);
    });
    HttpNetWork::GetInstance()->GetDailyReward(std::to_string(claimType), NetCallback(this, [this, day](NetResponse) {
        // The prize is the device's: the answer, whatever it says, only ends the wait.
        hold_.End();
        OnGetRewardSuccess(day);
    }));
}

void DailyWindow::OnClickLogin() {
    UnsafeMsgCenter::Send(M::Msg_ReLogin);
}

void DailyWindow::GrantDay(const RewardData& prize) {
    // The prize, the counted day and the closed gate go together: one grant, whenever the process dies.
    const int counted = engine::PlayerPrefs::GetInt(kDayKey, 0) + 1;
    Grant grant("seven-day reward " + std::to_string(counted));
    // The key carries the new count, so the claim that raises it from 2 to 3 settles "sevenday:3".
    grant.Settles("sevenday:" + std::to_string(counted));
    engine::PlayerPrefs::SetInt(kDayKey, counted);
    DailyRewardController::Ensure()->ResetNextRewardTime();
    UserData* user = UserData::GetInstance();
    if (prize.item_id == 800) {
        user->SetCoin(user->GetCoin() + prize.count, false);
    } else if (prize.item_id == 900) {
        user->SetCash(user->GetCash() + prize.count, false);
    } else {
        // Anything other than 800 (coins) and 900 (cash) is an item; it is added under its full id
        // and the item table is then refreshed.
        GameData::GetInstance()->AddItem(prize.item_id, prize.count, true);
        GameData::GetInstance()->RefreshAndUpdateItemTable();
    }
    grant.Commit();
}

void DailyWindow::OnGetRewardSuccess(int day) {
    auto& daily = RewardCache::Instance()->dailyData;
    // One grant per claimed day: a second answer for the same claim finds the day already counted.
    if (!daily || daily->receive_days != day) return;
    // Clearing the pending day keeps a repeated video message from starting another claim.
    videoDay_.reset();
    // The key is written on the first claim, so this guide event is sent once for as long as the
    // stored preferences last.
    if (!engine::PlayerPrefs::HasKey("FirstDaily")) {
        engine::PlayerPrefs::SetInt("FirstDaily", 1);
        Statistics::FastGuideEvent(15);
    }
    Statistics::GA_DesignEvent("7day_bonus_" + std::to_string(day + 1));
    DailyRewardCondom answer;
    BackgroundDownload::ReadAnswer("reward", answer);
    // The downloaded answer matters only for a day outside the prize table; for days 0 to 6 the
    // table decides.
    const RewardData prize = PrizeOf(day, answer.data.reward);
    UserData* user = UserData::GetInstance();
    GrantDay(prize);
    // Taken from the count GrantDay has just raised; this is what makes a second call for the same
    // day return early.
    daily->receive_days = engine::PlayerPrefs::GetInt(kDayKey, 0);
    daily->receive = false;
    user->dailyRewardReceive = false;
    UnsafeMsgCenter::Send(M::Msg_InitDot);
    // Must follow the cleared flags: Init reads them to disable the buttons and redraw the cells.
    Init();
    // Currency gets the amount popup; an item goes to the GetItem window, which receives its own
    // copy of the prize.
    if (prize.item_id == 800) {
        AddCurrencyWindow::Pop(CurrencyAnimType::Coin, prize.count);
    } else if (prize.item_id == 900) {
        AddCurrencyWindow::Pop(CurrencyAnimType::Cash, prize.count);
    } else if (UIManager* ui = UIManager::Instance()) {
        ui->Show(UIWindowName::GetItem, false, [prize](BaseWindow* w) {
            if (auto* item = dynamic_cast<GetItemWindow*>(w)) item->reward = prize;
        });
    }
}

// ---------------------------------------------------------------- template

namespace {

DailyCell* MakeCell(engine::Transform* parent, int index, const engine::Vector2& size, const engine::Vector2& at) {
    using WF = WindowFactory;
    // The index starts at 0 but names and labels at 1, so index 0 becomes "cell1" and "DAY 1".
    engine::Image* bg = WF::AddImage("cell" + std::to_string(index + 1), parent, size, engine::Color(0.2f, 0.25f, 0.38f, 1));
    bg->rectTransform()->SetAnchoredPosition(at);
    auto* cell = bg->gameObject()->AddComponent<DailyCell>();
    cell->bgFrame = bg;
    WF::Label("dayTxt", bg->transform(), {size.x, 50}, 30, T("DAY") + " " + std::to_string(index + 1),
              {0, size.y / 2 - 30});
    cell->icon = WF::AddImage("icon", bg->transform(), {120, 120});
    cell->icon->SetRaycastTarget(false);
    cell->num = WF::Label("num", bg->transform(), {size.x, 50}, 34, "", {0, -size.y / 2 + 34});
    engine::Image* cur = WF::AddImage("current", bg->transform(), {size.x + 12, 8}, engine::Color(1.0f, 0.85f, 0.3f, 1));
    cur->rectTransform()->SetAnchoredPosition({0, -size.y / 2 - 6});
    cur->SetRaycastTarget(false);
    cell->current = cur->gameObject();
    // The half-transparent cover spans the whole cell and starts hidden; DailyCell::Init shows it
    // for claimed days.
    engine::Image* mark = WF::AddImage("rewardedDaysImg", bg->transform(), {size.x, size.y}, engine::Color(0, 0, 0, 0.45f));
    mark->SetRaycastTarget(false);
    WF::Label("claimedTxt", mark->transform(), {size.x, 60}, 36, T("Claimed"));
    cell->rewardedDaysImg = mark->gameObject();
    cell->rewardedDaysImg->SetActive(false);
    return cell;
}

}  // namespace

engine::GameObject* DailyWindow::Build(engine::Transform* parent, AllBonusWindow* owner) {
    using WF = WindowFactory;
    engine::RectTransform* panel = WF::AddRect("dailyPanel", parent, {960, 1300});
    panel->SetAnchoredPosition({0, 100});
    auto* w = panel->gameObject()->AddComponent<DailyWindow>();
    // Three columns 300 apart and two rows 330 apart: i = 4 gives column 1 and row 1, so x = 0 and
    // y = 110. The push order matters, because RefreshCells takes a cell's position in the list as
    // its day.
    for (int i = 0; i < 6; ++i)
        w->cells.push_back(MakeCell(panel, i, {280, 300}, {-300.0f + 300.0f * (i % 3), 440.0f - 330.0f * (i / 3)}));
    // The seventh day is one wide cell under the grid, from y = -85 down to -405, above the timer
    // text at -475.
    w->cells.push_back(MakeCell(panel, 6, {880, 320}, {0, -245}));
    w->OpenAfterText = WF::Label("OpenAfterText", panel, {900, 60}, 40, "", {0, -475});
    w->btnGet = WF::LabelledButton("btnGet", panel, {340, 120}, w, [w] { w->OnClickObtain(); }, T("Claim"), {-190, -600},
                                   engine::Color(0.25f, 0.62f, 0.3f, 1));
    w->buttonVideo = WF::LabelledButton("buttonVideo", panel, {340, 120}, w,
                                        [w] {
                                            // The day is read at the moment of the click, not when
                                            // the panel is built, so it follows the claims made
                                            // since.
                                            if (auto& d = RewardCache::Instance()->dailyData) w->OnClickVideo(d->receive_days);
                                        },
                                        T("VIDEO"), {190, -600}, engine::Color(0.25f, 0.45f, 0.8f, 1));
    w->btnVideoObj = w->buttonVideo->gameObject();
    engine::Image* eff = WF::AddImage("videoEff", w->btnVideoObj->transform(), {360, 8}, engine::Color(1, 0.85f, 0.3f, 1));
    eff->rectTransform()->SetAnchoredPosition({0, -72});
    eff->SetRaycastTarget(false);
    w->videoEff = eff->gameObject();
    (void)owner;
    return panel->gameObject();
}

// Links the reward type set in OnClickVideo to the method that goes on with the video claim on
// this panel.
REGISTER_VIDEO_REWARD(OnClickVideo,
                      (VideoRewardHandler::PayOpen<DailyWindow, &DailyWindow::OnVideoSuccessOnClickVideo>));
