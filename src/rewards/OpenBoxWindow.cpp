#include "rewards/OpenBoxWindow.h"

#include <string>

#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

void OpenBoxWindow::OnEnter() {
    canvasGroup->SetInteractable(false);
    cards.clear();
    if (rewardData.coin > 0) cards.push_back({800, rewardData.coin, false});
    if (rewardData.cash > 0) cards.push_back({900, rewardData.cash, false});
    cards.insert(cards.end(), rewardData.cards.begin(), rewardData.cards.end());
    revealed = 0;
    if (box >= 1 && box <= static_cast<int>(boxSps.size())) boxImg->SetSprite(boxSps[box - 1]);
    highlight->SetActive(box > 6);
    const bool high = box == static_cast<int>(BoxLevel::Red) || box > 6;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT,
                                            MicData(high ? "box_down_high" : "box_out", false));
    cardTxt->SetText("");
    okBtn->gameObject()->SetActive(cards.empty());
}

void OpenBoxWindow::OnDidEnter() {
    canvasGroup->SetInteractable(true);
}

void OpenBoxWindow::OnExit() {
    canvasGroup->SetInteractable(false);
}

void OpenBoxWindow::OnClickTap() {
    if (revealed >= static_cast<int>(cards.size())) return;
    ++revealed;
    ShowCard();
    if (revealed == static_cast<int>(cards.size())) okBtn->gameObject()->SetActive(true);
}

void OpenBoxWindow::ShowCard() {
    const OpenBoxOneCard& card = cards[revealed - 1];
    cardTxt->SetText(std::to_string(card.id) + " x" + std::to_string(card.count));
}

void OpenBoxWindow::OnClickOk() {
    canvasGroup->SetInteractable(false);
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

namespace {

void BuildOpenBox(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<OpenBoxWindow>(root);
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    engine::Button* tap = WindowFactory::AddButton("btnTap", t, {1080, 1920}, w, [w] { w->OnClickTap(); });
    tap->rectTransform()->StretchToParent();
    tap->GetComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.8f));
    w->highlight =
        WindowFactory::AddImage("highlight", t, {560, 560}, engine::Color(1, 0.9f, 0.4f, 0.5f))->gameObject();
    w->highlight->GetComponent<engine::Image>()->SetRaycastTarget(false);
    w->boxImg = WindowFactory::AddImage("boxImg", t, {480, 480});
    w->boxImg->SetRaycastTarget(false);
    w->boxImg->rectTransform()->SetAnchoredPosition({0, 200});
    w->cardTxt = WindowFactory::AddText("cardTxt", t, {800, 120}, 56);
    w->cardTxt->rectTransform()->SetAnchoredPosition({0, -200});
    w->okBtn = WindowFactory::AddButton("btnOk", t, {360, 130}, w, [w] { w->OnClickOk(); });
    w->okBtn->rectTransform()->SetAnchoredPosition({0, -600});
    WindowFactory::AddText("okTxt", w->okBtn->transform(), {340, 110}, 48)->SetText("OK");
    for (int kind = 1; kind <= static_cast<int>(BoxLevel::Theam); ++kind)
        w->boxSps.push_back(engine::Resources::Load<engine::Sprite>("box/box_" + std::to_string(kind)));
}

}  // namespace

REGISTER_WINDOW(OpenBox, BuildOpenBox);
