/*
 * Plays the reveal of one opened chest as a queue that empties into a summary. OnEnter turns
 * rewardData into records in datas; ShowNext takes one off the front, shows it big and keeps a
 * hidden small copy with its marker; Summary then deals those copies out. A tap and the
 * AutoAdvance timer drive the same steps, so allOver (queue empty) and isShowing (summary started)
 * decide what either may still do. BuildTemplate must have filled the widget pointers and pictures
 * before OnEnter runs.
 */
#include "rewards/OpenBoxWindow.h"

#include <string>

#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "rewards/OpenBoxCardTemplates.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

namespace {


void PlayEffect(const char* clip) {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData(clip, false));
}

// A missing SoundManager counts as effects off. ShowNext needs this test because it plays
// audioSource directly instead of sending PLAY_EFFECT.
bool EffectsOn() {
    SoundManager* sound = SoundManager::GetInstance();
    return sound && sound->isEffectOpen();
}

void SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// Keeps the value inside 1..11, so that kind - 1 can index the chest pictures: box 0 or 12 gives
// 3, box 11 stays 11.
int OpenBoxWindow::Kind() const {
    return box >= 1 && box <= kBoxLevelCount ? box : static_cast<int>(BoxLevel::Green);
}

// Builds the queue and resets the flags. Coins 50, cash 0 and two equipment cards give three
// records, id 800 first and then the two cards, with totalReward 3; a zero amount gets no card.
void OpenBoxWindow::OnEnter() {
    datas.clear();
    totalReward = 0;
    if (rewardData.coin > 0) {
        datas.push_back({800, rewardData.coin, false});
        ++totalReward;
    }
    if (rewardData.cash > 0) {
        datas.push_back({900, rewardData.cash, false});
        ++totalReward;
    }
    for (const OpenBoxOneCard& card : rewardData.cards) datas.push_back(card);
    // Stays fixed from here on while datas shrinks: Revealed() is the difference of the two, and
    // Summary picks its height by it.
    totalReward += static_cast<int>(rewardData.cards.size());
    firstTouch = true;
    // An empty chest counts as fully revealed at once, which keeps the tap prompt hidden in
    // EnterEvent and lets OnBack reach OK.
    allOver = totalReward == 0;
    isShowing = false;
    const int kind = Kind();
    if (kind <= static_cast<int>(boxSps.size())) boxImg->SetSprite(boxSps[kind - 1]);
    cardNum->SetText(std::to_string(totalReward));
    SetShown(cardNumObj, false);
    SetShown(highLight, kind > 6);
    SetShown(lowLight, kind <= 6);
    SetShown(Ok, false);
    SetShown(Gettxt ? Gettxt->gameObject() : nullptr, false);
    SetShown(openTxt, false);
    SetShown(Bg, false);
    if (openTxt) {
        // The tween starts from the current scale, so this sets the low end of the pulse: 0.9 to
        // 1.1 in one second and back in the next, without end.
        openTxt->transform()->SetLocalScale(engine::Vector3(0.9f, 0.9f, 0.9f));
        engine::DOScale(openTxt->transform(), 1.1f, 1.0f)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    // Both tap areas stay off until OnDidEnter, so that no tap on them takes a card while the
    // chest is still landing.
    bgTrigger->SetInteractable(false);
    shadow->SetInteractable(false);
}

void OpenBoxWindow::EnterEvent() {
    SetShown(openTxt, !allOver);
    const int kind = Kind();
    // The high sound does not follow the light: kind 5 has it with lowLight, kind 6 has lowLight
    // and box_out, and kinds 7 to 11 have it with highLight.
    PlayEffect(kind == 5 || kind > 6 ? "box_down_high" : "box_out");
}

void OpenBoxWindow::OnDidEnter() {
    // The chest has landed at the end of the fade.
    EnterEvent();
    bgTrigger->SetInteractable(true);
    shadow->SetInteractable(true);
    // Nothing to reveal: the summary (empty) goes straight to its OK.
    if (totalReward == 0) {
        // Set before the routine starts, so that a tap during its waits returns at once from
        // OnClickBox instead of starting a second summary.
        isShowing = true;
        StartCoroutine(Summary());
    }
}

// Stopping the old timer matters because it would otherwise fire while the new card is up and cut
// its 4 seconds short. The fly-away message goes out before ShowNext makes the next card, so it is
// meant for the card on show and not the new one.
void OpenBoxWindow::OnClickBox() {
    if (isShowing) return;
    if (!allOver) {
        SetShown(openTxt, false);
        StopAllCoroutines();
        UnsafeMsgCenter::Send(MessageDefine::Msg_CardFlyAway);
        ShowNext();
        return;
    }
    isShowing = true;
    UnsafeMsgCenter::Send(MessageDefine::Msg_CardFlyAway);
    StopAllCoroutines();
    StartCoroutine(Summary());
}

void OpenBoxWindow::ShowAll() {
    if (isShowing) return;
    isShowing = true;
    StopAllCoroutines();
    UnsafeMsgCenter::Send(MessageDefine::Msg_CardFlyAway);
    StartCoroutine(Summary());
}

// Runs from a tap or from AutoAdvance. Since AutoAdvance is itself started at the end of this
// method, the first card waits for a tap.
void OpenBoxWindow::ShowNext() {
    if (datas.empty()) return;
    if (EffectsOn() && audioSource) audioSource->Play();
    SetShown(openTxt, false);
    const int kind = Kind();
    // Done once per chest: the open picture, Bg and the counter stay up for the later cards, which
    // bring the smoke instead.
    if (firstTouch) {
        firstTouch = false;
        if (kind <= static_cast<int>(boxSpOpen.size())) boxImg->SetSprite(boxSpOpen[kind - 1]);
        SetShown(parOpen, true);
        SetShown(Bg, true);
        SetShown(cardNumObj, true);
    } else {
        SetShown(parSmoke, true);
    }
    currentData = datas.front();
    datas.pop_front();
    // Counts what is left after this card: of three cards the first shows 2, the second 1, and the
    // third hides the counter.
    cardNum->SetText(std::to_string(datas.size()));
    if (datas.empty()) {
        allOver = true;
        SetShown(cardNumObj, false);
    }
    currentShowObj = OpenBoxCardTemplates::MakeBigCard(showRoot, currentData);
    // The small copy comes from the same record and stays inactive until Summary deals it. cards
    // and posTemp must grow together, because Summary pairs them by index; the marker's index is
    // the size before the push, so 0 for the first card.
    OpenBoxCard* small = OpenBoxCardTemplates::MakeSmallCard(cardRoot, currentData);
    small->gameObject()->SetActive(false);
    cards.push_back(small);
    posTemp.push_back(OpenBoxCardTemplates::MakeMarker(cardRoot, static_cast<int>(posTemp.size()), totalReward));
    StartCoroutine(AutoAdvance());
}

// Does what a tap does but cancels nothing, since this routine is the pending timer and ends right
// after ShowNext has started its successor. Three cards left alone take 12 seconds from the first
// tap to the summary.
engine::Routine OpenBoxWindow::AutoAdvance() {
    co_await engine::WaitForSeconds(kAutoAdvance);
    UnsafeMsgCenter::Send(MessageDefine::Msg_CardFlyAway);
    if (allOver) {
        isShowing = true;
        StartCoroutine(Summary());
    } else {
        ShowNext();
    }
}

// OK appears last, so the window cannot be closed halfway through the deal. With three cards that
// is 0.5 s for the move, 3 x 0.4 s and 0.2 s: 1.9 s in all.
engine::Routine OpenBoxWindow::Summary() {
    SetShown(Bg, false);
    if (EffectsOn()) PlayEffect("box_down_high");
    // Four cards or more move the chest from 239 to 379 and the title from 61 to 201. With fewer,
    // and raisedSummary off, both targets equal the positions set in BuildTemplate.
    const float lift = raisedSummary || totalReward > 3 ? addPos : 0.0f;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(shadow->transform()))
        engine::DOAnchorPosY(rt, shadowPos3 + lift, 0.5f)->SetEase(engine::Ease::Linear);
    if (Gettxt) engine::DOAnchorPosY(Gettxt, getPos3 + lift, 0.5f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.5f);
    SetShown(Gettxt ? Gettxt->gameObject() : nullptr, true);
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i]->gameObject()->SetActive(true);
        // Passing false keeps the local placement, so the card sits relative to its marker instead
        // of holding its old place on screen.
        cards[i]->transform()->SetParent(posTemp[i]->transform(), false);
        co_await engine::WaitForSeconds(kDeal);
    }
    co_await engine::WaitForSeconds(0.2f);
    SetShown(Ok, true);
}

// currentData is the record ShowNext took last. Every id but 800 takes the cash branch.
void OpenBoxWindow::OnFirstArrive(const MsgData& payload) {
    UnsafeMsgCenter::Instance().RunListener(
        currentData.id == 800 ? MessageDefine::Msg_CoinStartChange : MessageDefine::Msg_CashStartChange, payload);
}

void OpenBoxWindow::OnClickOK() {
    // Blocks a second tap while the window closes. OnBack tests the same flag before it calls
    // this, so the back key cannot repeat the close either.
    canvasGroup->SetInteractable(false);
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void OpenBoxWindow::OnBack() {
    if (!allOver || !isShowing) {
        OnClickBox();
        return;
    }
    if (Ok && Ok->activeSelf() && canvasGroup->interactable()) OnClickOK();
}

void OpenBoxWindow::OnPause() {
    canvasGroup->SetInteractable(false);
}

void OpenBoxWindow::OnResume() {
    canvasGroup->SetInteractable(true);
}

void OpenBoxWindow::OnExit() {
    canvasGroup->SetInteractable(false);
}

void OpenBoxWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_LobbyBGM, MicData("lobby_bgm", true));
}

namespace {

void BuildOpenBox(engine::GameObject* root) {
    OpenBoxWindow::BuildTemplate(WindowFactory::MakeWindow<OpenBoxWindow>(root), root);
}

}  // namespace

// Siblings added later draw over earlier ones, so the order of creation is the layering. The tap
// handlers call the virtual OnClickBox, so a derived window's override runs with this same layout.
void OpenBoxWindow::BuildTemplate(OpenBoxWindow* w, engine::GameObject* root) {
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    // The tap area covers the screen under everything else.
    w->bgTrigger = WindowFactory::AddButton("bgTrigger", t, {1080, 1920}, w, [w] { w->OnClickBox(); });
    w->bgTrigger->rectTransform()->StretchToParent();
    w->bgTrigger->GetComponent<engine::Image>()->SetColor(engine::Color(0.03f, 0.04f, 0.10f, 1.0f));
    // The reveal is a scene of its own: nothing of the page under it shows through.
    w->Bg = WindowFactory::AddFullScreenImage("Bg", t, engine::Color(0.05f, 0.06f, 0.14f, 1.0f))->gameObject();
    // Once shown, Bg lies over bgTrigger; as a raycast target it would swallow the taps meant for
    // the trigger.
    w->Bg->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // The chest, its lights, the counter and the title hang from one anchor above the middle; the summary
    // moves the chest and the title on it.
    engine::RectTransform* top = WindowFactory::AddRect("top", t, {10, 10});
    top->SetAnchoredPosition({0, 200});
    w->chestRoot = top;
    w->lowLight = WindowFactory::AddImage("lowLight", top, {440, 440}, engine::Color(1, 1, 1, 0.10f))->gameObject();
    w->highLight =
        WindowFactory::AddImage("highLight", top, {520, 520}, engine::Color(1, 0.85f, 0.3f, 0.35f))->gameObject();
    w->shadow = WindowFactory::AddButton("shadow", top, {340, 340}, w, [w] { w->OnClickBox(); });
    // Fully transparent, the button serves as a tap area. boxImg is its child, so Summary moves
    // the chest picture by moving this.
    w->shadow->GetComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
    w->shadow->rectTransform()->SetAnchoredPosition({0, w->shadowPos3});
    for (engine::GameObject* light : {w->lowLight, w->highLight}) {
        WindowFactory::SetPicture(light->GetComponent<engine::Image>(), "chest/light");
        light->GetComponent<engine::Image>()->SetRaycastTarget(false);
        static_cast<engine::RectTransform*>(light->transform())->SetAnchoredPosition({0, w->shadowPos3});
        light->transform()->SetSiblingIndex(0);
    }
    w->boxImg = WindowFactory::AddImage("boxImg", w->shadow->transform(), {320, 320});
    w->boxImg->SetRaycastTarget(false);
    w->parOpen = WindowFactory::AddImage("parOpen", t, {10, 10}, engine::Color(1, 1, 1, 0))->gameObject();
    w->parSmoke = WindowFactory::AddImage("parSmoke", t, {10, 10}, engine::Color(1, 1, 1, 0))->gameObject();
    for (engine::GameObject* par : {w->parOpen, w->parSmoke}) par->GetComponent<engine::Image>()->SetRaycastTarget(false);
    w->parOpen->SetActive(false);
    w->parSmoke->SetActive(false);
    w->cardNumObj = WindowFactory::AddImage("cardNumObj", top, {100, 100}, engine::Color(0.85f, 0.2f, 0.2f))->gameObject();
    w->cardNumObj->GetComponent<engine::Image>()->SetRaycastTarget(false);
    static_cast<engine::RectTransform*>(w->cardNumObj->transform())->SetAnchoredPosition({150, w->shadowPos3 + 140});
    w->cardNum = WindowFactory::AddText("cardNum", w->cardNumObj->transform(), {100, 100}, 52);
    w->openTxt = WindowFactory::AddText("openTxt", t, {800, 100}, 52)->gameObject();
    w->openTxt->GetComponent<engine::Text>()->SetText(engine::LocalizationManager::GetTranslation("TAP TO OPEN"));
    w->openTxt->GetComponent<engine::Text>()->SetRaycastTarget(false);
    static_cast<engine::RectTransform*>(w->openTxt->transform())->SetAnchoredPosition({0, 180});
    w->showRoot = WindowFactory::AddRect("showRoot", t, {600, 800});
    w->showRoot->SetAnchoredPosition({0, -300});
    w->Gettxt = WindowFactory::AddText("Gettxt", top, {900, 100}, 60)->rectTransform();
    w->Gettxt->GetComponent<engine::Text>()->SetText(engine::LocalizationManager::GetTranslation("YOU GOT"));
    w->Gettxt->GetComponent<engine::Text>()->SetRaycastTarget(false);
    w->Gettxt->SetAnchoredPosition({0, w->getPos3});
    w->cardRoot = WindowFactory::AddRect("cardRoot", t, {1000, 700});
    w->cardRoot->SetAnchoredPosition({0, -380});
    engine::Button* ok = WindowFactory::AddButton("Ok", t, {360, 130}, w, [w] { w->OnClickOK(); });
    ok->rectTransform()->SetAnchoredPosition({0, -800});
    WindowFactory::AddText("okTxt", ok->transform(), {340, 110}, 48)->SetText("OK");
    w->Ok = ok->gameObject();
    // Loaded in kind order so that the index is kind - 1: kind 3 lands at index 2 in both lists,
    // closed and open.
    for (int kind = 1; kind <= kBoxLevelCount; ++kind) {
        const std::string name = "chest/ui_chest_" + std::to_string(kind);
        w->boxSps.push_back(engine::Resources::Load<engine::Sprite>(name));
        w->boxSpOpen.push_back(engine::Resources::Load<engine::Sprite>(name + "_open"));
    }
}

REGISTER_WINDOW(OpenBox, BuildOpenBox);
