#include "home/ChangeNationSureWindow.h"

#include <string>

#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void ChangeNationSureWindow::OnEnter() {
    clickSure = false;
    if (price) price->SetText(std::to_string(UserData::GetInstance()->ChangeNationCost));
}

engine::Routine ChangeNationSureWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale({0, 0, 0});
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
}

void ChangeNationSureWindow::OnClickCancel() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName());
}

void ChangeNationSureWindow::OnClickContinue() {
    clickSure = true;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName());
}

void ChangeNationSureWindow::OnBack() {
    if (canvasGroup && canvasGroup->interactable()) OnClickCancel();
}

void ChangeNationSureWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    if (clickSure && OnClickContinueButton) {
        auto run = OnClickContinueButton;
        run();
    }
}

namespace {

void BuildChangeNationSure(engine::GameObject* root) {
    using engine::LocalizationManager;
    auto* w = WindowFactory::MakeWindow<ChangeNationSureWindow>(root);
    w->SetFade(0.3f, 0.2f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    WindowFactory::AddFullScreenImage("shade", root->transform(), engine::Color(0, 0, 0, 0.55f));
    engine::Image* body = WindowFactory::AddImage("Bg", root->transform(), {860, 620},
                                                  engine::Color(0.18f, 0.24f, 0.36f, 1));
    w->Bg = body->rectTransform();
    engine::Text* question = WindowFactory::AddText("contentTxt", w->Bg, {780, 200}, 44);
    question->SetText(LocalizationManager::GetTranslation("Change your nation?"));
    question->rectTransform()->SetAnchoredPosition({0, 170});
    w->price = WindowFactory::AddText("price", w->Bg, {300, 90}, 52);
    w->price->rectTransform()->SetAnchoredPosition({0, 20});
    WindowFactory::SetLeadingPicture(w->price, "ui/cash");
    engine::Button* cancel = WindowFactory::AddButton("btnCancel", w->Bg, {330, 120}, w, [w] { w->OnClickCancel(); });
    cancel->rectTransform()->SetAnchoredPosition({-190, -200});
    cancel->GetComponent<engine::Image>()->SetColor(engine::Color(0.55f, 0.6f, 0.68f, 1));
    WindowFactory::AddText("cancelTxt", cancel->transform(), {310, 100}, 42)
        ->SetText(LocalizationManager::GetTranslation("Cancel"));
    engine::Button* go =
        WindowFactory::AddButton("btnContinue", w->Bg, {330, 120}, w, [w] { w->OnClickContinue(); });
    go->rectTransform()->SetAnchoredPosition({190, -200});
    go->GetComponent<engine::Image>()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
    WindowFactory::AddText("continueTxt", go->transform(), {310, 100}, 42)
        ->SetText(LocalizationManager::GetTranslation("Continue"));
}

}  // namespace

REGISTER_WINDOW(ChangeNationSure, BuildChangeNationSure);
