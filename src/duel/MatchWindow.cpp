/*
 * Plays out a staged search for an opponent and moves on to the duel. BuildMatch creates the
 * widgets, OnEnter fills in balances and fees, and OnDidEnter starts the timed search that ends in
 * MatchFound. From there messages take over: the coin flights lead to OnFirstArrive and
 * OnAllArrive, and the latter starts GoToDuel. The opponent and the stake live in the static state
 * of OneVsOneGameConfig, which has to hold the current entry before the window is shown. Leaving
 * early goes through OnCancel, which stops the coroutines before the fee is touched.
 */
#include "duel/MatchWindow.h"

#include <string>

#include "data/UserData.h"
#include "duel/HeadPicture.h"
#include "duel/OneVsOneGame.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/PlayerInfoComponent.h"
#include "duel/SingleEntry.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "platform/AdsManager.h"
#include "shell/HomePageEnum.h"
#include "shell/LoadResJason.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using Config = OneVsOneGameConfig;
using engine::Color;
using engine::Vector2;

namespace {

constexpr int kFreeMatchCoolDown = 86400;

std::string N0(int64_t value) {
    return engine::Format("{0:N0}", value);
}

}  // namespace

// Builds the sprite path from the country code. "TPE" is the one special case: it gives
// "game_flag/TW", but stays "game_flag/TPE" when the device language is a Chinese one. Other codes
// pass through unchanged.
std::string MatchWindow::FlagPath(const std::string& country) {
    const std::string language = engine::LocalizationManager::CurrentLanguage();
    // rfind with start position 0 can match at the front only, so this is a prefix test and covers
    // each language name that begins with "Chinese".
    const bool chinese = language.rfind("Chinese", 0) == 0;
    if (country == "TPE" && !chinese) return "game_flag/TW";
    return "game_flag/" + country;
}

void MatchWindow::Awake() {
    BaseWindow::Awake();
    // A fresh instance per matchmaking: the opponent's frame is drawn once for it.
    const int n = engine::Random::Range(0, kFrames);
    const std::string frame = "head_frame_" + std::to_string(n);
    if (oppFrame) oppFrame->SetSprite(engine::Resources::Load<engine::Sprite>("head/" + frame));
    // Written even when there is no frame image, so the preference matches the draw of the latest
    // window.
    engine::PlayerPrefs::SetString("OppFrame", frame);
}

void MatchWindow::Start() {
    BaseWindow::Start();
}

void MatchWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_FirstArrive, &MatchWindow::OnFirstArrive);
    Listen(MessageDefine::Msg_AllArrive, &MatchWindow::OnAllArrive);
}

void MatchWindow::OnEnter() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableBg, std::string("match"));
    // Input stays off during the fade; OnDidEnter turns it on. Until then OnBack does nothing
    // either, because it asks for the same flag.
    canvasGroup->SetInteractable(false);
    UserData* user = UserData::GetInstance();
    CoinN->SetText(N0(user->GetCoin()));
    CashN->SetText(N0(user->GetCash()));
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PauseBGM();
    Loop("matching");
    // FreeMatch has to be set by now for the right symbol to appear; MatchFound reads it again to
    // decide about the fee.
    selfImg->SetSprite(FreeMatch ? freeSp : coinSp);
    selfImg->SetNativeSize();
    selfFee->SetText(N0(Config::curEntry.fee));
    oppFee->SetText(N0(Config::curEntry.fee));
}

// Starts a looping clip on the window's own source. With sound effects switched off it returns
// without touching the source, so callers need no check of their own.
void MatchWindow::Loop(const char* clip) {
    SoundManager* sound = SoundManager::GetInstance();
    if (!audio || !sound || !sound->isEffectOpen()) return;
    audio->SetClip(engine::Resources::Load<engine::AudioClip>(std::string("music/") + clip));
    audio->SetLoop(true);
    audio->Play();
}

engine::Routine MatchWindow::EnterAnimatoion() {
    // The searching dots run beside the window's fade.
    searchingDots_ = true;
    StartCoroutine(DotRoutine());
    co_await BaseWindow::EnterAnimatoion();
}

engine::Routine MatchWindow::DotRoutine() {
    static const char* const kDots[] = {"", ".", ". .", ". . ."};
    // The index runs 0, 1, 2, 3 and back to 0. The flag is looked at once per 0.6 s step, so after
    // it is cleared the routine may sleep out its last wait before it ends.
    for (int i = 0; searchingDots_; i = (i + 1) % 4) {
        dotTxt->SetText(kDots[i]);
        co_await engine::WaitForSeconds(0.6f);
    }
}

void MatchWindow::OnDidEnter() {
    canvasGroup->SetInteractable(true);
    // The search begins after the fade, so the player gets the whole of kSearchSeconds to cancel.
    StartCoroutine(SearchRoutine());
}

engine::Routine MatchWindow::SearchRoutine() {
    // OnCancel and OnExit stop this coroutine during the wait; that is what keeps MatchFound from
    // running, and the fee from being taken, once the player has left.
    co_await engine::WaitForSeconds(kSearchSeconds);
    MatchFound();
}

void MatchWindow::MatchFound() {
    // Comes first because it closes both ways out: the button itself and OnBack, which checks the
    // button. Past this point the fee is taken and the duel follows.
    cancelObj->SetInteractable(false);
    engine::PlayerPrefs::SetInt("M_TOTALPLAY", engine::PlayerPrefs::GetInt("M_TOTALPLAY", 0) + 1);
    // The upper bound of the integer Range is exclusive, hence the + 1: the draw gives 1 to
    // kRecordings.
    recording = engine::Random::Range(1, kRecordings + 1);
    PvpCondom answer;
    LoadResJason* loader = LoadResJason::_instance.Get();
    const std::string text = loader ? loader->LoadResourceTextfile("matchplayer" + std::to_string(recording)) : "";
    std::string error;
    // A recording that can't be parsed is logged and the flow goes on with the answer as the
    // parser left it.
    if (!engine::JsonUtility::TryFromJson(text, answer, &error))
        engine::Debug::LogError("MatchWindow: recording " + std::to_string(recording) + " is unreadable: " + error);
    // The cool-down starts for a free match of entry 2 alone. The length and the moment it began
    // are stored together, since the time left needs both.
    if (FreeMatch && Config::pvpEntry == 2) {
        UserData::GetInstance()->freeMatchCoolDown = kFreeMatchCoolDown;
        TimeManager::GetFreeMatchMoment = engine::Time::realtimeSinceStartup();
    }
    // The head is replaced before CheckData takes the answer over. The answer is moved from there,
    // so the opponent is read back from Config::resData below.
    answer.data.opp_info.head_id = engine::Random::Range(1, kHeads + 1);
    Config::CheckData(std::move(answer));
    const OppInfoData& opp = Config::resData->data.opp_info;
    Config::player2Tex = HeadPicture::BuiltIn(opp.head_id);
    HeadPicture::Show(oppHead, Config::player2Tex);
    oppName->SetText(opp.name);
    oppCountry->SetSprite(engine::Resources::Load<engine::Sprite>(FlagPath(opp.country)));
    if (!FreeMatch) {
        UserData* user = UserData::GetInstance();
        // With 1,000 coins and a fee of 200 this leaves 800. The balance isn't checked here; the
        // caller has done so.
        user->SetCoin(user->GetCoin() - Config::curEntry.fee, true);
        // The balance on this screen is the one the fee left.
        if (CoinN) CoinN->SetText(N0(user->GetCoin()));
    }

    // The match is found: the stakes go into the pot.
    searchingDots_ = false;
    searching->SetActive(false);
    searchOver->SetActive(true);
    if (audio) audio->Stop();
    GameShare::CurMode = 3;
    matchText->SetActive(false);
    totalObj->SetActive(true);
    const int64_t fee = Config::curEntry.fee;
    // Both fee labels count down to 0 while the coins fly. The counter is found on the label's own
    // object, where BuildMatch put it; a label without one keeps its text.
    for (engine::Text* t : {selfFee, oppFee})
        if (auto* counter = t->GetComponent<NumberChange>()) counter->Change(fee, 0, 2.0, "", nullptr);
    // The coins fly between world positions, so the pot's position is taken as it stands now, with
    // the window's own as a substitute.
    const engine::Vector3 pot = potTarget ? potTarget->position() : transform()->position();
    for (UICoinAnimation* flight : {selfCoinAnim, oppCoinAnim})
        if (flight)
            flight->Animate(true, coinSprite, flight->transform()->position(), pot, Vector2(100, 100),
                            Vector2(100, 100));
}

void MatchWindow::OnFirstArrive(float) {
    // The pot counts up to both stakes: a fee of 500 ends at 1,000. The fee is widened before it
    // is doubled, so the product is worked out in 64 bits.
    if (auto* counter = totalFee->GetComponent<NumberChange>())
        counter->Change(0, 2 * static_cast<int64_t>(Config::curEntry.fee), 2.0, "", nullptr);
    // If the message comes again while the clip is playing, the sound is not started over.
    if (audio && !audio->isPlaying()) Loop("fly_coins");
}

void MatchWindow::OnAllArrive(const MsgData&) {
    // GotoPvp is set once and not cleared, so GoToDuel is started one time per window.
    if (GotoPvp) return;
    GotoPvp = true;
    if (audio) audio->Stop();
    StartCoroutine(GoToDuel());
}

engine::Routine MatchWindow::GoToDuel() {
    co_await engine::WaitForSeconds(1.0f);
    // Every window goes, this one included; the duel's controller takes over.
    ManagerScene::EnterGameMode(OneVsOneGame::TemplatePath, false);
}

void MatchWindow::OnCancel() {
    AdsManager::ShowInterstitial();
    // Ends the pending search first; were it left running, MatchFound could still charge the fee
    // while the window closes.
    StopAllCoroutines();
    searchingDots_ = false;
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->StopEffect();
        // Undoes the pause made in OnEnter, so the menu music goes on where the player returns to.
        sound->ResumeBGM();
    }
    if (audio) audio->Stop();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::Match, true, true);
    ui->Show(UIWindowName::Top);
    ui->Show(UIWindowName::Home, true, [](BaseWindow* home) { HomePage::Set(home, HomePageEnum::Match); });
}

void MatchWindow::OnBack() {
    // The canvas flag is true between OnDidEnter and OnExit, the button's from then until
    // MatchFound. Needing both gives the back key the same time span as the cancel button.
    if (canvasGroup->interactable() && cancelObj->interactable()) OnCancel();
}

void MatchWindow::OnExit() {
    canvasGroup->SetInteractable(false);
    StopAllCoroutines();
}

void MatchWindow::OnDidExit() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EnableBg, std::string("normal"));
    // Repeated after OnExit because a message handler such as OnAllArrive can start a coroutine
    // while the window is fading out.
    StopAllCoroutines();
    BaseWindow::OnDidExit();
}

namespace {

UICoinAnimation* CoinFlight(const std::string& name, engine::Transform* parent, Vector2 at) {
    engine::RectTransform* rt = WindowFactory::AddRect(name, parent, {100, 100});
    // This is where the coins take off: MatchFound reads the position of this object as the start
    // of the flight.
    rt->SetAnchoredPosition(at);
    return UICoinAnimation::AddTo(rt, {100, 100});
}

void BuildMatch(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<MatchWindow>(root);
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, Color(0.10f, 0.14f, 0.24f, 1.0f));
    const std::string coinPath = "ui/coin";
    w->coinSp = engine::Resources::Load<engine::Sprite>(coinPath);
    w->freeSp = engine::Resources::Load<engine::Sprite>("ui/video_symbol");
    // The stake symbol and the flying coins share one sprite.
    w->coinSprite = w->coinSp;

    // The balances along the top.
    w->CoinN = WindowFactory::Label("CoinN", t, {360, 80}, 40, "", {-250, 860});
    WindowFactory::SetLeadingPicture(w->CoinN, coinPath);
    w->CashN = WindowFactory::Label("CashN", t, {360, 80}, 40, "", {250, 860});
    WindowFactory::SetLeadingPicture(w->CashN, "ui/cash");

    // The player's side (left) and the opponent's (right).
    PlayerInfoComponent::Build(t, {-270, 330});
    w->selfImg = WindowFactory::AddImage("selfImg", t, {64, 64});
    w->selfImg->rectTransform()->SetAnchoredPosition({-340, -10});
    w->selfFee = WindowFactory::Label("selfFee", t, {240, 80}, 44, "", {-230, -10});
    // The counter has to sit on the same object as the label, since MatchFound looks it up through
    // the Text. Its txt is the label it writes to.
    w->selfFee->gameObject()->AddComponent<NumberChange>()->txt = w->selfFee;

    w->oppHead = WindowFactory::AddImage("oppHead", t, {200, 200}, Color(0.55f, 0.6f, 0.7f, 1.0f));
    w->oppHead->rectTransform()->SetAnchoredPosition({270, 360});
    WindowFactory::SetPicture(w->oppHead, "ui/guest");
    w->oppFrame = WindowFactory::AddImage("oppFrame", t, {230, 230});
    // The frame is larger than the head, 230 against 200, and lies on the same centre; it lets
    // touches through.
    w->oppFrame->SetRaycastTarget(false);
    w->oppFrame->rectTransform()->SetAnchoredPosition({270, 360});
    w->oppCountry = WindowFactory::AddImage("oppCountry", t, {90, 60});
    w->oppCountry->rectTransform()->SetAnchoredPosition({170, 230});
    WindowFactory::SetPicture(w->oppCountry, "ui/flag");
    w->oppName = WindowFactory::Label("oppName", t, {360, 70}, 40, "?", {300, 190});
    WindowFactory::SetPicture(WindowFactory::AddImage("oppCoin", t, {64, 64}), coinPath)
        ->rectTransform()
        ->SetAnchoredPosition({200, -10});
    w->oppFee = WindowFactory::Label("oppFee", t, {240, 80}, 44, "", {310, -10});
    w->oppFee->gameObject()->AddComponent<NumberChange>()->txt = w->oppFee;
    WindowFactory::Label("vs", t, {160, 120}, 80, "VS", {0, 330});

    // Searching, then the pot.
    w->searching = WindowFactory::AddRect("searching", t, {700, 120})->gameObject();
    w->searching->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -260});
    // A child of searching, so hiding the parent takes the search text and the dots away together.
    w->matchText = WindowFactory::AddRect("matchText", w->searching->transform(), {700, 120})->gameObject();
    WindowFactory::Label("searchTxt", w->matchText->transform(), {640, 100}, 48,
                         engine::LocalizationManager::GetTranslation("Searching for opponent"), {-40, 0});
    w->dotTxt = WindowFactory::Label("dotTxt", w->matchText->transform(), {140, 100}, 48, "", {350, 0});
    w->searchOver = WindowFactory::AddRect("searchOver", t, {700, 120})->gameObject();
    w->searchOver->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -260});
    WindowFactory::Label("foundTxt", w->searchOver->transform(), {700, 100}, 48,
                         engine::LocalizationManager::GetTranslation("Opponent found"), {0, 0});
    // Shares its place with searching, so just one of the two may be active; MatchFound swaps
    // them.
    w->searchOver->SetActive(false);

    engine::Image* pot = WindowFactory::AddImage("totalObj", t, {420, 140}, Color(0.2f, 0.16f, 0.08f, 0.9f));
    pot->rectTransform()->SetAnchoredPosition({0, -440});
    w->totalObj = pot->gameObject();
    w->potTarget = pot->rectTransform();
    w->totalFee = WindowFactory::Label("totalFee", pot->transform(), {360, 100}, 56, "0", {20, 0});
    WindowFactory::SetLeadingPicture(w->totalFee, coinPath);
    w->totalFee->gameObject()->AddComponent<NumberChange>()->txt = w->totalFee;
    // The pot stays hidden until MatchFound, yet its transform already serves as the target of the
    // flights.
    w->totalObj->SetActive(false);

    // Both flights start at the height of the fee labels, y = -10, so the coins seem to leave the
    // stakes.
    w->selfCoinAnim = CoinFlight("selfCoinAnim", t, {-300, -10});
    w->oppCoinAnim = CoinFlight("oppCoinAnim", t, {260, -10});

    w->cancelObj = WindowFactory::AddButton("btnCancel", t, {360, 130}, w, [w] { w->OnCancel(); });
    w->cancelObj->rectTransform()->SetAnchoredPosition({0, -700});
    WindowFactory::SetPicture(w->cancelObj, "ui/close");
    WindowFactory::Label("cancelTxt", w->cancelObj->transform(), {360, 60}, 36,
                         engine::LocalizationManager::GetTranslation("Cancel"), {0, -100});
    w->audio = root->AddComponent<engine::AudioSource>();
}

}  // namespace

REGISTER_WINDOW(Match, BuildMatch);

// An arena card hands the free entry over in the Show callback of this window.
REGISTER_HOOK(FreeMatch, SingleEntry::SetFreeMatch, [](BaseWindow* w, bool free) {
    // The hook is handed a plain BaseWindow; one of another type is left as it is.
    if (auto* match = dynamic_cast<MatchWindow*>(w)) match->FreeMatch = free;
});
