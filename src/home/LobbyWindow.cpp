/*
 * Runs the bar that stays on top of the lobby and routes its buttons to the profile, the shop
 * sections and the settings. The avatar and both balance buttons first ask MayTouch, which can
 * refuse the tap or turn it into a login prompt; the settings button skips that check. The builder
 * lays out the bar and hands the balance labels to counter components, so this class never writes
 * a balance itself. The static canTouch is shared state that the wheel windows switch off and on
 * around a spin.
 */
#include "home/LobbyWindow.h"

#include <memory>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "home/LoginTip.h"
#include "home/ProfileOpener.h"
#include "home/RankAnswerRecords.h"
#include "home/RankCache.h"
#include "net/HttpNetWork.h"
#include "rewards/CashUpdater.h"
#include "rewards/CoinUpdater.h"
#include "shell/HomePageEnum.h"
#include "shell/LoadResJason.h"
#include "shell/MessageDefine.h"
#include "shell/NumberChange.h"
#include "shell/ProjectConst.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

// The spin check comes first, so a tap during a spin is dropped silently and no login tip opens
// over the turning wheel. Despite being const and named like a query, it shows that tip itself
// when the player is logged out, so call it only in answer to a tap.
bool LobbyWindow::MayTouch() const {
    if (!canTouch) return false;
    if (!HttpNetWork::isLogin) {
        LoginTip::Show(LoginTip::LoginSide::Left);
        return false;
    }
    return true;
}

// Reads the career record from a text resource, stores it in RankCache and then opens the player's
// own profile. The button is disabled and the waiting hold begun for the length of the read.
void LobbyWindow::OnClickHead() {
    if (!MayTouch()) return;
    if (headBtn) headBtn->SetInteractable(false);
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    auto career = std::make_shared<CareerCondom>();
    LoadResJason* loader = LoadResJason::_instance.Get();
    std::string error;
    const bool read =
        loader && engine::JsonUtility::TryFromJson(loader->LoadResourceTextfile("career"), *career, &error);
    // The button and the waiting hold are restored before the result is checked, so a failed read
    // leaves the bar usable.
    if (headBtn) headBtn->SetInteractable(true);
    tryTime = 0;
    waiting_.End();
    if (!read) {
        engine::Debug::LogError("LobbyWindow: the career record cannot be read " + error);
        return;
    }
    // The cache gets its own copy of the data, independent of the parsed record, and is filled
    // before the profile is asked to open.
    RankCache::Instance()->careerData = std::make_shared<CareerData>(career->data);
    ProfileRequest own;
    own.IsSelf = true;
    own.ShowChallenge = true;
    ProfileOpener::Show(own);
}

void LobbyWindow::OnClickCoinShop() {
    if (MayTouch()) HomePage::GoToShop(ShopPageEnum::Coin);
}

void LobbyWindow::OnClickCashShop() {
    if (MayTouch()) HomePage::GoToShop(ShopPageEnum::Cash);
}

// Open to logged-out players too, as nothing here depends on the login.
void LobbyWindow::OnClickSetting() {
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Setting, true);
}

void LobbyWindow::Enable(bool on) {
    if (canvasGroup) canvasGroup->SetInteractable(on);
}

void LobbyWindow::RateusWindow() {
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Rate, true);
}

void LobbyWindow::OnClickFB() {
    // The social login asks for these when it is started from here; nothing else happens.
    [[maybe_unused]] const std::vector<std::string> permissions = {"public_profile", "user_friends"};
}


// The routine ends after 0.06 seconds while the fade goes on to 0.2, so whatever waits for the
// entrance resumes before the bar is fully opaque. The base animation is not run, and canvasGroup
// must be set.
engine::Routine LobbyWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    engine::DOFade(canvasGroup, 1.0f, 0.2f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.06f);
}

// Leaving has no fade; the routine just gives up one frame.
engine::Routine LobbyWindow::ExitAnimatoion() {
    co_await engine::NextFrame();
}

namespace {

void BuildTop(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LobbyWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Fix);
    engine::RectTransform* bar =
        WindowFactory::AddImage("bar", root->transform(), {1080, ProjectConst::LobbyBarHeight})->rectTransform();
    // Anchors and pivot all sit at the top centre, so the bar hangs from the upper screen edge at
    // any screen height.
    bar->SetAnchorMin({0.5f, 1});
    bar->SetAnchorMax({0.5f, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetAnchoredPosition({0, 0});
    w->headBtn = WindowFactory::AddButton("btnHead", bar, {130, 130}, w, [w] { w->OnClickHead(); });
    w->headBtn->rectTransform()->SetAnchoredPosition({-460, 0});
    WindowFactory::SetPicture(w->headBtn, "ui/guest");
    // The button shows the player's chosen head in the chosen frame and follows each accepted choice.
    auto* own = w->headBtn->gameObject()->AddComponent<PlayerInfoComponent>();
    // The head is drawn into the button's own image, the one that was just given the guest
    // picture, while the frame is a separate image on top.
    own->head = w->headBtn->GetComponent<engine::Image>();
    own->headFrame = WindowFactory::AddImage("headFrame", w->headBtn->transform(), {150, 150});
    // Pictures and labels laid over a button ignore touches here and below, so that a tap on them
    // reaches the button.
    own->headFrame->SetRaycastTarget(false);

    engine::Button* coin = WindowFactory::AddButton("btnCoin", bar, {300, 100}, w, [w] { w->OnClickCoinShop(); });
    coin->rectTransform()->SetAnchoredPosition({-170, 0});
    coin->GetComponent<engine::Image>()->SetColor(engine::Color(0.92f, 0.92f, 0.95f, 1));
    w->coinTxt = WindowFactory::AddText("coinTxt", coin->transform(), {220, 90}, 44);
    w->coinTxt->SetRaycastTarget(false);
    WindowFactory::SetLeadingPicture(w->coinTxt, "ui/coin");
    // The balance labels are the rolling counters' own: they follow each change's show-now flag and roll
    // when the flying coins arrive.
    w->coinTxt->gameObject()->AddComponent<NumberChange>();
    w->coinTxt->gameObject()->AddComponent<CoinUpdater>();
    w->addCoin = WindowFactory::AddImage("addCoin", coin->transform(), {56, 56});
    w->addCoin->rectTransform()->SetAnchoredPosition({130, 0});
    w->addCoin->SetRaycastTarget(false);
    WindowFactory::SetPicture(w->addCoin, "ui/plus");

    engine::Button* cash = WindowFactory::AddButton("btnCash", bar, {300, 100}, w, [w] { w->OnClickCashShop(); });
    // The cash button mirrors the coin button about the middle of the bar (170 against -170), as
    // the settings button mirrors the avatar (460 against -460).
    cash->rectTransform()->SetAnchoredPosition({170, 0});
    cash->GetComponent<engine::Image>()->SetColor(engine::Color(0.92f, 0.92f, 0.95f, 1));
    w->cashTxt = WindowFactory::AddText("cashTxt", cash->transform(), {220, 90}, 44);
    w->cashTxt->SetRaycastTarget(false);
    WindowFactory::SetLeadingPicture(w->cashTxt, "ui/cash");
    w->cashTxt->gameObject()->AddComponent<NumberChange>();
    w->cashTxt->gameObject()->AddComponent<CashUpdater>();
    w->addCash = WindowFactory::AddImage("addCash", cash->transform(), {56, 56});
    w->addCash->rectTransform()->SetAnchoredPosition({130, 0});
    w->addCash->SetRaycastTarget(false);
    WindowFactory::SetPicture(w->addCash, "ui/plus");

    engine::Button* setting =
        WindowFactory::AddButton("btnSetting", bar, {120, 120}, w, [w] { w->OnClickSetting(); });
    setting->rectTransform()->SetAnchoredPosition({460, 0});
    WindowFactory::SetPicture(setting, "ui/settings");
}

}  // namespace

REGISTER_WINDOW(Top, BuildTop);
