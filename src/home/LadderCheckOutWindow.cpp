/*
 * Shows how the last ladder week ended and grants its chest once the server has accepted the
 * claim. Start runs Init, which reads RankCache and DataCache and picks one of two layouts: the
 * chest with Claim, or the group list with OK, where the week counts as seen at once. A claim runs
 * from OnClickClaim through the request to OnClaimResponse, which either grants and reveals the
 * chest or offers a retry that starts again at OnClickClaim. Closing shrinks the body and then
 * sends a message to whoever waits for the window to end.
 */
#include "home/LadderCheckOutWindow.h"

#include "data/DataCache.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "home/LadderGroupList.h"
#include "home/LadderPackWindow.h"
#include "home/RankCache.h"
#include "home/RankPage.h"
#include "net/HttpNetWork.h"
#include "rewards/ChestGrant.h"
#include "rewards/ChestPopups.h"
#include "shell/MessageDefine.h"
#include "shell/ResourcesPathGetter.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::LocalizationManager;

namespace {
// The claim has its own 15 s time-out; the hold only guards against a lost callback.
constexpr float kClaimWaitLimit = 20.0f;
constexpr const char* kWhere = "LadderCheckOutWindow: claim";
}  // namespace

// The user id is part of the key, so two accounts on one device each keep their own seen week.
std::string LadderCheckOutWindow::SeenWeekKey() {
    return "ladder_current_week_" + UserData::GetInstance()->user_id;
}

// The kind is the quality plus 2, kept only within 1 to kBoxLevelCount. Quality 0 gives kind 2 and
// -1 gives 1, while -2 would give 0 and so falls back to Green.
int LadderCheckOutWindow::RevealKind(int quality) {
    const int kind = quality + 2;
    return kind >= 1 && kind <= kBoxLevelCount ? kind : static_cast<int>(BoxLevel::Green);
}

// The week itself is stored, not a flag, so the stored value no longer matches once `current_week`
// moves on.
void LadderCheckOutWindow::MarkWeekSeen() {
    engine::PlayerPrefs::SetString(SeenWeekKey(), DataCache::Instance()->current_week);
}

OpenBoxReward LadderCheckOutWindow::GrantClaim(const OpenBoxData& claimed) {
    const std::string id = std::to_string(ladderData->ladder_info.rank_reward_id);
    // The chest, the balances and the seen week land together, or none of them.
    Grant grant("ladder reward " + id);
    grant.Settles("ladder:" + id);
    DataCache::Instance()->LadderReceiveStatus = 1;
    const OpenBoxReward shown = ChestGrant::Grant(claimed, ChestGrant::Cash::FromAnswer, kWhere);
    MarkWeekSeen();
    // The commit has to stay last: a change made after it would not be part of the grant.
    grant.Commit();
    return shown;
}

// Accepts null, so a template may leave out any part that is switched through here.
void LadderCheckOutWindow::SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void LadderCheckOutWindow::Start() {
    BaseWindow::Start();
    Init();
}

void LadderCheckOutWindow::Init() {
    RankCache* cache = RankCache::Instance();
    DataCache* data = DataCache::Instance();
    ladderData = cache->rankCheckOutData;
    // An empty record stands in for a missing one, so the code below and OnClickClaim can read it
    // without a check. Its empty `rank` leads to the branch without a chest.
    if (!ladderData) ladderData = std::make_shared<RankLevelData>();

    const int level = data->currentRule ? data->currentRule->ladder_level : 0;
    if (ladderName) ladderName->SetText(ResourcesPathGetter::GetLadderName(level));
    if (ladderIncome)
        ladderIncome->SetText("+" + std::to_string(data->currentRule ? data->currentRule->income_add : 0) + "%");
    RankPage::ShowBadge(ladderIcon, level);
    if (level != 0) {
        SetShown(ladderFrame ? ladderFrame->gameObject() : nullptr, true);
        if (ladderFrame)
            ladderFrame->SetSprite(engine::Resources::Load<engine::Sprite>(ResourcesPathGetter::GetLadderFrame(level)));
        if (ladderHead)
            ladderHead->SetSprite(engine::Resources::Load<engine::Sprite>(ResourcesPathGetter::GetLadderHead(level)));
    } else {
        SetShown(ladderFrame ? ladderFrame->gameObject() : nullptr, false);
        if (ladderHead) ladderHead->SetSprite(engine::Resources::Load<engine::Sprite>("head/head_16"));
    }

    // Status 0 is a drop and shows the down arrow, 1 means stayed and shows none, and any other
    // value shows the up arrow.
    const int status = ladderData->ladder_info.ladder_status;
    SetShown(up ? up->gameObject() : nullptr, status != 1 && status != 0);
    SetShown(down ? down->gameObject() : nullptr, status == 0);
    // Must follow the two lines above, because ArrowAnim skips an arrow that is inactive.
    ArrowAnim();

    const std::string place = LocalizationManager::GetTranslation("My Ranking") + ": ";
    bool chest = false;
    if (!ladderData->rank.empty()) {
        if (ladderRank) ladderRank->SetText(place + std::to_string(ladderData->ladder_info.rank_current));
        const RankCellData* own = OwnLadderRow(*ladderData);
        if (own && own->rank_reward_box_id != 0) {
            chest = true;
            ownQuality_ = own->rank_reward_box_quality;
            if (boxPanel) {
                boxPanel->slot = own->rand_reward_box_item;
                // The panel may have drawn before the window: draw it with its chest now.
                boxPanel->Init();
            }
        }
    } else {
        // The check-out came without rows, so this week's group fills in. `ladderData` is usually
        // the record RankCache holds, so the rows are then in the cached record too. The place
        // shown is also this week's, and no chest is offered.
        if (cache->rankLevelData) ladderData->rank = cache->rankLevelData->rank;
        const int current = cache->rankLevelData ? cache->rankLevelData->ladder_info.rank_current : 0;
        if (ladderRank) ladderRank->SetText(place + std::to_string(current));
    }
    SetShown(boxPanel ? boxPanel->gameObject() : nullptr, chest);
    SetShown(btnRank, chest);
    SetShown(btnBack, chest);
    SetShown(btnClaim, chest);
    SetShown(rankPanel, !chest);
    SetShown(btnOK, !chest);
    // Nothing to claim: seeing the result is all there is to the week.
    if (!chest) MarkWeekSeen();
}

void LadderCheckOutWindow::ArrowAnim() {
    for (engine::RectTransform* arrow : {up, down}) {
        if (!arrow || !arrow->gameObject()->activeSelf()) continue;
        const float y = arrow->anchoredPosition().y;
        auto seq = engine::DOTween::Sequence();
        // One round goes 40 up in 0.3 s, 80 down in 0.6 s and 40 up in 0.3 s: the same speed
        // throughout, ending where it began, so the endless loop has no jump.
        seq->Append(engine::DOAnchorPosY(arrow, y + 40, 0.3f)->SetEase(engine::Ease::Linear));
        seq->Append(engine::DOAnchorPosY(arrow, y - 40, 0.6f)->SetEase(engine::Ease::Linear));
        seq->Append(engine::DOAnchorPosY(arrow, y, 0.3f)->SetEase(engine::Ease::Linear));
        seq->SetLoops(-1)->SetTarget(arrow);
    }
}

void LadderCheckOutWindow::OnClickLastRank() {
    SetShown(boxPanel ? boxPanel->gameObject() : nullptr, false);
    SetShown(rankPanel, true);
}

void LadderCheckOutWindow::OnClickBack() {
    SetShown(boxPanel ? boxPanel->gameObject() : nullptr, true);
    SetShown(rankPanel, false);
}

void LadderCheckOutWindow::OnClickOK() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void LadderCheckOutWindow::OnClickClaim() {
    waiting_.Begin(kClaimWaitLimit);
    HttpNetWork::GetInstance()->ReceiveLadderReward(std::to_string(ladderData->ladder_info.rank_reward_id),
                                                    NetCallback(this, [this](NetResponse r) { OnClaimResponse(r); }));
}

void LadderCheckOutWindow::OnClaimResponse(const NetResponse& response) {
    // The hold ends before the answer is looked at, so neither the retry question nor the reveal
    // opens under it. A retry begins a new hold.
    waiting_.End();
    OpenBoxData claimed;
    if (!ChestGrant::Read(response, claimed, kWhere, ChestGrant::Cash::FromAnswer)) {
        // The player may leave without the chest; the week stays unseen so it is offered again.
        SetShown(btnOK, true);
        // The player can close the window with OK while the question is open. The handle then
        // gives null and Retry does nothing, where a plain pointer would dangle.
        engine::Handle<LadderCheckOutWindow> self(this);
        TipsDoubleButtonWindow::Ask(response.Error, LocalizationManager::GetTranslation("Cancel"),
                                    LocalizationManager::GetTranslation("Retry"), {}, [self] {
                                        if (LadderCheckOutWindow* w = self.Get()) w->OnClickClaim();
                                    });
        return;
    }
    const OpenBoxReward shown = GrantClaim(claimed);
    SetShown(btnClaim, false);
    SetShown(btnOK, true);
    // The quality was noted by Init from the own row; the amounts are those the grant returned.
    ChestPopups::Reveal(RevealKind(ownQuality_), shown);
}

engine::Routine LadderCheckOutWindow::ExitAnimatoion() {
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
    if (bg) {
        engine::DOScale(bg, 0.0f, 0.5f)->SetEase(engine::Ease::OutQuad);
        if (rankPos) engine::DOMove(bg, rankPos->position(), 0.58f)->SetEase(engine::Ease::OutSine);
    }
    // The wait outlasts both tweens, 0.5 s and 0.58 s, so the body has arrived before the exit
    // goes on. A longer tween needs a longer wait.
    co_await engine::WaitForSeconds(0.7f);
}

void LadderCheckOutWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    UnsafeMsgCenter::Send(MessageDefine::Msg_LadderClose);
}
