/*
 * Fills the duel's result screen from the static results in OneVsOneGameConfig and plays them back
 * as a timed reveal. Init writes the texts and hides the rows; after the fade-in, DOwinAnim and
 * DoBoxAnim lead to Reveal, which uncovers row after row through ShowSet and ends in FlyPot. The
 * video and share rewards are chains of server requests: a step shows Waiting, and its reply
 * handler either goes on to the next step or offers that same step again through RetryTip. The
 * chains pass their code along in the static HttpNetWork::vertificationCode. The ways out of the
 * screen end in LeaveToLobby.
 */
#include "duel/FinalResWindow.h"

#include <cmath>
#include <optional>
#include <string>

#include "data/DataCache.h"
#include "data/Grant.h"
#include "data/NetBaseData.h"
#include "data/UserData.h"
#include "duel/ChallengeShare.h"
#include "duel/DuelPopUps.h"
#include "duel/HeadPicture.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "net/AcceptedAnswer.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/AdsManager.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowRegistry.h"

using Config = OneVsOneGameConfig;
using engine::Color;
using engine::LocalizationManager;
using engine::PlayerPrefs;
using engine::Vector2;

namespace {

// The balances after the video reward.
struct VideoCoinData {
    int64_t current_coin = 0;
    int64_t current_cash = 0;
};
JSON_RECORD(VideoCoinData, current_coin, current_cash)
using VideoCoinCondom = Envelope<VideoCoinData>;

// Whole number with grouped thousands: 12500 is written as 12,500.
std::string N0(int64_t v) {
    return engine::Format("{0:N0}", v);
}

void Effect(const std::string& clip) {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData(clip, false));
}

// A key not stored yet reads as 0, so the first call leaves 1.
void AddPref(const char* key) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1);
}

// Accepts null, so a part the layout did not build is simply skipped.
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// False for a draw as well, so code that branches on Won() alone treats level points like a loss.
// Points of 3 to 2 make this true; 2 to 2 makes it false and Drawn() true.
bool FinalResWindow::Won() {
    return Config::Player1WonSet > Config::Player2WonSet;
}

bool FinalResWindow::Drawn() {
    return Config::Player1WonSet == Config::Player2WonSet;
}

std::string FinalResWindow::ShootOffText(int seat) {
    const auto shot = seat == 1 ? Config::GetSelfGrade(4, 1) : Config::GetOppGrade(4, 1);
    if (!shot || !shot->valid) return "-- cm";
    // Two decimals, as the duel's score line shows them: a float's full digits run out of the label.
    return engine::Format("{0:F2}cm", shot->distance * 100.0f);
}

void FinalResWindow::Awake() {
    BaseWindow::Awake();
    UserData::GetInstance()->NewUser = false;
}

void FinalResWindow::Start() {
    BaseWindow::Start();
    // The stored key outlives the window, so the guide event is sent for the first finished duel
    // and not for later ones.
    if (!PlayerPrefs::HasKey("finishFirstMatch")) {
        PlayerPrefs::SetInt("finishFirstMatch", 1);
        Statistics::FastGuideEvent(14);
    }
    if (HttpNetWork::isLogin) {
        // The flag is down while the message goes out and up again afterwards, so a listener
        // running inside the call sees it as false. Keep the three lines in this order.
        BackgroundDownload::justGotBoxInfo = false;
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RequestBoxInfo);
        BackgroundDownload::justGotBoxInfo = true;
    }
    SDKManager::SetChallengeEnable(true);
    if (Oppframe) {
        // An opponent without a frame of their own (or one the table lacks) gets the plain frame.
        auto frame = engine::Resources::Load<engine::Sprite>("head/" + PlayerPrefs::GetString("OppFrame", ""));
        Oppframe->SetSprite(frame ? frame : engine::Resources::Load<engine::Sprite>("head/head_frame_0"));
    }
}

void FinalResWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_FirstArrive, &FinalResWindow::OnFirstArrive);
    Listen(MessageDefine::Msg_AllArrive, &FinalResWindow::OnAllArrive);
    Listen(MessageDefine::Msg_EnableQuikOpen, &FinalResWindow::OnEnableQuikOpen);
    Listen(MessageDefine::Msg_VideoOver, &FinalResWindow::OnVideoOver);
    Listen(MessageDefine::Msg_HomeShowPage, &FinalResWindow::OnHomeShowPage);
    // The arena joined counts for the interstitial rules; an arena outside the record is not counted.
    if (auto& op = InterstitialController::OpData) {
        // Arenas count from 1 and the record from 0: arena 3 uses slot 2. For arena 0 the cast
        // would wrap to a huge index, which is why the lower bound is tested before the slot is
        // used.
        const size_t at = static_cast<size_t>(Config::pvpEntry - 1);
        if (Config::pvpEntry >= 1 && at < op->joinPvpRecord.size())
            op->joinPvpRecord[at] += 1;
        else
            engine::Debug::LogWarning("FinalResWindow: arena " + std::to_string(Config::pvpEntry) +
                                      " has no interstitial counter");
    }
    // Comes after the count above, so that a rule reading the record already includes this duel.
    InterstitialController::ReFresh();
    InterstitialController::Begin(InterstitialController::JoinArena);
}

void FinalResWindow::OnEnter() {
    GameShare::overTime += 1;
    Init();
}

// Sets the state the reveal starts from. videoCoin must be set before this runs, and the active
// state of set3 and set4 chosen here later tells Reveal how many rows to play.
void FinalResWindow::Init() {
    videoTxt->SetText(N0(videoCoin));
    // With ads open the button stays visible but can be pressed only when a rewarded video is
    // ready; otherwise it is removed from view.
    if (SDKManager::IsAdOpen())
        video->SetInteractable(SDKManager::IsRewardADAvailable(SDKManager::RewardedAdLocation));
    else
        video->gameObject()->SetActive(false);

    // With no recorded reward a default record stands in, so the code below can read its fields
    // without a check.
    const PvpRewardData reward = Config::rewardData.value_or(PvpRewardData{});
    const bool won = Won();
    SetActive(fullObj, false);
    if (won) {
        // Running count of wins for the rating prompt; OnDidEnter sets it back to 0 when it asks.
        SDKManager::PvpWinNum += 1;
        // The won chest and the prize were granted with the result (OneVsOneGameWindow::OnUploadRes).
        if (reward.box_count > 3) SetActive(fullObj, true);
    }
    if (Config::resData) oppName->SetText(Config::resData->data.opp_info.name);
    // Both sides start at the entry fee. FlyPot counts from this same amount, so the two must stay
    // in step.
    selfCoin->SetText(N0(Config::curEntry.fee));
    oppCoin->SetText(N0(Config::curEntry.fee));
    HeadPicture::Show(oppHead, Config::player2Tex);

    // Sets count from 1 and the text arrays from 0. The first two sets are filled without a check;
    // only the third and the shoot-off depend on the number played.
    for (int set = 1; set <= 2; ++set) {
        selfScore[set - 1]->SetText(std::to_string(Config::GetRoundTotalScoreSelf(set)));
        oppScore[set - 1]->SetText(std::to_string(Config::GetRoundTotalScoreOpp(set)));
    }
    // With 3 sets played the third row shows and the fourth stays hidden; with 4 both show, and
    // the fourth holds shoot-off distances in place of totals.
    const int played = Config::GetTotalRoundsNormal();
    SetActive(set3, played > 2);
    SetActive(set4, played > 3);
    if (played > 2) {
        selfScore[2]->SetText(std::to_string(Config::GetRoundTotalScoreSelf(3)));
        oppScore[2]->SetText(std::to_string(Config::GetRoundTotalScoreOpp(3)));
    }
    if (played > 3) {
        selfScore[3]->SetText(ShootOffText(1));
        oppScore[3]->SetText(ShootOffText(2));
    }
    // Each row's texts appear with its reveal step.
    for (int i = 0; i < 4; ++i) {
        selfScore[i]->gameObject()->SetActive(false);
        oppScore[i]->gameObject()->SetActive(false);
    }
    // Three passes only, because the shoot-off row has no cups or glow.
    for (int i = 0; i < 3; ++i)
        for (engine::GameObject* go : {selfCups[i], oppCups[i], selfNoCups[i], oppNoCups[i], selfEff[i], oppEff[i]})
            SetActive(go, false);
}

// The steps follow each other: 0.3 s of fade, the banner, 0.5 s of pause, then the chest step,
// which also shows the first row. Alpha is set to 0 first so that the fade starts from an
// invisible window.
engine::Routine FinalResWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    auto fade = engine::DOFade(canvasGroup, 1.0f, 0.3f);
    fade->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
    // The window's own animation: the banner, then the chest, which starts the reveal.
    DOwinAnim();
    co_await engine::WaitForSeconds(0.5f);
    DoBoxAnim();
}

// Shows at most one pop-up: the return after the rating prompt keeps the lose-gift offer from
// opening on top of it. This window does not lower the win count on a loss, so the prompt can also
// follow a lost duel. It needs a fifth win, no stored "rate" and the user's rate flag.
void FinalResWindow::OnDidEnter() {
    UIManager* ui = UIManager::Instance();
    UserData* user = UserData::GetInstance();
    if (SDKManager::PvpWinNum > 4 && PlayerPrefs::GetInt("rate", 0) == 0 && user->rate) {
        SDKManager::PvpWinNum = 0;
        if (ui) ui->Show(UIWindowName::Rate);
        return;
    }
    if (!Won() && !Drawn() && Config::loseGift && Config::loseGift->popup) DuelPopUps::ShowLoseGift(*Config::loseGift);
}

void FinalResWindow::DOwinAnim() {
    if (Won()) {
        SetActive(selfWin, true);
    } else {
        SetActive(oppWin, true);
    }
    if (Won() || Drawn()) StartCoroutine(ShowBubble());
}

// Runs beside the main sequence: started with the banner, it appears about 0.16 s after the chest
// step. Without a CanvasGroup the bubble shows at once instead of fading in.
engine::Routine FinalResWindow::ShowBubble() {
    co_await engine::WaitForSeconds(0.66f);
    if (!bubble) co_return;
    bubble->SetActive(true);
    if (auto* group = bubble->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(0.0f);
        engine::DOFade(group, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    }
}

void FinalResWindow::DoBoxAnim() {
    if (Won()) {
        SetActive(eff, true);
        // Quality 0 to 2, or no reward record, plays "box_out"; from 3 on the clip number is the
        // quality plus 2, so quality 3 plays "get_box_5".
        const int quality = Config::rewardData ? Config::rewardData->box_quality : 0;
        Effect(quality < 3 ? "box_out" : "get_box_" + std::to_string(quality + 2));
    } else {
        SetActive(eff, false);
    }
    // Outside the branch on purpose: a loss or draw has no chest effect but still needs its rows
    // revealed.
    DoTextAnimation();
}

void FinalResWindow::DoTextAnimation() {
    // FlyPot raises stored counters, so a second run would count the duel twice. The flag is set
    // before the coroutine starts, which also stops a call made during the reveal; nothing here
    // clears it.
    if (revealStarted_) return;
    revealStarted_ = true;
    StartCoroutine(Reveal());
}

// Valid for sets 1 to 3 only, since the cup arrays have three entries. Both comparisons include
// equality, so a level set such as 27 to 27 lights both cups in the winning colour, while 27 to 25
// lights only the player's.
void FinalResWindow::ShowSet(int set) {
    const int i = set - 1;
    Effect("get_cup");
    selfScore[i]->gameObject()->SetActive(true);
    oppScore[i]->gameObject()->SetActive(true);
    const int self = Config::GetRoundTotalScoreSelf(set);
    const int opp = Config::GetRoundTotalScoreOpp(set);
    const bool selfUp = self >= opp;
    const bool oppUp = opp >= self;
    SetActive(selfCups[i], selfUp);
    SetActive(selfNoCups[i], !selfUp);
    SetActive(selfEff[i], selfUp);
    SetActive(oppCups[i], oppUp);
    SetActive(oppNoCups[i], !oppUp);
    SetActive(oppEff[i], oppUp);
    selfScore[i]->SetColor(selfUp ? winTxtColor : loseTxtColor);
    oppScore[i]->SetColor(oppUp ? winTxtColor : loseTxtColor);
}

// Relies on Init having switched set3 and set4. The shoot-off is nested in the third set, as it
// cannot occur without it. With two sets the pot flies 1.6 s after the first row, with all four
// rows 3.2 s after it.
engine::Routine FinalResWindow::Reveal() {
    ShowSet(1);
    co_await engine::WaitForSeconds(kRowSeconds);
    ShowSet(2);
    if (set3 && set3->activeSelf()) {
        co_await engine::WaitForSeconds(kRowSeconds);
        ShowSet(3);
        if (set4 && set4->activeSelf()) {
            co_await engine::WaitForSeconds(kRowSeconds);
            selfScore[3]->gameObject()->SetActive(true);
            oppScore[3]->gameObject()->SetActive(true);
            // With no cup in this row, brightness marks the side: the one Won() does not favour
            // drops to 0.3 alpha. It follows the duel's outcome and does not compare the two
            // distances.
            const bool oppSide = !Won();
            oppScore[3]->SetColor(Color(1, 1, 1, oppSide ? 1.0f : 0.3f));
            selfScore[3]->SetColor(Color(1, 1, 1, oppSide ? 0.3f : 1.0f));
        }
    }
    co_await engine::WaitForSeconds(kRowSeconds);
    FlyPot();
}

// Moves the pot in numbers and in coins. With a fee of 500 one side counts from 500 to 1000 and
// the other from 500 to 0. Only the display changes here; the player's balance is not touched.
void FinalResWindow::FlyPot() {
    const int64_t fee = Config::curEntry.fee;
    const bool won = Won();
    UICoinAnimation* flight = won ? coinAnimSelf : coinAnimOpp;
    UICoinAnimation* from = won ? coinAnimOpp : coinAnimSelf;
    engine::RectTransform* to = won ? selfCoinObj : oppCoinObj;
    // The receiving side's animator does the flying, and the other side's only lends its position
    // as the start. If one of the three is absent, the coins are skipped but the numbers still
    // count.
    if (flight && from && to)
        flight->Animate(true, coinSprite, from->transform()->position(), to->position(), Vector2(100, 100));
    engine::Text* rising = won ? selfCoin : oppCoin;
    engine::Text* falling = won ? oppCoin : selfCoin;
    if (auto* c = rising->GetComponent<NumberChange>()) c->Change(fee, 2 * fee, 2.0, "", nullptr);
    if (auto* c = falling->GetComponent<NumberChange>()) c->Change(fee, 0, 2.0, "", nullptr);
    if (won) AddPref("M_TOTALWIN");
    // Reads the cups that ShowSet lit for sets 1 and 2, so this must run after both rows. A level
    // set lights the player's cup and therefore counts here.
    if (selfCups[0] && selfCups[1] && selfCups[0]->activeSelf() && selfCups[1]->activeSelf())
        AddPref("M_TOTAL_TWO_ROUND_VICTORY");
}

// The clip loops because it has to last as long as the coins keep landing; OnAllArrive or OnResume
// ends it.
void FinalResWindow::OnFirstArrive(float) {
    SoundManager* sound = SoundManager::GetInstance();
    if (!coinAudio || !sound || !sound->isEffectOpen()) return;
    coinAudio->SetClip(engine::Resources::Load<engine::AudioClip>("music/fly_coins"));
    coinAudio->SetLoop(true);
    coinAudio->Play();
}

void FinalResWindow::OnAllArrive(const MsgData&) {
    if (coinAudio) coinAudio->Stop();
}

// A looping clip has no end of its own, so it is also stopped here in case the last-coin message
// did not do it.
void FinalResWindow::OnResume() {
    if (coinAudio) coinAudio->Stop();
}

// Tied to the canvas group so that back cannot leave while the window's buttons take no input.
void FinalResWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickBack();
}

void FinalResWindow::LeaveToLobby(UIWindowName view) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::FinalRes, true, true);
    ManagerScene::ReturnToLobby(view);
}

void FinalResWindow::OnClickBack() {
    LeaveToLobby(UIWindowName::Home);
}

// A balance equal to the fee is enough: with a fee of 500, 499 coins bring the shop prompt and 500
// go on. The check comes first, so no interstitial is shown to a player who cannot join.
void FinalResWindow::OnClickAgain() {
    if (UserData::GetInstance()->GetCoin() < Config::curEntry.fee) {
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::GotoCoinShop);
        return;
    }
    if (InterstitialController::ShouldShowInterstitial(InterstitialController::JoinArena)) AdsManager::ShowInterstitial();
    LeaveToLobby(UIWindowName::Match);
}

// Does not close this window; OnHomeShowPage does that when a message names the Shop page.
void FinalResWindow::OnClickShop() {
    HomePage::GoToShop(ShopPageEnum::Coin);
}

void FinalResWindow::OnHomeShowPage(HomePageEnum page) {
    if (page != HomePageEnum::Shop || gotoShop) return;
    // Set before Home is opened, so the same message arriving again during that call returns at
    // once and the window is left only once. The target section is likewise stored before Home
    // opens.
    gotoShop = true;
    HomePage::shopGotoPage = ShopPageEnum::Coin;
    HomePage::ifShopGotoPos = ShopPageEnum::Coin;
    DuelPopUps::OpenHomeAt(HomePageEnum::Shop);
    LeaveToLobby(UIWindowName::Home);
}

void FinalResWindow::OnClickBox() {
    // Hidden while the quick-open pop-up is up; OnEnableQuikOpen brings the panel back.
    SetActive(fullObj, false);
    DuelPopUps::ShowQuickOpen(OneVsOneGameConfig::rewardData.value_or(PvpRewardData{}));
}

void FinalResWindow::OnEnableQuikOpen(const MsgData&) {
    SetActive(fullObj, true);
}

// ---- the rewarded video ----

void FinalResWindow::OnClickVideo() {
    AskVideoCode();
}

// First step of the video chain: code, video, coins. The code is fetched before the video, so a
// failed request costs the player no viewing time.
void FinalResWindow::AskVideoCode() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->GetVertificationCode(
        NetCallback(this, [this](NetResponse r) { OnVideoCode(std::move(r)); }));
}

void FinalResWindow::OnVideoCode(NetResponse r) {
    VertificationCondom answer;
    if (!AcceptedAnswer::Read(r, answer, "FinalResWindow: video code", {{"data.code", AnswerField::Text}})) {
        RetryTip(r.Error.empty() ? LocalizationManager::GetTranslation("Connection error") : r.Error,
                 &FinalResWindow::AskVideoCode);
        return;
    }
    // Kept in a static because it is needed only after the video, when RequestVideoCoins sends it.
    HttpNetWork::vertificationCode = answer.data.code;
    waiting_.End();
    ShowVideo();
}

void FinalResWindow::ShowVideo() {
    // The position stored here is what OnVideoOver checks to recognise its own video. A draw uses
    // the lose position.
    const bool won = Won();
    SDKManager::videoPos = won ? kVideoWin : kVideoLose;
    Statistics::GA_DesignEvent(won ? "video_win" : "video_lose");
    SDKManager::ShowRewardVideo(SDKManager::RewardedAdLocation);
}

void FinalResWindow::OnVideoOver(bool finished) {
    if (SDKManager::videoPos != kVideoWin && SDKManager::videoPos != kVideoLose) return;
    // Switched off even when the video was broken off, so this window does not offer it a second
    // time.
    video->SetInteractable(false);
    if (!finished) return;
    RequestVideoCoins();
}

// A retry comes back to this step with the same stored code, so the player need not watch the
// video again.
void FinalResWindow::RequestVideoCoins() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->PvpOverVideo(HttpNetWork::vertificationCode,
                                             NetCallback(this, [this](NetResponse r) { OnVideoCoins(std::move(r)); }));
}

void FinalResWindow::OnVideoCoins(NetResponse r) {
    VideoCoinCondom answer;
    const bool paid = AcceptedAnswer::Read(r, answer, "FinalResWindow: video coins",
                                           {{"success", AnswerField::Text}, {"data.current_coin", AnswerField::Balance}});
    if (!paid) {
        // A refused answer leaves the balance as it was.
        RetryTip(r.Error.empty() ? LocalizationManager::GetTranslation("Connection error") : r.Error,
                 &FinalResWindow::RequestVideoCoins);
        return;
    }
    {
        // The braces end the Grant before Waiting closes and the pop-up opens. The reply carries
        // the new total, so it replaces the balance: 1200 coins with a reward of 300 arrive as
        // 1500 and are not added again.
        Grant grant("duel video coins");
        UserData::GetInstance()->SetCoin(answer.data.current_coin, true);
    }
    waiting_.End();
    DuelPopUps::ShowCurrency(false, videoCoin);
}

// ---- sharing ----

void FinalResWindow::OnClickShare() {
    UploadShare();
}

void FinalResWindow::UploadShare() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    // With no recorded result an empty record is converted and uploaded instead.
    const DataPvpData& record =
        Config::resData ? Config::ConvertToDataPvpData(*Config::resData) : Config::ConvertToDataPvpData(DataPvpData{});
    ChallengeShare::Upload(record, NetCallback(this, [this](NetResponse r) { OnShareUploaded(std::move(r)); }));
}

void FinalResWindow::OnShareUploaded(NetResponse r) {
    const std::optional<std::string> link = ChallengeShare::LinkOf(r, "FinalResWindow: shared duel");
    if (!link) {
        // The last argument puts Retry on the right button here, unlike the other tips.
        RetryTip(r.Error.empty() ? LocalizationManager::GetTranslation("Connection error") : r.Error,
                 &FinalResWindow::UploadShare, false);
        return;
    }
    waiting_.End();
    Statistics::GA_DesignEvent("data_pvp_share");
    Statistics::GA_DesignEvent("share_win_Normal");
    ChallengeShare::Share(*link);
}

void FinalResWindow::OnShareSuccess() {
    AskShareCode();
}

void FinalResWindow::AskShareCode() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->GetVertificationCode(
        NetCallback(this, [this](NetResponse r) { OnShareCode(std::move(r)); }));
}

void FinalResWindow::OnShareCode(NetResponse r) {
    VertificationCondom answer;
    if (!AcceptedAnswer::Read(r, answer, "FinalResWindow: share code", {{"data.code", AnswerField::Text}})) {
        RetryTip(r.Error.empty() ? LocalizationManager::GetTranslation("Connection error") : r.Error,
                 &FinalResWindow::AskShareCode);
        return;
    }
    HttpNetWork::vertificationCode = answer.data.code;
    // Waiting is not closed between the two requests, as no video comes between them;
    // OnShareReward closes it.
    RequestShareReward();
}

void FinalResWindow::RequestShareReward() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->ShareReward(HttpNetWork::vertificationCode,
                                            NetCallback(this, [this](NetResponse r) { OnShareReward(std::move(r)); }));
}

void FinalResWindow::OnShareReward(NetResponse r) {
    if (!AcceptedAnswer::Check(r, "FinalResWindow: share reward")) {
        RetryTip(r.Error.empty() ? LocalizationManager::GetTranslation("Connection error") : r.Error,
                 &FinalResWindow::RequestShareReward);
        return;
    }
    UserData* user = UserData::GetInstance();
    {
        Grant grant("share reward");
        // Unlike the video coins, no balance is read from the reply: the reward is added to the
        // cash held locally, so this must run once per accepted answer.
        user->SetCash(user->GetCash() + user->share_reward, false);
    }
    waiting_.End();
    DuelPopUps::ShowCurrency(true, user->share_reward);
}

void FinalResWindow::RetryTip(const std::string& text, void (FinalResWindow::*retry)(), bool retryOnLeft) {
    if (!UIManager::Instance()) return;
    waiting_.End();
    // The tip can outlast this window, so the button holds a handle and does nothing once the
    // window is gone. Capturing the plain pointer would leave it dangling.
    engine::Handle<FinalResWindow> self(this);
    const std::string retryText = LocalizationManager::GetTranslation("Retry");
    const std::string cancelText = LocalizationManager::GetTranslation("Cancel");
    auto again = [self, retry] {
        if (FinalResWindow* win = self.Get()) (win->*retry)();
    };
    // The callbacks swap along with the captions, so Retry runs the step on either side and Cancel
    // has an empty action.
    if (retryOnLeft)
        TipsDoubleButtonWindow::Ask(text, retryText, cancelText, again, {});
    else
        TipsDoubleButtonWindow::Ask(text, cancelText, retryText, {}, again);
}
