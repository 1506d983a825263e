/*
 * Pushes a chest's contents into a set of labels that two hosts share: a panel that adds the
 * division's bonus to the amounts, and a pop-up window that shows the chest alone. Each host keeps
 * its own copy of the chest in slot, which has to be filled before Init runs, from Start in the
 * panel and from OnEnter in the window. Nothing flows back from the labels to the chest.
 */
#include "home/LadderPackWindow.h"

#include <cstdlib>

#include "data/DataCache.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "rewards/SlotsInfoWindow.h"
#include "shell/ResourcesPathGetter.h"
#include "shell/UIManager.h"

namespace {

void ShowBonus(engine::Text* line, int bonus) {
    if (!line) return;
    line->gameObject()->SetActive(bonus != 0);
    if (bonus != 0)
        line->SetText("+" + std::to_string(bonus) + " " + engine::LocalizationManager::GetTranslation("Grade Reward"));
}

}  // namespace

// The amounts go to both layouts before one of them is switched on, so the visible one is filled
// whichever it is. Id 1000 still gets the normal layout; 1001 is the first to get the shop layout.
void LadderPackView::Draw(const ShopCardsData& slot) const {
    if (coinNum) coinNum->SetText(slot.gold);
    if (coinNumShop) coinNumShop->SetText(slot.gold);
    if (cardsNum) cardsNum->SetText(slot.total);
    if (cardsNumShop) cardsNumShop->SetText(slot.total);
    if (rareNum) rareNum->SetText("x" + slot.rare);
    if (epicNum) epicNum->SetText("x" + slot.legend);
    if (pack) pack->SetSprite(engine::Resources::Load<engine::Sprite>(ResourcesPathGetter::GetChestPathByQuality(slot.quality)));
    const bool shop = slot.id > 1000;
    if (shopBoxPanl) shopBoxPanl->SetActive(shop);
    if (mormalBoxPanl) mormalBoxPanl->SetActive(!shop);
}

// Qualities 2, 3 and 4 give 4, 5 and 6; anything outside that range gives 3.
int LadderPackPanel::GetLevelByQuality(int quality) {
    return quality < 2 || quality > 4 ? 3 : quality + 2;
}

void LadderPackPanel::Start() {
    Init();
}

void LadderPackPanel::Init() {
    Draw(slot);
    const auto& rule = DataCache::Instance()->currentRule;
    const int add = rule ? rule->income_add : 0;
    // The amounts are kept as text, and atoi reads text that does not begin with a number as 0.
    const int total = SlotsInfoWindow::LadderBonus(std::atoi(slot.total.c_str()), add);
    ShowBonus(ladder_totalNum, total);
    ShowBonus(ladder_normalTotalNum, total);
    ShowBonus(ladder_rareNum, SlotsInfoWindow::LadderBonus(std::atoi(slot.rare.c_str()), add));
    ShowBonus(ladder_epicNum, SlotsInfoWindow::LadderBonus(std::atoi(slot.legend.c_str()), add));
}

void LadderPackWindow::Open(const ShopCardsData& chest) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The callback holds a copy of the chest, so it does not depend on the caller's record staying
    // alive.
    ui->Show(UIWindowName::LadderPack, true, [chest](BaseWindow* w) {
        if (auto* pack = dynamic_cast<LadderPackWindow*>(w)) pack->slot = chest;
    });
}

void LadderPackWindow::Init() {
    Draw(slot);
}

void LadderPackWindow::OnEnter() {
    Init();
}

engine::Routine LadderPackWindow::EnterAnimatoion() {
    if (Bg) {
        // The scale has to drop to zero before the tween starts, as the tween grows from the
        // current scale. It runs alongside the base animation awaited below.
        Bg->SetLocalScale({0, 0, 0});
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
}

void LadderPackWindow::OnDidEnter() {
    if (boxAnim) {
        boxAnim->SetEnabled(true);
        boxAnim->Play("PackInfo_anim");
    }
}

void LadderPackWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void LadderPackWindow::OnBack() {
    if (canvasGroup && canvasGroup->interactable()) OnClickClose();
}
