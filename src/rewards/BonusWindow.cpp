/*
 * Runs the bonus panel: two free-coin clocks, a coin and a cash video offer, the video chest's
 * progress, and sharing. Start asks for the bonus record, Update polls RewardCache until it is
 * there, and Init draws it; from then on Update runs the clocks and looks for videos again. A free
 * claim is granted locally, while a video passes through a code request, the showing and a reward
 * request before the new balance is stored. SDKManager::videoPos carries the chosen offer through
 * those steps, "bonus1" for coins and "bonus2" for cash.
 */
#include "rewards/BonusWindow.h"

#include <algorithm>
#include <cmath>

#include "data/Grant.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "net/AcceptedAnswer.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/AdsManager.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "platform/VideoRewardHandler.h"
#include "platform/WechatManager.h"
#include "rewards/AddCurrencyWindow.h"
#include "rewards/AllBonusWindow.h"
#include "rewards/RewardAnswerRecords.h"
#include "rewards/RewardCache.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using engine::Debug;
using M = MessageDefine;

namespace {

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// Null is accepted here and in SetActive, so callers need not test each template reference.
void SetInteractable(engine::Button* b, bool on) {
    if (b) b->SetInteractable(on);
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- the day's video target

int BonusWindow::VideoTarget(const BonusData& data) {
    // The target is fixed for the day in the preferences. If 5 was stored this morning and the
    // record now says 8, the result stays 5 until the day of the year changes, then becomes 8. A
    // stored 0 counts as unset and is replaced by the record's value on each call.
    int target = engine::PlayerPrefs::GetInt("VideoTaskLimit", 0);
    const std::string stored = engine::PlayerPrefs::GetString("VideoTaskDate", "");
    const engine::DateTime now = engine::DateTime::Now();
    // An empty or unreadable date gives no value, which the test below treats as a new day.
    const auto when = stored.empty() ? std::nullopt : GameUtil::GetTime(stored);
    if (target == 0 || !when || when->DayOfYear() != now.DayOfYear()) {
        target = data.video_box_target;
        engine::PlayerPrefs::SetInt("VideoTaskLimit", target);
        engine::PlayerPrefs::SetString("VideoTaskDate", GameUtil::ConvertDateTimeString(now));
    }
    return target;
}

int BonusWindow::VideoCount() {
    // Refreshed before reading, so the counts are current. Interstitials count as well as rewarded
    // videos: 2 rewarded and 1 interstitial give 3; without data the count is 0.
    InterstitialController::ReFresh();
    const auto& data = InterstitialController::OpData;
    return data ? data->rewardCount + data->interstitialCount : 0;
}

std::string BonusWindow::VideoBoxSprite(int quality) {
    // Qualities 1 to 4 map to pictures 2 to 5. Values outside are clamped first, so 0 gives
    // "chest/ui_chest_2" and 9 gives "chest/ui_chest_5".
    return "chest/ui_chest_" + std::to_string(std::clamp(quality, 1, 4) + 1);
}

// ---------------------------------------------------------------- life

void BonusWindow::Awake() {
    InterstitialController::ReFresh();
    Listen(M::Msg_VideoOver, &BonusWindow::OnVideoOver);
    Listen(M::Msg_VideoStateChange, &BonusWindow::InitVideo);
    Listen(M::Msg_WechatLogInSuccess, &BonusWindow::OnLoginWechat);
}

void BonusWindow::Start() {
    SetActive(waiting, true);
    SetActive(content, false);
    SetActive(FreeCashObj, SDKManager::IsAdOpen());
    SetActive(FreeCoinObj, SDKManager::IsAdOpen());
    // All five start hidden and the branches below turn on what applies. As IsSupportWechat
    // returns false, a channel other than TOLVA gets just the log hint, and TOLVA gets none of
    // them.
    for (engine::GameObject* go : {log, wechatLog, FBshare, Normalshare, Wechatshare}) SetActive(go, false);
    if (GameData::GetInstance()->GetChannel() != AppChannel::TOLVA) {
        if (WechatManager::IsSupportWechat()) {
            const bool in = WechatManager::GetInstance()->IsLoggedIn();
            SetActive(wechatLog, !in);
            SetActive(Wechatshare, in);
            SetActive(Normalshare, in);
        } else {
            SetActive(log, true);
        }
    }
    // The answer is not awaited here; CheckBonusData finds it in RewardCache.
    UnsafeMsgCenter::Send(M::Msg_RequestBonusInfo);
}

void BonusWindow::CheckBonusData() {
    // Polled while the panel shows (a hidden tab runs nothing): the record may come late.
    checkCounter_ += engine::Time::deltaTime();
    // A counter of 0.1 or less passes at once, so the first look is immediate. Restarting at 0.11
    // puts it just inside the waiting band, which makes the next look due 0.39 s later; restarting
    // at 0 would look again on every frame up to 0.1.
    if (checkCounter_ < 0.5f && checkCounter_ > 0.1f) return;
    checkCounter_ = 0.11f;
    if (RewardCache::Instance()->bonusData) OnGetBonusInfo(true);
}

void BonusWindow::OnGetBonusInfo(bool success) {
    if (!success) {
        // A failure asks again and leaves the waiting label up.
        UnsafeMsgCenter::Send(M::Msg_RequestBonusInfo);
        return;
    }
    // A non-null inboxData also ends the polling in Update.
    inboxData = RewardCache::Instance()->bonusData;
    SetActive(content, true);
    SetActive(waiting, false);
    Init();
}

void BonusWindow::Init() {
    if (!inboxData) return;
    const bool a = SDKManager::IsRewardADAvailable("Rewarded-01");
    SetInteractable(vvedioBtnCash, a);
    SetActive(videoCashEff, a);
    SetActive(videoCoinEff, a);
    // Init can turn the coin button off but not on; turning it on is left to InitVideo, which
    // Update calls once a video is available.
    if (!a) SetInteractable(vvedioBtn, false);
    SetInteractable(freeBtn, inboxData->receive);
    // freeTime has two uses: the coin amount while the claim is open, and the remaining time,
    // written by Update, while it is not.
    if (inboxData->receive && freeTime) freeTime->SetText(engine::Format("{0:N0}", inboxData->free_coin));
    if (vedioNum) vedioNum->SetText(engine::Format("{0:N0}", inboxData->video_coin));
    if (vedioNumCash) vedioNumCash->SetText(engine::Format("{0:N0}", inboxData->video_cash));
    DrawVideoBox();
    // Opens InitVideo, which ignores video changes until the panel has been drawn once.
    inited = true;
}

void BonusWindow::InitVideo(const MsgData&) {
    if (!inited) return;
    Debug::Log("BonusWindow: the video state changed");
    // The cache may hold a newer record by now; the old one is kept when the cache is empty.
    if (auto data = RewardCache::Instance()->bonusData) inboxData = data;
    const bool a = SDKManager::IsRewardADAvailable("Rewarded-01");
    SetInteractable(vvedioBtn, a);
    SetInteractable(vvedioBtnCash, a);
    SetActive(videoCashEff, a);
    SetActive(videoCoinEff, a);
    DrawVideoBox();
}

void BonusWindow::DrawVideoBox() {
    if (!inboxData) return;
    if (VideoBoxImg) WindowFactory::SetPicture(VideoBoxImg, VideoBoxSprite(inboxData->video_box_quality));
    const int target = VideoTarget(*inboxData);
    // video_box_receive is true while the chest can still be taken. With a target of 5, 3 videos
    // give "3/5" and a fill of 0.6, and 7 give "5/5"; once the chest is taken the bar is full
    // whatever the count.
    const int c = inboxData->video_box_receive ? std::min(target, VideoCount()) : target;
    if (VideoBoxProgressTxt) VideoBoxProgressTxt->SetText(std::to_string(c) + "/" + std::to_string(target));
    // A target of 0 shows a full bar instead of dividing by zero.
    if (VideoBoxProgress) VideoBoxProgress->SetFillAmount(target > 0 ? static_cast<float>(c) / target : 1.0f);
    SetActive(VideoBoxNotGet, inboxData->video_box_receive);
    SetActive(VideoBoxGot, !inboxData->video_box_receive);
}

void BonusWindow::Update() {
    if (!inboxData) {
        CheckBonusData();
        return;
    }
    if (inboxData && content && content->activeSelf() && !inboxData->receive) {
        // Whole elapsed seconds are subtracted: a reset_time of 3600 with 125.7 s gone leaves 3600
        // - 125 = 3475.
        const int remaining =
            inboxData->reset_time - static_cast<int>(std::floor(TimeManager::GetBonusThroughTime()));
        if (remaining <= 0) {
            // The claim opens locally when the time is up, without a new request; Init then
            // enables the button and puts the amount back in place of the clock. With receive true
            // this block is skipped on later frames.
            inboxData->receive = true;
            Init();
        } else if (freeTime) {
            const std::string text = GameUtil::ConvertToTimeStr(remaining);
            // Limits the log to one line per change of text, since this runs every frame.
            if (text != lastClock_) {
                lastClock_ = text;
                Debug::Log("BonusWindow: free coins in " + text);
            }
            freeTime->SetText(text);
        }
    }
    // The second clock lives in the preferences and is independent of the record. A missing value
    // counts as a full period, so a new install has to wait before its first claim here.
    const int prefClock = engine::PlayerPrefs::GetInt("BONUS_TIME", kPrefClockSeconds);
    SetInteractable(newGetBtn, prefClock <= 0);
    if (newfreeTime) newfreeTime->SetText(prefClock <= 0 ? "00:00:00" : GameUtil::ConvertToTimeStr(prefClock));
    const bool coinOff = vvedioBtn && !vvedioBtn->interactable();
    const bool cashOff = vvedioBtnCash && !vvedioBtnCash->interactable();
    // Looks for a video once a second, and just while one of the two buttons is off; a button that
    // does not exist does not count as off. InitVideo then enables both.
    if (!coinOff && !cashOff) return;
    counter += engine::Time::deltaTime();
    if (counter < 1.0f) return;
    counter = 0.0f;
    if (SDKManager::IsRewardADAvailable("Rewarded-01")) InitVideo();
}

// ---------------------------------------------------------------- free coins

bool BonusWindow::FreeClaimOpen() const {
    // Either clock is enough, because both claim buttons lead to the same grant.
    return (inboxData && inboxData->receive) || engine::PlayerPrefs::GetInt("BONUS_TIME", kPrefClockSeconds) <= 0;
}

void BonusWindow::OnClickFree() {
    // A clock still running claims nothing, whichever button asked.
    if (!FreeClaimOpen()) return;
    // Both buttons go off together, as one claim restarts both clocks.
    SetInteractable(freeBtn, false);
    SetInteractable(newGetBtn, false);
    GetFreeCoin();
}

void BonusWindow::GrantFreeCoins() {
    // The coins and the restarted clock: one grant, so a kill neither loses the coins nor lets them be
    // claimed again at once.
    Grant grant("free coins");
    engine::PlayerPrefs::SetInt("BONUS_TIME", kPrefClockSeconds);
    UserData* user = UserData::GetInstance();
    user->SetCoin(user->GetCoin() + kFreeCoins, false);
    if (engine::PlayerPrefs::HasKey("push_freeCoin")) engine::PlayerPrefs::DeleteKey("push_freeCoin");
    grant.Commit();
}

void BonusWindow::GetFreeCoin() {
    BonusCondom answer;
    // The stored answer decides nothing but the next reset_time. Without a readable one the coins
    // are still granted and the previous reset_time is kept.
    const bool read = BackgroundDownload::ReadAnswer("rewardfreecoin", answer);
    GrantFreeCoins();
    if (inboxData) {
        inboxData->receive = false;
        if (read) inboxData->reset_time = answer.data.reset_time;
    }
    TimeManager::ServerSetBonusTime();
    // Lowered before Msg_InitDot is sent, so listeners that look at the flag find it already down.
    RewardCache::Instance()->bonus = false;
    // Comes after the grant, because the pop-up only shows the amount and its counter rolls to the
    // stored balance.
    AddCurrencyWindow::Pop(CurrencyAnimType::Coin, kFreeCoins);
    Init();
    UnsafeMsgCenter::Send(M::Msg_InitDot);
}

// ---------------------------------------------------------------- videos

void BonusWindow::OnClickVideoCoin() {
    // Set before the video is asked for: the type selects which registration at the end of this
    // file continues the flow.
    if (AdsManager* ads = AdsManager::instance.Get())
        if (VideoRewardHandler* h = ads->vrh.Get()) h->rewardType = RewardType::OnClickVideoCoin;
    AdsManager::ShowReweardedVideo();
}

void BonusWindow::OnClickVideoCash() {
    if (AdsManager* ads = AdsManager::instance.Get())
        if (VideoRewardHandler* h = ads->vrh.Get()) h->rewardType = RewardType::OnClickVideoCash;
    AdsManager::ShowReweardedVideo();
}

void BonusWindow::OnVideoSuccessOnClickVideoCoin() {
    // Must be set before RequestCode, since every later step, up to storing the balance, reads the
    // offer from it.
    SDKManager::videoPos = "bonus1";
    RequestCode();
}

void BonusWindow::OnVideoSuccessOnClickVideoCash() {
    SDKManager::videoPos = "bonus2";
    RequestCode();
}

void BonusWindow::RequestCode() {
    // The hold spans the code request. It ends in the failure branch below, or in ShowVideo just
    // before the video starts.
    hold_.Begin(kRequestWaitSeconds);
    HttpNetWork::GetInstance()->GetVertificationCode(NetCallback(this, [this](NetResponse r) {
        VertificationCondom answer;
        if (!AcceptedAnswer::Read(r, answer, "BonusWindow: video code", {{"data.code", AnswerField::Text}})) {
            hold_.End();
            TipsDoubleButtonWindow::Ask(r.Error, T("Retry"), T("Cancel"),
                                        [self = engine::Handle<BonusWindow>(this)] {
                                            if (BonusWindow* b = self.Get()) b->RequestCode();
                                        },
                                        nullptr);
            return;
        }
        // Stored before the video is shown, so it is in place when the reward is requested
        // afterwards.
        HttpNetWork::vertificationCode = answer.data.code;
        ShowVideo();
    }));
}

void BonusWindow::ShowVideo() {
    // A position changed in the meantime means the request no longer belongs to this panel.
    if (SDKManager::videoPos != "bonus1" && SDKManager::videoPos != "bonus2") return;
    hold_.End();
    SDKManager::ShowRewardVideo("Rewarded-01");
    if (SDKManager::videoPos == "bonus1") {
        Statistics::GA_DesignEvent("video_coins");
    } else {
        Statistics::GA_DesignEvent("video_cash");
        Statistics::GA_DesignEvent("test_cash");
    }
}

void BonusWindow::OnVideoOver(bool completed) {
    // Videos of other places send the same message, so the position is checked too; a video broken
    // off pays nothing.
    if ((SDKManager::videoPos != "bonus1" && SDKManager::videoPos != "bonus2") || !completed) return;
    Statistics::GA_DesignEvent(SDKManager::videoPos == "bonus1" ? "video_coins_complete" : "video_cash_complete");
    // Each video gets its full number of retries. The reset belongs here and not in
    // GetVideoReward, which the retries themselves call.
    videoRetries_ = 0;
    hold_.Begin(kRequestWaitSeconds);
    GetVideoReward();
}

void BonusWindow::GetVideoReward() {
    const std::string type = SDKManager::videoPos == "bonus1" ? "1" : "2";
    HttpNetWork::GetInstance()->GetFreecoin(type, NetCallback(this, [this](NetResponse r) { OnGetVideoReward(r); }));
}

void BonusWindow::OnGetVideoReward(const NetResponse& r) {
    const bool cash = SDKManager::videoPos == "bonus2";
    // With a kVideoRetries of 3 the request is sent at most 4 times, 0.5 real seconds after each
    // failure. The hold stays up between tries and ends below, after the last one.
    if (r.IsError && videoRetries_ < kVideoRetries) {
        ++videoRetries_;
        // The handle is a parameter and not a capture: a coroutine keeps its parameters in its own
        // frame, while captures would die with this temporary lambda before the wait is over.
        StartCoroutine([](engine::Handle<BonusWindow> self) -> engine::Routine {
            co_await engine::WaitForSecondsRealtime(0.5f);
            if (BonusWindow* b = self.Get()) b->GetVideoReward();
        }(engine::Handle<BonusWindow>(this)));
        return;
    }
    hold_.End();
    BonusCondom answer;
    // The field checked is the balance of the currency being paid, so an answer without it cannot
    // set the balance to a default 0.
    if (!AcceptedAnswer::Read(r, answer, cash ? "BonusWindow: video cash" : "BonusWindow: video coins",
                              {{"success", AnswerField::Text},
                               {cash ? "data.current_cash" : "data.current_coin", AnswerField::Integer}})) {
        TipsSingleButtonWindow::Tell(r.Error.empty() ? T("Network error, please try again.") : r.Error,
                                     cash ? "Continue" : T("Continue"));
        return;
    }
    UserData* user = UserData::GetInstance();
    {
        // The answer carries the new total, not the gain: with 1,000 coins and a current_coin of
        // 1,500 the balance becomes 1,500, and the same answer read twice adds nothing. The block
        // closes the grant before the pop-up opens, whose amount comes from the record's offer.
        Grant grant(cash ? "bonus video cash" : "bonus video coins");
        if (cash)
            user->SetCash(answer.data.current_cash, false);
        else
            user->SetCoin(answer.data.current_coin, false);
    }
    if (cash)
        AddCurrencyWindow::Pop(CurrencyAnimType::Cash, inboxData ? inboxData->video_cash : 0);
    else
        AddCurrencyWindow::Pop(CurrencyAnimType::Coin, inboxData ? inboxData->video_coin : 0);
    UnsafeMsgCenter::Send(M::Msg_InitDot);
    Init();
}

void BonusWindow::OnClickVideoBox() {
    Debug::Log("BonusWindow: the video chest");
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::VideoTask, true);
}

// ---------------------------------------------------------------- share and login

void BonusWindow::OnClickNormalShare() {
    Statistics::GA_DesignEvent("share");
    SDKManager::ShareNormal(UserData::GetInstance()->normal_deeplink, "", "");
}

void BonusWindow::OnClickWechat() {
    // Needs a game login first; without one the tap does nothing.
    if (HttpNetWork::isLogin) WechatManager::GetInstance()->Login();
}

void BonusWindow::OnLoginWechat(const MsgData&) {
    // The message alone is not enough; the manager must confirm the login before the game logs in
    // again.
    if (WechatManager::GetInstance()->IsLoggedIn()) UnsafeMsgCenter::Send(M::Msg_ReLogin);
}

// ---------------------------------------------------------------- template

engine::GameObject* BonusWindow::Build(engine::Transform* parent, AllBonusWindow* owner) {
    using WF = WindowFactory;
    engine::RectTransform* panel = WF::AddRect("bonusPanel", parent, {960, 1100});
    panel->SetAnchoredPosition({0, 240});
    // The component sits on the panel that the tab switches, so its Update pauses with the panel
    // and the clocks are caught up from TimeManager and the preferences when it shows again.
    auto* b = panel->gameObject()->AddComponent<BonusWindow>();
    const engine::Color card(0.2f, 0.25f, 0.38f, 1);
    const engine::Color green(0.25f, 0.62f, 0.3f, 1);
    const engine::Color blue(0.25f, 0.45f, 0.8f, 1);
    b->waiting = WF::Label("waiting", panel, {600, 80}, 40, T("Loading"), {0, 0})->gameObject();
    engine::RectTransform* content = WF::AddStretched("content", panel);
    b->content = content->gameObject();
    // The two free clocks.
    engine::Image* free = WF::AddImage("free", content, {900, 220}, card);
    free->rectTransform()->SetAnchoredPosition({0, 400});
    WF::Label("freeTitle", free->transform(), {520, 60}, 38, T("FREE COINS"), {-170, 60});
    b->freeTime = WF::Label("freeTime", free->transform(), {520, 70}, 44, "", {-170, -30});
    WF::SetLeadingPicture(b->freeTime, "ui/coin");
    b->freeBtn = WF::LabelledButton("freeBtn", free->transform(), {280, 110}, b, [b] { b->OnClickFree(); },
                                    T("Claim"), {290, 0}, green);
    engine::Image* hourly = WF::AddImage("hourly", content, {900, 170}, card);
    hourly->rectTransform()->SetAnchoredPosition({0, 190});
    WF::Label("hourlyTitle", hourly->transform(), {520, 50}, 34, T("HOURLY COINS"), {-170, 40});
    b->newfreeTime = WF::Label("newfreeTime", hourly->transform(), {520, 60}, 42, "", {-170, -30});
    // Uses the same handler as freeBtn; the two cards differ in the clock that enables them.
    b->newGetBtn = WF::LabelledButton("newGetBtn", hourly->transform(), {280, 110}, b, [b] { b->OnClickFree(); },
                                      T("Claim"), {290, 0}, green);
    // The video offers.
    engine::Image* coinObj = WF::AddImage("FreeCoinObj", content, {440, 220}, card);
    coinObj->rectTransform()->SetAnchoredPosition({-230, -30});
    b->FreeCoinObj = coinObj->gameObject();
    b->vedioNum = WF::Label("vedioNum", coinObj->transform(), {400, 60}, 40, "", {0, 50});
    WF::SetLeadingPicture(b->vedioNum, "ui/coin");
    b->vvedioBtn = WF::LabelledButton("vvedioBtn", coinObj->transform(), {300, 90}, b, [b] { b->OnClickVideoCoin(); },
                                      T("VIDEO"), {0, -50}, blue, 36);
    // A strip 8 units high, centred at -102, covers -106 to -98 and so stays inside the card's
    // lower edge at -110.
    b->videoCoinEff = WF::AddImage("videoCoinEff", coinObj->transform(), {320, 8}, engine::Color(1, 0.85f, 0.3f, 1))
                          ->gameObject();
    b->videoCoinEff->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -102});
    engine::Image* cashObj = WF::AddImage("FreeCashObj", content, {440, 220}, card);
    cashObj->rectTransform()->SetAnchoredPosition({230, -30});
    b->FreeCashObj = cashObj->gameObject();
    b->vedioNumCash = WF::Label("vedioNumCash", cashObj->transform(), {400, 60}, 40, "", {0, 50});
    WF::SetLeadingPicture(b->vedioNumCash, "ui/cash");
    b->vvedioBtnCash = WF::LabelledButton("vvedioBtnCash", cashObj->transform(), {300, 90}, b,
                                          [b] { b->OnClickVideoCash(); }, T("VIDEO"), {0, -50}, blue, 36);
    b->videoCashEff = WF::AddImage("videoCashEff", cashObj->transform(), {320, 8}, engine::Color(1, 0.85f, 0.3f, 1))
                          ->gameObject();
    b->videoCashEff->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -102});
    // The daily video chest.
    engine::Image* box = WF::AddImage("videoBox", content, {900, 240}, card);
    box->rectTransform()->SetAnchoredPosition({0, -290});
    b->VideoBoxImg = WF::AddImage("VideoBoxImg", box->transform(), {180, 180});
    b->VideoBoxImg->rectTransform()->SetAnchoredPosition({-340, 0});
    WF::Label("videoBoxTitle", box->transform(), {440, 60}, 36, T("DAILY VIDEO CHEST"), {20, 60});
    // Holds the bar and its text as one object, so DrawVideoBox can swap the whole progress for
    // the "Taken today" label.
    engine::RectTransform* notGet = WF::AddStretched("VideoBoxNotGet", box->transform());
    b->VideoBoxNotGet = notGet->gameObject();
    engine::Image* barBg = WF::AddImage("barBg", notGet, {440, 40}, engine::Color(0.1f, 0.1f, 0.15f, 1));
    barBg->rectTransform()->SetAnchoredPosition({20, -20});
    b->VideoBoxProgress = WF::AddImage("VideoBoxProgress", barBg->transform(), {440, 40}, engine::Color(0.3f, 0.8f, 0.4f, 1));
    // The fill amount set by DrawVideoBox takes effect on a Filled image; with Horizontal it grows
    // along the bar.
    b->VideoBoxProgress->SetType(engine::Image::Type::Filled);
    b->VideoBoxProgress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    b->VideoBoxProgressTxt = WF::Label("VideoBoxProgressTxt", barBg->transform(), {440, 40}, 30, "");
    b->VideoBoxGot = WF::Label("VideoBoxGot", box->transform(), {440, 60}, 34, T("Taken today"), {20, -20})->gameObject();
    WF::LabelledButton("btnVideoBox", box->transform(), {150, 90}, b, [b] { b->OnClickVideoBox(); }, T("Open"),
                       {360, -10}, green, 32);
    // Share and login.
    b->log = WF::Label("log", content, {900, 60}, 30, T("Log in to share with friends"), {0, -470})->gameObject();
    // Shares its place with the log hint; Start never shows both, since the hint belongs to the
    // branch without WeChat support.
    b->Normalshare = WF::LabelledButton("Normalshare", content, {300, 90}, b, [b] { b->OnClickNormalShare(); },
                                        T("Share"), {0, -470}, blue)->gameObject();
    b->wechatLog = WF::LabelledButton("wechatLog", content, {300, 90}, b, [b] { b->OnClickWechat(); }, T("Login"),
                                      {-200, -470}, green)->gameObject();
    // Empty objects without a picture or button, present so that Start has something to switch.
    b->Wechatshare = WF::AddRect("Wechatshare", content, {10, 10})->gameObject();
    b->FBshare = WF::AddRect("FBshare", content, {10, 10})->gameObject();
    (void)owner;
    return panel->gameObject();
}

// The first argument matches the RewardType set in the click handler, and the member function is
// the step that follows. A new video offer needs both, and a videoPos of its own that the checks
// above accept.
REGISTER_VIDEO_REWARD(
    OnClickVideoCoin,
    (VideoRewardHandler::PayOpen<BonusWindow, &BonusWindow::OnVideoSuccessOnClickVideoCoin>));
REGISTER_VIDEO_REWARD(
    OnClickVideoCash,
    (VideoRewardHandler::PayOpen<BonusWindow, &BonusWindow::OnVideoSuccessOnClickVideoCash>));
