/*
 * Switches between the bonus panel and the seven-day panel and fits the frame to the one shown.
 * Init picks the tab from UserData's dailyRewardReceive on each entry; later the toggles'
 * listeners call the same two handlers. Each handler sets its own labels and panel and then the
 * layout common to both. Since one tab's "on" and the other's "off" ask for the same layout, the
 * order in which the two handlers run does not matter.
 */
#include "rewards/AllBonusWindow.h"

#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "rewards/BonusWindow.h"
#include "rewards/DailyWindow.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void AllBonusWindow::OnEnter() {
    Init();
}

void AllBonusWindow::Init() {
    const bool daily = UserData::GetInstance()->dailyRewardReceive;
    // Set without notifying, so the listeners stay silent; the explicit calls below then run both
    // handlers even when a toggle already had its value.
    if (dailyToggle) dailyToggle->SetIsOnWithoutNotify(daily);
    if (bonusToggle) bonusToggle->SetIsOnWithoutNotify(!daily);
    OnBonusChange(!daily);
    OnDailyChange(daily);
}

namespace {

// Changes the frame's height and the blocks' y, and keeps the width and x from the template. Both
// blocks move together, whichever panel is visible.
void Lay(AllBonusWindow* w, float height, float blocksY) {
    if (w->bg) w->bg->SetSizeDelta({w->bg->sizeDelta().x, height});
    for (engine::RectTransform* block : {w->coins, w->bonus})
        if (block) block->SetAnchoredPosition({block->anchoredPosition().x, blocksY});
}

}  // namespace

void AllBonusWindow::OnBonusChange(bool on) {
    if (bonusOnTxt) bonusOnTxt->SetActive(on);
    if (bonusOffTxt) bonusOffTxt->SetActive(!on);
    if (bonusPanel) bonusPanel->SetActive(on);
    // Mirrors OnDailyChange: bonus off gives 1540 and -50, just as daily on does. Change these
    // numbers in both handlers, or the layout will depend on which runs last.
    Lay(this, on ? 1340.0f : 1540.0f, on ? -158.0f : -50.0f);
}

void AllBonusWindow::OnDailyChange(bool on) {
    if (dailyOnTxt) dailyOnTxt->SetActive(on);
    if (dailyOffTxt) dailyOffTxt->SetActive(!on);
    if (dailyPanel) dailyPanel->SetActive(on);
    Lay(this, on ? 1540.0f : 1340.0f, on ? -50.0f : -158.0f);
}

void AllBonusWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void AllBonusWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickClose();
}

void AllBonusWindow::OnDidExit() {
    // The base class completes the exit first, so the chain's next step starts after this window
    // has closed. The hook is tested because it may not have been set.
    BaseWindow::OnDidExit();
    if (!autoJump) return;
    engine::Debug::Log("AllBonusWindow: opened by the chain, the chain goes on");
    if (ContinueChain) ContinueChain();
}

namespace {

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// A tab: its toggle, and its label in the on and the off look.
engine::Toggle* Tab(AllBonusWindow* w, engine::Transform* parent, const char* name, const char* term, float x,
                    engine::ToggleGroup* group, engine::GameObject** onTxt, engine::GameObject** offTxt) {
    engine::Image* box = WindowFactory::AddImage(name, parent, {400, 110}, engine::Color(0.2f, 0.25f, 0.38f, 1));
    box->rectTransform()->SetAnchoredPosition({x, 0});
    engine::Image* on = WindowFactory::AddImage("on", box->transform(), {400, 110}, engine::Color(0.95f, 0.7f, 0.2f, 1));
    // Lets the touch through to the box underneath, which carries the toggle.
    on->SetRaycastTarget(false);
    auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
    toggle->SetGraphic(on);
    // The shared group keeps the two tabs exclusive, so choosing one turns the other off and both
    // listeners get to run.
    toggle->SetGroup(group);
    *onTxt = WindowFactory::Label("onTxt", box->transform(), {380, 100}, 44, T(term))->gameObject();
    engine::Text* off = WindowFactory::Label("offTxt", box->transform(), {380, 100}, 40, T(term));
    off->SetColor(engine::Color(0.75f, 0.78f, 0.85f, 1));
    *offTxt = off->gameObject();
    (void)w;
    return toggle;
}

void BuildAllBonus(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<AllBonusWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    // Height 1340 and the blocks' y of -158 match the bonus tab's layout; Init replaces them on
    // entry when the daily tab is chosen.
    engine::Image* frame = WindowFactory::AddImage("bg", t, {1000, 1340}, engine::Color(0.12f, 0.15f, 0.24f, 0.98f));
    w->bg = frame->rectTransform();
    w->bg->SetAnchoredPosition({0, -60});
    engine::RectTransform* tabs = WindowFactory::AddRect("tabs", t, {820, 110});
    tabs->SetAnchoredPosition({-30, 760});
    auto* group = tabs->gameObject()->AddComponent<engine::ToggleGroup>();
    w->bonusToggle = Tab(w, tabs, "bonusToggle", "BONUS", -205, group, &w->bonusOnTxt, &w->bonusOffTxt);
    w->dailyToggle = Tab(w, tabs, "dailyToggle", "7-DAY REWARD", 205, group, &w->dailyOnTxt, &w->dailyOffTxt);
    w->bonusToggle->onValueChanged.AddListener(w, [w](bool on) { w->OnBonusChange(on); });
    w->dailyToggle->onValueChanged.AddListener(w, [w](bool on) { w->OnDailyChange(on); });
    // The blocks the tabs move: the panels hang from them.
    w->coins = WindowFactory::AddRect("coins", t, {960, 10});
    w->coins->SetAnchoredPosition({0, -158});
    w->bonus = WindowFactory::AddRect("bonus", t, {960, 10});
    w->bonus->SetAnchoredPosition({0, -158});
    // The parents are crosswise to their names: the bonus panel hangs from "coins", the daily
    // panel from "bonus".
    w->bonusPanel = BonusWindow::Build(w->coins, w);
    w->dailyPanel = DailyWindow::Build(w->bonus, w);
    WindowFactory::LabelledButton("btnClose", t, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {480, 760},
                                  engine::Color(0.7f, 0.25f, 0.25f, 1), 50);
}

}  // namespace

REGISTER_WINDOW(AllBonus, BuildAllBonus);

