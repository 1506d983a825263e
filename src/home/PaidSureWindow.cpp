/*
 * Shows a yes-or-no question with a price and puts off the paid action until the window has gone.
 * Both buttons only close the window; the choice travels in clickSure, which OnEnter clears,
 * Continue sets and OnDidExit reads. Build lays out the widgets once, while OnEnter writes the
 * price afresh for each showing.
 */
#include "home/PaidSureWindow.h"

#include <string>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void PaidSureWindow::OnEnter() {
    clickSure = false;
    if (price) price->SetText(std::to_string(Price()));
}

engine::Routine PaidSureWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale({0, 0, 0});
        // The scale tween is not awaited; it runs beside the base class's enter routine.
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
}

void PaidSureWindow::OnClickCancel() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName());
}

void PaidSureWindow::OnClickContinue() {
    clickSure = true;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName());
}

void PaidSureWindow::OnBack() {
    if (canvasGroup && canvasGroup->interactable()) OnClickCancel();
}

void PaidSureWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    if (!clickSure) return;
    // Cleared before the action runs, so one press of Continue starts it once.
    clickSure = false;
    if (OnClickContinueButton) {
        // The action runs from a copy, so it may assign a new OnClickContinueButton without
        // destroying the function being executed.
        auto run = OnClickContinueButton;
        run();
    }
}

void PaidSureWindow::Build(PaidSureWindow* w, engine::GameObject* root, const std::string& question) {
    using WF = WindowFactory;
    w->SetFade(0.3f, 0.2f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    WF::AddFullScreenImage("shade", root->transform(), engine::Color(0, 0, 0, 0.55f));
    w->Bg = WF::AddImage("Bg", root->transform(), {860, 640}, engine::Color(0.18f, 0.24f, 0.36f, 1))->rectTransform();
    WF::TermLabel("contentTxt", w->Bg, {780, 220}, 42, question, {0, 170});
    w->price = WF::Label("price", w->Bg, {300, 90}, 52, "", {0, 10});
    WF::SetLeadingPicture(w->price, "ui/cash");
    // Both buttons hand back their label through this one variable, so each FollowTerm must come
    // before the next button is made.
    engine::Text* label = nullptr;
    WF::LabelledButton("btnCancel", w->Bg, {330, 120}, w, [w] { w->OnClickCancel(); }, "", {-190, -200},
                       engine::Color(0.55f, 0.6f, 0.68f, 1), 42, &label);
    WF::FollowTerm(label, "Cancel");
    WF::LabelledButton("btnContinue", w->Bg, {330, 120}, w, [w] { w->OnClickContinue(); }, "", {190, -200},
                       engine::Color(0.95f, 0.62f, 0.15f, 1), 42, &label);
    WF::FollowTerm(label, "Continue");
}
