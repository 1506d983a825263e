/*
 * Walks through a batch of chests card by card, from an answer that Reveal hands to the window.
 * OnEnter flattens each chest into a list of cards; OpenChest opens a landed chest, ShowNextCard
 * deals one card and starts the timer for the next, and NextChest drops in the following chest,
 * whose Landed starts the cycle again. curBox and curCard mark the place, while merged and cards
 * gather the small cards that StartSummary lays out. Only one timer should be pending, which is
 * why a tap stops all coroutines before it moves on.
 */
#include "rewards/OpenBatchBoxWindow.h"

#include <algorithm>
#include <string>

#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "rewards/OpenBoxCardTemplates.h"
#include "rewards/OpenBoxCoinPanel.h"
#include "rewards/OpenBoxEquipPanel.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

namespace {

void SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

bool EffectsOn() {
    SoundManager* sound = SoundManager::GetInstance();
    return sound && sound->isEffectOpen();
}

}  // namespace

void OpenBatchBoxWindow::Reveal(BoxLevel kind, const BatchBoxList& answer, int64_t coinsBefore,
                                std::map<int, int> origin) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // OnEnter builds its card lists from rewardList, so these fields have to be filled before it
    // runs; the lambda holds copies so that it doesn't depend on the caller's arguments staying
    // alive.
    ui->Show(UIWindowName::OpenBatchBox, true, [kind, answer, coinsBefore, origin](BaseWindow* w) {
        if (auto* batch = dynamic_cast<OpenBatchBoxWindow*>(w)) {
            batch->box = static_cast<int>(kind);
            batch->rewardList = answer;
            batch->UserCoin = coinsBefore;
            batch->itemOrigin = origin;
        }
    });
}

int OpenBatchBoxWindow::Chests() const {
    return std::max(boxnum, static_cast<int>(rewardList.list.size()));
}

void OpenBatchBoxWindow::OnEnter() {
    OpenBoxWindow::OnEnter();
    raisedSummary = true;
    const int n = Chests();
    singleBoxReward.assign(n, 0);
    batchDatas.assign(n, {});
    totalReward = 0;
    for (size_t i = 0; i < rewardList.list.size(); ++i) {
        for (const BatchBoxOneCard& item : rewardList.list[i].reward) {
            // An item of count 3 that brings 50 coins becomes two cards, {800, 50} and then the
            // item, and both count in singleBoxReward.
            if (item.coin > 0) batchDatas[i].push_back({800, item.coin, false});
            batchDatas[i].push_back({item.id, item.count, item.first_get});
        }
        singleBoxReward[i] = static_cast<int>(batchDatas[i].size());
        totalReward += singleBoxReward[i];
    }
    curBox = 0;
    curCard = 0;
    firstTouch = true;
    allOver = false;
    isShowing = false;
    merged.clear();
    cardNum->SetText(std::to_string(singleBoxReward[0]));
    SetShown(boxNumtxt ? boxNumtxt->gameObject() : nullptr, false);
}

void OpenBatchBoxWindow::EnterEvent() {
    if (boxNumtxt) {
        boxNumtxt->gameObject()->SetActive(true);
        boxNumtxt->SetText("x" + std::to_string(Chests() - curBox));
    }
    SetShown(openTxt, true);
    const int kind = Kind();
    UnsafeMsgCenter::Send(MessageDefine::PLAY_EFFECT, MicData(kind == 5 || kind > 6 ? "box_down_high" : "box_out", false));
}

void OpenBatchBoxWindow::OnDidEnter() {
    Landed();
}

void OpenBatchBoxWindow::Landed() {
    EnterEvent();
    canvasGroup->SetInteractable(true);
    bgTrigger->SetInteractable(true);
    shadow->SetInteractable(true);
    if (totalReward == 0) {
        // Nothing in any chest: straight to the OK.
        SetShown(openTxt, false);
        allOver = true;
        StartSummary();
        return;
    }
    // Later chests open on a timer; firstTouch is set again so that a tap during the wait goes to
    // OpenChest, not ShowNextCard.
    if (curBox > 0) {
        firstTouch = true;
        StartCoroutine(AutoOpen());
    }
}

engine::Routine OpenBatchBoxWindow::AutoOpen() {
    co_await engine::WaitForSeconds(kAutoOpen);
    OpenChest();
}

void OpenBatchBoxWindow::OnClickBox() {
    if (allOver) {
        if (isShowing) return;
        UnsafeMsgCenter::Send(MessageDefine::Msg_CardFlyAway);
        StopAllCoroutines();
        StartSummary();
        return;
    }
    SetShown(openTxt, false);
    // Drops the pending AutoOpen or Advance, which would otherwise fire after this tap and move
    // the reveal on a second time.
    StopAllCoroutines();
    UnsafeMsgCenter::Send(MessageDefine::Msg_CardFlyAway);
    if (!firstTouch)
        ShowNextCard();
    else
        OpenChest();
}

void OpenBatchBoxWindow::OpenChest() {
    firstTouch = false;
    SetShown(openTxt, false);
    if (curBox >= Chests()) {
        allOver = true;
        SetShown(cardNumObj, false);
        StartSummary();
        return;
    }
    const int kind = Kind();
    if (kind <= static_cast<int>(boxSpOpen.size())) boxImg->SetSprite(boxSpOpen[kind - 1]);
    SetShown(parOpen, true);
    SetShown(Bg, true);
    SetShown(cardNumObj, true);
    ShowNextCard();
}

void OpenBatchBoxWindow::ShowNextCard() {
    const std::vector<OpenBoxOneCard>& chest = batchDatas[curBox];
    // Reached once more after the last card, and at once for an empty chest: the position moves to
    // the next chest's first card.
    if (curCard >= static_cast<int>(chest.size())) {
        curCard = 0;
        ++curBox;
        NextChest();
        return;
    }
    if (EffectsOn() && audioSource) audioSource->Play();
    SetShown(parSmoke, true);
    currentData = chest[curCard];
    cardNum->SetText(std::to_string(chest.size() - curCard - 1));
    currentShowObj = OpenBoxCardTemplates::MakeBigCard(showRoot, currentData);
    if (currentData.id == 800) {
        // The running balance is read before this card's coins are added: from 1000, a card of 50
        // counts to 1050 and the next coin card starts at 1050.
        if (auto* coin = currentShowObj->GetComponent<OpenBoxCoinPanel>()) coin->from = UserCoin;
        UserCoin += currentData.count;
    } else if (currentData.id != 900) {
        // An id absent from itemOrigin is inserted as 0, so its first card counts from 0.
        if (auto* equip = currentShowObj->GetComponent<OpenBoxEquipPanel>()) equip->from = itemOrigin[currentData.id];
        itemOrigin[currentData.id] += currentData.count;
    }
    if (auto found = merged.find(currentData.id); found != merged.end()) {
        // The small card is still inactive and hasn't run Start, so changing its data is enough
        // for it to show the sum.
        found->second->data.count += currentData.count;
    } else {
        OpenBoxCard* small = OpenBoxCardTemplates::MakeSmallCard(cardRoot, currentData);
        small->gameObject()->SetActive(false);
        merged[currentData.id] = small;
        cards.push_back(small);
    }
    ++curCard;
    StartCoroutine(Advance(curCard >= static_cast<int>(chest.size()) ? kAfterLastCard : kAutoAdvance));
}

engine::Routine OpenBatchBoxWindow::Advance(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Goes out before the next card is made; a new card listens at once and would leave with the
    // old one.
    UnsafeMsgCenter::Send(MessageDefine::Msg_CardFlyAway);
    ShowNextCard();
}

void OpenBatchBoxWindow::NextChest() {
    if (curBox >= Chests()) {
        allOver = true;
        SetShown(cardNumObj, false);
        StartSummary();
        return;
    }
    SetShown(openTxt, true);
    SetShown(boxNumtxt ? boxNumtxt->gameObject() : nullptr, false);
    const int kind = Kind();
    if (kind <= static_cast<int>(boxSps.size())) boxImg->SetSprite(boxSps[kind - 1]);
    SetShown(parOpen, false);
    SetShown(Bg, false);
    SetShown(cardNumObj, false);
    cardNum->SetText(std::to_string(singleBoxReward[curBox]));
    // A tap during the fall would stop DropIn and Landed would not run, so input stays off until
    // Landed restores it.
    canvasGroup->SetInteractable(false);
    bgTrigger->SetInteractable(false);
    shadow->SetInteractable(false);
    StartCoroutine(DropIn());
}

engine::Routine OpenBatchBoxWindow::DropIn() {
    if (chestRoot) {
        // The resting place is read before the chest is lifted 900 units, so the tween ends
        // exactly where it stood.
        const engine::Vector2 at = chestRoot->anchoredPosition();
        chestRoot->SetAnchoredPosition({at.x, at.y + 900});
        auto drop = engine::DOAnchorPosY(chestRoot, at.y, kDrop);
        drop->SetEase(engine::Ease::OutBounce);
        co_await engine::WaitForCompletion(drop);
    }
    Landed();
}

void OpenBatchBoxWindow::StartSummary() {
    // Set first so that taps no longer get through OnClickBox, which would otherwise start the
    // summary twice.
    isShowing = true;
    SetShown(boxNumtxt ? boxNumtxt->gameObject() : nullptr, false);
    posTemp.clear();
    const int total = static_cast<int>(cards.size());
    for (int i = 0; i < total; ++i) posTemp.push_back(OpenBoxCardTemplates::MakeMarker(cardRoot, i, total));
    StartCoroutine(Summary());
}

namespace {

void BuildOpenBatchBox(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<OpenBatchBoxWindow>(root);
    OpenBoxWindow::BuildTemplate(w, root);
    w->boxNumtxt = WindowFactory::Label("boxNumtxt", w->chestRoot, {200, 80}, 52, "", {-170, w->shadowPos3 + 140});
}

}  // namespace

REGISTER_WINDOW(OpenBatchBox, BuildOpenBatchBox);
