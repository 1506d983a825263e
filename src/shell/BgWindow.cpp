/*
 * Builds the background window with four full-screen pictures and swaps the visible one on a
 * message. BuildBg leaves only normalBg active; at each showing RegisterWindowEvent starts to
 * listen, and OnEnableBg then switches the pictures. The current choice is kept only in the active
 * flags of the picture objects.
 */
#include "shell/BgWindow.h"

#include <string>

#include "shell/MessageDefine.h"
#include "shell/WindowRegistry.h"

void BgWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_EnableBg, &BgWindow::OnEnableBg);
}

void BgWindow::OnEnableBg(const std::string& which) {
    engine::GameObject* chosen = which == "normal"       ? normalBg
                                 : which == "match"      ? matchBg
                                 : which == "wheel"      ? wheelBg
                                 : which == "superwheel" ? superWheelBg
                                                         : nullptr;
    // Leaving before the loop keeps the current picture, so an unknown text or a picture that was
    // not set does not blank the background.
    if (!chosen) return;
    // One pass turns the old picture off and the new one on: "wheel" leaves wheelBg active and the
    // other three inactive.
    for (engine::GameObject* bg : {normalBg, matchBg, wheelBg, superWheelBg})
        if (bg) bg->SetActive(bg == chosen);
}

namespace {

void BuildBg(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<BgWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    w->normalBg =
        WindowFactory::AddFullScreenImage("normalBg", t, engine::Color(0.2f, 0.4f, 0.6f, 1))->gameObject();
    w->matchBg =
        WindowFactory::AddFullScreenImage("matchBg", t, engine::Color(0.5f, 0.3f, 0.2f, 1))->gameObject();
    w->wheelBg =
        WindowFactory::AddFullScreenImage("wheelBg", t, engine::Color(0.4f, 0.2f, 0.5f, 1))->gameObject();
    w->superWheelBg = WindowFactory::AddFullScreenImage("superWheelBg", t, engine::Color(0.6f, 0.5f, 0.1f, 1))
                          ->gameObject();
    w->matchBg->SetActive(false);
    w->wheelBg->SetActive(false);
    w->superWheelBg->SetActive(false);
}

}  // namespace

REGISTER_WINDOW(Bg, BuildBg);
