/*
 * Fills three pack cards from the shop cache once a request for the list has succeeded. Enabling
 * the panel hides the cards, shows the waiting text and sends the request; the completion message
 * leads either to drawn cards or to another request after a pause. BuildTemplate creates the parts
 * that these steps switch and fill.
 */
#include "shop/EquipShopCardsPanel.h"

#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"
#include "shop/PackInfoWindow.h"
#include "shop/ShopCache.h"

using M = MessageDefine;

void EquipShopSingleCard::Draw() {
    if (price) price->SetText(engine::Format("{0:N0}", data.cost_cash));
    if (nameTxt) nameTxt->SetText(engine::LocalizationManager::GetTranslation(PackInfoWindow::NameOf(data.id)));
    if (chest)
        WindowFactory::SetPicture(chest, "chest/ui_chest_" + std::to_string(PackInfoWindow::BoxOf(data.id)));
}

void EquipShopSingleCard::OnClick() {
    PackInfoWindow::Open(data);
}

void EquipShopCardsPanel::Awake() {
    Listen(M::Msg_RequestCardInfoComplete, &EquipShopCardsPanel::OnRequestComplete);
}

void EquipShopCardsPanel::Start() {
    started = true;
    OnEnable();
}

void EquipShopCardsPanel::OnEnable() {
    // The first enable comes before Start and is ignored; Start sets the flag and calls OnEnable
    // itself, so the first showing sends one request, not two.
    if (!started) return;
    if (content) content->SetActive(false);
    if (waiting) waiting->SetActive(true);
    RequestInfo();
}

void EquipShopCardsPanel::RequestInfo() {
    if (HttpNetWork::isLogin) UnsafeMsgCenter::Instance().RunListener(M::Msg_RequestCardInfo);
}

engine::Routine EquipShopCardsPanel::RequestLater(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    RequestInfo();
}

void EquipShopCardsPanel::OnRequestComplete(bool ok) {
    // The listener also hears completions while the panel is hidden. They are dropped, since a
    // coroutine needs an active object and the next enable asks again anyway.
    if (!gameObject()->activeInHierarchy()) return;
    const auto& list = ShopCache::Instance()->cardData;
    // A short list counts as a failure: two records for three cards lead to a retry. This check
    // also keeps the index into the list below within bounds. Records beyond the third are
    // ignored.
    if (!ok || !list || list->size() < cards.size()) {
        StartCoroutine(RequestLater(0.5f));
        return;
    }
    for (size_t k = 0; k < cards.size(); ++k)
        if (cards[k]) {
            // The card gets the record before Draw, which reads it, and OnClick later opens the
            // pack window with the same record.
            cards[k]->data = (*list)[k];
            cards[k]->Draw();
        }
    if (content) content->SetActive(true);
    if (waiting) waiting->SetActive(false);
}

void EquipShopCardsPanel::BuildTemplate(engine::RectTransform* section, EquipShopCardsPanel* panel) {
    engine::RectTransform* content = WindowFactory::AddStretched("content", section);
    panel->content = content->gameObject();
    engine::Text* wait = WindowFactory::AddText("waiting", section, {400, 80}, 40);
    wait->SetText("...");
    panel->waiting = wait->gameObject();
    static const engine::Color kColors[3] = {engine::Color(0.3f, 0.45f, 0.3f, 1), engine::Color(0.3f, 0.35f, 0.6f, 1),
                                             engine::Color(0.55f, 0.3f, 0.6f, 1)};
    for (int k = 0; k < 3; ++k) {
        engine::Image* bg = WindowFactory::AddImage("card" + std::to_string(k + 1), content, {300, 340}, kColors[k]);
        // The centres fall at x -330, 0 and 330; at a width of 300 this leaves 30 between
        // neighbours.
        bg->rectTransform()->SetAnchoredPosition({-330.0f + 330.0f * k, -10});
        engine::Image* chest = WindowFactory::AddImage("chest", bg->transform(), {170, 170});
        chest->rectTransform()->SetAnchoredPosition({0, 28});
        chest->SetRaycastTarget(false);
        WindowFactory::SetPicture(chest, "ui/chest");
        auto* card = bg->gameObject()->AddComponent<EquipShopSingleCard>();
        card->chest = chest;
        card->nameTxt = WindowFactory::Label("nameTxt", bg->transform(), {290, 50}, 32, "", {0, 138});
        engine::Button* buy =
            WindowFactory::AddButton("btnBuy", bg->transform(), {240, 80}, card, [card] { card->OnClick(); });
        buy->rectTransform()->SetAnchoredPosition({0, -110});
        buy->image()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
        card->price = WindowFactory::AddText("price", buy->transform(), {230, 70}, 38);
        WindowFactory::SetLeadingPicture(card->price, "ui/cash");
        // Slot k is later paired with record k of the list, so the cards show the list's order
        // from left to right.
        panel->cards[k] = card;
    }
}
