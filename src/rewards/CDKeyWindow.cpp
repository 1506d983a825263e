/*
 * Takes a typed gift code through three steps, each started by the answer to the one before: the
 * platform's check, which returns as a message, then a verification code and then the rewards,
 * both asked of the server. One waiting hold covers them; it is begun anew for the server part and
 * ended by a refusal, a failed answer, the last answer or the window's exit. A flag marks the time
 * in which a platform answer counts. After a failure the retry repeats the failed step, not those
 * that succeeded.
 */
#include "rewards/CDKeyWindow.h"

#include "data/DataCache.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/SDKManager.h"
#include "rewards/GetRewardWindow.h"
#include "rewards/RewardAnswerRecords.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

namespace {

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

}  // namespace

void CDKeyWindow::Open() {
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::CDKey, true);
}

void CDKeyWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_CDKeyResult, &CDKeyWindow::OnCDKeyResult);
}

void CDKeyWindow::OnClickObtain() {
    const std::string code = _inputField ? _inputField->text() : std::string();
    if (GameUtil::IsNullOrEmpty(code)) {
        TipsSingleButtonWindow::Tell("请输入兑换码！", "确定");
        return;
    }
    // Raised before UseCDKey, so that an answer sent while that call is still running is counted
    // too.
    awaitingPlatform_ = true;
    // When the limit passes, the flag drops before the tip opens, so OnCDKeyResult ignores an
    // answer that comes later. Retry runs OnClickObtain again, which reads the field afresh and
    // sends whatever it then holds.
    hold_.Begin(kPlatformSeconds, [self = engine::Handle<CDKeyWindow>(this)] {
        CDKeyWindow* w = self.Get();
        if (!w) return;
        w->awaitingPlatform_ = false;
        engine::Debug::LogWarning("CDKeyWindow: the platform did not answer the gift code");
        w->RetryTip(T("Network error, please try again."), &CDKeyWindow::OnClickObtain);
    });
    SDKManager::UseCDKey(code);
}

void CDKeyWindow::OnCDKeyResult(std::string result) {
    // Only the answer to this window's own request counts.
    if (!awaitingPlatform_) return;
    awaitingPlatform_ = false;
    // The exact text "false" is the refusal; even an empty text goes on to the server. A refusal
    // closes this window before its tip opens.
    if (result == "false") {
        hold_.End();
        if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
        TipsSingleButtonWindow::Tell("兑换码错误！", "确定");
        return;
    }
    hold_.Begin(kRequestWaitSeconds);
    HttpNetWork::GetInstance()->GetVertificationCode(
        NetCallback(this, [this](NetResponse r) { OnGetVertificationCode(r); }));
}

// Makes the same request as OnCDKeyResult but skips the platform, which has already accepted the
// code by then.
void CDKeyWindow::GetVertificationCode() {
    hold_.Begin(kRequestWaitSeconds);
    HttpNetWork::GetInstance()->GetVertificationCode(
        NetCallback(this, [this](NetResponse r) { OnGetVertificationCode(r); }));
}

// On success the hold is left running, because the reward request follows at once and
// OnGetCDKeyReward ends it.
void CDKeyWindow::OnGetVertificationCode(const NetResponse& r) {
    VertificationCondom answer;
    if (!AcceptedAnswer::Read(r, answer, "CDKeyWindow: code", {{"data.code", AnswerField::Text}})) {
        hold_.End();
        RetryTip(r.Error, &CDKeyWindow::GetVertificationCode);
        return;
    }
    // Stays in a static field, so GetCDKeyReward can ask again after a failure without fetching
    // another code.
    HttpNetWork::vertificationCode = answer.data.code;
    HttpNetWork::GetInstance()->RequestCDKeyReward(NetCallback(this, [this](NetResponse res) { OnGetCDKeyReward(res); }));
}

void CDKeyWindow::GetCDKeyReward() {
    hold_.Begin(kRequestWaitSeconds);
    HttpNetWork::GetInstance()->RequestCDKeyReward(NetCallback(this, [this](NetResponse r) { OnGetCDKeyReward(r); }));
}

void CDKeyWindow::OnGetCDKeyReward(const NetResponse& r) {
    hold_.End();
    CDKeyWrapper answer;
    if (!AcceptedAnswer::Read(r, answer, "CDKeyWindow: rewards", {{"data.list", AnswerField::Array}})) {
        RetryTip(r.Error, &CDKeyWindow::GetCDKeyReward);
        return;
    }
    // Runs before the pop-up is asked for, and so even without a UIManager; the callback carries
    // its own copy of the list.
    const std::vector<RewardData> list = DataCache::Instance()->GetAllReward(answer.data.list);
    if (UIManager* ui = UIManager::Instance())
        ui->Show(UIWindowName::GetReward, true, [list](BaseWindow* w) {
            if (auto* pop = dynamic_cast<GetRewardWindow*>(w)) pop->rewardList = list;
        });
}

// `retry` is the step to run again. The window is looked up when Retry is pressed, so one
// destroyed by then makes the press do nothing. An empty text is replaced by the general network
// message.
void CDKeyWindow::RetryTip(const std::string& text, void (CDKeyWindow::*retry)()) {
    TipsDoubleButtonWindow::Ask(text.empty() ? T("Network error, please try again.") : text, T("Cancel"), T("Retry"),
                                nullptr, [self = engine::Handle<CDKeyWindow>(this), retry] {
                                    if (CDKeyWindow* w = self.Get()) (w->*retry)();
                                });
}

void CDKeyWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void CDKeyWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickClose();
}

// With the flag down, a platform answer that arrives after the window has closed starts no
// request.
void CDKeyWindow::OnExit() {
    BaseWindow::OnExit();
    awaitingPlatform_ = false;
    hold_.End();
}

engine::Routine CDKeyWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale(engine::Vector3::zero());
        // Not awaited, so the panel grows while the base animation runs; OutBack overshoots full
        // size before settling at 1.
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
}

namespace {

void BuildCDKey(engine::GameObject* root) {
    using WF = WindowFactory;
    auto* w = WF::MakeWindow<CDKeyWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    // The mask hangs on the root, not on Bg, so it keeps covering the screen while the entrance
    // scales the panel up from zero.
    WF::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* bg = WF::AddImage("Bg", t, {900, 620}, engine::Color(0.14f, 0.18f, 0.28f, 0.97f));
    w->Bg = bg->rectTransform();
    WF::Label("titleTxt", w->Bg, {800, 90}, 52, T("Gift code"), {0, 230});
    engine::Image* field = WF::AddImage("_inputField", w->Bg, {760, 120}, engine::Color(0.84f, 0.86f, 0.9f, 1));
    field->rectTransform()->SetAnchoredPosition({0, 50});
    engine::Text* text = WF::Label("text", field->transform(), {720, 110}, 44, "");
    text->SetColor(engine::Color(0.1f, 0.1f, 0.15f, 1));
    engine::Text* hint = WF::Label("placeholder", field->transform(), {720, 110}, 40, T("Enter your gift code"));
    hint->SetColor(engine::Color(0.5f, 0.5f, 0.55f, 1));
    w->_inputField = field->gameObject()->AddComponent<engine::InputField>();
    // The field keeps its own light colour rather than the white a tint would give it.
    w->_inputField->SetTransition(engine::Selectable::Transition::None);
    w->_inputField->SetTextComponent(text);
    w->_inputField->SetPlaceholder(hint);
    WF::LabelledButton("btnObtain", w->Bg, {360, 120}, w, [w] { w->OnClickObtain(); }, T("Redeem"), {0, -180},
                       engine::Color(0.25f, 0.62f, 0.3f, 1));
    WF::LabelledButton("btnClose", w->Bg, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {390, 250},
                       engine::Color(0.7f, 0.25f, 0.25f, 1), 50);
}

}  // namespace

REGISTER_WINDOW(CDKey, BuildCDKey);
