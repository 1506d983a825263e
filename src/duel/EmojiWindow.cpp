/*
 * Builds the emoji picker and turns a tap into a message for the duel. The builder wires eight
 * buttons and the dark background to the window; Choose and OnTapBlack both close it, and isQuit,
 * reset on each entry, lets just one of them act. The closing message comes from OnDidExit, so it
 * is sent for either way of closing.
 */
#include "duel/EmojiWindow.h"

#include <string>

#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

void EmojiWindow::Choose(EmojiEnum e) {
    if (isQuit) return;
    // Set before Close, so that a second tap finds the window already leaving.
    isQuit = true;
    if (UIManager* ui = UIManager::Instance()) ui->Close(UIWindowName::Emoji, true, true);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_SendEmoji, e);
}

void EmojiWindow::OnTapBlack() {
    if (isQuit) return;
    isQuit = true;
    if (UIManager* ui = UIManager::Instance()) ui->Close(UIWindowName::Emoji, true, true);
}

void EmojiWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EmojiPanelCLosed);
}

namespace {

void BuildEmoji(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<EmojiWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->SetFade(0.3f, 0.5f);
    w->SetInteractableByState();
    engine::Transform* t = root->transform();
    // Created before the panel so that it lies beneath it and takes only the taps around it.
    engine::Image* black = WindowFactory::AddFullScreenImage("black", t, engine::Color(0, 0, 0, 0.45f));
    auto* tap = black->gameObject()->AddComponent<engine::Button>();
    tap->onClick.AddListener(w, [w] { w->OnTapBlack(); });
    engine::Image* panel = WindowFactory::AddImage("panel", t, {880, 480}, engine::Color(0.16f, 0.2f, 0.3f, 0.95f));
    panel->rectTransform()->SetAnchoredPosition({0, -380});
    using Click = void (EmojiWindow::*)();
    // The order must match EmojiEnum, because button i also shows picture "emoji/i"; a swapped
    // entry would send a different emoji from the one tapped.
    static const Click kClicks[kEmojiCount] = {
        &EmojiWindow::OnClickAngry, &EmojiWindow::OnClickFear,   &EmojiWindow::OnClickGG,
        &EmojiWindow::OnClickLaugh, &EmojiWindow::OnClickLook,   &EmojiWindow::OnClickPraise,
        &EmojiWindow::OnClickCool,  &EmojiWindow::OnClickHelpless};
    for (int i = 0; i < kEmojiCount; ++i) {
        const Click click = kClicks[i];
        engine::Button* b = WindowFactory::AddButton("emoji" + std::to_string(i), panel->rectTransform(),
                                                     {180, 180}, w, [w, click] { (w->*click)(); });
        // Two rows of four, 210 apart and centred: button 0 is at x -315, button 3 at 315, and
        // button 5 at -105 in the lower row.
        b->rectTransform()->SetAnchoredPosition({-315.0f + 210.0f * (i % 4), i < 4 ? 105.0f : -105.0f});
        WindowFactory::SetPicture(b, "emoji/" + std::to_string(i));
    }
}

}  // namespace

REGISTER_WINDOW(Emoji, BuildEmoji);
