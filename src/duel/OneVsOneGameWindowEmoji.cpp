// The emoji exchange of the duel HUD with the recorded opponent. Nothing leaves the phone: the opponent's
// emoji are drawn on the spot. The player's emoji may be answered (20 s after the opponent's last one,
// while the archer is not drawing, 69 in 100, after 1 to 5 s, dropped if the archer is drawing by then); any
// release or clock run-out may bring a spontaneous one (30 in 100, after 1 to 3 s), which also restarts the
// 20 s gate. Both routines are the HUD's and end with it.
#include "duel/Emoji.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/OneVsOneGameWindow.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "shell/UIManager.h"

using Config = OneVsOneGameConfig;

namespace {

float Now() {
    return engine::Time::realtimeSinceStartup();
}

void ShowBubble(Emoji* bubble, EmojiEnum e, bool activate) {
    if (!bubble) return;
    if (activate) bubble->gameObject()->SetActive(true);
    bubble->SetEmoji(e);
}

}  // namespace

int OneVsOneGameWindow::Whole(int min, int maxExclusive) const {
    return emojiWhole ? emojiWhole(min, maxExclusive) : engine::Random::Range(min, maxExclusive);
}

float OneVsOneGameWindow::Seconds(float min, float max) const {
    return emojiSeconds ? emojiSeconds(min, max) : engine::Random::Range(min, max);
}

void OneVsOneGameWindow::OnClickEmoji() {
    if (BtnEmoji) BtnEmoji->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Emoji, true);
}

void OneVsOneGameWindow::OnEmojiPanelClosed(const MsgData&) {
    if (BtnEmoji) BtnEmoji->SetActive(true);
}

void OneVsOneGameWindow::OnInOpration(bool on) {
    inOp = on;
}

void OneVsOneGameWindow::OnSendEmoji(EmojiEnum e) {
    ShowBubble(selfEmoji, e, true);
    selfLastEmoji = e;
    selfEmojiTime = Now();
    if (Now() - OppEmojiTime < kAnswerGate || inOp) return;
    if (Whole(1, 101) >= 70) return;
    OppEmojiTime = Now();
    ++answersStarted;
    StartCoroutine(AnswerRoutine());
}

engine::Routine OneVsOneGameWindow::AnswerRoutine() {
    co_await engine::WaitForSeconds(Seconds(1.0f, 5.0f));
    if (inOp) co_return;
    // Every kind of emoji the player sent is answered alike, with any of the eight.
    ShowOppEmoji(static_cast<EmojiEnum>(Whole(0, kEmojiCount)), "answers");
}

void OneVsOneGameWindow::SendEmoji() {
    if (Whole(1, 101) > 30) return;
    ++spontaneousStarted;
    StartCoroutine(SpontaneousRoutine());
}

engine::Routine OneVsOneGameWindow::SpontaneousRoutine() {
    co_await engine::WaitForSeconds(Seconds(1.0f, 3.0f));
    EmojiEnum e;
    if (Whole(1, 101) <= 10)
        e = EmojiEnum::Laugh;
    else if (Config::Player1WonSet > Config::Player2WonSet)
        e = EmojiEnum::Angry;
    else
        e = Whole(1, 11) <= 4 ? EmojiEnum::Praise : EmojiEnum::Cool;
    // Shown like an answer: a bubble that hid itself comes back for it.
    ShowOppEmoji(e, "sends");
}

void OneVsOneGameWindow::ShowOppEmoji(EmojiEnum e, const char* how) {
    ShowBubble(oppEmoji, e, true);
    oppLastEmoji = e;
    OppEmojiTime = Now();
    engine::Trace::Event(std::string("Duel: the opponent ") + how + " emoji " + std::to_string(static_cast<int>(e)));
}
