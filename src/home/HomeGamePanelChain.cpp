// The chain of pop-ups on entering Home, a part of the Match page's component (see HomePanel.h).
#include <string>

#include "data/LoginRecords.h"
#include "data/UserData.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "home/HomeGamePanel.h"
#include "home/RankCache.h"
#include "net/HttpNetWork.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "rewards/AllBonusWindow.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shop/ShopCache.h"
#include "shop/SpecialGiftWindow.h"

using engine::Debug;
using M = MessageDefine;

namespace {

// The panel that last called ListenChain, kept here so that the hook at the end of the file can
// find it.
engine::Handle<HomeGamePanel> live;

const char* StepName(HomeGamePanel::ChainStep step) {
    switch (step) {
    case HomeGamePanel::ChainStep::Ladder: return "ladder check-out";
    case HomeGamePanel::ChainStep::Restore: return "purchase restore";
    case HomeGamePanel::ChainStep::Boxes: return "arriving chests";
    case HomeGamePanel::ChainStep::Gifts: return "gifts";
    }
    return "";
}

}  // namespace

// Tells whether a window can be opened: it has a path and a template loads from it. Without a
// UIManager the path is empty and the answer is false. Steps ask first, so a missing window is
// passed over at once instead of being waited for.
bool HomeGamePanel::StepWindowReady(UIWindowName id) {
    UIManager* ui = UIManager::Instance();
    const std::string path = ui ? ui->PathOf(id) : std::string();
    return !path.empty() && engine::Resources::Load<engine::GameObjectTemplate>(path) != nullptr;
}

HomeGamePanel* HomeGamePanel::Live() {
    return live.Get();
}

void HomeGamePanel::ListenChain() {
    live = engine::Handle<HomeGamePanel>(this);
    Listen(M::Msg_AnnouncementClose, &HomeGamePanel::OnAnnouncementClose);
    Listen(M::Msg_LadderClose, &HomeGamePanel::OnLadderClose);
    Listen(M::Msg_RestoreClose, &HomeGamePanel::OnRestoreClose);
    Listen(M::Msg_BoxArrive, &HomeGamePanel::OnBoxArrive);
    Listen(M::Msg_RequestHotInfoComplete, &HomeGamePanel::OnHotInfoComplete);
}

// When the notice is shown the chain pauses here and goes on from OnAnnouncementClose; otherwise
// it goes straight to the ladder.
void HomeGamePanel::StartChain() {
    const auto& notice = RewardCache::Instance()->announcementData;
    if (notice && notice->show_announcement && !notice->stop_server && StepWindowReady(UIWindowName::Announcement)) {
        AnnouncementLogic();
        return;
    }
    Debug::Log("HomeGamePanel: no notice to show, the chain goes on");
    LadderStep();
}

void HomeGamePanel::AnnouncementLogic() {
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Announcement, true);
}

void HomeGamePanel::OnAnnouncementClose(const MsgData&) {
    LadderStep();
}

// ---------------------------------------------------------------- step 1, last week's ladder

void HomeGamePanel::LadderStep() {
    // A new token retires what earlier steps left running: WaitLadder and WatchStep compare theirs
    // with stepToken_ after a wait and end when it differs. With watching_ cleared, a late close
    // message from an earlier window counts for nothing.
    ++stepToken_;
    watching_.reset();
    DataCache* cache = DataCache::Instance();
    bool due = false;
    if (cache->ladder_level == -1) {
        Debug::Log("HomeGamePanel: the ladder is locked");
    } else if (cache->LadderReceiveStatus == 1) {
        Debug::Log("HomeGamePanel: last week's ladder reward is taken");
    } else if (cache->LadderReceiveStatus == 2) {
        Debug::Log("HomeGamePanel: last week's ladder reward is not taken yet");
        due = true;
    } else {
        // With a status other than 1 or 2 the stored week decides, under a key for this user. With
        // "12" stored and current_week "13" the check-out is due; with "13" stored it is not. The
        // key is read here, not written.
        const std::string key = "ladder_current_week_" + UserData::GetInstance()->user_id;
        if (!engine::PlayerPrefs::HasKey(key)) {
            Debug::Log("HomeGamePanel: no ladder week stored");
            due = true;
        } else if (engine::PlayerPrefs::GetString(key, "") == cache->current_week) {
            Debug::Log("HomeGamePanel: the ladder week is the same");
        } else {
            Debug::Log("HomeGamePanel: the ladder week is another");
            due = true;
        }
    }
    if (!due) {
        RestoreStep();
        return;
    }
    if (!StepWindowReady(UIWindowName::LadderCheckOut)) {
        Debug::Log("HomeGamePanel: no ladder check-out window, skipped");
        RestoreStep();
        return;
    }
    StartCoroutine(WaitLadder(stepToken_));
}

// Waits until both ladder records are there, or gives up and moves on to the restore step. The
// token is tested at the top of the loop, so a chain that has moved on meanwhile is not pushed a
// second time.
engine::Routine HomeGamePanel::WaitLadder(int token) {
    bool asked = false;
    float waited = 0.0f;
    for (;;) {
        if (token != stepToken_) co_return;
        RankCache* ranks = RankCache::Instance();
        // Looked at before the time limit, so records that came during the last wait are still
        // used.
        if (ranks->rankCheckOutData && ranks->rankLevelData) break;
        if (waited >= kLadderWaitSeconds) {
            Debug::LogWarning("HomeGamePanel: last week's ladder did not arrive, the check-out is skipped");
            RestoreStep();
            co_return;
        }
        if (!asked) {
            asked = true;
            if (!ranks->rankCheckOutData) UnsafeMsgCenter::Send(M::Msg_RequestLadderInfo);
            if (!ranks->rankLevelData) UnsafeMsgCenter::Send(M::Msg_RequestRankInfo);
            // The requests go out once. The loop then looks again without waiting, in case the
            // records were filled in while sending.
            continue;
        }
        // Real time, so a changed time scale does not stretch the limit. With a limit of 3 the
        // loop gives up after the third wait.
        co_await engine::WaitForSecondsRealtime(1.0f);
        waited += 1.0f;
    }
    ShowStep(ChainStep::Ladder, UIWindowName::LadderCheckOut);
}

void HomeGamePanel::OnLadderClose(const MsgData&) {
    // The message counts while the chain watches this window; the same window opened from
    // elsewhere, or closed after the watch gave up, does not advance the chain.
    if (watching_ == ChainStep::Ladder) StepDone(ChainStep::Ladder);
}

// ---------------------------------------------------------------- step 2, purchase restore

void HomeGamePanel::RestoreStep() {
    ++stepToken_;
    watching_.reset();
    if (HttpNetWork::isLogin && UserData::GetInstance()->HavePurchaseNotComplete() &&
        StepWindowReady(UIWindowName::PurchaseRestore)) {
        ShowStep(ChainStep::Restore, UIWindowName::PurchaseRestore);
        return;
    }
    BoxStep();
}

void HomeGamePanel::OnRestoreClose(const MsgData&) {
    if (watching_ == ChainStep::Restore) StepDone(ChainStep::Restore);
}

// ---------------------------------------------------------------- step 3, arriving chests

void HomeGamePanel::BoxStep() {
    ++stepToken_;
    watching_.reset();
    if (DataCache::Instance()->HaveNewBox() && StepWindowReady(UIWindowName::FlyBox)) {
        ShowStep(ChainStep::Boxes, UIWindowName::FlyBox);
        return;
    }
    GiftStep(1);
}

// The new token ends a running WatchStep for the chests, which could otherwise run out and call
// GiftStep a second time.
void HomeGamePanel::OnBoxArrive(const MsgData&) {
    // Whoever flew the chests in, the gifts follow.
    ++stepToken_;
    watching_.reset();
    GiftStep(1);
}

// ---------------------------------------------------------------- the watch of a step's window

void HomeGamePanel::ShowStep(ChainStep step, UIWindowName id) {
    // Raised before the watcher starts, so that it carries the new value and older ones end.
    // watching_ is set before Show, ready for the close handlers to compare with.
    ++stepToken_;
    watching_ = step;
    if (UIManager* ui = UIManager::Instance()) ui->Show(id, true);
    StartCoroutine(WatchStep(step, id, stepToken_));
}

// Moves the chain on after a watched window, called by a close handler or by WatchStep, whichever
// comes first. Clearing watching_ and raising the token shut out the other one.
void HomeGamePanel::StepDone(ChainStep step) {
    watching_.reset();
    ++stepToken_;
    switch (step) {
    case ChainStep::Ladder: RestoreStep(); break;
    case ChainStep::Restore: BoxStep(); break;
    case ChainStep::Boxes: GiftStep(1); break;
    case ChainStep::Gifts: break;
    }
}

// Keeps the chain from hanging on a window whose close message does not come. While the window
// shows, its unseen time stays at zero; once that reaches the limit, StepDone is called in place
// of the message.
engine::Routine HomeGamePanel::WatchStep(ChainStep step, UIWindowName id, int token) {
    float unseen = 0.0f;
    bool seen = false;
    for (;;) {
        co_await engine::NextFrame();
        if (token != stepToken_) co_return;
        UIManager* ui = UIManager::Instance();
        const bool showing = ui && ui->IsWindowInShowing(id);
        if (showing) {
            seen = true;
            unseen = 0.0f;
            continue;
        }
        // Unscaled, so a paused game does not stop the count. With frames of 0.25 s, a window that
        // was seen and has gone is given up on the fourth frame, when unseen reaches 1.0.
        unseen += engine::Time::unscaledDeltaTime();
        // A window that has gone gets a moment for its closing message; one that never came, longer.
        const float limit = seen ? 1.0f : kStepShowSeconds;
        if (unseen < limit) continue;
        Debug::LogWarning(std::string("HomeGamePanel: the ") + StepName(step) + " window " +
                          (seen ? "closed without its message" : "did not show") + ", the chain goes on");
        StepDone(step);
        co_return;
    }
}

// ---------------------------------------------------------------- step 4, gifts

void HomeGamePanel::GiftStep(int firstRule) {
    // Rules are tried in order from firstRule and the first that applies returns, so one run opens
    // one thing at most: 1 the bonus page, 2 the offers, 3 the random gift, then an interstitial.
    // A new user can get just the last, a logged-out player nothing.
    if (!HttpNetWork::isLogin) return;
    UserData* user = UserData::GetInstance();
    RewardCache* rewards = RewardCache::Instance();
    const bool video = SDKManager::IsRewardADAvailable("Rewarded-01");
    Debug::Log(std::string("HomeGamePanel: gifts from rule ") + std::to_string(firstRule) + (user->NewUser ? ", a new user" : "") +
               (video ? ", a video is ready" : ", no video") + (user->dailyRewardReceive ? ", the daily reward waits" : "") +
               (rewards->bonus ? ", the free coins are ready" : ""));
    if (firstRule <= 1 && !user->NewUser && video &&
        (user->dailyRewardReceive || (user->HomeAutoJump2Bonus && rewards->bonus)) &&
        StepWindowReady(UIWindowName::AllBonus)) {
        Debug::Log("HomeGamePanel: the chain opens the bonus page");
        autoJump = true;
        OnCliclAllBonus();
        return;
    }
    if (firstRule <= 2 && !user->NewUser && user->shouldPopSpecial()) {
        Debug::Log("HomeGamePanel: the chain asks for the offers");
        // Flag and hold are set before the request goes out, so an answer delivered during Send is
        // still recognised and ends the hold. If the hold runs out first it clears the flag, and a
        // later answer is ignored.
        HomeRequstHot = true;
        offerHold_.Begin(kOfferWaitSeconds, [] {
            HomeRequstHot = false;
            Debug::LogWarning("HomeGamePanel: the offer list did not come, the chain ends");
        });
        UnsafeMsgCenter::Send(M::Msg_RequestHotInfo);
        return;
    }
    if (firstRule <= 3 && !user->NewUser && rewards->day_active && StepWindowReady(UIWindowName::RandomGift)) {
        Debug::Log("HomeGamePanel: the chain shows the random gift");
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::RandomGift, true);
        return;
    }
    if (InterstitialController::ShouldShowInterstitial(InterstitialController::CurrentBeginPath)) {
        Debug::Log("HomeGamePanel: the chain ends in an interstitial");
        InterstitialController::Show();
        return;
    }
    Debug::Log("HomeGamePanel: the chain ends");
}

void HomeGamePanel::OnHotInfoComplete(bool success) {
    // Answers to requests made elsewhere are left alone, and so is one that finds the page
    // switched off; the flag then stays up until the hold runs out.
    if (!HomeRequstHot || !gameObject()->activeInHierarchy()) return;
    HomeRequstHot = false;
    offerHold_.End();
    if (!success) return;
    const auto& offers = ShopCache::Instance()->specialDataList;
    if (!offers || offers->list.empty()) {
        Debug::LogError("服务器让我弹，但是返给我空的列表！！！");
        return;
    }
    ShowOffer();
}

void HomeGamePanel::ShowOffer() {
    // The list must not be empty, which OnHotInfoComplete has checked. The offer is copied, so the
    // callback keeps its own record even if the list is replaced before it runs.
    const SpecialData first = ShopCache::Instance()->specialDataList->list.front();
    if (UIManager* ui = UIManager::Instance())
        ui->Show(SpecialGiftWindow::IdFor(first.frame), true, [first](BaseWindow* w) {
            if (auto* gift = dynamic_cast<SpecialGiftWindow*>(w)) gift->sData = first;
        });
}

// Every login runs the chain at the next Home entry; the notice comes with the login answer.
REGISTER_LOGIN_ANSWER(HomeChain, [](const LoginData& d) {
    HomeGamePanel::chainPending = true;
    if (d.show_announcement) {
        auto notice = std::make_shared<AnnouncementData>();
        notice->show_announcement = true;
        notice->content = d.announcement;
        RewardCache::Instance()->announcementData = notice;
    }
});

// The bonus page opened by the chain continues it with the rules after its own.
REGISTER_HOOK(BonusAutoJump, HomeGamePanel::SetBonusAutoJump, [](BaseWindow* w, bool jump) {
    if (auto* bonus = dynamic_cast<AllBonusWindow*>(w)) bonus->autoJump = jump;
});
REGISTER_HOOK(BonusContinuesChain, AllBonusWindow::ContinueChain, [] {
    // Rule 2 and not 1, or the bonus page could open again as soon as it hands back the chain.
    if (HomeGamePanel* panel = HomeGamePanel::Live()) panel->GiftStep(2);
});
