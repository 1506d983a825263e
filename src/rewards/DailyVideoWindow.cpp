/*
 * Asks the player to choose between two actions and runs the chosen one after the prompt has gone.
 * Ask stores both actions through the Show callback, a click records the choice in clickDir and
 * closes the window, and OnDidExit runs the matching action. The builder at the end creates the
 * layout and is registered for the window name.
 */
#include "rewards/DailyVideoWindow.h"

#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void DailyVideoWindow::Ask(std::function<void()> left, std::function<void()> right) {
    if (UIManager* ui = UIManager::Instance())
        ui->Show(UIWindowName::DailyVideo, true, [left, right](BaseWindow* w) {
            if (auto* prompt = dynamic_cast<DailyVideoWindow*>(w)) {
                prompt->OnClickLeftButton = left;
                prompt->OnClickRightButton = right;
            }
        });
}

engine::Routine DailyVideoWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale(engine::Vector3::zero());
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
}

void DailyVideoWindow::OnClickLeft() {
    // The first click wins: clickDir leaves -1 here, so a second tap on either button during the
    // fade-out does nothing.
    if (clickDir != -1) return;
    clickDir = 0;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void DailyVideoWindow::OnClickRight() {
    if (clickDir != -1) return;
    clickDir = 1;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void DailyVideoWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickLeft();
}

void DailyVideoWindow::OnDidExit() {
    // The choice is copied to a local because the window's own callbacks are cleared next. With
    // clickDir still -1 the copy is empty and nothing runs.
    std::function<void()> action = clickDir == 0 ? OnClickLeftButton : clickDir == 1 ? OnClickRightButton : nullptr;
    OnClickLeftButton = nullptr;
    OnClickRightButton = nullptr;
    BaseWindow::OnDidExit();
    // Comes last and uses only the local, so the action may open other windows or outlive this
    // one.
    if (action) action();
}

namespace {

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

void BuildDailyVideo(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<DailyVideoWindow>(root);
    // Same setup as a window's Awake would do: touch blocking by state, fade and layer are set
    // before the children are built.
    w->SetInteractableByState();
    w->SetFade(0.3f, 0.5f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Image* bg = WindowFactory::AddImage("Bg", root->transform(), {900, 560}, engine::Color(0.14f, 0.18f, 0.28f, 0.97f));
    w->Bg = bg->rectTransform();
    w->contentTxt = WindowFactory::Label("contentTxt", w->Bg, {800, 300}, 44, T("Watch a video to double your reward?"), {0, 80});
    WindowFactory::LabelledButton("btnLeft", w->Bg, {340, 120}, w, [w] { w->OnClickLeft(); }, T("Claim"), {-200, -180},
                                  engine::Color(0.45f, 0.45f, 0.5f, 1), 40, &w->leftButtonTxt);
    WindowFactory::LabelledButton("btnRight", w->Bg, {340, 120}, w, [w] { w->OnClickRight(); }, T("Double"), {200, -180},
                                  engine::Color(0.25f, 0.62f, 0.3f, 1), 40, &w->rightButtonTxt);
}

}  // namespace

REGISTER_WINDOW(DailyVideo, BuildDailyVideo);
