/*
 * Fills both result windows from the static match state in OneVsOneGameConfig and plays their
 * entrances. OnEnter writes the texts and pictures, then EnterAnimatoion slides one half of the
 * background over the other and finally pops in the back button, which it has first scaled to
 * zero. The builders at the end create the pieces at the starting positions these animations count
 * on, so offsets there and tween targets here have to be changed together.
 */
#include "duel/PvpResultWindows.h"

#include <string>

#include "duel/HeadPicture.h"
#include "duel/DuelPopUps.h"
#include "duel/OneVsOneGameConfig.h"
#include "engine/Localization.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "net/AcceptedAnswer.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowRegistry.h"

using Config = OneVsOneGameConfig;
using engine::Color;
using engine::Vector2;

namespace {

// The fee is widened to 64 bits before it is doubled, so a large fee cannot overflow an int. A fee
// of 500 gives "1000".
std::string Pot() {
    return std::to_string(2 * static_cast<int64_t>(Config::curEntry.fee));
}

}  // namespace

// ---- both ----

void PvpResultWindow::ShowOpponent() {
    // Without a recording the name keeps the empty text it was built with.
    if (Config::resData) oppName->SetText(Config::resData->data.opp_info.name);
    HeadPicture::Show(oppHead, Config::player2Tex);
}

// `front` becomes the last sibling so that it is drawn over `back`. Its move to x 0 and the fade
// of `back` both run linearly for one second, so a caller that awaits the returned fade has waited
// for the slide too. A missing CanvasGroup is added because the fade needs one.
std::shared_ptr<engine::Tween> PvpResultWindow::Slide(engine::RectTransform* front, engine::RectTransform* back) {
    front->SetAsLastSibling();
    engine::DOAnchorPosX(front, 0.0f, 1.0f)->SetEase(engine::Ease::Linear);
    auto* group = back->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = back->gameObject()->AddComponent<engine::CanvasGroup>();
    auto fade = engine::DOFade(group, 0.0f, 1.0f);
    fade->SetEase(engine::Ease::Linear);
    return fade;
}

// Grows the button from the zero scale that EnterAnimatoion set; without that step there would be
// nothing to see. OutBack overshoots full size slightly before settling.
engine::Routine PvpResultWindow::PopBack() {
    backTrans->gameObject()->SetActive(true);
    auto pop = engine::DOScale(backTrans, 1.0f, 0.4f);
    pop->SetEase(engine::Ease::OutBack);
    co_await engine::WaitForCompletion(pop);
}

void PvpResultWindow::OnClickBack() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // WindowName() lets this one handler close whichever of the two windows it runs in.
    ui->Close(WindowName(), true, false);
    ManagerScene::ReturnToLobby(UIWindowName::Home);
}

// ---- the given-up duel ----

void PvpGiveupWindow::ExpectUpload() {
    // The matching End is the first step of OnUpload.
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
}

void PvpGiveupWindow::OnEnter() {
    GameShare::overTime += 1;
    ShowOpponent();
    oppCoin->SetText(Pot());
    // Cleared because the whole pot stands on the opponent's side.
    selfCoin->SetText("");
}

// The steps run one after another: 0.6 s of pause, 1 s of slide and 0.4 s for the button, so Back
// appears complete after about 2 s.
engine::Routine PvpGiveupWindow::EnterAnimatoion() {
    backTrans->SetLocalScale(engine::Vector3(0, 0, 0));
    co_await engine::WaitForSeconds(0.6f);
    co_await engine::WaitForCompletion(Slide(oppBg, selfBg));
    co_await PopBack();
}

void PvpGiveupWindow::OnUpload(NetResponse r) {
    // Released before the outcome is examined, so Waiting is gone on each path, including those
    // that open a message.
    waiting_.End();
    if (r.IsError) {
        TipsSingleButtonWindow::Tell("Upload result failed!", "Continue");
        return;
    }
    // Only an accepted answer sets `uploaded`. A failed request or a refusal leaves it as it was
    // and tells the player.
    if (AcceptedAnswer::Check(r, "PvpGiveupWindow: give-up", {{"success", AnswerField::Text}})) {
        uploaded = true;
        return;
    }
    TipsSingleButtonWindow::Tell(AcceptedAnswer::RefusalText(r), "Continue");
}

void PvpGiveupWindow::OnClickPack() {
    // Without reward data the quick open receives a default-constructed record.
    DuelPopUps::ShowQuickOpen(OneVsOneGameConfig::rewardData.value_or(PvpRewardData{}));
}

// ---- the played-out duel ----

void PvpRewardWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_EnableQuikOpen, &PvpRewardWindow::OnEnableQuik);
}

void PvpRewardWindow::OnEnter() {
    GameShare::overTime += 1;
    selfWin = Config::Player1WonSet > Config::Player2WonSet;
    // Both stay hidden during the entrance; EnterAnimatoion decides later whether they appear.
    fullObj->SetActive(false);
    packBtn->gameObject()->SetActive(false);
    ShowOpponent();
    (selfWin ? selfCoin : oppCoin)->SetText(Pot());
    (selfWin ? oppCoin : selfCoin)->SetText("");
    // Quality 1 is green, 2 blue and 3 yellow. Other values are red, including the 0 used when
    // there is no reward data.
    const int quality = Config::rewardData ? Config::rewardData->box_quality : 0;
    card->SetSprite(quality == 1 ? green : quality == 2 ? blue : quality == 3 ? yellow : red);
}

engine::Routine PvpRewardWindow::EnterAnimatoion() {
    backTrans->SetLocalScale(engine::Vector3(0, 0, 0));
    // A win awaits the slide and then raises the chest card, so Back is complete after 1 + 0.4 +
    // 0.4 = 1.8 s. After a loss the slide is not awaited: the button pops in while the halves
    // still move, and the card stays at its starting place below the screen.
    if (selfWin) {
        co_await engine::WaitForCompletion(Slide(selfBg, oppBg));
        auto in = engine::DOAnchorPosY(cardTrans, 0.0f, 0.4f);
        in->SetEase(engine::Ease::OutExpo);
        co_await engine::WaitForCompletion(in);
    } else {
        Slide(oppBg, selfBg);
    }
    // Checked after a win and a loss alike; 3 chests show nothing, 4 show the notice and the
    // button.
    const bool full = Config::rewardData && Config::rewardData->box_count > 3;
    fullObj->SetActive(full);
    packBtn->gameObject()->SetActive(full);
    co_await PopBack();
}

void PvpRewardWindow::OnBack() {
    // The back key does nothing while the window is not interactable.
    if (canvasGroup->interactable()) OnClickBack();
}

void PvpRewardWindow::OnClickPack() {
    // Both are hidden before the quick open appears; OnEnableQuik is what shows them again.
    packBtn->gameObject()->SetActive(false);
    fullObj->SetActive(false);
    DuelPopUps::ShowQuickOpen(OneVsOneGameConfig::rewardData.value_or(PvpRewardData{}));
}

void PvpRewardWindow::OnEnableQuik(const MsgData&) {
    fullObj->SetActive(true);
    packBtn->gameObject()->SetActive(true);
}

// ---- the templates ----

namespace {

// The halves, the opponent's card and both pot texts.
void BuildCommon(PvpResultWindow* w, engine::GameObject* root) {
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, Color(0.08f, 0.1f, 0.16f, 1.0f));
    // The halves lie in their own layer, so the one drawn on top stays below the texts and buttons.
    engine::RectTransform* halves = WindowFactory::AddStretched("halves", t);
    engine::Image* self = WindowFactory::AddImage("selfBg", halves, {1080, 1920}, Color(0.16f, 0.3f, 0.55f, 1.0f));
    // Each half is 1080 wide and centred 540 off the middle, so on a canvas of that width the two
    // meet at the centre line. Moving one to x 0, as Slide does, makes it cover the full width.
    self->rectTransform()->SetAnchoredPosition({-540, 0});
    self->gameObject()->AddComponent<engine::CanvasGroup>();
    w->selfBg = self->rectTransform();
    engine::Image* opp = WindowFactory::AddImage("oppBg", halves, {1080, 1920}, Color(0.55f, 0.18f, 0.16f, 1.0f));
    opp->rectTransform()->SetAnchoredPosition({540, 0});
    opp->gameObject()->AddComponent<engine::CanvasGroup>();
    w->oppBg = opp->rectTransform();
    w->oppHead = WindowFactory::AddImage("oppHead", t, {220, 220}, Color(0.55f, 0.6f, 0.7f, 1.0f));
    w->oppHead->rectTransform()->SetAnchoredPosition({0, 520});
    WindowFactory::SetPicture(w->oppHead, "ui/guest");
    w->oppName = WindowFactory::Label("oppName", t, {600, 80}, 48, "", {0, 360});
    w->selfCoin = WindowFactory::Label("selfCoin", t, {360, 100}, 60, "", {-250, 0});
    w->oppCoin = WindowFactory::Label("oppCoin", t, {360, 100}, 60, "", {250, 0});
    WindowFactory::SetLeadingPicture(w->selfCoin, "ui/coin");
    WindowFactory::SetLeadingPicture(w->oppCoin, "ui/coin");
    engine::Button* back = WindowFactory::AddButton("btnBack", t, {300, 130}, w, [w] { w->OnClickBack(); });
    back->rectTransform()->SetAnchoredPosition({0, -760});
    WindowFactory::SetPicture(back, "ui/back");
    w->backTrans = back->rectTransform();
}

void BuildPvpGiveup(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<PvpGiveupWindow>(root);
    // Its entering is its own (the halves slide in); only the exit is the plain fade.
    w->SetFade(0.0f, 0.3f);
    w->SetInteractableByState();
    BuildCommon(w, root);
}

void BuildPvpReward(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<PvpRewardWindow>(root);
    w->SetFade(0.0f, 0.3f);
    w->SetInteractableByState();
    BuildCommon(w, root);
    engine::Transform* t = root->transform();
    w->card = WindowFactory::AddImage("card", t, {260, 320});
    w->card->SetRaycastTarget(false);
    w->cardTrans = w->card->rectTransform();
    // The card is 320 high, so its top edge lies at -1040, below the lower edge (-960) of a canvas
    // 1920 high. The winner's entrance brings it up to 0.
    w->cardTrans->SetAnchoredPosition({0, -1200});
    w->green = engine::Resources::Load<engine::Sprite>("box/card_green");
    w->blue = engine::Resources::Load<engine::Sprite>("box/card_blue");
    w->yellow = engine::Resources::Load<engine::Sprite>("box/card_yellow");
    w->red = engine::Resources::Load<engine::Sprite>("box/card_red");
    engine::Image* full = WindowFactory::AddImage("fullObj", t, {700, 100}, Color(0.35f, 0.12f, 0.12f, 0.95f));
    full->rectTransform()->SetAnchoredPosition({0, -420});
    WindowFactory::Label("fullTxt", full->transform(), {680, 90}, 34,
                         engine::LocalizationManager::GetTranslation("Chest slots are full"), {0, 0});
    // The label is a child of this image, so switching the one object hides or shows both.
    w->fullObj = full->gameObject();
    w->packBtn = WindowFactory::AddButton("packBtn", t, {260, 110}, w, [w] { w->OnClickPack(); });
    w->packBtn->rectTransform()->SetAnchoredPosition({0, -560});
    WindowFactory::Label("packTxt", w->packBtn->transform(), {260, 90}, 34,
                         engine::LocalizationManager::GetTranslation("Open now"), {0, 0});
}

}  // namespace

REGISTER_WINDOW(PvpGiveup, BuildPvpGiveup);
REGISTER_WINDOW(PvpReward, BuildPvpReward);
