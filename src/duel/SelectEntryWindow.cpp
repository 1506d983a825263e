/*
 * Lets the player pick an arena and starts the duel's matching if the coins cover its fee.
 * RequestEntryInfo fetches the list of entries, OnEntryInfo stores it and hands it to the
 * carousel, and a tapped card comes back as a message to OnClickEntryCell. That handler writes the
 * pick to OneVsOneGameConfig and opens the next window. The `enter` flag lets one pick through at
 * a time and is cleared on entering, on resuming and when the coins fall short.
 */
#include "duel/SelectEntryWindow.h"

#include <string>

#include "data/UserData.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/SingleEntry.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/tween/UITweens.h"
#include "net/HttpNetWork.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowRegistry.h"

using Config = OneVsOneGameConfig;
using engine::LocalizationManager;

void SelectEntryWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_ClickEntryCell, &SelectEntryWindow::OnClickEntryCell);
}

void SelectEntryWindow::OnEnter() {
}

engine::Routine SelectEntryWindow::EnterAnimatoion() {
    enter = false;
    canvasGroup->SetAlpha(0.0f);
    const float x = BtnBack->anchoredPosition().x;
    // The button starts 400 units to the right of its place and slides back to x 0.
    BtnBack->SetAnchoredPosition({x + 400.0f, BtnBack->anchoredPosition().y});
    co_await engine::WaitForSeconds(0.2f);
    auto slide = engine::DOAnchorPosX(BtnBack, 0.0f, 0.3f);
    slide->SetEase(engine::Ease::OutSine);
    co_await engine::WaitForSeconds(0.04f);
    // Starts 0.04 s after the button and is not awaited, so this routine ends while the slide and
    // the fade are still running.
    engine::DOFade(canvasGroup, 1.0f, 0.4f)->SetEase(engine::Ease::Linear);
}

void SelectEntryWindow::OnDidEnter() {
    // The list may arrive before or after the entrance. Here the carousel gets what is held so
    // far, and OnEntryInfo calls Init again for a later answer, so either order works.
    if (view) view->Init(entryData);
}

void SelectEntryWindow::OnResume() {
    // Back from a window that lay on top: picks are accepted again.
    enter = false;
}

engine::Routine SelectEntryWindow::ExitAnimatoion() {
    engine::DOAnchorPosX(BtnBack, 400.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.04f);
    auto fade = engine::DOFade(canvasGroup, 0.0f, 0.4f);
    fade->SetEase(engine::Ease::Linear);
    // Only the fade is awaited. The button's 0.3 s slide began 0.04 s before this 0.4 s fade, so
    // it has ended by then as well.
    co_await engine::WaitForCompletion(fade);
}

void SelectEntryWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickBack();
}

void SelectEntryWindow::OnClickBack() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::SelectEntry, true, false);
    // The callback turns Home to its Match page, the one that belongs to this chooser.
    ui->Show(UIWindowName::Home, true, [](BaseWindow* home) { HomePage::Set(home, HomePageEnum::Match); });
}

void SelectEntryWindow::OnClickEntryCell(int arena) {
    if (enter) return;
    // Arenas count from 1. The window builds its six cards whatever the answer holds, so with four
    // entries a tap on card 5 is dropped here, as is a tap before the list has arrived.
    if (arena < 1 || arena > static_cast<int>(entryData.data.size())) return;
    enter = true;
    canvasGroup->SetInteractable(false);
    Config::pvpEntry = arena;
    // Stored before the coins are checked, since the check below reads the fee from curEntry.
    // Arena 1 is element 0 of the list.
    Config::curEntry = entryData.data[static_cast<size_t>(arena - 1)];
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // Having exactly the fee is enough. Nothing is deducted here.
    if (UserData::GetInstance()->GetCoin() >= Config::curEntry.fee) {
        ui->Show(UIWindowName::Match, true);
        return;
    }
    // Short of the fee: the way to the coins, and the chooser takes picks again.
    enter = false;
    canvasGroup->SetInteractable(true);
    // With this preference set the player goes straight to the coin page, without the window that
    // asks first.
    if (UserData::GetInstance()->NoTipJump2Shop)
        HomePage::GoToShop(ShopPageEnum::Coin);
    else
        ui->Show(UIWindowName::GotoCoinShop, true);
}

// Used for the first request and again by the Retry button. The silent repeats in OnEntryInfo
// bypass it, so they run under the Waiting already begun.
void SelectEntryWindow::RequestEntryInfo() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->EntryInfo(NetCallback(this, [this](NetResponse r) { OnEntryInfo(std::move(r)); }));
}

void SelectEntryWindow::OnEntryInfo(NetResponse r) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The message buttons can be pressed after this window has gone, so their handlers go through
    // the handle and do nothing when it yields null.
    engine::Handle<SelectEntryWindow> self(this);
    if (!r.IsError) {
        tryTime = 0;
        waiting_.End();
        // Parsed into a local first: an unreadable answer or a code other than "200" leaves the
        // entries held so far untouched.
        EntryCondom answer;
        if (engine::JsonUtility::TryFromJson(r.Data, answer) && answer.code == "200") {
            entryData = answer;
            if (view) view->Init(entryData);
            return;
        }
        // An answer came but cannot be used, so no retry is offered and the button leads back to
        // Home.
        TipsSingleButtonWindow::Tell(r.Error, LocalizationManager::GetTranslation("Continue"), [self] {
            if (SelectEntryWindow* win = self.Get()) win->OnClickBack();
        });
        return;
    }
    if (HttpNetWork::isConnect) {
        // While connected, a failed request is repeated without telling the player, and Waiting
        // stays up. If kSilentRetries were 2, three requests would go out before the question
        // appears.
        if (tryTime < kSilentRetries) {
            ++tryTime;
            HttpNetWork::GetInstance()->EntryInfo(
                NetCallback(this, [this](NetResponse again) { OnEntryInfo(std::move(again)); }));
            return;
        }
        // Reset so that a Retry gets its full number of silent repeats again.
        tryTime = 0;
        waiting_.End();
        TipsDoubleButtonWindow::Ask(r.Error, LocalizationManager::GetTranslation("Retry"),
                        LocalizationManager::GetTranslation("Cancel"), [self] {
            if (SelectEntryWindow* win = self.Get()) win->RequestEntryInfo();
        }, [self] {
            if (SelectEntryWindow* win = self.Get()) win->OnClickBack();
        });
        return;
    }
    // With no connection a repeat is pointless, so the player is sent to log in again at once.
    waiting_.End();
    TipsSingleButtonWindow::Tell(LocalizationManager::GetTranslation("Lose connection,please login!"),
                    LocalizationManager::GetTranslation("Continue"), [self] {
        if (SelectEntryWindow* win = self.Get()) win->OnClickLogin();
    });
}

void SelectEntryWindow::OnClickLogin() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ReLogin);
}

namespace {

constexpr int kSlots = 6;

void BuildSelectEntry(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<SelectEntryWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, engine::Color(0.10f, 0.14f, 0.24f, 1.0f));
    engine::Button* back = WindowFactory::AddButton("BtnBack", t, {120, 120}, w, [w] { w->OnClickBack(); });
    // Anchored to the top left corner with the pivot on the button's own left edge, so x 0 means
    // flush with the screen's side. The entrance slides to that value and the exit to 400.
    back->rectTransform()->SetAnchorMin({0.0f, 1.0f});
    back->rectTransform()->SetAnchorMax({0.0f, 1.0f});
    back->rectTransform()->SetPivot({0.0f, 0.5f});
    // Below the top bar, which stays over Home's windows.
    back->rectTransform()->SetAnchoredPosition({0.0f, -300.0f});
    WindowFactory::SetPicture(back, "ui/back");
    w->BtnBack = back->rectTransform();

    engine::RectTransform* carousel = WindowFactory::AddStretched("view", t);
    // Fully transparent: it draws nothing but gives the carousel a surface for touches.
    carousel->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
    auto* view = carousel->gameObject()->AddComponent<EntryView>();
    w->view = view;
    engine::RectTransform* slots = WindowFactory::AddRect("root", carousel, {0, 0});
    slots->SetAnchoredPosition({0, 602});
    view->root = slots;
    for (int i = 0; i < kSlots; ++i) {
        const int arena = i + 1;
        // The card only announces its number, captured by value so that each keeps its own. The
        // window hears it through the listener set in RegisterWindowEvent.
        engine::Button* card = WindowFactory::AddButton("entry" + std::to_string(arena), slots, {700, 1000}, w, [arena] {
            UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ClickEntryCell, MsgData(arena));
        });
        card->image()->SetColor(engine::Color(0.2f, 0.3f, 0.5f, 1.0f));
        engine::Text* name = WindowFactory::AddText("arenaTxt", card->transform(), {600, 200}, 56);
        name->SetText(LocalizationManager::GetTranslation("Arena") + " " + std::to_string(arena));
    }
    engine::Button* left = WindowFactory::AddButton("LeftBtn", carousel, {120, 120}, view, [view] { view->OnClickLeft(); });
    left->rectTransform()->SetAnchoredPosition({-460, 0});
    WindowFactory::SetPicture(left, "ui/back");
    view->LeftBtn = left->gameObject();
    engine::Button* right = WindowFactory::AddButton("RightBtn", carousel, {120, 120}, view, [view] { view->OnClickRight(); });
    right->rectTransform()->SetAnchoredPosition({460, 0});
    WindowFactory::SetPicture(right, "ui/play");
    view->RightBtn = right->gameObject();
    // The back button stays above the carousel's drag area.
    w->BtnBack->SetAsLastSibling();
}

}  // namespace

// Ties the window id to its builder, so UIManager can show the chooser by name.
REGISTER_WINDOW(SelectEntry, BuildSelectEntry);
