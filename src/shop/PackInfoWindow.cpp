/*
 * Shows what a chest pack holds and buys it for cash. Open stores the chosen pack in slot, OnEnter
 * draws it through Init, and the open button sends the request whose answer, good or bad, arrives
 * in OnSuccess. That method either offers another try or closes the window, grants the contents
 * and starts the chest reveal. BuildPackInfo creates the texts that Init fills, so the two have to
 * agree on the fields.
 */
#include "shop/PackInfoWindow.h"

#include <cstdlib>

#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "net/HttpNetWork.h"
#include "rewards/ChestGrant.h"
#include "rewards/ChestPopups.h"
#include "rewards/LadderLine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;

void PackInfoWindow::Open(const ShopCardsData& offer) {
    // The lambda takes its own copy of the offer, so it does not depend on the caller's object
    // still existing when the window is ready.
    if (UIManager* ui = UIManager::Instance())
        ui->Show(UIWindowName::PackInfo, true, [offer](BaseWindow* w) {
            if (auto* info = dynamic_cast<PackInfoWindow*>(w)) info->slot = offer;
        });
}

// There is no error value: 0, 3 or an unknown id gives Champion just the same. Init uses the
// result for the chest picture and OnSuccess for the reveal, so both show the same chest.
int PackInfoWindow::BoxOf(int packId) {
    if (packId == 1) return static_cast<int>(BoxLevel::Diamond);
    if (packId == 2) return static_cast<int>(BoxLevel::Ace);
    return static_cast<int>(BoxLevel::Champion);
}

// Branches on the same ids as BoxOf; a change to one needs the same change in the other. The
// result is the untranslated term.
const char* PackInfoWindow::NameOf(int packId) {
    if (packId == 1) return "Diamond Chest";
    if (packId == 2) return "Ace Chest";
    return "Champion Chest";
}

int PackInfoWindow::GetLevelByQuality(int quality) {
    // The leading :: selects the global function. Without it the method would find its own name
    // and call itself without end.
    return ::GetLevelByQuality(quality);
}

void PackInfoWindow::OnEnter() {
    Init();
}

void PackInfoWindow::Init() {
    coinNum->SetText(slot.gold);
    cardsNum->SetText(slot.total);
    rareNum->SetText("x" + slot.rare);
    epicNum->SetText("x" + slot.legend);
    price->SetText(engine::Format("{0:N0}", slot.cost_cash));
    if (pack) pack->SetSprite(engine::Resources::Load<engine::Sprite>("chest/ui_chest_" + std::to_string(BoxOf(slot.id))));
    // The counts are stored as text. atoi turns "40" into 40 and text that does not start with a
    // number into 0, so each ladder line is worked out from a plain int.
    LadderLine::Show(ladder_totalNum, LadderLine::Current(std::atoi(slot.total.c_str())));
    LadderLine::Show(ladder_rareNum, LadderLine::Current(std::atoi(slot.rare.c_str())));
    LadderLine::Show(ladder_epicNum, LadderLine::Current(std::atoi(slot.legend.c_str())));
}

void PackInfoWindow::OnClickOpen() {
    if (!AffordOrGoToShop(slot.cost_cash)) return;
    // Begun before the request goes out and ended first thing in OnSuccess, so neither outcome
    // leaves the wait running.
    waiting_.Begin(kRequestLimit);
    HttpNetWork::GetInstance()->BuyShopCard(std::to_string(slot.id),
                                            NetCallback(this, [this](NetResponse r) { OnSuccess(r); }));
}

void PackInfoWindow::OnSuccess(const NetResponse& response) {
    waiting_.End();
    OpenBoxData bought;
    // Nothing is changed before Read accepts the answer. Read and Grant are given the same
    // Cash::FromAnswer mode and have to stay in step.
    if (!ChestGrant::Read(response, bought, "PackInfoWindow: buy", ChestGrant::Cash::FromAnswer)) {
        engine::Handle<PackInfoWindow> self(this);
        // Cancel has an empty handler, so this window stays open behind the question. Retry goes
        // through a handle because the player may answer after the window is gone.
        TipsDoubleButtonWindow::Ask(Why(response), LocalizationManager::GetTranslation("Cancel"),
                                    LocalizationManager::GetTranslation("Retry"), {}, [self] {
                                        if (PackInfoWindow* w = self.Get()) w->OnClickOpen();
                                    });
        return;
    }
    CloseSelf();
    // The reveal gets what Grant returns, not the raw answer in bought.
    const OpenBoxReward shown = ChestGrant::Grant(bought, ChestGrant::Cash::FromAnswer, "PackInfoWindow: buy");
    ChestPopups::Reveal(BoxOf(slot.id), shown);
}

namespace {

// Makes a caption on the left and an empty value on the right at the same height. Only the value
// is returned, because the caption keeps its text while Init rewrites the value. A null icon
// leaves the caption without a picture.
engine::Text* Row(engine::Transform* parent, const std::string& name, float y, const char* icon, const std::string& label) {
    engine::Text* caption = WindowFactory::Label(name + "Label", parent, {360, 70}, 38, label, {-150, y},
                                                 engine::TextAnchor::MiddleLeft);
    if (icon) WindowFactory::SetLeadingPicture(caption, icon);
    return WindowFactory::Label(name, parent, {260, 70}, 42, "", {230, y}, engine::TextAnchor::MiddleRight);
}

void BuildPackInfo(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<PackInfoWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("shade", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* panel = WindowFactory::AddImage("Bg", t, {880, 1120}, engine::Color(0.16f, 0.2f, 0.32f));
    w->Bg = panel->rectTransform();
    engine::Transform* p = panel->transform();
    WindowFactory::Label("title", p, {800, 90}, 54, LocalizationManager::GetTranslation("Chest Pack"), {0, 480});
    engine::Button* close = WindowFactory::AddButton("btnClose", p, {100, 100}, w, [w] { w->OnClickClose(); });
    WindowFactory::SetPicture(close, "ui/close");
    close->rectTransform()->SetAnchoredPosition({370, 490});
    w->pack = WindowFactory::AddImage("pack", p, {300, 300});
    w->pack->rectTransform()->SetAnchoredPosition({0, 250});
    w->bobbing = w->pack->rectTransform();
    w->coinNum = Row(p, "coinNum", 40, "ui/coin", LocalizationManager::GetTranslation("Coins"));
    w->cardsNum = Row(p, "cardsNum", -40, nullptr, LocalizationManager::GetTranslation("Cards"));
    // Each ladder line sits 45 below the row it belongs to: -40 and -85 here, -140 and -185 for
    // rare, -240 and -285 for legendary.
    w->ladder_totalNum = WindowFactory::Label("ladder_totalNum", p, {300, 50}, 30, "", {230, -85},
                                              engine::TextAnchor::MiddleRight);
    w->rareNum = Row(p, "rareNum", -140, nullptr, LocalizationManager::GetTranslation("Rare cards"));
    w->ladder_rareNum = WindowFactory::Label("ladder_rareNum", p, {300, 50}, 30, "", {230, -185},
                                             engine::TextAnchor::MiddleRight);
    w->epicNum = Row(p, "epicNum", -240, nullptr, LocalizationManager::GetTranslation("Legendary cards"));
    w->ladder_epicNum = WindowFactory::Label("ladder_epicNum", p, {300, 50}, 30, "", {230, -285},
                                             engine::TextAnchor::MiddleRight);
    for (engine::Text* line : {w->ladder_totalNum, w->ladder_rareNum, w->ladder_epicNum})
        line->SetColor(engine::Color(0.55f, 0.9f, 0.45f, 1));
    // The button's own label stays empty; the price is a separate text on it, so that Init can
    // fill it in and it can carry the cash picture.
    engine::Button* open = WindowFactory::LabelledButton("btnOpen", p, {380, 130}, w, [w] { w->OnClickOpen(); }, "",
                                                         {0, -440}, engine::Color(0.25f, 0.8f, 0.35f, 1));
    w->price = WindowFactory::Label("price", open->transform(), {300, 100}, 50, "", {20, 0});
    WindowFactory::SetLeadingPicture(w->price, "ui/cash");
}

}  // namespace

REGISTER_WINDOW(PackInfo, BuildPackInfo);
