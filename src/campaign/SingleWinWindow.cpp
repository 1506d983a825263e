/*
 * Shows the result of a won run and pays coins for a rewarded video. On entry Init hides the stars
 * and sets the buttons, then the enter animation drops the earned stars from the result in
 * SingleGameConfig. A finished video, reported by the reward handler or by Msg_VideoOver, leads to
 * ReSureVideo. From there the claim takes two requests in a row: a verification code, then the
 * coins, which are sent for with that code. A failure in either one ends in FailClaim, whose Retry
 * starts again with a new code.
 */
#include "campaign/SingleWinWindow.h"

#include <cstdint>
#include <string>

#include "campaign/CampaignScene.h"
#include "campaign/CampaignVideo.h"
#include "campaign/SingleGameConfig.h"
#include "data/NetBaseData.h"
#include "data/UserData.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/AdsManager.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "platform/VideoRewardHandler.h"
#include "rewards/AddCurrencyWindow.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;
using engine::Vector3;

namespace {

// The balances after the free-coin reward.
struct FreeCoinData {
    // The whole balance after the reward, not the amount paid; OnSureVideo works out the gain from
    // it.
    int64_t current_coin = 0;
    int64_t current_cash = 0;
};
JSON_RECORD(FreeCoinData, current_coin, current_cash)

using FreeCoinCondom = Envelope<FreeCoinData>;

// The free-coin reward of a finished level video.
constexpr const char* kFreeCoinType = "3";

void ShowConditionalInterstitial() {
    if (InterstitialController::ShouldShowInterstitial(InterstitialController::CurrentBeginPath))
        InterstitialController::Show();
}

bool IsLastLevel(int id) {
    // Mode 1 ends at level 240, any other mode at 40. So level 40 is the last one in mode 2 but
    // not in mode 1.
    return id >= (GameShare::CurMode == 1 ? 240 : 40);
}

}  // namespace

void SingleWinWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_VideoOver, &SingleWinWindow::OnVideoOver);
}

void SingleWinWindow::OnEnter() {
    GameShare::overTime += 1;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData("success", false));
    Init();
}

void SingleWinWindow::Init() {
    score->SetText(std::to_string(SingleGameConfig::GetInstance()->TotalBull));
    // Hidden until EnterAnimatoion drops them, so an unearned star is never switched on.
    for (engine::RectTransform* star : {star1, star2, star3}) star->gameObject()->SetActive(false);
    const auto& level = SingleGameConfig::config;
    const auto& following = SingleGameConfig::nextConfig;
    // Next needs the current level, a loaded following level and a level below the end of the
    // mode; if one is missing the button is hidden.
    next->SetActive(level && following && !IsLastLevel(level->levelId));
    video->SetInteractable(AdsManager::videoStatus());
}

void SingleWinWindow::PlayStarSound() {
    SoundManager* sound = SoundManager::GetInstance();
    if (starSound && sound && sound->isEffectOpen()) starSound->Play();
}

void SingleWinWindow::StarLanded(float shake, bool soundFirst) {
    if (soundFirst) PlayStarSound();
    engine::DOShakeAnchorPos(bg, shake, engine::Vector2(25.0f, 25.0f), 18, 360.0f, false, true);
    if (!soundFirst) PlayStarSound();
}

engine::Routine SingleWinWindow::EnterAnimatoion() {
    // The base animation finishes before the first star falls.
    co_await BaseWindow::EnterAnimatoion();

    const LevelData& result = SingleGameConfig::GetInstance()->CurData;
    const int stars = result.Star;
    // The tweens can outlast the window, so their callbacks go through a handle and do nothing
    // once it is gone.
    engine::Handle<SingleWinWindow> self(this);
    // Starts a star at three times its size and shrinks it to 1. The tween is not awaited, so the
    // next star can set off while this one is still falling.
    auto drop = [self](engine::RectTransform* star, float time, float shake, bool soundFirst) {
        star->SetLocalScale(Vector3(3, 3, 3));
        star->gameObject()->SetActive(true);
        engine::DOScale(star, 1.0f, time)
            ->SetEase(engine::Ease::InSine)
            ->OnComplete([self, shake, soundFirst] {
                if (SingleWinWindow* w = self.Get()) w->StarLanded(shake, soundFirst);
            });
    };
    if (stars <= 0) co_return;
    drop(star1, 0.5f, 0.4f, false);
    if (stars == 1) co_return;
    // The waits are shorter than the falls, so the landings overlap the next start: star one lands
    // at 0.5 s, the second starts at 0.3 and lands at 0.8, the third starts at 0.6 and lands at
    // 1.0.
    co_await engine::WaitForSeconds(0.3f);
    // The second star falls in the place of its task. With two stars, TwoComplete lights star2;
    // otherwise the other task was done and star3 is lit, leaving a gap in the middle. With three
    // stars, TwoComplete has to be set here, so that star3 is left for the last drop.
    drop(result.TwoComplete ? star2 : star3, 0.5f, 0.3f, false);
    if (stars == 2) co_return;
    co_await engine::WaitForSeconds(0.3f);
    drop(star3, 0.4f, 0.3f, true);
}

void SingleWinWindow::OnBack() {
    // The back key follows the Menu path, advert included, but not while the window refuses input.
    if (canvasGroup->interactable()) OnClickMenu();
}

void SingleWinWindow::OnClickMenu() {
    AdsManager::ShowInterstitial();
    CampaignScene::LeaveToLobby(UIWindowName::Map);
}

void SingleWinWindow::OnClickRetry() {
    AdsManager::ShowInterstitial();
    ShowConditionalInterstitial();
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_Retry);
}

void SingleWinWindow::OnClickNext() {
    const auto& following = SingleGameConfig::nextConfig;
    // Init hides Next in this case too; the check guards the levelId read below.
    if (!following) return;
    AdsManager::ShowInterstitial();
    ShowConditionalInterstitial();
    CampaignScene::LeaveToLobby(UIWindowName::Map, following->levelId);
}

void SingleWinWindow::OnClickSingleVideo() {
    // The reward type tells the handler which registered reward to pay, so it is set before the
    // video is asked for.
    if (AdsManager* ads = AdsManager::instance.Get())
        if (VideoRewardHandler* handler = ads->vrh.Get())
            handler->rewardType = RewardType::OnClickSingleVideo;
    AdsManager::ShowReweardedVideo();
}

void SingleWinWindow::OnRewardSuccessOnClickSingleVideo() {
    // Switched off before the claim, so the same window cannot start a second video. A failed
    // claim does not switch it back on; the way on from there is Retry in the question.
    video->SetInteractable(false);
    ReSureVideo();
}

void SingleWinWindow::ReSureVideo() {
    // One hold covers both requests of the claim; it is ended by OnSureVideo on success or by
    // FailClaim.
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->GetVertificationCode(
        NetCallback(this, [this](NetResponse r) { OnGetVertificationCode(std::move(r)); }));
}

void SingleWinWindow::OnGetVertificationCode(NetResponse r) {
    VertificationCondom answer;
    // The order matters: the body is parsed only without a network error, and its fields are read
    // only after parsing worked. An answer of "200" with an empty code still counts as refused.
    const bool granted = !r.IsError && engine::JsonUtility::TryFromJson(r.Data, answer) &&
                         answer.code == "200" && !answer.data.code.empty();
    if (!granted) {
        FailClaim(r.Error);
        return;
    }
    // Stored before RequestCoins, which relies on this shared value and takes no code itself.
    HttpNetWork::vertificationCode = answer.data.code;
    RequestCoins();
}

void SingleWinWindow::RequestCoins() {
    HttpNetWork::GetInstance()->GetFreecoin(
        kFreeCoinType, NetCallback(this, [this](NetResponse r) { OnSureVideo(std::move(r)); }));
}

void SingleWinWindow::FailClaim(const std::string& error) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The waiting hold ends before the question is asked, since the player now has to choose.
    // Cancel has an empty action, so the claim is dropped.
    waiting_.End();
    engine::Handle<SingleWinWindow> self(this);
    TipsDoubleButtonWindow::Ask(error, LocalizationManager::GetTranslation("Retry"),
                    LocalizationManager::GetTranslation("Cancel"), [self] {
        if (SingleWinWindow* win = self.Get()) win->ReSureVideo();
    }, {});
}

void SingleWinWindow::OnSureVideo(NetResponse r) {
    FreeCoinCondom answer;
    // Both named fields must be present with these types, so an answer without a balance is
    // treated as a failure and never written to the player data.
    const bool paid =
        AcceptedAnswer::Read(r, answer, "SingleWinWindow: video coins",
                             {{"success", AnswerField::Text}, {"data.current_coin", AnswerField::Integer}});
    if (!paid) {
        FailClaim(r.Error);
        return;
    }
    // Read before SetCoin overwrites it, because the gain is new balance minus old: 5000 before
    // and 6000 after shows 1000. A new balance that is not higher shows 0.
    const int64_t before = UserData::GetInstance()->GetCoin();
    UserData::GetInstance()->SetCoin(answer.data.current_coin, true);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    waiting_.End();
    const int64_t gained = answer.data.current_coin - before;
    AddCurrencyWindow::Pop(CurrencyAnimType::Coin, static_cast<int32_t>(gained > 0 ? gained : 0));
}

void SingleWinWindow::ShowVideo() {
    // Set before the video starts, because OnVideoOver compares it to tell this placement from
    // others.
    SDKManager::videoPos = kVideoPos;
    CampaignVideo::Show();
    Statistics::GA_DesignEvent(kVideoPos);
}

void SingleWinWindow::OnVideoOver(bool finished) {
    // Videos of other placements end with the same message, such as the map's "unlockLevel", and
    // must not pay coins here. For this placement the button goes off even if the video was broken
    // off, but the claim needs a finished one.
    if (SDKManager::videoPos != kVideoPos) return;
    video->SetInteractable(false);
    if (finished) ReSureVideo();
}

namespace {

void BuildSingleWin(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<SingleWinWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->bg =
        WindowFactory::AddImage("bg", root->transform(), {860, 1000}, engine::Color(0.2f, 0.25f, 0.35f, 1))
            ->rectTransform();
    engine::Transform* t = w->bg;
    engine::RectTransform** stars[3] = {&w->star1, &w->star2, &w->star3};
    for (int i = 0; i < 3; ++i) {
        engine::Image* star = WindowFactory::AddImage("star" + std::to_string(i + 1), t, {150, 150},
                                                      engine::Color(1.0f, 0.85f, 0.2f, 1.0f));
        // The stars are decoration and must not catch touches.
        star->SetRaycastTarget(false);
        WindowFactory::SetPicture(star, "ui/star");
        // The stars stand at x -200, 0 and 200, the middle one 40 higher at y 370.
        star->rectTransform()->SetAnchoredPosition({-200.0f + 200.0f * i, 330.0f + (i == 1 ? 40.0f : 0.0f)});
        *stars[i] = star->rectTransform();
    }
    w->score = WindowFactory::AddText("score", t, {500, 120}, 72);
    w->score->rectTransform()->SetAnchoredPosition({0, 120});
    engine::Button* next = WindowFactory::AddButton("btnNext", t, {360, 130}, w, [w] { w->OnClickNext(); });
    next->rectTransform()->SetAnchoredPosition({0, -60});
    WindowFactory::SetPicture(next, "ui/play");
    // The game object is kept, not the button, because Init shows or hides it whole.
    w->next = next->gameObject();
    engine::Button* retry =
        WindowFactory::AddButton("btnRetry", t, {300, 120}, w, [w] { w->OnClickRetry(); });
    retry->rectTransform()->SetAnchoredPosition({-180, -230});
    WindowFactory::SetPicture(retry, "ui/retry");
    engine::Button* menu = WindowFactory::AddButton("btnMenu", t, {300, 120}, w, [w] { w->OnClickMenu(); });
    menu->rectTransform()->SetAnchoredPosition({180, -230});
    WindowFactory::SetPicture(menu, "ui/menu");
    w->video = WindowFactory::AddButton("btnVideo", t, {360, 120}, w, [w] { w->OnClickSingleVideo(); });
    w->video->rectTransform()->SetAnchoredPosition({0, -390});
    WindowFactory::SetPicture(w->video, "ui/video");
    w->starSound = root->AddComponent<engine::AudioSource>();
    w->starSound->SetClip(engine::Resources::Load<engine::AudioClip>("music/star"));
}

}  // namespace

REGISTER_WINDOW(SingleWin, BuildSingleWin);
// Ties the reward type set in OnClickSingleVideo to the method that starts the claim on this
// window.
REGISTER_VIDEO_REWARD(
    OnClickSingleVideo,
    (VideoRewardHandler::PayOpen<SingleWinWindow, &SingleWinWindow::OnRewardSuccessOnClickSingleVideo>));
