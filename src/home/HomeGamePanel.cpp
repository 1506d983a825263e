/*
 * Runs the lobby page that leads into the play modes: it fills the arena cards, checks the fee,
 * keeps the bonus and wheel dots current and opens the windows behind its buttons. Awake
 * subscribes to messages, Start prepares the cards and buttons, and EnableSteps does the work of
 * each appearance; it does the logged-in part only once Start has set started. Clicks and messages
 * end in a window change through UIManager, with the chosen arena handed over in
 * OneVsOneGameConfig. Nearly every path branches on HttpNetWork::isLogin. The static lastIndex
 * remembers which pager page to show on return, so handlers set it before they leave.
 */
#include "home/HomeGamePanel.h"

#include "minigame/ARGame.h"

#include <algorithm>
#include <string>

#include "data/Grant.h"
#include "data/GameData.h"
#include "data/LoginRecords.h"
#include "data/UserData.h"
#include "duel/DuelCache.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/SingleEntry.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "home/LoginTip.h"
#include "home/LuckyWheelSuperWindow.h"
#include "home/WheelRecord.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "rewards/AddCurrencyWindow.h"
#include "rewards/DailySpinController.h"
#include "rewards/RewardCache.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "engine/Resources.h"
#include "shell/WaitingWindow.h"

namespace {

using M = MessageDefine;


std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// Leaves the lobby for the match screen; the duel takes the fee there unless the entry is free.
void OpenMatch(bool free) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::Top);
    ui->Close(UIWindowName::Home);
    // The free flag is captured by value, because the callback gets the window from Show and may
    // run after this function has returned.
    ui->Show(UIWindowName::Match, true, [free](BaseWindow* w) { SingleEntry::SetFreeMatch(w, free); });
}

// Stops a skeleton by clearing its tracks and setting its time scale to 0. Play has to undo the
// scale, or a new clip would stand still.
void Freeze(engine::SkeletonAnimation* s) {
    if (!s) return;
    s->AnimationState()->ClearTracks();
    s->SetTimeScale(0.0f);
}

void Play(engine::SkeletonAnimation* s, const char* clip) {
    if (!s) return;
    s->SetTimeScale(1.0f);
    s->AnimationState()->SetAnimation(0, clip, true);
}

// True only when the id has a path and a template loads from it. Without a UIManager the path
// stays empty and the answer is false.
bool WindowExists(UIWindowName id) {
    UIManager* ui = UIManager::Instance();
    const std::string path = ui ? ui->PathOf(id) : std::string();
    return !path.empty() && engine::Resources::Load<engine::GameObjectTemplate>(path) != nullptr;
}

bool VideoReady() {
    return SDKManager::IsRewardADAvailable("Rewarded-01");
}

}  // namespace

// An id outside pageSwitchRecord, or absent OpData, skips only the count; the interstitial check
// still runs. The count and CurrentSwitchId are both written before ShouldShowInterstitial is
// asked, so the question is put with this switch already recorded.
void HomeGamePanel::CountPageSwitch(int switchId) {
    auto& data = InterstitialController::OpData;
    if (data && switchId >= 0 && switchId < static_cast<int>(data->pageSwitchRecord.size()))
        data->pageSwitchRecord[switchId] += 1;
    InterstitialController::ReFresh();
    InterstitialController::CurrentSwitchId = switchId;
    if (InterstitialController::ShouldShowInterstitial(InterstitialController::PageSwitch))
        InterstitialController::Show();
}

void HomeGamePanel::Awake() {
    // A player without a login starts on the LAN card (page 1) instead of the default page 2, the
    // first arena, which needs a login.
    if (!HttpNetWork::isLogin) lastIndex = 1;
    Listen(M::Msg_ClickEntryCell, &HomeGamePanel::OnClickEntryCell);
    Listen(M::Msg_InitDot, &HomeGamePanel::OnInitDot);
    Listen(M::Msg_GetEnryInfoSuccess, &HomeGamePanel::OnGetEntryInfoSuccess);
    Listen(M::Msg_GetEnryInfoFail, &HomeGamePanel::OnGetEntryInfoFail);
    Listen(M::Msg_VideoOver, &HomeGamePanel::OnVideoOver);
    Listen(M::Msg_RewardAnimOver, &HomeGamePanel::OnRewardAnimOver);
    Listen(M::Msg_Jump2Wheel, &HomeGamePanel::OnJump2Wheel);
    ListenLanguage(&HomeGamePanel::ShowFreeBadge);
    Listen(M::Msg_PopWheel, &HomeGamePanel::OnPopWheel);
    ListenChain();
}

void HomeGamePanel::Start() {
    Freeze(spineBonus);
    Freeze(spineWheel);
    if (HttpNetWork::isLogin) {
        if (btnConnect) btnConnect->SetActive(false);
        // A fresh start gets the full number of retries, whatever an earlier series of failures
        // used up.
        entryRetries_ = 0;
        UnsafeMsgCenter::Send(M::Msg_GetEnryInfo);
    } else {
        if (btnConnect) btnConnect->SetActive(true);
        const auto& table = GameData::GetInstance()->MatchDic;
        // Without a login the cards are filled from the local match table, whose keys start at 1:
        // card 0 takes row 1, card 1 takes row 2. A card without a row is left as it is.
        for (size_t k = 0; k < pvpEntrys.size(); ++k) {
            auto row = table.find(static_cast<int>(k) + 1);
            if (row != table.end() && pvpEntrys[k]) pvpEntrys[k]->Init(row->second.entry);
        }
    }
    if (rightObj) rightObj->SetActive(SDKManager::IsWheelOpen());
    // The rate button needs all three: the TOLVA channel, the "showMarket" switch on, and a stored
    // "rate" of 0, which is also the default when nothing is stored.
    if (btnRate)
        btnRate->SetActive(GameData::GetInstance()->GetChannel() == AppChannel::TOLVA &&
                           SDKManager::SwitchState("showMarket") && engine::PlayerPrefs::GetInt("rate", 0) == 0);
    if (btnAR) btnAR->SetActive(GameData::GetInstance()->GetChannel() == AppChannel::AppStore);
    // Must be set before EnableSteps is called below, which otherwise returns after placing the
    // pager and skips the dots, the owed spin and the chain.
    started = true;
    // The static flag is cleared first, so one login answer shows the reward once. While
    // showAwarding is set, the steps wait for OnRewardAnimOver, which keeps the pop-up chain from
    // starting on top of the reward.
    if (showAward) {
        showAward = false;
        showAwarding = true;
        UserData::GetInstance()->ReturnSocialReward();
        AddCurrencyWindow::Pop(CurrencyAnimType::Cash, static_cast<int32_t>(UserData::kSocialRewardCash));
        // Without the reward pop-up nothing would ever end the wait for it.
        if (!WindowExists(UIWindowName::AddCurrency)) {
            // Clearing the flag also makes a late reward message harmless: OnRewardAnimOver
            // returns without running the steps a second time.
            showAwarding = false;
            EnableSteps();
        }
    } else {
        EnableSteps();
    }
}

void HomeGamePanel::OnEnable() {
    EnableSteps();
}

void HomeGamePanel::OnDisable() {
    // Routines stop with the page; Waiting must not outlive the wait that showed it.
    if (bonusWait_) {
        // A set bonusWait_ means WaitDailyData holds Waiting. Clearing it also lets the next bonus
        // click start a new wait instead of being taken for a repeat.
        bonusWait_ = nullptr;
        waiting_.End();
    }
}

// Runs on every enable and again from Start or after the reward pop-up, so each step has to bear
// repetition. The part before the started check is purely visual; the rest sends messages and may
// open windows.
void HomeGamePanel::EnableSteps() {
    if (leftPanel && rightPanel) {
        const float lw = leftPanel->rect().width;
        const float rw = rightPanel->rect().width;
        // Each side panel is first moved out by its own width and then slides to its resting place
        // in half a second. With a width of 300 the left one goes from -206 to 94 and the right
        // one from 206 to -94.
        leftPanel->SetAnchoredPosition({94.0f - lw, leftPanel->anchoredPosition().y});
        rightPanel->SetAnchoredPosition({-94.0f + rw, rightPanel->anchoredPosition().y});
        engine::DOAnchorPosX(leftPanel, 94.0f, 0.5f)->SetEase(engine::Ease::Linear);
        engine::DOAnchorPosX(rightPanel, -94.0f, 0.5f)->SetEase(engine::Ease::Linear);
    }
    if (page) page->SetCurrentPage(lastIndex);
    if (!started) return;
    InitDot();
    if (HttpNetWork::isLogin) {
        SingleEntry::showReward = false;
        UnsafeMsgCenter::Send(M::Msg_RewardStateChange);
        // A super spin the last run took the price of but did not see stop.
        if (!UIManager::isrotatingwheel) LuckyWheelSuperWindow::PayOwedSpin();
    }
    // The chain goes before a lone chest flight. The flag is cleared before StartChain, so closing
    // and reopening Home does not start it twice. Otherwise BoxStep runs only when no chain step
    // is being watched, since it would cut into that step.
    if (chainPending && HttpNetWork::isLogin) {
        chainPending = false;
        StartChain();
    } else if (!watching_ && DataCache::Instance()->HaveNewBox()) {
        // Back from a won duel: the chest flies into its slot, and the gifts follow as after any flight.
        BoxStep();
    }
}

void HomeGamePanel::OnInitDot(const MsgData&) {
    InitDot();
}

void HomeGamePanel::ShowFreeBadge() {
    // The badge belongs to the English look; a language change shows or hides it at once.
    if (freeObj) freeObj->SetActive(engine::LocalizationManager::CurrentLanguage() == "English");
}

void HomeGamePanel::InitDot() {
    // Comes before the login check, so the badge follows the language for logged-out players too.
    ShowFreeBadge();
    if (!HttpNetWork::isLogin) return;
    UserData* user = UserData::GetInstance();
    RewardCache* rewards = RewardCache::Instance();
    const bool daily = user->dailyRewardReceive;
    const bool bonus = rewards->bonus;
    if (daily || bonus) {
        if (leftDot) leftDot->SetActive(true);
        if (leftDotTxt) leftDotTxt->SetText(daily && bonus ? "2" : "1");
        Play(spineBonus, "animation");
    } else {
        if (leftDot) leftDot->SetActive(false);
        Freeze(spineBonus);
    }
    // A video spin counts only when its cooldown is over and an ad is ready. The wheel dot adds it
    // to the free spin: both give 2, either one gives 1, and neither hides the dot and freezes the
    // wheel.
    const bool v = DataCache::Instance()->spinResetTime <= 0 && VideoReady();
    int n = 0;
    if (user->freeSpin)
        n = v ? 2 : 1;
    else if (v)
        n = 1;
    if (rightDot) rightDot->SetActive(n > 0);
    if (n > 0) {
        if (rightDotTxt) rightDotTxt->SetText(std::to_string(n));
        Play(spineWheel, "breath");
    } else {
        Freeze(spineWheel);
    }
}

void HomeGamePanel::Update() {
    if (New_rewardTime) {
        const char* term = DailySpinController::Ensure()->CanRewardNow() ? "DAILY WHEEL" : "FREE WHEEL";
        const uint64_t terms = engine::LocalizationManager::TermsVersion();
        // Text is written only when the label, the term or the term table has changed, not every
        // frame. The version is part of the check because a language change alters the translation
        // while the term stays the same.
        if (wheelLabel_.Stale(*New_rewardTime, term, terms)) {
            New_rewardTime->SetText(engine::LocalizationManager::GetTranslation(term));
            wheelLabel_.Wrote(*New_rewardTime, term, terms);
        }
    }
    DataCache* cache = DataCache::Instance();
    if (cache->spinResetTime > 0) {
        // spinResetTime keeps its starting value and the elapsed time is subtracted each frame:
        // 3600 with 3599 passed leaves 1 and waits, with 3600 passed it becomes 0. Setting it to 0
        // before InitDot matters, as InitDot counts the video spin only then.
        const int through = static_cast<int>(TimeManager::GetLuckyWheelThroughTime());
        if (cache->spinResetTime - through <= 0) {
            cache->spinResetTime = 0;
            InitDot();
        }
        return;
    }
    // Reached only with no cooldown running. Ad readiness is looked up about every six seconds
    // instead of every frame.
    counter += engine::Time::deltaTime();
    if (counter < 6.0f) return;
    counter = 0.0f;
    if (VideoReady() && rightDotTxt) rightDotTxt->SetText(UserData::GetInstance()->freeSpin ? "2" : "1");
}

// ---------------------------------------------------------------- the cards

void HomeGamePanel::OnGetEntryInfoSuccess(const MsgData&) {
    const auto& answer = DuelCache::Instance()->entryData;
    // A missing answer gives an empty list, which OnClickEntryCell treats like a missing login.
    entryData = answer ? answer->data : std::vector<EntryData>();
    entryRetries_ = 0;
    FillCards();
}

void HomeGamePanel::FillCards() {
    // Stops at the shorter of the two lists, so surplus cards keep their content and surplus rows
    // are not shown.
    for (size_t i = 0; i < pvpEntrys.size() && i < entryData.size(); ++i)
        if (pvpEntrys[i]) pvpEntrys[i]->Init(entryData[i]);
}

void HomeGamePanel::OnGetEntryInfoFail(const MsgData&) {
    // A list that keeps failing (an unreadable answer) is not asked for every second for ever.
    if (entryRetries_ >= kEntryRetries) return;
    // Counted before sending, so the limit holds even if the failure comes back during Send. With
    // a limit of 3, the first three failures in a row each ask again and the fourth is dropped; a
    // success resets the count.
    ++entryRetries_;
    UnsafeMsgCenter::Send(M::Msg_GetEnryInfo);
}

void HomeGamePanel::OnClickEntryCell(int arena) {
    // Without a login (and so without the arena list) there is no duel to enter: the login comes first.
    if (!HttpNetWork::isLogin || entryData.empty()) {
        LoginTip::Show(LoginTip::LoginSide::Left);
        return;
    }
    // Arenas count from 1 and the list from 0: with three rows, 1 to 3 pass and arena 3 reads
    // entryData[2]. The check must stay ahead of that access.
    if (arena < 1 || arena > static_cast<int>(entryData.size())) {
        engine::Debug::LogWarning("HomeGamePanel: no arena " + std::to_string(arena));
        return;
    }
    OneVsOneGameConfig::pvpEntry = arena;
    // Set before the fee check, so a player sent to the shop also comes back to this card; arena 1
    // is page 2.
    lastIndex = arena + 1;
    const EntryData& entry = entryData[arena - 1];
    OneVsOneGameConfig::curEntry = entry;
    UserData* user = UserData::GetInstance();
    // Coins equal to the fee are enough. Nothing is deducted here.
    if (user->GetCoin() < entry.fee) {
        Statistics::GA_DesignEvent("arena_begin_" + std::to_string(arena) + "_coinNotEnough");
        if (user->NoTipJump2Shop) {
            HomePage::GoToShop(ShopPageEnum::Coin);
        } else if (UIManager* ui = UIManager::Instance()) {
            ui->Show(UIWindowName::GotoCoinShop, true);
        }
        return;
    }
    Statistics::GA_DesignEvent("arena_begin_" + std::to_string(arena));
    OpenMatch(false);
}

void HomeGamePanel::EnterFree(int arena, const EntryData* card) {
    if (arena != 1 && arena != 2) return;
    const auto& answer = DuelCache::Instance()->entryData;
    const EntryData* entry = nullptr;
    // The arena list's own row wins over the card's. The pointer leads into the cached answer, so
    // it is read before the match opens and not kept.
    if (answer && static_cast<int>(answer->data.size()) >= arena) entry = &answer->data[arena - 1];
    if (!entry) entry = card;
    if (!entry) {
        engine::Debug::LogWarning("HomeGamePanel: no arena " + std::to_string(arena) + " for the free entry");
        return;
    }
    SingleEntry::clickedVideo = false;
    OneVsOneGameConfig::pvpEntry = arena;
    lastIndex = arena + 1;
    OneVsOneGameConfig::curEntry = *entry;
    // Arena 2 alone starts a cooldown. Its length and its starting moment are written together, as
    // the remaining time needs both.
    if (arena == 2) {
        UserData::GetInstance()->freeMatchCoolDown = 86400;
        TimeManager::GetFreeMatchMoment = engine::Time::realtimeSinceStartup();
    }
    OpenMatch(true);
}

void HomeGamePanel::OnVideoOver(bool completed) {
    int arena = 0;
    // Videos of other placements end here as well; they leave arena at 0 and are ignored.
    if (SDKManager::videoPos == "video_arena1") arena = 1;
    if (SDKManager::videoPos == "video_arena2") arena = 2;
    if (arena == 0) return;
    SingleEntry::clickedVideo = false;
    const std::string name = "video_arena" + std::to_string(arena);
    // A video broken off early is only counted in the statistics and gives no entry.
    if (!completed) {
        Statistics::GA_DesignEvent(name + "_not_complete");
        return;
    }
    Statistics::GA_DesignEvent(name + "_complete");
    const EntryData* card = nullptr;
    // Arena n belongs to card n - 1. The card's row is offered only if it has been filled;
    // EnterFree uses it when the arena list has none.
    if (arena <= static_cast<int>(pvpEntrys.size()) && pvpEntrys[arena - 1] && pvpEntrys[arena - 1]->HasData())
        card = &pvpEntrys[arena - 1]->data;
    EnterFree(arena, card);
}

// ---------------------------------------------------------------- the mode cards and buttons

void HomeGamePanel::OnClickSingle() {
    // Page switches to the campaign count only with a login, unlike those to LAN play in
    // OnClickWIFI.
    if (HttpNetWork::isLogin) CountPageSwitch(0);
    lastIndex = 0;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::Home, true, false);
    ui->Show(UIWindowName::Map, true);
}

void HomeGamePanel::OnClickWIFI() {
    CountPageSwitch(1);
    lastIndex = 1;
    Statistics::GA_DesignEvent("pvp_button_click_times");
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::Top);
    ui->Close(UIWindowName::Home);
    ui->Show(UIWindowName::HomeSearch, true);
}

void HomeGamePanel::TurnPage(int step) {
    if (page) page->SetCurrentPage(page->currentPageIndex + step);
}

void HomeGamePanel::OnClickLogin() {
    UnsafeMsgCenter::Send(M::Msg_ReLogin);
}

void HomeGamePanel::OnCliclAllBonus() {
    if (!HttpNetWork::isLogin) {
        LoginTip::Show(LoginTip::LoginSide::Right);
        return;
    }
    if (RewardCache::Instance()->dailyData) {
        OpenBonus();
        return;
    }
    // A second click during the wait is ignored, so there is one routine and one Waiting hold.
    if (bonusWait_) return;
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    // The routine cannot finish inside StartCoroutine: dailyData is still null and no time has
    // passed, so it reaches its first pause. Its own clearing of bonusWait_ therefore comes after
    // this assignment.
    bonusWait_ = StartCoroutine(WaitDailyData());
}

void HomeGamePanel::OpenBonus() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The flag serves one opening: it is copied for the callback and reset before Show, so a later
    // click opens the page without the jump.
    const bool jump = autoJump;
    autoJump = false;
    ui->Show(UIWindowName::AllBonus, true, [jump](BaseWindow* w) {
        if (HomeGamePanel::SetBonusAutoJump) HomeGamePanel::SetBonusAutoJump(w, jump);
    });
}

// Looks for the daily data every half second, up to 30 pauses for the 15-second limit. Both ways
// out clear bonusWait_ and end Waiting before another window appears.
engine::Routine HomeGamePanel::WaitDailyData() {
    float waited = 0.0f;
    while (!RewardCache::Instance()->dailyData) {
        if (waited >= kBonusWaitSeconds) {
            // Has to be cleared before the question is asked, because Retry calls OnCliclAllBonus,
            // which would take a set bonusWait_ for a running wait and do nothing.
            bonusWait_ = nullptr;
            waiting_.End();
            TipsDoubleButtonWindow::Ask(T("Network error, please try again."), T("Retry"), T("Cancel"), [self = engine::Handle<HomeGamePanel>(this)] {
                              if (HomeGamePanel* p = self.Get()) p->OnCliclAllBonus();
                          }, {}, false);
            co_return;
        }
        co_await engine::WaitForSeconds(0.5f);
        waited += 0.5f;
    }
    bonusWait_ = nullptr;
    waiting_.End();
    OpenBonus();
}

void HomeGamePanel::OnClickLuckyWheel() {
    if (!HttpNetWork::isLogin) {
        LoginTip::Show(LoginTip::LoginSide::Right);
        return;
    }
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    OnGetSpinInfo();
}

void HomeGamePanel::OnGetSpinInfo() {
    // Ended before anything can return, so a missing UIManager does not leave Waiting on screen.
    waiting_.End();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    std::shared_ptr<LuckyWheelData> record = WheelRecord::TakeIn(WheelRecord::kRecord, WheelRecord::Sectors::Both);
    ui->Close(UIWindowName::Home, true, false);
    // A wheel named by jump2wheel wins, and the name is used up. Otherwise the super wheel opens
    // when the record has a cost and no video spin is possible now: cost 100 with 20 left on the
    // cooldown opens it, cost 100 with no cooldown and a video ready opens the lucky wheel, as
    // does a missing record.
    UIWindowName wheel = UIWindowName::LuckyWheel;
    if (jump2wheel == "lucky_wheel") {
        jump2wheel.clear();
    } else if (jump2wheel == "super_wheel") {
        jump2wheel.clear();
        wheel = UIWindowName::SuperWheel;
    } else if (record && record->cost != 0 &&
               (WheelRecord::CooldownLeft() > 0 || !WheelRecord::VideoAvailable())) {
        wheel = UIWindowName::SuperWheel;
    }
    // The bar shrinks only once a wheel is there to cover it.
    ui->Show(wheel, true, [](BaseWindow*) {
        UIManager* manager = UIManager::Instance();
        engine::RectTransform* fix = manager ? manager->LayerRoot(UIWindowLayer::Fix) : nullptr;
        if (fix && fix->childCount() > 0) fix->GetChild(0)->SetLocalScale({0, 0, 0});
    });
}

void HomeGamePanel::OnJump2Wheel(std::string wheel) {
    // Stored before the click is run, since OnGetSpinInfo reads it. Without a login the click only
    // shows the login tip, and the name stays for the next wheel click.
    jump2wheel = std::move(wheel);
    OnClickLuckyWheel();
}

void HomeGamePanel::OnPopWheel(const MsgData&) {
    // The subscription outlives the page's visibility, so a hidden page must not open the wheel
    // over another window.
    if (gameObject()->activeInHierarchy()) OnClickLuckyWheel();
}

void HomeGamePanel::OnRewardAnimOver(const MsgData&) {
    // Only the reward begun in Start is waited for; the end of any other reward animation must not
    // run the steps again.
    if (!showAwarding) return;
    showAwarding = false;
    EnableSteps();
}

void HomeGamePanel::OnClickRate() {
    SDKManager::Comment();
}

void HomeGamePanel::OnClickCLoseRate() {
    if (btnRate) btnRate->SetActive(false);
}

void HomeGamePanel::RequestInfo() {
    if (HttpNetWork::isLogin) UnsafeMsgCenter::Send(M::Msg_RequestHotInfo);
}

// ---------------------------------------------------------------- the rate reward

void HomeGamePanel::OnRateResult() {
    if (btnRate) btnRate->SetActive(false);
    RequestRateCode();
}

// First of two requests under one Waiting hold. Success leaves the hold on and passes it to
// RequestRateReward; a refusal ends it here, and Retry begins again with a new code.
void HomeGamePanel::RequestRateCode() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->GetVertificationCode(NetCallback(this, [this](NetResponse r) {
        VertificationCondom answer;
        if (!AcceptedAnswer::Read(r, answer, "HomeGamePanel: rate code", {{"data.code", AnswerField::Text}})) {
            waiting_.End();
            // The second button is Retry here, so the first callback is empty. The handle is
            // looked up at the click, because the question can outlast the panel.
            TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(r), T("Cancel"), T("Retry"), {}, [self = engine::Handle<HomeGamePanel>(this)] {
                if (HomeGamePanel* p = self.Get()) p->RequestRateCode();
            }, false);
            return;
        }
        // Stored before the reward request goes out, so the code is in place when that request is
        // made.
        HttpNetWork::vertificationCode = answer.data.code;
        RequestRateReward();
    }));
}

void HomeGamePanel::RequestRateReward() {
    HttpNetWork::GetInstance()->RequestRateReward(NetCallback(this, [this](NetResponse r) {
        waiting_.End();
        if (!AcceptedAnswer::Check(r, "HomeGamePanel: rate reward", {{"success", AnswerField::Text}})) {
            TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(r), T("Cancel"), T("Retry"), {}, [self = engine::Handle<HomeGamePanel>(this)] {
                if (HomeGamePanel* p = self.Get()) {
                    // The answer has already ended the hold, so a retry must begin a new one. Only
                    // the reward request is repeated; the code fetched earlier stays in use.
                    p->waiting_.Begin(WaitingHold::kRequestLimitSeconds);
                    p->RequestRateReward();
                }
            }, false);
            return;
        }
        UserData* user = UserData::GetInstance();
        {
            // The inner block closes the Grant around the balance change alone, before the pop-up
            // opens. A balance of 1000 becomes 4000.
            Grant grant("rate reward");
            user->SetCoin(user->GetCoin() + kRateRewardCoins, false);
        }
        AddCurrencyWindow::Pop(CurrencyAnimType::Coin, kRateRewardCoins);
    }));
}

// A login answer with the social reward has the panel show it.
REGISTER_LOGIN_ANSWER(SocialAward, [](const LoginData& d) { HomeGamePanel::showAward = d.facebook_reward; });

// The cards reach the page through these.
REGISTER_HOOK(CardsFreeEntry, SingleEntry::FreeEntry, &HomeGamePanel::EnterFree);
// Writes only the remembered page; the pager itself moves at the next EnableSteps.
REGISTER_HOOK(CardsPagerPage, SingleEntry::SetPagerPage, [](int index) { HomeGamePanel::lastIndex = index; });

void HomeGamePanel::OnClickAR() {
    ARGame::OnClickAR();
}
