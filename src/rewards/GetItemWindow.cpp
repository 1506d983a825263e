/*
 * Shows one item on a card that turns into view, then closes after a delay or on a tap. Pop hands
 * the item over in the Show callback, OnEnter fills the card from it, and OnDidEnter starts the
 * countdown and lets taps count. Both ways out meet in CloseSelf, and OnDidExit sends the message
 * that lets the caller go on. The flags enterOver and clickBg keep a tap from acting too early or
 * twice.
 */
#include "rewards/GetItemWindow.h"

#include <string>

#include "data/GameData.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/tween/TweenExtensions.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

void GetItemWindow::Pop(const RewardData& item) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The item is captured by value, so the caller's RewardData need not outlive this call.
    ui->Show(UIWindowName::GetItem, false, [item](BaseWindow* w) {
        if (auto* pop = dynamic_cast<GetItemWindow*>(w)) pop->reward = item;
    });
}

// For example 10105 gives 101, while an id below 1000 is returned as it is.
int GetItemWindow::CategoryKey(int itemId) {
    if (itemId < 1000) return itemId;
    return std::stoi(std::to_string(itemId).substr(0, 3));
}

void GetItemWindow::OnEnter() {
    // The closed window stays cached, so flags left over from the last showing must be reset here;
    // otherwise the old clickBg would block the next tap.
    enterOver = false;
    clickBg = false;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData("wheel_get_eq", false));
    const int key = CategoryKey(reward.item_id);
    icon->SetSprite(engine::Resources::Load<engine::Sprite>("icon/" + std::to_string(key)));
    const auto& items = GameData::GetInstance()->ItemData;
    auto it = items.find(key);
    nameTxt->SetText(it != items.end() ? engine::LocalizationManager::GetTranslation(it->second.name) : "");
    numTxt->SetText("x" + std::to_string(reward.count));
    // An item missing from the table has an empty name and quality 0, which ends at the red frame,
    // as does any quality other than 1, 2 and 3.
    const int quality = it != items.end() ? static_cast<int>(it->second.quality) : 0;
    engine::GameObject* shown = quality == 1 ? green : quality == 2 ? blue : quality == 3 ? yellow : red;
    for (engine::GameObject* go : {green, blue, yellow, red}) go->SetActive(go == shown);
    effect->SetActive(false);
}

engine::Routine GetItemWindow::EnterAnimatoion() {
    // At -90 degrees about y the card stands edge-on and cannot be seen. The wait equals the
    // tween's 0.5 s, so the routine ends when the card faces the viewer.
    rotateBg->SetLocalEulerAngles({0, -90, 0});
    engine::DOLocalRotate(rotateBg, {0, 0, 0}, 0.5f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.5f);
}

void GetItemWindow::OnDidEnter() {
    StartCoroutine(AutoClose());
    enterOver = true;
    effect->SetActive(true);
}

engine::Routine GetItemWindow::AutoClose() {
    co_await engine::WaitForSeconds(limite);
    if (!clickBg) CloseSelf();
}

void GetItemWindow::OnClickBg() {
    if (!enterOver || clickBg) return;
    clickBg = true;
    // Ends the AutoClose countdown, so that it does not close the window a second time.
    StopAllCoroutines();
    CloseSelf();
}

void GetItemWindow::CloseSelf() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void GetItemWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RewardAnimOver);
}

namespace {

void BuildGetItem(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<GetItemWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    engine::Button* tap = WindowFactory::AddButton("bgTap", t, {1080, 1920}, w, [w] { w->OnClickBg(); });
    tap->rectTransform()->StretchToParent();
    tap->GetComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.7f));
    w->rotateBg = WindowFactory::AddRect("rotateBg", t, {520, 620});
    w->bg = WindowFactory::AddImage("bg", w->rotateBg, {520, 620}, engine::Color(0.16f, 0.2f, 0.3f));
    // Not a raycast target, like the frames and the icon, so a tap on them reaches bgTap behind
    // the card.
    w->bg->SetRaycastTarget(false);
    const engine::Color colours[4] = {engine::Color(0.3f, 0.7f, 0.3f), engine::Color(0.25f, 0.5f, 0.9f),
                                      engine::Color(0.95f, 0.75f, 0.2f), engine::Color(0.85f, 0.25f, 0.25f)};
    // The three tables share one order, quality 1 to 4 as OnEnter picks them; each frame's object
    // is stored through its pointer.
    engine::GameObject** frames[4] = {&w->green, &w->blue, &w->yellow, &w->red};
    const char* names[4] = {"green", "blue", "yellow", "red"};
    for (int q = 0; q < 4; ++q) {
        engine::Image* frame = WindowFactory::AddImage(names[q], w->rotateBg, {420, 420}, colours[q]);
        frame->rectTransform()->SetAnchoredPosition({0, 60});
        frame->SetRaycastTarget(false);
        *frames[q] = frame->gameObject();
    }
    w->icon = WindowFactory::AddImage("icon", w->rotateBg, {360, 360});
    w->icon->rectTransform()->SetAnchoredPosition({0, 60});
    w->icon->SetRaycastTarget(false);
    w->nameTxt = WindowFactory::AddText("nameTxt", w->rotateBg, {500, 70}, 44);
    w->nameTxt->rectTransform()->SetAnchoredPosition({0, 260});
    w->numTxt = WindowFactory::AddText("numTxt", w->rotateBg, {500, 70}, 52);
    w->numTxt->rectTransform()->SetAnchoredPosition({0, -230});
    w->effect = WindowFactory::AddImage("effect", t, {640, 740}, engine::Color(1, 1, 0.7f, 0.15f))->gameObject();
    w->effect->GetComponent<engine::Image>()->SetRaycastTarget(false);
}

}  // namespace

REGISTER_WINDOW(GetItem, BuildGetItem);
