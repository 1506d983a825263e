#include "duel/FinalResWindow.h"

#include <cmath>
#include <string>

#include "data/DataCache.h"
#include "data/NetBaseData.h"
#include "data/UserData.h"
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

// The answer of a shared duel: the challenge it became.
struct UploadChallenge {
    std::string challenge_id;
};
JSON_RECORD(UploadChallenge, challenge_id)
using UploadChallengeCondom = Envelope<UploadChallenge>;

std::string N0(int64_t v) {
    return engine::Format("{0:N0}", v);
}

void Effect(const std::string& clip) {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData(clip, false));
}

void AddPref(const char* key) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1);
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// The player's own record of the duel just played, to be replayed by whoever takes the challenge.
DataPvpData ConvertToDataPvpData() {
    DataPvpData record;
    UserData* user = UserData::GetInstance();
    record.opp_info.user_name = user->user_name;
    record.opp_info.country = user->GetNation();
    record.opp_info.facebook_id = user->facebook_id;
    record.opp_info.head = user->selectHead;
    record.opp_info.bow = user->GetEquipBow();
    record.opp_info.arrow = user->GetEquipArrow();
    record.opp_info.sight = user->GetEquipSight();
    record.grades = Config::Player1Grades;
    if (Config::resData) {
        record.target = Config::resData->data.target;
        record.status = Config::resData->data.status;
    }
    record.enrty = Config::curEntry;
    return record;
}

}  // namespace

bool FinalResWindow::Won() {
    return Config::Player1WonSet > Config::Player2WonSet;
}

bool FinalResWindow::Drawn() {
    return Config::Player1WonSet == Config::Player2WonSet;
}

std::string FinalResWindow::ShootOffText(int seat) {
    const auto shot = seat == 1 ? Config::GetSelfGrade(4, 1) : Config::GetOppGrade(4, 1);
    if (!shot || !shot->valid) return "-- cm";
    return engine::ToString(shot->distance * 100.0f) + "cm";
}

void FinalResWindow::Awake() {
    BaseWindow::Awake();
    UserData::GetInstance()->NewUser = false;
}

void FinalResWindow::Start() {
    BaseWindow::Start();
    if (!PlayerPrefs::HasKey("finishFirstMatch")) {
        PlayerPrefs::SetInt("finishFirstMatch", 1);
        Statistics::FastGuideEvent(14);
    }
    if (HttpNetWork::isLogin) {
        BackgroundDownload::justGotBoxInfo = false;
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RequestBoxInfo);
        BackgroundDownload::justGotBoxInfo = true;
    }
    SDKManager::SetChallengeEnable(true);
    if (Oppframe)
        Oppframe->SetSprite(engine::Resources::Load<engine::Sprite>("head/" + PlayerPrefs::GetString("OppFrame", "")));
}

void FinalResWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_FirstArrive, &FinalResWindow::OnFirstArrive);
    Listen(MessageDefine::Msg_AllArrive, &FinalResWindow::OnAllArrive);
    Listen(MessageDefine::Msg_EnableQuikOpen, &FinalResWindow::OnEnableQuikOpen);
    Listen(MessageDefine::Msg_VideoOver, &FinalResWindow::OnVideoOver);
    Listen(MessageDefine::Msg_HomeShowPage, &FinalResWindow::OnHomeShowPage);
    // The arena joined counts for the interstitial rules; an arena outside the record is not counted.
    if (auto& op = InterstitialController::OpData) {
        const size_t at = static_cast<size_t>(Config::pvpEntry - 1);
        if (Config::pvpEntry >= 1 && at < op->joinPvpRecord.size())
            op->joinPvpRecord[at] += 1;
        else
            engine::Debug::LogWarning("FinalResWindow: arena " + std::to_string(Config::pvpEntry) +
                                      " has no interstitial counter");
    }
    InterstitialController::ReFresh();
    InterstitialController::Begin(InterstitialController::JoinArena);
}

void FinalResWindow::OnEnter() {
    GameShare::overTime += 1;
    Init();
}

void FinalResWindow::Init() {
    videoTxt->SetText(N0(videoCoin));
    if (SDKManager::IsAdOpen())
        video->SetInteractable(SDKManager::IsRewardADAvailable(SDKManager::RewardedAdLocation));
    else
        video->gameObject()->SetActive(false);

    const PvpRewardData reward = Config::rewardData.value_or(PvpRewardData{});
    const bool won = Won();
    SetActive(fullObj, false);
    if (won) {
        SDKManager::PvpWinNum += 1;
        if (reward.box_count <= 3) {
            DataCache::Instance()->newBoxes.push_back(RewardBox{reward.box_position, reward.box_quality});
        } else {
            SetActive(fullObj, true);
        }
    }
    if (Config::resData) oppName->SetText(Config::resData->data.opp_info.name);
    selfCoin->SetText(N0(Config::curEntry.fee));
    oppCoin->SetText(N0(Config::curEntry.fee));
    HeadPicture::Show(oppHead, Config::player2Tex);

    for (int set = 1; set <= 2; ++set) {
        selfScore[set - 1]->SetText(std::to_string(Config::GetRoundTotalScoreSelf(set)));
        oppScore[set - 1]->SetText(std::to_string(Config::GetRoundTotalScoreOpp(set)));
    }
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
    for (int i = 0; i < 3; ++i)
        for (engine::GameObject* go : {selfCups[i], oppCups[i], selfNoCups[i], oppNoCups[i], selfEff[i], oppEff[i]})
            SetActive(go, false);

    if (won) {
        // The prize of the arena that was played, whatever arena card was touched last.
        PlayerPrefs::SetInt("ONEVSONEPRIZE", Config::curEntry.price);
        UserData* user = UserData::GetInstance();
        user->SetCoin(user->GetCoin() + Config::curEntry.price, false);
    }
}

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
        AddPref("MULTIPLAYER_WIN_COUNT");
    } else {
        SetActive(oppWin, true);
    }
    if (Won() || Drawn()) StartCoroutine(ShowBubble());
}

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
        const int quality = Config::rewardData ? Config::rewardData->box_quality : 0;
        Effect(quality < 3 ? "box_out" : "get_box_" + std::to_string(quality + 2));
    } else {
        SetActive(eff, false);
    }
    DoTextAnimation();
}

void FinalResWindow::DoTextAnimation() {
    if (revealStarted_) return;
    revealStarted_ = true;
    StartCoroutine(Reveal());
}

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
            const bool oppSide = !Won();
            oppScore[3]->SetColor(Color(1, 1, 1, oppSide ? 1.0f : 0.3f));
            selfScore[3]->SetColor(Color(1, 1, 1, oppSide ? 0.3f : 1.0f));
        }
    }
    co_await engine::WaitForSeconds(kRowSeconds);
    FlyPot();
}

void FinalResWindow::FlyPot() {
    const int64_t fee = Config::curEntry.fee;
    const bool won = Won();
    UICoinAnimation* flight = won ? coinAnimSelf : coinAnimOpp;
    UICoinAnimation* from = won ? coinAnimOpp : coinAnimSelf;
    engine::RectTransform* to = won ? selfCoinObj : oppCoinObj;
    if (flight && from && to)
        flight->Animate(true, coinSprite, from->transform()->position(), to->position(), Vector2(100, 100));
    engine::Text* rising = won ? selfCoin : oppCoin;
    engine::Text* falling = won ? oppCoin : selfCoin;
    if (auto* c = rising->GetComponent<NumberChange>()) c->Change(fee, 2 * fee, 2.0, "", nullptr);
    if (auto* c = falling->GetComponent<NumberChange>()) c->Change(fee, 0, 2.0, "", nullptr);
    if (won) AddPref("M_TOTALWIN");
    if (selfCups[0] && selfCups[1] && selfCups[0]->activeSelf() && selfCups[1]->activeSelf())
        AddPref("M_TOTAL_TWO_ROUND_VICTORY");
}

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

void FinalResWindow::OnResume() {
    if (coinAudio) coinAudio->Stop();
}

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

void FinalResWindow::OnClickAgain() {
    if (UserData::GetInstance()->GetCoin() < Config::curEntry.fee) {
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::GotoCoinShop);
        return;
    }
    if (InterstitialController::ShouldShowInterstitial(InterstitialController::JoinArena)) AdsManager::ShowInterstitial();
    LeaveToLobby(UIWindowName::Match);
}

void FinalResWindow::OnClickShop() {
    HomePage::GoToShop(ShopPageEnum::Coin);
}

void FinalResWindow::OnHomeShowPage(HomePageEnum page) {
    if (page != HomePageEnum::Shop || gotoShop) return;
    gotoShop = true;
    HomePage::shopGotoPage = ShopPageEnum::Coin;
    HomePage::ifShopGotoPos = ShopPageEnum::Coin;
    DuelPopUps::OpenHomeAt(HomePageEnum::Shop);
    LeaveToLobby(UIWindowName::Home);
}

void FinalResWindow::OnClickBox() {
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
    HttpNetWork::vertificationCode = answer.data.code;
    waiting_.End();
    ShowVideo();
}

void FinalResWindow::ShowVideo() {
    const bool won = Won();
    SDKManager::videoPos = won ? kVideoWin : kVideoLose;
    Statistics::GA_DesignEvent(won ? "video_win" : "video_lose");
    SDKManager::ShowRewardVideo(SDKManager::RewardedAdLocation);
}

void FinalResWindow::OnVideoOver(bool finished) {
    if (SDKManager::videoPos != kVideoWin && SDKManager::videoPos != kVideoLose) return;
    video->SetInteractable(false);
    if (!finished) return;
    RequestVideoCoins();
}

void FinalResWindow::RequestVideoCoins() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->PvpOverVideo(HttpNetWork::vertificationCode,
                                             NetCallback(this, [this](NetResponse r) { OnVideoCoins(std::move(r)); }));
}

void FinalResWindow::OnVideoCoins(NetResponse r) {
    VideoCoinCondom answer;
    const bool paid = AcceptedAnswer::Read(r, answer, "FinalResWindow: video coins",
                                           {{"success", AnswerField::Text}, {"data.current_coin", AnswerField::Integer}});
    if (!paid) {
        // A refused answer leaves the balance as it was.
        RetryTip(r.Error.empty() ? LocalizationManager::GetTranslation("Connection error") : r.Error,
                 &FinalResWindow::RequestVideoCoins);
        return;
    }
    UserData::GetInstance()->SetCoin(answer.data.current_coin, true);
    waiting_.End();
    DuelPopUps::ShowCurrency(false, videoCoin);
}

// ---- sharing ----

void FinalResWindow::OnClickShare() {
    UploadShare();
}

void FinalResWindow::UploadShare() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->UploadShareData(
        engine::JsonUtility::ToJson(ConvertToDataPvpData()),
        NetCallback(this, [this](NetResponse r) { OnShareUploaded(std::move(r)); }));
}

void FinalResWindow::OnShareUploaded(NetResponse r) {
    UploadChallengeCondom answer;
    if (!AcceptedAnswer::Read(r, answer, "FinalResWindow: shared duel", {{"data.challenge_id", AnswerField::Text}})) {
        RetryTip(r.Error.empty() ? LocalizationManager::GetTranslation("Connection error") : r.Error,
                 &FinalResWindow::UploadShare, false);
        return;
    }
    waiting_.End();
    Statistics::GA_DesignEvent("data_pvp_share");
    Statistics::GA_DesignEvent("share_win_Normal");
    UserData* user = UserData::GetInstance();
    const std::string url =
        user->challenge_deeplink + "&race_id=" + answer.data.challenge_id + "&user_id=" + user->user_id;
    SDKManager::ShareNormal(url, LocalizationManager::GetTranslation("Who will compete with me!"),
                            LocalizationManager::GetTranslation("Hit the bullseye, who can beat me in the \"Vantoril™\"!"));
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
    user->SetCash(user->GetCash() + user->share_reward, false);
    waiting_.End();
    DuelPopUps::ShowCurrency(true, user->share_reward);
}

void FinalResWindow::RetryTip(const std::string& text, void (FinalResWindow::*retry)(), bool retryOnLeft) {
    if (!UIManager::Instance()) return;
    waiting_.End();
    engine::Handle<FinalResWindow> self(this);
    const std::string retryText = LocalizationManager::GetTranslation("Retry");
    const std::string cancelText = LocalizationManager::GetTranslation("Cancel");
    auto again = [self, retry] {
        if (FinalResWindow* win = self.Get()) (win->*retry)();
    };
    if (retryOnLeft)
        TipsDoubleButtonWindow::Ask(text, retryText, cancelText, again, {});
    else
        TipsDoubleButtonWindow::Ask(text, cancelText, retryText, {}, again);
}

// ---- the template ----

namespace {

engine::Text* Label(const std::string& name, engine::Transform* parent, Vector2 at, Vector2 size, int font,
                    const std::string& text = "") {
    engine::Text* t = WindowFactory::AddText(name, parent, size, font);
    t->rectTransform()->SetAnchoredPosition(at);
    t->SetText(text);
    return t;
}

engine::GameObject* Picture(const std::string& name, engine::Transform* parent, Vector2 at, Vector2 size,
                            const std::string& path, Color color = Color::white()) {
    engine::Image* image = WindowFactory::AddImage(name, parent, size, color);
    image->SetRaycastTarget(false);
    WindowFactory::SetPicture(image, path);
    image->rectTransform()->SetAnchoredPosition(at);
    return image->gameObject();
}

UICoinAnimation* CoinFlight(const std::string& name, engine::Transform* parent, Vector2 at) {
    engine::RectTransform* rt = WindowFactory::AddRect(name, parent, {100, 100});
    rt->SetAnchoredPosition(at);
    return UICoinAnimation::AddTo(rt, {100, 100});
}

engine::Button* Button(const std::string& name, engine::Transform* parent, Vector2 at, FinalResWindow* w,
                       std::function<void()> click, const std::string& picture, const std::string& caption) {
    engine::Button* b = WindowFactory::AddButton(name, parent, {220, 130}, w, std::move(click));
    b->rectTransform()->SetAnchoredPosition(at);
    WindowFactory::SetPicture(b, picture);
    Label(name + "Txt", b->transform(), {0, -100}, {300, 60}, 34, caption);
    return b;
}

void BuildFinalRes(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<FinalResWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    // The exit's fade; the entrance plays its own.
    w->SetFade(0.3f);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, Color(0.10f, 0.14f, 0.24f, 0.96f));
    const auto T = [](const char* term) { return LocalizationManager::GetTranslation(term); };

    w->selfWin = Picture("selfWin", t, {-270, 760}, {300, 110}, "duel/win_banner", Color(1.0f, 0.8f, 0.2f, 1));
    Label("selfWinTxt", w->selfWin->transform(), {0, 0}, {300, 100}, 56, T("WIN"));
    w->oppWin = Picture("oppWin", t, {270, 760}, {300, 110}, "duel/win_banner", Color(1.0f, 0.8f, 0.2f, 1));
    Label("oppWinTxt", w->oppWin->transform(), {0, 0}, {300, 100}, 56, T("WIN"));
    w->selfWin->SetActive(false);
    w->oppWin->SetActive(false);

    PlayerInfoComponent::Build(t, {-270, 500});
    w->oppHead = WindowFactory::AddImage("oppHead", t, {200, 200}, Color(0.55f, 0.6f, 0.7f, 1.0f));
    w->oppHead->rectTransform()->SetAnchoredPosition({270, 530});
    WindowFactory::SetPicture(w->oppHead, "ui/guest");
    w->Oppframe = WindowFactory::AddImage("Oppframe", t, {230, 230});
    w->Oppframe->SetRaycastTarget(false);
    w->Oppframe->rectTransform()->SetAnchoredPosition({270, 530});
    w->oppName = Label("oppName", t, {270, 360}, {360, 70}, 40);

    engine::Image* bubble = WindowFactory::AddImage("bubble", t, {240, 140}, Color(1, 1, 1, 0.95f));
    bubble->SetRaycastTarget(false);
    bubble->rectTransform()->SetAnchoredPosition({0, 640});
    bubble->gameObject()->AddComponent<engine::CanvasGroup>();
    Label("bubbleTxt", bubble->transform(), {0, 0}, {220, 100}, 48, "GG!")->SetColor(Color(0.1f, 0.1f, 0.15f, 1));
    w->bubble = bubble->gameObject();
    w->bubble->SetActive(false);

    // One row per set, and the shoot-off's distances.
    const float rowY[4] = {220, 100, -20, -140};
    engine::GameObject* rows[4] = {};
    for (int i = 0; i < 4; ++i) {
        engine::RectTransform* row = WindowFactory::AddRect("set" + std::to_string(i + 1), t, {1000, 110});
        row->SetAnchoredPosition({0, rowY[i]});
        rows[i] = row->gameObject();
        Label("title", row, {0, 0}, {260, 80}, 36, i < 3 ? T("SET") + " " + std::to_string(i + 1) : T("Shoot off"));
        w->selfScore[i] = Label("selfScore", row, {-190, 0}, {240, 90}, 52);
        w->oppScore[i] = Label("oppScore", row, {190, 0}, {240, 90}, 52);
        if (i == 3) continue;
        w->selfEff[i] = Picture("selfEff", row, {-390, 0}, {130, 130}, "duel/cup_glow", Color(1, 0.9f, 0.4f, 0.5f));
        w->oppEff[i] = Picture("oppEff", row, {390, 0}, {130, 130}, "duel/cup_glow", Color(1, 0.9f, 0.4f, 0.5f));
        w->selfCups[i] = Picture("selfCup", row, {-390, 0}, {100, 100}, "duel/trophy");
        w->oppCups[i] = Picture("oppCup", row, {390, 0}, {100, 100}, "duel/trophy");
        w->selfNoCups[i] = Picture("selfNoCup", row, {-390, 0}, {100, 100}, "duel/trophy_slot");
        w->oppNoCups[i] = Picture("oppNoCup", row, {390, 0}, {100, 100}, "duel/trophy_slot");
    }
    w->set3 = rows[2];
    w->set4 = rows[3];

    // The pot on both sides, and the chest.
    engine::Image* selfPot = WindowFactory::AddImage("selfCoinObj", t, {320, 100}, Color(0.2f, 0.16f, 0.08f, 0.9f));
    selfPot->rectTransform()->SetAnchoredPosition({-270, -300});
    w->selfCoinObj = selfPot->rectTransform();
    w->selfCoin = Label("selfCoin", selfPot->transform(), {20, 0}, {280, 90}, 46);
    WindowFactory::SetLeadingPicture(w->selfCoin, "ui/coin");
    w->selfCoin->gameObject()->AddComponent<NumberChange>()->txt = w->selfCoin;
    w->coinAudio = w->selfCoin->gameObject()->AddComponent<engine::AudioSource>();
    engine::Image* oppPot = WindowFactory::AddImage("oppCoinObj", t, {320, 100}, Color(0.2f, 0.16f, 0.08f, 0.9f));
    oppPot->rectTransform()->SetAnchoredPosition({270, -300});
    w->oppCoinObj = oppPot->rectTransform();
    w->oppCoin = Label("oppCoin", oppPot->transform(), {20, 0}, {280, 90}, 46);
    WindowFactory::SetLeadingPicture(w->oppCoin, "ui/coin");
    w->oppCoin->gameObject()->AddComponent<NumberChange>()->txt = w->oppCoin;
    w->coinAnimSelf = CoinFlight("coinAnimSelf", t, {-270, -300});
    w->coinAnimOpp = CoinFlight("coinAnimOpp", t, {270, -300});
    w->coinSprite = engine::Resources::Load<engine::Sprite>("ui/coin");
    w->eff = Picture("eff", t, {0, -300}, {150, 150}, "ui/chest");
    w->eff->SetActive(false);

    engine::Image* full = WindowFactory::AddImage("fullObj", t, {760, 120}, Color(0.35f, 0.12f, 0.12f, 0.95f));
    full->rectTransform()->SetAnchoredPosition({0, -450});
    Label("fullTxt", full->transform(), {-110, 0}, {500, 100}, 34, T("Chest slots are full"));
    engine::Button* quick = WindowFactory::AddButton("btnQuickOpen", full->transform(), {200, 90}, w, [w] { w->OnClickBox(); });
    quick->rectTransform()->SetAnchoredPosition({260, 0});
    Label("quickTxt", quick->transform(), {0, 0}, {200, 80}, 32, T("Open now"));
    w->fullObj = full->gameObject();
    w->fullObj->SetActive(false);

    w->video = Button("btnVideo", t, {-200, -600}, w, [w] { w->OnClickVideo(); }, "ui/video", "");
    w->videoTxt = w->video->transform()->Find("btnVideoTxt")->GetComponent<engine::Text>();
    WindowFactory::SetLeadingPicture(w->videoTxt, "ui/coin");
    Button("btnShare", t, {200, -600}, w, [w] { w->OnClickShare(); }, "ui/share", T("Share"));
    Button("btnBack", t, {-330, -800}, w, [w] { w->OnClickBack(); }, "ui/back", T("Back"));
    Button("btnAgain", t, {0, -800}, w, [w] { w->OnClickAgain(); }, "ui/retry", T("Again"));
    Button("btnShop", t, {330, -800}, w, [w] { w->OnClickShop(); }, "ui/cart", T("Shop"));
}

}  // namespace

REGISTER_WINDOW(FinalRes, BuildFinalRes);
