/*
 * Runs the in-match screen of a two-phone duel and carries it to its result. Entering fills both
 * players' cards and slides them in; emoji are shown locally at once and sent to the host,
 * repeated until the host takes them. When the match ends, RequestResult and OnRequestRes form a
 * polling loop through delayed calls, and each way out of it leads to ShowFinal, which acts once.
 * A settled balance is written only if it agrees with the stake and the sets won; the outcome is
 * left in Config::hasGetWifiResult for the result window.
 */
#include "lan/WifiGameWindow.h"

#include "data/Grant.h"
#include "data/UserData.h"
#include "duel/Emoji.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "duel/WifiPlayerInfoComponent.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using Config = OneVsOneGameConfig;

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// The card is off while its data is replaced, so anything it does on becoming active already sees
// the new player. Without data it keeps what it had but is still switched off and on.
void ShowCard(WifiPlayerInfoComponent* card, const std::optional<SinglePlayerData>& data) {
    if (!card) return;
    card->gameObject()->SetActive(false);
    if (data) card->playerData = *data;
    card->gameObject()->SetActive(true);
}

}  // namespace

void WifiGameWindow::RegisterWindowEvent() {
    OneVsOneGameWindow::RegisterWindowEvent();
    Listen(MessageDefine::Msg_SendEmojiOpp, &WifiGameWindow::OppEmoji);
}

void WifiGameWindow::OnDestroy() {
    // Set before the base teardown, so an emoji reply or a delayed resend that still finds the
    // window stops there.
    isDestroy = true;
    OneVsOneGameWindow::OnDestroy();
}

void WifiGameWindow::OnEnter() {
    OneVsOneGameWindow::OnEnter();
    ShowCard(selfComp, RealPVPGameData::selfData);
    ShowCard(oppComp, RealPVPGameData::oppData);
    setNum->SetText(T("SET") + ":" + std::to_string(Config::round));
}

// Takes 0.8 s in all: 0.3 s of fading with the panels still out at the sides, then 0.5 s of
// sliding. The end positions are fixed numbers, so they must agree with the template: Card places
// the panels at 24 and -24 as well.
engine::Routine WifiGameWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    const float halfWidth = 540.0f;
    const engine::Vector2 self = selfBg->anchoredPosition();
    const engine::Vector2 opp = oppBg->anchoredPosition();
    // 24 - 540 = -516: the panel is 460 wide and hangs from the left edge by its left side, so it
    // ends at -56, wholly outside. The opponent's starts at 516, its mirror image.
    selfBg->SetAnchoredPosition({24.0f - halfWidth, self.y});
    oppBg->SetAnchoredPosition({-24.0f + halfWidth, opp.y});
    const engine::Vector2 rest = setBg->anchoredPosition();
    // One and a half of its own heights above its resting place; only y moves, x stays as laid
    // out.
    setBg->SetAnchoredPosition({rest.x, rest.y + 1.5f * setBg->rect().height});
    engine::DOFade(canvasGroup, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.3f);
    engine::DOAnchorPosX(selfBg, 24.0f, 0.5f)->SetEase(engine::Ease::Linear);
    engine::DOAnchorPosX(oppBg, -24.0f, 0.5f)->SetEase(engine::Ease::Linear);
    engine::DOAnchorPosY(setBg, -21.0f, 0.5f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.5f);
}

void WifiGameWindow::Update() {
    // The base goes first, so the yellow below replaces whatever colour it may have given the bar
    // in this frame.
    OneVsOneGameWindow::Update();
    // The LAN clock bar keeps its colour to the end.
    if (progress && progress->gameObject()->activeSelf()) progress->SetColor(engine::Color(1, 1, 0));
}

int WifiGameWindow::OppArrowId() {
    return RealPVPGameData::oppData ? RealPVPGameData::oppData->arrow : 201;
}

// ---------------------------------------------------------------- emoji through the host

void WifiGameWindow::OnSendEmoji(EmojiEnum e) {
    // The bubble does not wait for the host: the player sees the emoji even while the request is
    // still failing. The resends go through RequestSendEmoji alone and so neither show the bubble
    // again nor move selfEmojiTime.
    if (selfEmoji) {
        selfEmoji->gameObject()->SetActive(true);
        selfEmoji->SetEmoji(e);
    }
    selfLastEmoji = e;
    selfEmojiTime = engine::Time::realtimeSinceStartup();
    RequestSendEmoji(e);
}

// Calls itself again 1 s after each error, with no limit on the number of tries; a success or the
// end of the window stops it. Both the reply and the delayed call look the window up through the
// handle, since either may come after it has gone.
void WifiGameWindow::RequestSendEmoji(EmojiEnum e) {
    engine::Handle<WifiGameWindow> self(this);
    HttpNetWork::GetInstance()->SendEmoji(std::to_string(static_cast<int>(e)), NetCallback(this, [self, e](NetResponse r) {
        WifiGameWindow* w = self.Get();
        if (!w || w->isDestroy || !r.IsError) return;
        w->Invoke("RequestSendEmoji", 1.0f, [self, e] {
            if (WifiGameWindow* again = self.Get(); again && !again->isDestroy) again->RequestSendEmoji(e);
        });
    }));
}

void WifiGameWindow::OppEmoji(EmojiEnum e) {
    ShowOppEmoji(e, "sends");
}

// ---------------------------------------------------------------- leaving

void WifiGameWindow::OnClickPause() {
    // Once the result has been asked for, the pause button does nothing: leaving now would dismiss
    // the room while its host is still being asked for the settlement.
    if (askingResult_) return;
    TipsDoubleButtonWindow::Ask(T("leaving will dismiss the room"), T("Resume"), T("Leave Game"), nullptr,
                                [] { UnsafeMsgCenter::Send(MessageDefine::Msg_QuitRoom); });
}

// ---------------------------------------------------------------- the end

void WifiGameWindow::OnSHowFinalRes() {
    RequestResult();
}

// Serves both the first request and each repeat. Without a login there is no balance to settle, so
// the result opens at once.
void WifiGameWindow::RequestResult() {
    if (shown_) return;
    askingResult_ = true;
    if (!HttpNetWork::isLogin) {
        ShowFinal();
        return;
    }
    // Begun only when not already held, so polling once a second does not push the deadline back:
    // the 12 s count from the first request of this hold.
    if (!waiting_.Held()) {
        engine::Handle<WifiGameWindow> self(this);
        // The host may be waiting on its own settlement tip; the result does not wait for ever.
        waiting_.Begin(kResultWaitSeconds, [self] {
            if (WifiGameWindow* w = self.Get()) w->ShowFinal();
        });
    }
    HttpNetWork::GetInstance()->RequestWifiResult(NetCallback(this, [this](NetResponse r) { OnRequestRes(std::move(r)); }));
}

std::optional<int64_t> WifiGameWindow::SettledBalance(const GameOverData& result, int64_t current, int32_t bet,
                                                      int ownSets, int oppSets) {
    // With 1000 coins, a bet of 200 and sets 2:1, only a card total of 1200 is accepted; with sets
    // 1:2, only 800. A draw or a zero bet accepts only an unchanged 1000.
    if (!result.isFinished || !result.settled || !result.player) return std::nullopt;
    const SinglePlayerData& card = *result.player;
    if (card.user_id != UserData::GetInstance()->user_id) return std::nullopt;
    const int64_t change = card.total_coin - current;
    if (ownSets == oppSets || bet == 0) return change == 0 ? std::optional<int64_t>(card.total_coin) : std::nullopt;
    // Widened before the minus sign, so negating the lowest 32-bit value cannot overflow.
    const int64_t expected = ownSets > oppSets ? bet : -static_cast<int64_t>(bet);
    if (change != expected) return std::nullopt;
    return card.total_coin;
}

void WifiGameWindow::OnRequestRes(NetResponse r) {
    // An answer can arrive after the deadline has already opened the result; it must then change
    // neither the balance nor the flag.
    if (shown_) return;
    engine::Handle<WifiGameWindow> self(this);
    auto askAgain = [this, self] {
        Invoke("RequestResult", 1.0f, [self] {
            if (WifiGameWindow* w = self.Get()) w->RequestResult();
        });
    };
    GameOverDataWrapper answer;
    // An unreadable answer counts as a failed request. The first two failures ask again and the
    // third gives up; a good answer in between does not reset the count.
    if (r.IsError || !engine::JsonMapper::TryToObject(r.Data, answer)) {
        if (++resultFailNum >= kResultFailures) {
            ShowFinal();
            return;
        }
        // Ending the hold here lets the repeated request begin a new one with a full 12 s. The
        // unfinished answer below keeps its hold, so its deadline goes on running.
        waiting_.End();
        askAgain();
        return;
    }
    if (!answer.data.isFinished) {
        Config::hasGetWifiResult = false;
        askAgain();
        return;
    }
    Config::hasGetWifiResult = answer.data.settled;
    UserData* user = UserData::GetInstance();
    // With no own card the bet is 0, and then only an unchanged balance passes SettledBalance.
    const int32_t bet = RealPVPGameData::selfData ? RealPVPGameData::selfData->bet : 0;
    if (std::optional<int64_t> balance = SettledBalance(answer.data, user->GetCoin(), bet, Config::Player1WonSet,
                                                        Config::Player2WonSet)) {
        // The stake that changed hands, as one commit of the balance.
        Grant grant("lan bet");
        user->SetCoin(*balance, true);
        grant.Commit();
    } else if (answer.data.settled) {
        engine::Debug::LogWarning("LAN: the settled card does not match the match's stake; the balance stays");
        // Takes back the flag set above, so the result window does not show a stake that was never
        // booked.
        Config::hasGetWifiResult = false;
    }
    ShowFinal();
}

void WifiGameWindow::ShowFinal() {
    if (shown_) return;
    // Raised before anything else happens, so the deadline, a late answer or a further request
    // finds the result already shown and returns.
    shown_ = true;
    waiting_.End();
    // Only fewer sets than the opponent sound as a loss; a draw such as 1:1 plays "win".
    PlayEffect(Config::Player1WonSet < Config::Player2WonSet ? "fail" : "win");
    engine::Trace::Event("LAN: the match ends " + std::to_string(Config::Player1WonSet) + ":" +
                         std::to_string(Config::Player2WonSet) + ", stake " +
                         std::to_string(RealPVPGameData::selfData ? RealPVPGameData::selfData->bet : 0) +
                         (Config::hasGetWifiResult ? " settled" : " not settled"));
    UnsafeMsgCenter::Send(MessageDefine::CLOSE_ONEVSONE);
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PauseBGM();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // From here on no member is used, which matters if closing all windows takes this one down
    // too. The background and the result are opened afterwards, or they would be closed with the
    // rest.
    ui->CloseAllWindow(false, true);
    ui->Show(UIWindowName::Bg, true);
    ui->Show(UIWindowName::WifiOver, true);
}

// ---------------------------------------------------------------- template

namespace {

WifiPlayerInfoComponent* Card(const std::string& name, engine::Transform* parent, const engine::Color& color,
                              engine::RectTransform** panel, const engine::Vector2& anchor) {
    // The panel is wider than its card: the pause button sits in the corner beside the opponent's.
    engine::RectTransform* rt = WindowFactory::AddRect(name, parent, {460, 150});
    // One point serves as both anchors and the pivot: {0, 1} hangs the panel from the top left
    // corner, {1, 1} from the top right. The sign of the 24-unit margin follows the side, so both
    // panels stand inwards.
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition({anchor.x < 0.5f ? 24.0f : -24.0f, -250.0f});
    *panel = rt;
    engine::Image* bg = WindowFactory::AddImage("cardBg", rt, {330, 150}, engine::Color(0.08f, 0.10f, 0.16f, 0.85f));
    bg->SetRaycastTarget(false);
    // The panel is 460 - 330 = 130 wider than the card; moving a centred card by half of that, 65,
    // sets it against the panel's left edge and leaves all the spare width on the right.
    bg->rectTransform()->SetAnchoredPosition({-65.0f, 0});
    engine::RectTransform* cardRect = WindowFactory::AddRect("card", bg->rectTransform(), {330, 150});
    auto* card = cardRect->gameObject()->AddComponent<WifiPlayerInfoComponent>();
    card->head = WindowFactory::AddImage("head", cardRect, {110, 110}, engine::Color::white());
    card->head->SetRaycastTarget(false);
    card->head->rectTransform()->SetAnchoredPosition({-95, 0});
    card->myName = WindowFactory::Label("name", cardRect, {190, 60}, 32, "", {65, 0});
    card->myName->SetColor(color);
    return card;
}

void BuildWifiGame(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<WifiGameWindow>(root);
    // The emoji button and bubbles serve the exchange through the host; the recorded opponent's card has no
    // place here: both LAN cards stand under the top panel.
    OneVsOneGameWindow::BuildHud(w, root, true);
    // Done after BuildHud, which builds the HUD these pictures belong to. The casts give the list
    // one common element type.
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(w->oppHead), static_cast<engine::Graphic*>(w->oppframe),
                               static_cast<engine::Graphic*>(w->oppName)})
        if (g) g->gameObject()->SetActive(false);
    engine::Transform* t = root->transform();
    w->selfComp = Card("selfBg", t, w->txtblue, &w->selfBg, {0.0f, 1.0f});
    w->oppComp = Card("oppBg", t, w->txtred, &w->oppBg, {1.0f, 1.0f});
}

}  // namespace

REGISTER_WINDOW(WifiGame, BuildWifiGame);
