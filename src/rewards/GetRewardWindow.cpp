/*
 * Turns the reward list into cards and deals them onto a grid of markers over time. OnEnter
 * removes the objects of the previous showing, makes one marker and one hidden card per reward at
 * the same index, and starts the coroutine that pairs them up. The list is read once in OnEnter,
 * so a later change to it shows only at the next OnEnter.
 */
#include "rewards/GetRewardWindow.h"

#include "engine/Localization.h"
#include "rewards/OpenBoxCardTemplates.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void GetRewardWindow::OnEnter() {
    btnOk->SetActive(false);
    for (GetRewardCard* card : cards) engine::Object::Destroy(card->gameObject());
    for (engine::GameObject* pos : poses) engine::Object::Destroy(pos);
    cards.clear();
    poses.clear();
    const int total = static_cast<int>(rewardList.size());
    for (const RewardData& reward : rewardList) {
        // The size is taken before the push, so it is the index of the marker being made: three
        // rewards give 0, 1 and 2 of 3.
        poses.push_back(OpenBoxCardTemplates::MakeMarker(cardRoot, static_cast<int>(poses.size()), total));
        GetRewardCard* card = GetRewardCard::Make(cardRoot, reward);
        card->gameObject()->SetActive(false);
        cards.push_back(card);
    }
    StartCoroutine(Reveal());
}

engine::Routine GetRewardWindow::Reveal() {
    co_await engine::NextFrame();
    for (size_t i = 0; i < cards.size(); ++i) {
        // The card moves while it is still inactive, so it is never seen at its first place under
        // cardRoot. cards and poses must keep equal length and order for this index.
        cards[i]->transform()->SetParent(poses[i]->transform(), false);
        cards[i]->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds(0.4f);
    }
    btnOk->SetActive(true);
}

void GetRewardWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickOK();
}

void GetRewardWindow::OnClickOK() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

namespace {

void BuildGetReward(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<GetRewardWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("shade", t, engine::Color(0, 0, 0, 0.75f));
    engine::Text* title = WindowFactory::AddText("titleTxt", t, {900, 100}, 60);
    title->SetText(engine::LocalizationManager::GetTranslation("YOU GOT"));
    title->rectTransform()->SetAnchoredPosition({0, 480});
    w->cardRoot = WindowFactory::AddRect("cardRoot", t, {1000, 700});
    w->cardRoot->SetAnchoredPosition({0, 0});
    engine::Button* ok = WindowFactory::AddButton("btnOk", t, {360, 130}, w, [w] { w->OnClickOK(); });
    ok->rectTransform()->SetAnchoredPosition({0, -600});
    WindowFactory::AddText("okTxt", ok->transform(), {340, 110}, 48)->SetText("OK");
    w->btnOk = ok->gameObject();
}

}  // namespace

REGISTER_WINDOW(GetReward, BuildGetReward);
