/*
 * Takes one weekly board from loading to display and switches between its views, with `rankType`
 * picking the cache slot, the stored time and the message. OnEnable either hands a fresh cached
 * board to ShowBoard or sends a request, whose answer reaches the same ShowBoard through OnAnswer.
 * An answer carries only success or failure, so the board must already be in RankCache when it
 * arrives. ShowBoard stores the record before it calls Init, which reads it.
 */
#include "home/RankNationalPage.h"

#include "engine/Format.h"
#include "engine/Time.h"
#include "home/RankBoardList.h"
#include "home/RankCache.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"

using M = MessageDefine;

// The builder sets `rankType` only after adding this component, so both answers are listened for
// here and the handlers drop the other kind.
void RankNationalPage::Awake() {
    Listen(M::Msg_RequestNationalInfoComplete, &RankNationalPage::OnGetNationalRankInfo);
    Listen(M::Msg_RequestGlobalInfoComplete, &RankNationalPage::OnGetGlobalRankInfo);
}

// OnEnable returns early until `started` is set, so Start calls it by hand to begin the first
// load.
void RankNationalPage::Start() {
    started = true;
    if (canvas) canvas->SetInteractable(false);
    OnEnable();
}

// A plain disable sets the flag too, so it means that answers must not draw; OnEnable clears it.
void RankNationalPage::OnDisable() {
    isDetroy = true;
}

void RankNationalPage::OnDestroy() {
    isDetroy = true;
}

void RankNationalPage::SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

std::shared_ptr<RankData> RankNationalPage::Cached() const {
    RankCache* cache = RankCache::Instance();
    return rankType == 1 ? cache->globalData : cache->nationalData;
}

float RankNationalPage::StoredMoment() const {
    return rankType == 1 ? TimeManager::SetGlobalRankMoment : TimeManager::SetNationalRankMoment;
}

void RankNationalPage::OnEnable() {
    isDetroy = false;
    if (!started) return;
    SetShown(rankPage ? rankPage->gameObject() : nullptr, false);
    SetShown(lastPage ? lastPage->gameObject() : nullptr, false);
    SetShown(rulePage, false);
    SetShown(waiting, true);
    std::shared_ptr<RankData> cached = Cached();
    // A board stored at 100 s is reused at 129 s; at 130 s the difference is 30 and a new request
    // goes out.
    if (cached && engine::Time::realtimeSinceStartup() - StoredMoment() < kReuseSeconds) {
        // A page made again within the reuse window has lists that never saw the board: hand it over.
        ShowBoard(std::move(cached));
        return;
    }
    RequestRank();
}

void RankNationalPage::RequestRank() {
    if (!HttpNetWork::isLogin) return;
    UnsafeMsgCenter::Send(rankType != 0 ? M::Msg_RequestGlobalInfo : M::Msg_RequestNationalInfo);
}

void RankNationalPage::OnGetNationalRankInfo(bool ok) {
    if (rankType == 1) return;
    OnAnswer(ok);
}

void RankNationalPage::OnGetGlobalRankInfo(bool ok) {
    if (rankType == 0) return;
    OnAnswer(ok);
}

void RankNationalPage::OnAnswer(bool ok) {
    if (isDetroy) return;
    if (!ok) {
        SetShown(waiting, false);
        if (canvas) canvas->SetInteractable(true);
        return;
    }
    if (!gameObject()->activeInHierarchy()) return;
    if (std::shared_ptr<RankData> board = Cached()) ShowBoard(std::move(board));
}

void RankNationalPage::ShowBoard(std::shared_ptr<RankData> board) {
    rankData = std::move(board);
    SetShown(waiting, false);
    if (canvas) canvas->SetInteractable(true);
    if (rankPage) rankPage->SetDirty(rankData);
    // Last week's list gets the record now, since ShowLastWeek only switches what is visible.
    if (lastPage) lastPage->SetDirty(rankData);
    Init();
    ShowCurWeek();
}

void RankNationalPage::Init() {
    if (!rankData) return;
    for (size_t i = 0; i < rewards.size(); ++i) {
        if (!rewards[i]) continue;
        // A board with fewer prizes leaves the missing places blank.
        rewards[i]->SetText(i < rankData->reward.size() ? engine::Format("{0:N0}", rankData->reward[i]) : "");
    }
}

// The countdown belongs to the window and ShowRulePage hides it, so both list views have to turn
// it on again.
void RankNationalPage::ShowCurWeek() {
    SetShown(resetTimeObj, true);
    SetShown(rankPage ? rankPage->gameObject() : nullptr, true);
    SetShown(lastPage ? lastPage->gameObject() : nullptr, false);
    SetShown(rulePage, false);
}

void RankNationalPage::ShowLastWeek() {
    SetShown(resetTimeObj, true);
    SetShown(lastPage ? lastPage->gameObject() : nullptr, true);
    SetShown(rankPage ? rankPage->gameObject() : nullptr, false);
    SetShown(rulePage, false);
}

void RankNationalPage::ShowRulePage() {
    SetShown(resetTimeObj, false);
    SetShown(rankPage ? rankPage->gameObject() : nullptr, false);
    SetShown(lastPage ? lastPage->gameObject() : nullptr, false);
    SetShown(rulePage, true);
}

// Returns true after stepping back to this week, and false when it changed nothing.
bool RankNationalPage::OnBack() {
    const bool away = (lastPage && lastPage->gameObject()->activeInHierarchy()) ||
                      (rulePage && rulePage->activeInHierarchy());
    if (!away) return false;
    ShowCurWeek();
    return true;
}
