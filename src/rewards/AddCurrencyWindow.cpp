/*
 * Shows one currency gain, flies coins from the panel to a counter, and closes itself. Pop puts
 * the currency and amount into the window through the Show callback; OnEnter draws them, and
 * OnDidEnter starts the flight once the panel has stopped moving. The flight reports back through
 * two callbacks, the first for the burst and the counter message, the second for the close, with a
 * watchdog as a second way to that close. flying_ lets one of them win, and showing_ ties
 * callbacks and watchdog to their own flight.
 */
#include "rewards/AddCurrencyWindow.h"

#include <any>
#include <string>
#include <tuple>

#include "engine/Format.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using M = MessageDefine;

void AddCurrencyWindow::Pop(CurrencyAnimType type, int32_t amount) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // OnEnter reads AnimType and AddNum, so both must be in place before the window enters; a
    // window of another class is left alone.
    ui->Show(UIWindowName::AddCurrency, true, [type, amount](BaseWindow* w) {
        if (auto* pop = dynamic_cast<AddCurrencyWindow*>(w)) pop->Set(type, amount);
    });
}

void AddCurrencyWindow::OnEnter() {
    UnsafeMsgCenter::Instance().RunListener(M::PLAY_EFFECT, MicData("wheel_get_normal", false));
    if (currency) currency->SetText(engine::Format("{0:N0}", AddNum));
    if (icon) icon->SetSprite(AnimType == CurrencyAnimType::Cash ? cashBgSprite : coinBgSprite);
}

engine::Routine AddCurrencyWindow::EnterAnimatoion() {
    // Both start values are set on each entry, because a cached window comes back with alpha 1 and
    // its frame at 0.
    canvasGroup->SetAlpha(0.0f);
    frame->SetAnchoredPosition({0, -300});
    // Not awaited: the fade lasts 0.3 s and the awaited slide 0.4 s, so both are over before the
    // flight takes its start position from the frame.
    engine::DOFade(canvasGroup, 1.0f, 0.3f)->SetEase(engine::Ease::InSine);
    auto move = engine::DOAnchorPosY(frame, 0.0f, 0.4f)->SetEase(engine::Ease::OutSine);
    co_await engine::WaitForCompletion(move);
}

void AddCurrencyWindow::OnDidEnter() {
    StartAdd();
}

void AddCurrencyWindow::StartAdd() {
    const bool cash = AnimType == CurrencyAnimType::Cash;
    engine::Transform* target = cash ? DstPosCash : DstPosCoin;
    // Set before Animate, since both arrival handlers return at once while flying_ is false.
    flying_ = true;
    // The callbacks keep this number by value. When flight 2 is running, a late callback of flight
    // 1 compares 1 with 2 and does nothing; the handle covers a window destroyed in the meantime.
    const int showing = ++showing_;
    engine::Handle<AddCurrencyWindow> self(this);
    anim->onFirstArrive = [self, showing](float spread) {
        if (AddCurrencyWindow* w = self.Get(); w && w->showing_ == showing) w->OnFirstArrive(spread);
    };
    anim->onAllArrive = [self, showing] {
        if (AddCurrencyWindow* w = self.Get(); w && w->showing_ == showing) w->OnAllArrive();
    };
    StartCoroutine(Watchdog(showing));
    anim->Animate(false, cash ? cashSprite : coinSprite, SpawnPos->position(), target->position(), {90, 90},
                  {70, 70});
}

void AddCurrencyWindow::OnFirstArrive(float spread) {
    if (!flying_) return;
    const bool cash = AnimType == CurrencyAnimType::Cash;
    // The burst's object is inactive between flights, so it has to be activated before Play. The
    // counter message goes out even without a burst.
    if (engine::ParticleSystem* par = cash ? cashPar : coinPar) {
        par->gameObject()->SetActive(true);
        par->Play();
    }
    UnsafeMsgCenter::Instance().RunListener(cash ? M::Msg_CashStartChange : M::Msg_CoinStartChange,
                                            std::any(spread));
}

void AddCurrencyWindow::OnAllArrive() {
    if (!flying_) return;
    // Cleared first, so that the last landing and the watchdog cannot both close the window.
    flying_ = false;
    // Both bursts are put away whatever the currency was, so a cached window starts its next
    // showing with neither active.
    for (engine::ParticleSystem* par : {coinPar, cashPar}) {
        if (!par) continue;
        par->Stop();
        par->gameObject()->SetActive(false);
    }
    if (source) source->Stop();
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

// With a spawn time of 0.5 s and a move time of 1 s, the wait is 0.5 + 1 + 3 = 4.5 s. After it, an
// equal number and a set flying_ mean this very flight has not ended, and it is finished as if the
// last coin had landed.
engine::Routine AddCurrencyWindow::Watchdog(int showing) {
    // Real time: a pop-up shown while the game's time is stopped still goes away.
    co_await engine::WaitForSecondsRealtime(anim->spawnDuration + anim->moveDuraiton + kFlightGrace);
    if (showing_ == showing && flying_) OnAllArrive();
}

engine::Routine AddCurrencyWindow::ExitAnimatoion() {
    co_await engine::NextFrame();
}

void AddCurrencyWindow::OnDidExit() {
    // The base class finishes the exit before the message, because a listener may open the next
    // pop-up from within it.
    BaseWindow::OnDidExit();
    UnsafeMsgCenter::Instance().RunListener(M::Msg_RewardAnimOver);
}

namespace {

// Passed to the coin animation whatever the amount: a gain of 5 and one of 50,000 fly alike.
constexpr int kCoins = 12;

void BuildAddCurrency(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<AddCurrencyWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Top);
    engine::Transform* t = root->transform();
    w->frame = WindowFactory::AddImage("frame", t, {640, 300}, engine::Color(0.16f, 0.2f, 0.3f, 0.95f))
                   ->rectTransform();
    w->frame->GetComponent<engine::Image>()->SetRaycastTarget(false);
    w->icon = WindowFactory::AddImage("icon", w->frame, {150, 150});
    w->icon->SetRaycastTarget(false);
    w->icon->rectTransform()->SetAnchoredPosition({-170, 0});
    w->coinBgSprite = engine::Resources::Load<engine::Sprite>("ui/coin");
    w->cashBgSprite = engine::Resources::Load<engine::Sprite>("ui/cash");
    w->currency = WindowFactory::AddText("currency", w->frame, {380, 140}, 90, engine::TextAnchor::MiddleLeft);
    w->currency->rectTransform()->SetAnchoredPosition({140, 0});
    engine::Text* plus = WindowFactory::AddText("plus", w->frame, {60, 140}, 90);
    plus->rectTransform()->SetAnchoredPosition({-55, 0});
    plus->SetText("+");
    // A child of the frame, so it moves with the sliding panel; the destinations below hang from
    // the root and stay where the counters are.
    w->SpawnPos = WindowFactory::AddRect("SpawnPos", w->frame, {10, 10});
    // The top bar's counters (the bar lies 880 units above the screen's centre).
    engine::RectTransform* coinAt = WindowFactory::AddRect("DstPosCoin", t, {10, 10});
    coinAt->SetAnchoredPosition({-200, 880});
    w->DstPosCoin = coinAt;
    engine::RectTransform* cashAt = WindowFactory::AddRect("DstPosCash", t, {10, 10});
    cashAt->SetAnchoredPosition({150, 880});
    w->DstPosCash = cashAt;
    // Each burst sits at the same coordinates as its currency's destination; move the two
    // together.
    for (auto [name, at, par] : {std::tuple{"coinPar", engine::Vector2{-200, 880}, &w->coinPar},
                                 std::tuple{"cashPar", engine::Vector2{150, 880}, &w->cashPar}}) {
        engine::RectTransform* rt = WindowFactory::AddRect(name, t, {10, 10});
        rt->SetAnchoredPosition(at);
        *par = rt->gameObject()->AddComponent<engine::ParticleSystem>();
        (*par)->main().playOnAwake = false;
        (*par)->main().loop = false;
        (*par)->main().duration = 0.5f;
        rt->gameObject()->SetActive(false);
    }
    w->coinSprite = w->coinBgSprite;
    w->cashSprite = w->cashBgSprite;
    engine::RectTransform* flight = WindowFactory::AddRect("anim", w->frame, {10, 10});
    w->anim = UICoinAnimation::AddTo(flight, {90, 90}, kCoins);
    w->source = root->AddComponent<engine::AudioSource>();
}

}  // namespace

REGISTER_WINDOW(AddCurrency, BuildAddCurrency);
