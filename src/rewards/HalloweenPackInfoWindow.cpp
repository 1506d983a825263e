/*
 * Shows one chest offer in a pop-up and hands its two buy buttons to the purchase helper. Open
 * puts a copy of the offer into slot through the Show callback; OnEnter then writes the texts, the
 * badge and the chest picture from slot, and the buttons buy from that same slot. The builder only
 * creates the parts and leaves the changing texts empty for Init.
 */
#include "rewards/HalloweenPackInfoWindow.h"

#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "rewards/LadderLine.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;

// The callback captures the offer by value, so it doesn't depend on how long the caller's object
// lives.
void HalloweenPackInfoWindow::Open(const HalloweenBoxData& offer) {
    if (UIManager* ui = UIManager::Instance())
        ui->Show(UIWindowName::HalloweenPackInfo, true, [offer](BaseWindow* w) {
            if (auto* info = dynamic_cast<HalloweenPackInfoWindow*>(w)) info->slot = offer;
        });
}

void HalloweenPackInfoWindow::OnEnter() {
    Init();
}

void HalloweenPackInfoWindow::Init() {
    // Frame 1 means the festival chest and any other value the general one. The picture below uses
    // the same test, and the two must agree.
    title->SetText(LocalizationManager::GetTranslation(slot.frame == 1 ? "Festival Chest" : "General Chest"));
    coinNum->SetText(std::to_string(slot.gold));
    // Prices get thousands separators, 12500 as "12,500"; the coins above are written plain.
    price->SetText(engine::Format("{0:N0}", slot.cost_cash));
    price_5->SetText(engine::Format("{0:N0}", slot.cost_cash_5));
    discountObj->SetActive(slot.discount != 0);
    // With no discount the text keeps its old value, which doesn't show because the badge is off.
    if (slot.discount != 0) discountTxt->SetText(std::to_string(slot.discount) + "% OFF");
    boxImg->SetSprite(slot.frame == 1 ? FestivalBoxSprite : GeneralBoxSprite);
    // Read once, so the rare and the epic line show the same bonus.
    const int bonus = LadderLine::Current(1);
    LadderLine::Show(ladder_rareNum, bonus);
    LadderLine::Show(ladder_epicNum, bonus);
}

namespace {

void BuildHalloweenPackInfo(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<HalloweenPackInfoWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("shade", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* panel = WindowFactory::AddImage("Bg", t, {880, 1000}, engine::Color(0.3f, 0.16f, 0.3f));
    // Bg, like bobbing and OnClickClose below, is inherited rather than declared in this window.
    w->Bg = panel->rectTransform();
    engine::Transform* p = panel->transform();
    w->title = WindowFactory::Label("title", p, {800, 90}, 54, "", {0, 420});
    engine::Button* close = WindowFactory::AddButton("btnClose", p, {100, 100}, w, [w] { w->OnClickClose(); });
    WindowFactory::SetPicture(close, "ui/close");
    close->rectTransform()->SetAnchoredPosition({370, 430});
    // Both pictures are loaded while building, because Init only chooses between them and loads
    // nothing itself.
    w->FestivalBoxSprite = engine::Resources::Load<engine::Sprite>("chest/ui_chest_11");
    w->GeneralBoxSprite = engine::Resources::Load<engine::Sprite>("chest/ui_chest_10");
    w->boxImg = WindowFactory::AddImage("boxImg", p, {320, 320});
    w->boxImg->rectTransform()->SetAnchoredPosition({0, 180});
    w->boxImg->SetRaycastTarget(false);
    w->bobbing = w->boxImg->rectTransform();
    engine::Image* badge = WindowFactory::AddImage("discountObj", p, {200, 80}, engine::Color(0.9f, 0.15f, 0.15f, 1));
    badge->rectTransform()->SetAnchoredPosition({270, 300});
    badge->SetRaycastTarget(false);
    w->discountObj = badge->gameObject();
    w->discountTxt = WindowFactory::Label("discountTxt", badge->transform(), {190, 70}, 36, "");
    w->coinNum = WindowFactory::Label("coinNum", p, {400, 80}, 48, "", {0, -30});
    WindowFactory::SetLeadingPicture(w->coinNum, "ui/coin");
    w->ladder_rareNum = WindowFactory::Label("ladder_rareNum", p, {400, 50}, 30, "", {-200, -100});
    w->ladder_epicNum = WindowFactory::Label("ladder_epicNum", p, {400, 50}, 30, "", {200, -100});
    const engine::Color green(0.25f, 0.8f, 0.35f, 1);
    // The button's own label stays empty; the count and the price are separate labels on it, at
    // heights 40 and -30, and Init rewrites only the price.
    engine::Button* one = WindowFactory::LabelledButton("btnOpen", p, {360, 170}, w, [w] { w->OnClickOpen(); }, "",
                                                        {-200, -340}, green);
    WindowFactory::Label("oneTxt", one->transform(), {340, 60}, 36, "x1", {0, 40});
    w->price = WindowFactory::Label("price", one->transform(), {300, 80}, 46, "", {20, -30});
    WindowFactory::SetLeadingPicture(w->price, "ui/cash");
    engine::Button* five = WindowFactory::LabelledButton("btnOpen5", p, {360, 170}, w, [w] { w->OnClickOpen5(); }, "",
                                                         {200, -340}, engine::Color(0.95f, 0.6f, 0.15f, 1));
    WindowFactory::Label("fiveTxt", five->transform(), {340, 60}, 36, "x5", {0, 40});
    w->price_5 = WindowFactory::Label("price_5", five->transform(), {300, 80}, 46, "", {20, -30});
    WindowFactory::SetLeadingPicture(w->price_5, "ui/cash");
}

}  // namespace

REGISTER_WINDOW(HalloweenPackInfo, BuildHalloweenPackInfo);
