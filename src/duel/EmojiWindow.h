#pragma once
// The emoji picker of the duel HUDs (window Emoji = 19, pop layer). A tap on one of the eight emoji closes
// the picker (animated, destroyed) and sends "Msg_SendEmoji" with the boxed EmojiEnum at once; a tap on
// the dark area around the panel (or the back key) closes it without an emoji. Only the first tap of a
// showing counts, so two taps in one frame send one emoji. Once fully closed it sends
// "Msg_EmojiPanelCLosed". Fades in 0.3 s, out 0.5 s; it takes touches only while fully entered.
#include "duel/EmojiEnum.h"
#include "shell/BaseWindow.h"

class EmojiWindow : public BaseWindow {
public:
    bool isQuit = false;

    void OnClickAngry() { Choose(EmojiEnum::Angry); }
    void OnClickFear() { Choose(EmojiEnum::Fear); }
    void OnClickGG() { Choose(EmojiEnum::GG); }
    void OnClickLaugh() { Choose(EmojiEnum::Laugh); }
    void OnClickLook() { Choose(EmojiEnum::Look); }
    void OnClickPraise() { Choose(EmojiEnum::Praise); }
    void OnClickCool() { Choose(EmojiEnum::Cool); }
    void OnClickHelpless() { Choose(EmojiEnum::Helpless); }
    void OnTapBlack();

protected:
    void OnEnter() override { isQuit = false; }
    void OnDidExit() override;
    void OnBack() override { OnTapBlack(); }

private:
    void Choose(EmojiEnum e);
};
