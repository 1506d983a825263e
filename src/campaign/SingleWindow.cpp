/*
 * Lets the player choose between two campaign tiers and slides the two buttons in and out from
 * opposite sides. A choice is stored in GameShare::CurMode, which other campaign code reads, and
 * then the map is shown. Back returns to the Match page of the home window. The builder stores the
 * button transforms that both animations move, so it must run before either of them.
 */
#include "campaign/SingleWindow.h"

#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "shell/HomePageEnum.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

namespace {

// Resting place and distance of the slide; the sign of kOutX picks the side.
constexpr float kInX = 0.0f;
constexpr float kOutX = 1080.0f;

}  // namespace

void SingleWindow::OnClickChallenge() {
    // Set before the map is shown, so the mode is already in place when it opens. The win window
    // ends mode 1 at level 240 and mode 2 at 40.
    GameShare::CurMode = 1;
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Map, true);
}

void SingleWindow::OnClickSuperChallenge() {
    GameShare::CurMode = 2;
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Map, true);
}

void SingleWindow::OnClickBack() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), true, false);
    // The callback picks the page on the home window being shown.
    ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Match); });
}

engine::Routine SingleWindow::EnterAnimatoion() {
    // The buttons are built at their resting place, so they are moved out first; y is kept. Both
    // slides then run alongside the base animation.
    BtnChallenge->SetAnchoredPosition({-kOutX, BtnChallenge->anchoredPosition().y});
    BtnSPChallenge->SetAnchoredPosition({kOutX, BtnSPChallenge->anchoredPosition().y});
    engine::DOAnchorPosX(BtnChallenge, kInX, 0.4f)->SetEase(engine::Ease::OutExpo);
    engine::DOAnchorPosX(BtnSPChallenge, kInX, 0.4f)->SetEase(engine::Ease::OutExpo);
    co_await BaseWindow::EnterAnimatoion();
}

engine::Routine SingleWindow::ExitAnimatoion() {
    engine::DOAnchorPosX(BtnChallenge, -kOutX, 0.3f);
    // Both slides take 0.3 s and start together, so waiting for the second covers the first. The
    // base exit animation is not called.
    auto slide = engine::DOAnchorPosX(BtnSPChallenge, kOutX, 0.3f);
    co_await engine::WaitForCompletion(slide);
}

namespace {

void BuildSingle(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<SingleWindow>(root);
    // The buttons slide out without a fade.
    w->SetFade(0.4f, 0.0f);
    engine::Transform* t = root->transform();
    engine::Button* normal =
        WindowFactory::AddButton("BtnChallenge", t, {600, 200}, w, [w] { w->OnClickChallenge(); });
    normal->rectTransform()->SetAnchoredPosition({kInX, 200});
    w->BtnChallenge = normal->rectTransform();
    engine::Button* super =
        WindowFactory::AddButton("BtnSPChallenge", t, {600, 200}, w, [w] { w->OnClickSuperChallenge(); });
    super->rectTransform()->SetAnchoredPosition({kInX, -100});
    w->BtnSPChallenge = super->rectTransform();
    engine::Button* back = WindowFactory::AddButton("BtnBack", t, {120, 120}, w, [w] { w->OnClickBack(); });
    back->rectTransform()->SetAnchoredPosition({-460, 840});
    WindowFactory::SetPicture(back, "ui/back");
    w->BtnBack = back->rectTransform();
}

// The flag exists for its initializer, which registers the template by path during static
// initialization.
[[maybe_unused]] const bool kRegistered =
    WindowRegistry::Register(SingleWindow::TemplatePath, "SingleWindow", BuildSingle);

}  // namespace
