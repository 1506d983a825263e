/*
 * Shows how the duel ended, using the static state it left behind. Entering writes all texts while
 * they are still hidden and decides which set rows exist; when the window has come in,
 * enterTimeline starts a coroutine that uncovers the rows one by one and a timer for the winner's
 * highlight. The two run independently and agree only through the same 0.8 s step. Leaving clears
 * the match state and returns to the lobby, so nothing here may read that state afterwards.
 */
#include "lan/WifiOverWindow.h"

#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "duel/WifiPlayerInfoComponent.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Trace.h"
#include "gameplay/OneShotData.h"
#include "lan/HomeSearchWindow.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using Config = OneVsOneGameConfig;

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void ShowCard(WifiPlayerInfoComponent* card, const std::optional<SinglePlayerData>& data) {
    if (!card) return;
    card->gameObject()->SetActive(false);
    if (data) card->playerData = *data;
    card->gameObject()->SetActive(true);
}

engine::Color Faded(float alpha) {
    return engine::Color(1, 1, 1, alpha);
}

}  // namespace

std::string WifiOverWindow::TotalText(int total) {
    return std::to_string(total < 0 ? 0 : total);
}

std::string WifiOverWindow::ShootOffText(const OneShotData* shot) {
    if (!shot || !shot->valid) return "-- cm";
    return engine::Format("{0:F2} cm", static_cast<double>(shot->distance) * 100.0);
}

void WifiOverWindow::OnEnter() {
    BaseWindow::OnEnter();
    // The texts and the row visibility must be ready before OnDidEnter, because the reveal looks
    // at which rows are active to know how far to go.
    Init();
    SDKManager::SetChallengeEnable(true);
}

void WifiOverWindow::OnDidEnter() {
    BaseWindow::OnDidEnter();
    // Checked because calling an empty std::function throws.
    if (enterTimeline) enterTimeline(this);
}

void WifiOverWindow::OnBack() {
    // Back follows the same rule as the buttons: while the canvas group takes no input, it is
    // ignored.
    if (canvasGroup && canvasGroup->interactable()) OnClickBack();
}

// Brings the window to its state before the reveal: cups, highlights and coins hidden, scores
// filled in but not visible. Colours are left to the reveal, which knows who took each set.
void WifiOverWindow::Init() {
    ShowCard(selfComp, RealPVPGameData::selfData);
    ShowCard(oppComp, RealPVPGameData::oppData);
    for (size_t row = 0; row < 4; ++row) {
        if (selfScore[row]) selfScore[row]->gameObject()->SetActive(false);
        if (oppScore[row]) oppScore[row]->gameObject()->SetActive(false);
    }
    for (size_t i = 0; i < 3; ++i)
        for (engine::GameObject* go : {selfCups[i], oppCups[i], selfNoCups[i], oppNoCups[i], selfEff[i], oppEff[i]})
            SetActive(go, false);
    SetActive(selfWin, false);
    SetActive(oppWin, false);
    if (selfCoin) selfCoin->gameObject()->SetActive(false);
    if (oppCoin) oppCoin->gameObject()->SetActive(false);
    // Sets count from 1 and the arrays from 0. Two sets are filled in whatever the match length;
    // the third and the shoot-off depend on totalRounds, so with totalRounds 3 the rows 1 to 3 are
    // shown and row 4 is hidden.
    for (int set : {1, 2}) {
        selfScore[static_cast<size_t>(set - 1)]->SetText(TotalText(Config::GetRoundTotalScoreSelf(set)));
        oppScore[static_cast<size_t>(set - 1)]->SetText(TotalText(Config::GetRoundTotalScoreOpp(set)));
    }
    SetActive(set3, Config::totalRounds >= 3);
    if (Config::totalRounds >= 3) {
        selfScore[2]->SetText(TotalText(Config::GetRoundTotalScoreSelf(3)));
        oppScore[2]->SetText(TotalText(Config::GetRoundTotalScoreOpp(3)));
    }
    SetActive(set4, Config::totalRounds >= 4);
    if (Config::totalRounds >= 4) {
        // The fourth row shows one arrow's distance in place of a total. Taking the raw pointer
        // within the call is enough: a temporary owner lives until the statement ends, and
        // ShootOffText keeps nothing.
        selfScore[3]->SetText(ShootOffText(Config::GetSelfGrade(Config::kShootOff, 1).get()));
        oppScore[3]->SetText(ShootOffText(Config::GetOppGrade(Config::kShootOff, 1).get()));
    }
}

void WifiOverWindow::DoTextAnimation() {
    StartCoroutine(TextAnimation());
}

void WifiOverWindow::DoBoxAnim() {
    StartCoroutine(TextAnimation());
}

// Uncovers one set row with its sound, cups and colours. The row must be 0 to 2: the cup arrays
// have three entries, which is why TextAnimation handles the shoot-off row itself.
void WifiOverWindow::RevealRow(size_t row) {
    UnsafeMsgCenter::Send(MessageDefine::PLAY_EFFECT, MicData("get_cup", false));
    const int set = static_cast<int>(row) + 1;
    const int own = Config::GetRoundTotalScoreSelf(set);
    const int opp = Config::GetRoundTotalScoreOpp(set);
    selfScore[row]->gameObject()->SetActive(true);
    oppScore[row]->gameObject()->SetActive(true);
    // Both tests include equality, so 27:27 gives both sides a cup and the winning colour, while
    // 28:27 gives the opponent the grey one. The raw totals are compared, not the shown texts: a
    // -1 appears as 0 but is still behind a real 0.
    const bool mine = own >= opp;
    const bool theirs = opp >= own;
    SetActive(selfCups[row], mine);
    SetActive(selfEff[row], mine);
    SetActive(selfNoCups[row], !mine);
    SetActive(oppCups[row], theirs);
    SetActive(oppEff[row], theirs);
    SetActive(oppNoCups[row], !theirs);
    selfScore[row]->SetColor(mine ? winTxtColor : loseTxtColor);
    oppScore[row]->SetColor(theirs ? winTxtColor : loseTxtColor);
}

// Each row is followed by a 0.8 s pause, so the stake appears 1.6, 2.4 or 3.2 s after the start
// for two, three or four rows. A change to the pauses must be repeated in enterTimeline, which
// works out its delay separately.
engine::Routine WifiOverWindow::TextAnimation() {
    RevealRow(0);
    co_await engine::WaitForSeconds(0.8f);
    RevealRow(1);
    co_await engine::WaitForSeconds(0.8f);
    // The row's own visibility, set in Init, decides here. The shoot-off is nested inside because
    // it can only follow a third set.
    if (set3 && set3->activeSelf()) {
        RevealRow(2);
        co_await engine::WaitForSeconds(0.8f);
        if (set4 && set4->activeSelf()) {
            selfScore[3]->gameObject()->SetActive(true);
            oppScore[3]->gameObject()->SetActive(true);
            // Brightness follows the sets won, not the two distances on the row; the side behind
            // fades to 0.3.
            const bool oppAhead = Config::Player2WonSet >= Config::Player1WonSet;
            oppScore[3]->SetColor(Faded(oppAhead ? 1.0f : 0.3f));
            selfScore[3]->SetColor(Faded(oppAhead ? 0.3f : 1.0f));
            co_await engine::WaitForSeconds(0.8f);
        }
    }
    // The stake shows only if a logged-in player's settlement was accepted and the sets differ, as
    // a draw moves no coins. Both sides get the same unsigned number, for instance 200 under
    // winner and loser alike.
    const bool paid = HttpNetWork::isLogin && Config::hasGetWifiResult && Config::Player1WonSet != Config::Player2WonSet;
    const std::string bet = std::to_string(RealPVPGameData::selfData ? RealPVPGameData::selfData->bet : 0);
    for (engine::Text* coin : {selfCoin, oppCoin}) {
        if (!coin) continue;
        coin->SetText(bet);
        coin->gameObject()->SetActive(paid);
    }
    engine::Trace::Event(std::string("LAN: the result shows ") + (paid ? "the stake " + bet : "no stake"));
}

// Strict comparisons on both sides: after a draw neither highlight is shown and no animation
// plays.
void WifiOverWindow::DOwinAnim() {
    const bool mine = Config::Player1WonSet > Config::Player2WonSet;
    const bool theirs = Config::Player2WonSet > Config::Player1WonSet;
    SetActive(selfWin, mine);
    SetActive(oppWin, theirs);
    engine::GameObject* winner = mine ? selfWin : theirs ? oppWin : nullptr;
    // The banner has been made active above, before its animation is started.
    if (winner)
        if (auto* a = winner->GetComponent<engine::Animator>()) a->Play("win_scale_anim");
}

// Clears the match and the opponent but keeps selfData, the player's own card.
void WifiOverWindow::Leave(bool again) {
    Config::battleData.reset();
    RealPVPGameData::oppData.reset();
    if (UIManager* ui = UIManager::Instance()) ui->Close(UIWindowName::WifiOver, true, false);
    // Set before the lobby is asked for, so the room browser can find it when it opens. Only the
    // phone with index 1 that chose Again raises it; the other one just gets the browser, and two
    // new rooms are avoided.
    if (again && RealPVPGameData::my_index == 1) HomeSearchWindow::AutoCreateRoom = true;
    ManagerScene::ReturnToLobby(again ? UIWindowName::HomeSearch : UIWindowName::Home);
}

void WifiOverWindow::OnClickBack() {
    Leave(false);
}

void WifiOverWindow::OnClickAgain() {
    Leave(true);
}

// ---------------------------------------------------------------- template

namespace {

const engine::Color kPanel(0.12f, 0.16f, 0.24f, 0.95f);
const engine::Color kGold(1.0f, 0.80f, 0.20f, 1.0f);
const engine::Color kSlot(0.35f, 0.37f, 0.42f, 1.0f);

// Starts hidden, so nothing of the outcome shows before RevealRow. It takes no touches, being
// decoration only.
engine::GameObject* Cup(const std::string& name, engine::Transform* parent, const engine::Vector2& at,
                        const engine::Color& color, const char* picture, const engine::Vector2& size) {
    engine::Image* image = WindowFactory::AddImage(name, parent, size, color);
    image->SetRaycastTarget(false);
    WindowFactory::SetPicture(image, picture);
    image->rectTransform()->SetAnchoredPosition(at);
    image->gameObject()->SetActive(false);
    return image->gameObject();
}

// Builds an empty card: the name has no text yet, and the player's data comes from ShowCard in
// Init.
WifiPlayerInfoComponent* Card(const std::string& name, engine::Transform* parent, const engine::Vector2& at,
                              const engine::Color& nameColor) {
    engine::RectTransform* rt = WindowFactory::AddRect(name, parent, {420, 260});
    rt->SetAnchoredPosition(at);
    auto* card = rt->gameObject()->AddComponent<WifiPlayerInfoComponent>();
    card->head = WindowFactory::AddImage("head", rt, {160, 160}, engine::Color::white());
    card->head->SetRaycastTarget(false);
    card->head->rectTransform()->SetAnchoredPosition({0, 40});
    card->myName = WindowFactory::Label("name", rt, {400, 60}, 40, "", {0, -85});
    card->myName->SetColor(nameColor);
    return card;
}

void BuildWifiOver(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<WifiOverWindow>(root);
    w->SetFade(0.0f, 0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, engine::Color(0.08f, 0.12f, 0.2f, 0.9f));
    WindowFactory::Label("title", t, {900, 110}, 70, T("wifi_result"), {0, 800});

    w->selfComp = Card("selfComp", t, {-260, 520}, engine::Color(0.4f, 0.75f, 1.0f, 1.0f));
    w->oppComp = Card("oppComp", t, {260, 520}, engine::Color(1.0f, 0.45f, 0.45f, 1.0f));
    WindowFactory::Label("vs", t, {120, 100}, 64, "VS", {0, 560});
    // One pass for each player, with the banner at the same x as that player's card, -260 or 260.
    for (int side = 0; side < 2; ++side) {
        engine::Image* win = WindowFactory::AddImage(side == 0 ? "selfWin" : "oppWin", t, {300, 70}, kGold);
        win->SetRaycastTarget(false);
        win->rectTransform()->SetAnchoredPosition({side == 0 ? -260.0f : 260.0f, 340});
        WindowFactory::Label("winTxt", win->rectTransform(), {280, 60}, 40, T("wifi_winner"), {0, 0})
            ->SetColor(engine::Color(0.2f, 0.12f, 0.02f, 1));
        win->gameObject()->AddComponent<engine::Animator>();
        win->gameObject()->SetActive(false);
        (side == 0 ? w->selfWin : w->oppWin) = win->gameObject();
    }

    // One row per set and one for the shoot-off.
    for (size_t row = 0; row < 4; ++row) {
        const std::string n = std::to_string(row + 1);
        engine::Image* bar = WindowFactory::AddImage("set" + n, t, {960, 150}, kPanel);
        bar->SetRaycastTarget(false);
        // Rows stand 175 apart at y = 180, 5, -170 and -345. With bars 150 high that leaves gaps
        // of 25, and the last one ends at -420, above the coins at -560.
        bar->rectTransform()->SetAnchoredPosition({0, 180.0f - 175.0f * static_cast<float>(row)});
        engine::Transform* b = bar->transform();
        WindowFactory::Label("setName", b, {300, 60}, 38, row < 3 ? T("SET") + " " + n : T("Shoot off"), {0, 0});
        // The shoot-off row uses the smaller 44 size because its text is longer, such as "12.34
        // cm" against a plain total.
        w->selfScore[row] = WindowFactory::Label("selfScore", b, {240, 90}, row < 3 ? 64 : 44, "", {-250, 0});
        w->oppScore[row] = WindowFactory::Label("oppScore", b, {240, 90}, row < 3 ? 64 : 44, "", {250, 0});
        if (row < 3) {
            // Three pictures share each spot: a faint glow of 120, which stands out 15 units
            // around the 90-unit cup, the gold cup and its grey counterpart. RevealRow shows
            // either glow and gold or grey alone.
            w->selfEff[row] = Cup("selfEff", b, {-420, 0}, engine::Color(1, 0.9f, 0.5f, 0.35f), "duel/trophy", {120, 120});
            w->oppEff[row] = Cup("oppEff", b, {420, 0}, engine::Color(1, 0.9f, 0.5f, 0.35f), "duel/trophy", {120, 120});
            w->selfCups[row] = Cup("selfCup", b, {-420, 0}, kGold, "duel/trophy", {90, 90});
            w->oppCups[row] = Cup("oppCup", b, {420, 0}, kGold, "duel/trophy", {90, 90});
            w->selfNoCups[row] = Cup("selfNoCup", b, {-420, 0}, kSlot, "duel/trophy", {90, 90});
            w->oppNoCups[row] = Cup("oppNoCup", b, {420, 0}, kSlot, "duel/trophy", {90, 90});
        }
        // Only these two bars are remembered, since they are the ones Init may hide.
        if (row == 2) w->set3 = bar->gameObject();
        if (row == 3) w->set4 = bar->gameObject();
    }
    w->selfCoin = WindowFactory::Label("selfCoin", t, {360, 80}, 50, "", {-260, -560});
    w->oppCoin = WindowFactory::Label("oppCoin", t, {360, 80}, 50, "", {260, -560});
    WindowFactory::SetLeadingPicture(w->selfCoin, "ui/coin");
    WindowFactory::SetLeadingPicture(w->oppCoin, "ui/coin");
    w->selfCoin->SetColor(kGold);
    w->oppCoin->SetColor(kGold);
    w->selfCoin->gameObject()->SetActive(false);
    w->oppCoin->gameObject()->SetActive(false);

    WindowFactory::LabelledButton("btnBack", t, {380, 140}, w, [w] { w->OnClickBack(); }, T("Back"), {-220, -780},
                                  engine::Color(0.55f, 0.58f, 0.65f, 1), 44);
    WindowFactory::LabelledButton("btnAgain", t, {380, 140}, w, [w] { w->OnClickAgain(); }, T("Again"), {220, -780},
                                  engine::Color(0.95f, 0.62f, 0.15f, 1), 44);

    // The reveal starts as the window has come in; the highlight follows the last row.
    w->enterTimeline = [](WifiOverWindow* window) {
        window->DoTextAnimation();
        engine::Handle<WifiOverWindow> self(window);
        // The delay is one 0.8 s step per row plus 0.2 s: 1.8 s for two rows, 2.6 for three, 3.4
        // for four. The row count follows the same totalRounds limits as Init.
        const float rows = Config::totalRounds >= 4 ? 4.0f : Config::totalRounds >= 3 ? 3.0f : 2.0f;
        // The handle is needed because the player may leave before the delay is over.
        window->Invoke("DOwinAnim", 0.8f * rows + 0.2f, [self] {
            if (WifiOverWindow* over = self.Get()) over->DOwinAnim();
        });
    };
}

}  // namespace

REGISTER_WINDOW(WifiOver, BuildWifiOver);
