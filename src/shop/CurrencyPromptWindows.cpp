/*
 * Runs the prompts shown when coins or cash run short: one base class holds the behaviour, and its
 * subclasses choose the shop section, the video placement and the reward through virtual methods.
 * A video reward passes along a chain of callbacks, from OnClickVideo through the code request,
 * the ad and OnVideoOver to OnReward, with waiting_ raised for the network steps.
 * SDKManager::videoPos ties the halves together, telling OnVideoOver whose video ended. Going to
 * the shop is split too: OnClickGoto sets a flag that OnDidExit acts on. The registrations at the
 * end build each window with the buttons it needs.
 */
#include "shop/CurrencyPromptWindows.h"

#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Image.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shop/ShopPopUps.h"
#include "shop/ShopRecords.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

}  // namespace

// The test reads the first character of the placement, so a prompt with an empty one has no video
// reward and does not subscribe.
void CurrencyPromptWindow::RegisterWindowEvent() {
    if (*Placement()) Listen(MessageDefine::Msg_VideoOver, &CurrencyPromptWindow::OnVideoOver);
}

void CurrencyPromptWindow::OnClickVideo() {
    if (!*Placement()) return;
    // Claims the coming video for this prompt. OnCode and OnVideoOver compare against it, so it is
    // set before the request goes out.
    SDKManager::videoPos = Placement();
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    AskCode();
}

void CurrencyPromptWindow::AskCode() {
    HttpNetWork::GetInstance()->GetVertificationCode(NetCallback(this, [this](NetResponse r) { OnCode(r); }));
}

void CurrencyPromptWindow::OnCode(const NetResponse& r) {
    VertificationCondom answer;
    // A transport error and an answer without an accepted data.code end the same way: Waiting
    // comes down, and Retry starts again at AskCode, before any video was shown.
    if (r.IsError || !AcceptedAnswer::Read(r, answer, "CurrencyPrompt: video code",
                                           {{"data.code", AnswerField::Text}})) {
        waiting_.End();
        RetryQuestion(AcceptedAnswer::RefusalText(r), false);
        return;
    }
    HttpNetWork::vertificationCode = answer.data.code;
    if (SDKManager::videoPos != Placement()) return;
    waiting_.End();
    SDKManager::ShowRewardVideo(SDKManager::RewardedAdLocation);
    Statistics::GA_DesignEvent(Placement());
}

void CurrencyPromptWindow::OnVideoOver(bool finished) {
    // An unfinished video, or one claimed by another placement, earns nothing here.
    if (!finished || SDKManager::videoPos != Placement()) return;
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    Statistics::GA_DesignEvent(std::string(Placement()) + "_complete");
    // The counter is reset here and not in AskReward, because the delayed retries also go through
    // AskReward and would otherwise never reach the limit.
    retries_ = 0;
    AskReward();
}

void CurrencyPromptWindow::AskReward() {
    HttpNetWork::GetInstance()->GetFreecoin(CashReward() ? "2" : "1",
                                            NetCallback(this, [this](NetResponse r) { OnReward(r); }));
}

engine::Routine CurrencyPromptWindow::AskRewardLater() {
    co_await engine::WaitForSecondsRealtime(kRetrySeconds);
    AskReward();
}

void CurrencyPromptWindow::OnReward(const NetResponse& r) {
    // With kMaxRetries at 5 the first request can be followed by five more, 0.5 s apart; the sixth
    // failure falls through to the question. Waiting stays up during these retries.
    if (r.IsError && retries_ < kMaxRetries) {
        ++retries_;
        StartCoroutine(AskRewardLater());
        return;
    }
    waiting_.End();
    if (r.IsError) {
        RetryQuestion(AcceptedAnswer::RefusalText(r), true);
        return;
    }
    CoinShopCondom answer;
    const char* balance = CashReward() ? "data.current_cash" : "data.current_coin";
    // The server did answer here, so a refusal is only told and not retried. The balance field
    // checked is the one this prompt's reward will store.
    if (!AcceptedAnswer::Read(r, answer, "CurrencyPrompt: video reward",
                              {{"success", AnswerField::Text}, {balance, AnswerField::Balance}})) {
        TipsSingleButtonWindow::Tell(AcceptedAnswer::RefusalText(r), CashReward() ? T("Continue") : "Continue");
        return;
    }
    UserData* user = UserData::GetInstance();
    Grant grant("prompt video reward");
    if (CashReward()) {
        user->SetCash(answer.data.current_cash, false);
        grant.Commit();
        OnClickClose();
        AddCurrencyWindow::Pop(CurrencyAnimType::Cash, 2);
        return;
    }
    // Taken before SetCoin overwrites the old balance: 300 coins held and 350 in the answer show a
    // gain of 50. An answer at or below the held balance shows 0.
    const int64_t gained = answer.data.current_coin - user->GetCoin();
    user->SetCoin(answer.data.current_coin, false);
    grant.Commit();
    AddCurrencyWindow::Pop(CurrencyAnimType::Coin, static_cast<int>(gained > 0 ? gained : 0));
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_InitDot);
}

// The flag picks the step to repeat: true asks for the reward again without a second video, false
// asks for a new code. The dialog can outlive the prompt, so its answer goes through a handle and
// does nothing once the prompt is gone.
void CurrencyPromptWindow::RetryQuestion(const std::string& error, bool reward) {
    engine::Handle<CurrencyPromptWindow> self(this);
    TipsDoubleButtonWindow::Ask(error, T("Retry"), T("Cancel"), [self, reward] {
            CurrencyPromptWindow* w = self.Get();
            if (!w) return;
            w->waiting_.Begin(WaitingHold::kRequestLimitSeconds);
            // The question came up with the retries used up or unused, so the new round gets the
            // full number again.
            w->retries_ = 0;
            if (reward)
                w->AskReward();
            else
                w->AskCode();
        }, nullptr);
}

void CurrencyPromptWindow::OnEnter() {
    gotoShop = false;
    if (video) {
        video->gameObject()->SetActive(SDKManager::IsAdOpen());
        video->SetInteractable(SDKManager::IsRewardADAvailable(SDKManager::RewardedAdLocation));
    }
}

// Fades the window in while the panel grows from nothing. Both tweens last 0.3 s, so waiting for
// the fade covers the scaling as well.
engine::Routine CurrencyPromptWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    Bg->SetLocalScale(engine::Vector3::zero());
    engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    auto fade = engine::DOFade(canvasGroup, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

// Finishes at once, so closing plays no animation.
engine::Routine CurrencyPromptWindow::ExitAnimatoion() {
    co_return;
}

void CurrencyPromptWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    if (!gotoShop) return;
    // Cleared before the jump, so one press of Go leads to one jump.
    gotoShop = false;
    HomePage::GoToShop(Section());
}

void CurrencyPromptWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickClose();
}

void CurrencyPromptWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void CurrencyPromptWindow::OnClickGoto() {
    // Must be set before closing, since OnDidExit reads it to decide whether to jump.
    gotoShop = true;
    OnClickClose();
}

namespace {

// Builds the window tree for one prompt class; go and withVideo decide which of the two lower
// buttons exist. Bg has to be assigned here because EnterAnimatoion scales it without a null
// check.
template <class W>
void BuildPrompt(engine::GameObject* root, const char* message, bool go, bool withVideo) {
    auto* w = WindowFactory::MakeWindow<W>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.5f));
    w->Bg = WindowFactory::AddImage("Bg", t, {860, 640}, engine::Color(0.2f, 0.25f, 0.35f, 1))->rectTransform();
    WindowFactory::AddText("contentTxt", w->Bg, {760, 260}, 46)
        ->SetText(engine::LocalizationManager::GetTranslation(message));
    engine::Button* close = WindowFactory::AddButton("btnClose", w->Bg, {110, 110}, w, [w] { w->OnClickClose(); });
    close->rectTransform()->SetAnchoredPosition({380, 270});
    WindowFactory::SetPicture(close, "ui/close");
    if (go) {
        WindowFactory::LabelledButton("btnGoto", w->Bg, {320, 120}, w, [w] { w->OnClickGoto(); },
                                      engine::LocalizationManager::GetTranslation("Go to shop"),
                                      {withVideo ? -180.0f : 0.0f, -210}, engine::Color(0.23f, 0.65f, 0.33f, 1), 44);
    }
    if (withVideo) {
        w->video = WindowFactory::AddButton("btnVideo", w->Bg, {320, 120}, w, [w] { w->OnClickVideo(); });
        // The two buttons share a row at -180 and 180; a button that stands alone is centred at 0.
        w->video->rectTransform()->SetAnchoredPosition({go ? 180.0f : 0.0f, -210});
        WindowFactory::SetPicture(w->video, "ui/video");
    }
}

}  // namespace

REGISTER_WINDOW(GotoCoinShop, [](engine::GameObject* root) {
    BuildPrompt<GotoCoinShopWindow>(root, "Not enough coins", true, true);
});
// This class has no placement, so no video button is built and video stays null, which OnEnter
// allows for.
REGISTER_WINDOW(GotoCashShop, [](engine::GameObject* root) {
    BuildPrompt<GotoCashShopWindow>(root, "Not enough cash", true, false);
});
REGISTER_WINDOW(CashNotEnough, [](engine::GameObject* root) {
    BuildPrompt<CashNotEnoughWindow>(root, "Not enough cash", false, true);
});
