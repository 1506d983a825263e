/*
 * Draws the ladder tab from the ladder record in RankCache, where a division of -1 stands for a
 * locked ladder. OnEnable resets the views, then requests the record, shows the locked view,
 * reveals a list that is already filled, or runs OnGetRankInfo directly as if an answer had come.
 * OnGetRankInfo copies the cached record, passes it to the list and lets Init draw the header and
 * pick the view.
 */
#include "home/RankPage.h"

#include "data/DataCache.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "home/LadderGroupList.h"
#include "home/RankCache.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/ResourcesPathGetter.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {
constexpr float kReuseSeconds = 30.0f;
}

// The decorations are found by name under the icon. Each call sets all three, so going from
// division 5 to 2 also turns "ladder_5" off; a missing child is skipped.
void RankPage::ShowBadge(engine::Image* icon, int level) {
    if (!icon) return;
    icon->SetSprite(engine::Resources::Load<engine::Sprite>(ResourcesPathGetter::GetLadderIcon(level)));
    for (int d = 4; d <= 6; ++d)
        if (engine::Transform* child = icon->transform()->Find("ladder_" + std::to_string(d)))
            child->gameObject()->SetActive(level > 3 && d == level);
}

void RankPage::Awake() {
    Listen(MessageDefine::Msg_RequestRankInfoComplete, &RankPage::OnGetRankInfo);
}

void RankPage::OnDestroy() {
    isDetroy = true;
}

void RankPage::Start() {
    started = true;
    OnEnable();
}

void RankPage::SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void RankPage::OnEnable() {
    isDetroy = false;
    if (!started) return;
    SetShown(iconObj, false);
    SetShown(resetTimeObj, false);
    SetShown(rankPage ? rankPage->gameObject() : nullptr, false);
    SetShown(rulePage, false);
    SetShown(waiting, true);
    RankCache* cache = RankCache::Instance();
    DataCache* data = DataCache::Instance();
    if (!cache->rankLevelData ||
        engine::Time::realtimeSinceStartup() - TimeManager::SetRankLevelMoment >= kReuseSeconds) {
        RequestRank();
        return;
    }
    // The locked case is tested before the list is looked at, because the branch below would show
    // the list whatever the division is.
    if (cache->rankLevelData->ladder_info.ladder_level == -1) {
        ShowLocked();
        return;
    }
    // A filled list only needs to be made visible. Just after an unlock the header must be drawn
    // as well, so that case goes through OnGetRankInfo, and the flag is cleared afterwards to make
    // the redraw happen once.
    if (!data->UnlockJustNow && rankPage && !rankPage->IsDataNull()) {
        SetShown(waiting, false);
        SetShown(iconObj, true);
        ShowCurWeek();
        return;
    }
    engine::Debug::Log("RankPage: the ladder tab draws the cached ladder");
    OnGetRankInfo(true);
    data->UnlockJustNow = false;
}

void RankPage::RequestRank() {
    if (HttpNetWork::isLogin) UnsafeMsgCenter::Send(MessageDefine::Msg_RequestRankInfo);
}

void RankPage::OnGetRankInfo(bool ok) {
    if (isDetroy) return;
    if (!ok) {
        SetShown(waiting, false);
        if (canvas) canvas->SetInteractable(true);
        return;
    }
    // There is no OnDisable here, so this check is what drops an answer for a hidden tab; the next
    // OnEnable looks at the cache again.
    if (!gameObject()->activeInHierarchy()) return;
    rankData = RankCache::Instance()->rankLevelData;
    SetShown(waiting, false);
    if (canvas) canvas->SetInteractable(true);
    if (rankPage) rankPage->SetDirty(rankData);
    Init();
}

void RankPage::ShowLocked() {
    SetShown(waiting, false);
    SetShown(iconObj, false);
    SetShown(rankPage ? rankPage->gameObject() : nullptr, false);
    SetShown(rulePage, false);
    SetShown(resetTimeObj, false);
    SetShown(lockObj, true);
}

void RankPage::Init() {
    if (!rankData) return;
    const int level = rankData->ladder_info.ladder_level;
    if (level == -1) {
        ShowLocked();
        return;
    }
    SetShown(iconObj, true);
    SetShown(lockObj, false);
    if (rankLevelName) rankLevelName->SetText(ResourcesPathGetter::GetLadderName(level));
    ShowBadge(rankLevelIcon, level);
    const std::vector<LadderRule>& rules = DataCache::Instance()->rules;
    // Label, rule and division share one index: `income_add` 15 in rules[2] gives "+15%" in the
    // third label.
    for (size_t i = 0; i < buffs.size(); ++i) {
        if (!buffs[i]) continue;
        // A division the rules lack shows no bonus.
        buffs[i]->SetText(i < rules.size() ? "+" + std::to_string(rules[i].income_add) + "%" : "");
    }
    // An open rules view stays open when new data arrives.
    if (!(rulePage && rulePage->activeSelf())) ShowCurWeek();
}

void RankPage::ShowCurWeek() {
    SetShown(resetTimeObj, true);
    SetShown(rankPage ? rankPage->gameObject() : nullptr, true);
    SetShown(rulePage, false);
}

void RankPage::ShowRulePage() {
    SetShown(rankPage ? rankPage->gameObject() : nullptr, false);
    SetShown(rulePage, true);
}

bool RankPage::OnBack() {
    if (!(rulePage && rulePage->activeInHierarchy())) return false;
    ShowCurWeek();
    return true;
}
