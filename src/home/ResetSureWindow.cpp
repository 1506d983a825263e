#include "home/ResetSureWindow.h"

#include <string>
#include <utility>

#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void ResetSureWindow::Ask(int priceCash, std::function<void()> onContinue) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::ResetSure, true, [priceCash, onContinue = std::move(onContinue)](BaseWindow* w) {
        auto* sure = dynamic_cast<ResetSureWindow*>(w);
        if (!sure) return;
        sure->price_ = priceCash;
        sure->OnClickContinueButton = onContinue;
    });
}

void ResetSureWindow::OnEnter() {
    clickSure = false;
    // The price shown is the one the reset charges.
    if (price) price->SetText(std::to_string(price_));
}

engine::Routine ResetSureWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale({0, 0, 0});
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
}

void ResetSureWindow::OnClickCancel() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName());
}

void ResetSureWindow::OnClickContinue() {
    clickSure = true;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName());
}

void ResetSureWindow::OnBack() {
    if (canvasGroup && canvasGroup->interactable()) OnClickCancel();
}

void ResetSureWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    if (!clickSure) return;
    clickSure = false;
    if (OnClickContinueButton) {
        auto run = OnClickContinueButton;
        run();
    }
}

namespace {

void BuildResetSure(engine::GameObject* root) {
    using WF = WindowFactory;
    auto* w = WF::MakeWindow<ResetSureWindow>(root);
    w->SetFade(0.3f, 0.2f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    WF::AddFullScreenImage("shade", root->transform(), engine::Color(0, 0, 0, 0.55f));
    w->Bg = WF::AddImage("Bg", root->transform(), {860, 640}, engine::Color(0.18f, 0.24f, 0.36f, 1))->rectTransform();
    WF::TermLabel("contentTxt", w->Bg, {780, 220}, 42, "Reset your career? Your duel record starts again.", {0, 170});
    w->price = WF::Label("price", w->Bg, {300, 90}, 52, "", {0, 10});
    WF::SetLeadingPicture(w->price, "ui/cash");
    engine::Text* label = nullptr;
    WF::LabelledButton("btnCancel", w->Bg, {330, 120}, w, [w] { w->OnClickCancel(); }, "", {-190, -200},
                       engine::Color(0.55f, 0.6f, 0.68f, 1), 42, &label);
    WF::FollowTerm(label, "Cancel");
    WF::LabelledButton("btnContinue", w->Bg, {330, 120}, w, [w] { w->OnClickContinue(); }, "", {190, -200},
                       engine::Color(0.95f, 0.62f, 0.15f, 1), 42, &label);
    WF::FollowTerm(label, "Continue");
}

}  // namespace

REGISTER_WINDOW(ResetSure, BuildResetSure);
