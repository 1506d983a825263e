/*
 * Runs the campaign map from opening to closing. Entering while logged in asks for levels and
 * stars; the level answer, or giving up on it, starts one build routine that refreshes existing
 * buttons, adds missing ones and then sets the scroll position. Star answers go their own way to
 * the progress bar. A finished unlock video opens the level on the device first and then waits for
 * the upload; justVideo marks that span, and whichever of answer, timeout or exit comes first ends
 * it. The scroll position is static and outlasts the window.
 */
#include "campaign/MapWindow.h"

#include <string>

#include "campaign/CampaignVideo.h"
#include "campaign/LevelInfoWindow.h"
#include "data/DataCache.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/GameShare.h"
#include "net/HttpNetWork.h"
#include "platform/AdsManager.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "rewards/OpenBoxWindow.h"
#include "rewards/RewardCache.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"

using M = MessageDefine;

namespace {

// Level 1 at the top of the scroll content, a zigzag downwards.
constexpr float kPathX[4] = {-240.0f, 0.0f, 240.0f, 0.0f};

// The four columns repeat, giving left, middle, right, middle. Index 6 gives column 2, so x = 240
// and y = -(150 + 200 * 6) = -1350.
engine::Vector2 LevelPosition(int index) {
    return {kPathX[index % 4], -(MapWindow::kPathTop + MapWindow::kPathStep * static_cast<float>(index))};
}


}  // namespace

// ---------------------------------------------------------------- life cycle

void MapWindow::RegisterWindowEvent() {
    // The level pop-up chooses its table by this mode, so it is set before a button can open one.
    GameShare::CurMode = 1;
    // Each showing of a cached map may hand over to the shop once.
    gotoShop = false;
    Listen(M::Msg_HomeShowPage, &MapWindow::OnShowShop);
    Listen(M::Msg_RequestLevelInfoComplete, &MapWindow::OnGetLevelInfo);
    Listen(M::Msg_RequestStarInfoComplete, &MapWindow::OnGetStarInfo);
    Listen(M::Msg_VideoOver, &MapWindow::OnVideoOver);
    Listen(M::Msg_UploadLevelComplete, &MapWindow::OnUploadComplete);
}

// The retry counts start afresh at each showing. Logged out, no request is made and the map is
// built at once from the progress on the device.
void MapWindow::OnEnter() {
    levelTries_ = 0;
    starTries_ = 0;
    if (HttpNetWork::isLogin) {
        RequestLevelInfo();
        RequestStarInfo();
    } else {
        StartBuild();
    }
}

void MapWindow::OnDidEnter() {
    UnsafeMsgCenter::Send(M::Msg_HideBottom);
    UIManager* ui = UIManager::Instance();
    // A waiting daily gift takes precedence: the interstitial is considered only when there is
    // none.
    if (RewardCache::Instance()->day_active) {
        if (ui) ui->Show(UIWindowName::RandomGift, true);
    } else if (InterstitialController::ShouldShowInterstitial(InterstitialController::CurrentBeginPath)) {
        InterstitialController::Show();
    }
}

void MapWindow::OnExit() {
    // No answer retries for a map that is gone.
    CancelInvoke();
    // Closing during an upload wait must release the Waiting hold here, since the routine that
    // would do so on timeout is stopped in OnDidExit.
    if (justVideo) {
        justVideo = false;
        waiting_.End();
    }
}

void MapWindow::OnDidExit() {
    // Until a build has completed, the scroll position says nothing about the player's place, so
    // the older remembered value stays.
    if (createComplete && scroll) verPos = scroll->verticalNormalizedPosition();
    // This may cut a build short; the buttons made so far stay in the list and the next build goes
    // on from there.
    StopAllCoroutines();
    BaseWindow::OnDidExit();
}

void MapWindow::OnBack() {
    if (InterstitialController::CurrentBeginPath == InterstitialController::SingleGame)
        InterstitialController::End();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), true, false);
    ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Match); });
}

void MapWindow::OnClickBack() {
    AdsManager::ShowInterstitial();
    OnBack();
}

void MapWindow::OnShowShop(HomePageEnum page) {
    // The message can carry any page; only the shop counts, once per showing and only while the
    // map is active.
    if (page != HomePageEnum::Shop || gotoShop || !gameObject()->activeInHierarchy()) return;
    gotoShop = true;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), true, false);
    ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Shop); });
}

// ---------------------------------------------------------------- level and star answers

void MapWindow::RequestLevelInfo() {
    if (GameData::GetInstance()->GetServerNormalLevel)
        StartBuild();
    else
        RequestLevel();
}

void MapWindow::RequestLevel() {
    UnsafeMsgCenter::Send(M::Msg_RequestLevelInfo);
}

// The first request plus five repeats a second apart make at most six tries. Every path that
// doesn't retry ends in StartBuild, so a failed answer still gives a map.
void MapWindow::OnGetLevelInfo(bool ok) {
    if (ok) {
        StartBuild();
    } else if (HttpNetWork::isLogin && levelTries_ < kAnswerRetries) {
        ++levelTries_;
        Invoke("RequestLevel", 1.0f, [this] { RequestLevel(); });
    } else {
        // Logged out every retry is refused the same way, and an answer that keeps failing will not mend
        // itself: the map shows the progress kept on the device.
        if (HttpNetWork::isLogin)
            engine::Debug::LogWarning("MapWindow: the level answer failed " +
                                      std::to_string(levelTries_ + 1) +
                                      " times; the map shows the progress on the device");
        StartBuild();
    }
}

void MapWindow::RequestStarInfo() {
    UnsafeMsgCenter::Send(M::Msg_RequestStarInfo);
}

// Unlike the level answer, a final failure here starts nothing; the buttons do not depend on the
// stars.
void MapWindow::OnGetStarInfo(bool ok) {
    if (ok) {
        getStarInfo = true;
        InitStarProgress();
    } else if (HttpNetWork::isLogin && starTries_ < kAnswerRetries) {
        ++starTries_;
        Invoke("RequestStarInfo", 1.0f, [this] { RequestStarInfo(); });
    }
}

// ---------------------------------------------------------------- level buttons

void MapWindow::StartBuild() {
    // An answer that arrives while the list is being built does not start a second list.
    if (build_ && build_->IsRunning()) return;
    build_ = StartCoroutine(CreateLevels());
}

engine::Routine MapWindow::CreateLevels() {
    newestLevel = GameData::GetNewstLevel();
    if (GotoLevel != 0) {
        if (UIManager* ui = UIManager::Instance()) {
            // Copied for the callback, because the pop-up sets GotoLevel back to 0 when it enters.
            const int level = GotoLevel;
            ui->Show(UIWindowName::LevelInfo, false, [level](BaseWindow* w) {
                if (auto* info = dynamic_cast<LevelInfoWindow*>(w)) info->Level = level;
            });
        }
    }
    // Buttons kept from an earlier showing are drawn again, since progress may have changed
    // meanwhile.
    for (SingleLevel* button : levels) button->Init();
    // The first build; also completes a list whose build was stopped by an earlier close.
    for (int i = static_cast<int>(levels.size()); i < MaxLevel && buttonTemplate; ++i) {
        engine::GameObject* go = engine::Instantiate(*buttonTemplate, root, false);
        if (!go) break;
        go->SetName("level_" + std::to_string(i + 1));
        go->transform()->SetLocalScale(engine::Vector3::one());
        if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform()))
            rt->SetAnchoredPosition(LevelPosition(i));
        auto* button = go->GetComponent<SingleLevel>();
        levels.push_back(button);
        go->SetActive(true);
        button->Level = i + 1;
        // Spreads the instantiation over frames, eight buttons at a time, to avoid one long stall;
        // i = 0 yields after the first button alone.
        if (i % 8 == 0) co_await engine::NextFrame();
    }
    createComplete = true;
    // The remembered position is kept only while it still shows the newest level: after a won level the
    // newest one may lie outside it.
    if (verPos < -900.0f || !NewestLevelInView(verPos)) GenerateNewPos();
    if (scroll) scroll->SetVerticalNormalizedPosition(verPos);
}

// Turns the scroll position into a distance from the view's top and tests both button edges. With
// H = 48000, V = 1600, position 1 and a button 100 high, level 3 (y = -550) spans 500 to 600 and
// is in view; level 10 (y = -1950) ends at 2000 and is not. Where nothing can be measured it
// returns true, so the remembered position is kept.
bool MapWindow::NewestLevelInView(float position) const {
    if (!scroll || !root || newestLevel < 1 || newestLevel > static_cast<int>(levels.size())) return true;
    const float H = root->rect().height;
    const float V = scroll->rectTransform()->rect().height;
    auto* button = dynamic_cast<engine::RectTransform*>(levels[newestLevel - 1]->transform());
    if (H - V <= 0.0f || !button) return true;
    // The content's top lies this far above the view's top; the button's centre this far below the content's.
    const float offset = (1.0f - position) * (H - V);
    const float below = -button->anchoredPosition().y - offset;
    const float half = button->rect().height / 2.0f;
    return below - half >= 0.0f && below + half <= V;
}

void MapWindow::GenerateNewPos() {
    if (!scroll || !root || newestLevel < 1 || newestLevel > static_cast<int>(levels.size())) {
        verPos = 1.0f;
        return;
    }
    const float H = root->rect().height;
    const float V = scroll->rectTransform()->rect().height;
    auto* button = dynamic_cast<engine::RectTransform*>(levels[newestLevel - 1]->transform());
    if (H - V <= 0.0f || !button) {
        verPos = 1.0f;
        return;
    }
    const float y = button->anchoredPosition().y;
    // Solves the offset formula of NewestLevelInView for a button centre 100 below the view's top.
    // With H = 48000, V = 1600 and y = -1950 this is 44550 / 46400, about 0.96, an offset of 1850.
    verPos = (H - V + y + 100.0f) / (H - V);
}

void MapWindow::InitLevel(int level) {
    if (level >= 1 && level <= static_cast<int>(levels.size())) levels[level - 1]->Init();
}

// Every five seconds of game time, checks whether a video has become available for the level after
// the newest. Index newestLevel is that next level, as the list starts at level 1.
void MapWindow::Update() {
    if (!createComplete || newestLevel >= MaxLevel) return;
    counter += engine::Time::deltaTime();
    if (counter < 5.0f) return;
    counter = 0.0f;
    if (newestLevel >= static_cast<int>(levels.size())) return;
    SingleLevel* next = levels[newestLevel];
    if (!next->videoLocked->activeSelf() && CampaignVideo::IsAvailable()) next->InitVideo();
}

// ---------------------------------------------------------------- video unlock

void MapWindow::OnVideoOver(bool finished) {
    // Other placements report through the same message, so the position name is compared. A second
    // report during a running unlock is dropped, which keeps one video from opening two levels.
    if (!finished || SDKManager::videoPos != "unlockLevel" || justVideo) return;
    GameData* game = GameData::GetInstance();
    const int newest = GameData::GetNewstLevel();
    if (newest >= MaxLevel) return;
    Statistics::GA_DesignEvent("single_video_complete");
    justVideo = true;
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    game->UnlockLevel(newest + 1);
    if (!HttpNetWork::isLogin) {
        // Nobody uploads for a logged-out player, so no answer would come.
        FinishVideoUnlock();
        return;
    }
    UnsafeMsgCenter::Send(M::Msg_UploadLevel);
    // If the answer already arrived during Send, justVideo is false again and there is nothing to
    // wait for.
    if (justVideo) StartCoroutine(WaitForUpload());
}

float MapWindow::UploadWaitSeconds() {
    return static_cast<float>(HttpNetWork::ServerTimeout()) + 5.0f;
}

engine::Routine MapWindow::WaitForUpload() {
    // Real time keeps the limit running even when game time is scaled or paused.
    const float until = engine::Time::realtimeSinceStartup() + UploadWaitSeconds();
    co_await engine::WaitUntil([this, until] {
        return !justVideo || !HttpNetWork::isLogin || engine::Time::realtimeSinceStartup() >= until;
    });
    // The answer has already finished the unlock; finishing again would advance newestLevel a
    // second time.
    if (!justVideo) co_return;
    engine::Debug::LogWarning("MapWindow: no answer to the level upload; the unlock stays on the device");
    FinishVideoUnlock();
}

void MapWindow::OnUploadComplete(const MsgData&) {
    // Uploads that did not come from a video unlock are ignored.
    if (justVideo) FinishVideoUnlock();
}

// Callers check or have just set justVideo, so this runs once per unlock. With newestLevel 7 it
// redraws 7, the opened 8, and 9, which is now next in line for a video, then moves newestLevel to
// 8. InitLevel skips numbers beyond the list, so the end of the path needs no special case.
void MapWindow::FinishVideoUnlock() {
    InitLevel(newestLevel);
    InitLevel(newestLevel + 1);
    if (newestLevel < MaxLevel) {
        InitLevel(newestLevel + 2);
        ++newestLevel;
    }
    justVideo = false;
    waiting_.End();
}

