/*
 * Builds the shop page and keeps its scrolling list laid out and placed. GenerateCashPos stacks
 * the active sections and works out where the cash, chest and festival sections lie, so it must
 * run after a change in what shows and before a jump. Showing the page sends two queries when
 * logged in; once both have succeeded, DelayJump scrolls to HomePage::shopGotoPage, and Fallback
 * does so if they take too long. JumpTo then clears that target, so it serves one visit.
 */
#include "shop/CoinShopWindow.h"

#include <string>

#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "net/HttpNetWork.h"
#include "rewards/HalloweenCard.h"
#include "shell/HomePageContent.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"
#include "shop/CoinShopCashPanel.h"
#include "shop/CoinShopCoinPanel.h"
#include "shop/EquipShopCardsPanel.h"
#include "shop/ShopCache.h"
#include "shop/SpecialGiftPanel.h"

using M = MessageDefine;

void CoinShopWindow::Awake() {
    Listen(M::Msg_SpecialStateChange, &CoinShopWindow::OnSpecialStateChange);
    Listen(M::Msg_RequestHotInfoComplete, &CoinShopWindow::OnHotInfo);
    Listen(M::Msg_RequestHalloweenBoxInfoComplete, &CoinShopWindow::OnHalloweenInfo);
}

void CoinShopWindow::Start() {
    // The layout comes first, because PutAtGotoPage reads the positions it works out.
    GenerateCashPos();
    PutAtGotoPage();
    started = true;
    Request();
}

void CoinShopWindow::OnEnable() {
    // The enable before Start is ignored; Start does the first placing and request itself.
    if (!started) return;
    // Offers of the last visit are hidden until the new answer says which still run.
    for (engine::GameObject* hot : hotPanels)
        if (hot) hot->SetActive(false);
    GenerateCashPos();
    PutAtGotoPage();
    // Both flags are cleared so the jump waits for two fresh answers; a flag left from the last
    // visit would let it start after one.
    specialInfoGot = false;
    halloweenBoxInfoGot = false;
    Request();
}

void CoinShopWindow::OnDisable() {
    // Ends waiting retries, the delayed jump and the fallback, so none of them sends a query or
    // scrolls while the page is off.
    StopAllCoroutines();
}

void CoinShopWindow::Request() {
    jumped_ = false;
    // When logged out nothing is asked and no jump is planned; the list stays where PutAtGotoPage
    // put it.
    if (!HttpNetWork::isLogin) return;
    // Started before the queries, so the jump comes even if neither is ever answered.
    StartCoroutine(Fallback());
    auto& centre = UnsafeMsgCenter::Instance();
    centre.RunListener(M::Msg_RequestHotInfo);
    centre.RunListener(M::Msg_RequestHalloweenBoxInfo);
}

// Places the list at once, without the glide of JumpTo, and leaves the target set: the jump that
// follows the answers needs it again, as offers may have moved the sections.
void CoinShopWindow::PutAtGotoPage() {
    if (!scroll) return;
    scroll->SetHorizontalNormalizedPosition(0.5f);
    scroll->SetVerticalNormalizedPosition(PosOf(HomePage::shopGotoPage));
}

engine::Routine CoinShopWindow::RequestLater(const char* id, float seconds) {
    // The id is kept as a bare pointer across the wait, so it must point to text that outlives the
    // coroutine, such as a MessageDefine constant.
    co_await engine::WaitForSeconds(seconds);
    // The login is tested after the wait, because it can end in the meantime.
    if (HttpNetWork::isLogin) UnsafeMsgCenter::Instance().RunListener(id);
}

void CoinShopWindow::OnHotInfo(bool ok) {
    // A hidden page drops the answer; OnEnable asks afresh.
    if (!gameObject()->activeInHierarchy()) return;
    if (!ok) {
        // A failed answer is followed by another try half a second later, with no limit on the
        // number; hiding the page or logging out ends the chain.
        StartCoroutine(RequestLater(M::Msg_RequestHotInfo, 0.5f));
        return;
    }
    specialInfoGot = true;
    // Cleared again because a repeated answer may lack an offer that an earlier one had.
    for (engine::GameObject* hot : hotPanels)
        if (hot) hot->SetActive(false);
    // Each offer to its section by kind (a later offer of a kind replaces an earlier one); a section that
    // got an offer shows.
    if (const auto& offers = ShopCache::Instance()->specialDataList) {
        for (const SpecialData& offer : offers->list) {
            // Frame 4 goes to the first section, frame 0 to the third and any other frame to the
            // second, so offers with frames 1 and 2 compete for the same place.
            const int section = offer.frame == 4 ? 0 : offer.frame == 0 ? 2 : 1;
            engine::GameObject* hot = hotPanels[section];
            if (!hot) continue;
            if (auto* panel = hot->GetComponent<SpecialGiftPanel>()) panel->SetOffer(offer);
            hot->SetActive(true);
        }
    }
    // The sections just shown or hidden change the stack, so it is laid out before anything
    // scrolls.
    GenerateCashPos();
    // Whichever answer comes second starts the jump; after the first alone, the page waits for the
    // other or for Fallback.
    if (halloweenBoxInfoGot) StartCoroutine(DelayJump());
}

void CoinShopWindow::OnHalloweenInfo(bool ok) {
    if (!gameObject()->activeInHierarchy()) return;
    if (!ok) {
        StartCoroutine(RequestLater(M::Msg_RequestHalloweenBoxInfo, 0.5f));
        return;
    }
    halloweenBoxInfoGot = true;
    if (HalloweenPanel) {
        bool any = false;
        for (int i = 0; i < HalloweenPanel->childCount(); ++i)
            if (auto* card = HalloweenPanel->GetChild(i)->gameObject()->GetComponent<HalloweenCard>()) {
                // The offer is picked before HasOffer and Remaining are asked; a card whose offer
                // has no time left is hidden like one without an offer.
                card->PickOffer();
                const bool running = card->HasOffer() && card->Remaining() > 0;
                card->gameObject()->SetActive(running);
                if (running) card->Init();
                any = any || running;
            }
        // One running card is enough to show the section. With none it is switched off, and the
        // layout below gives it no room.
        HalloweenPanel->gameObject()->SetActive(any);
        GenerateCashPos();
    }
    if (specialInfoGot) StartCoroutine(DelayJump());
}

void CoinShopWindow::OnSpecialStateChange(const MsgData&) {
    // Lays out the sections again in case this change showed or hid one; the list is not sent to a
    // target.
    GenerateCashPos();
}

engine::Routine CoinShopWindow::DelayJump() {
    // Waiting a frame lets changes made during the rest of this one count in the layout that the
    // jump relies on.
    co_await engine::NextFrame();
    GenerateCashPos();
    JumpTo();
}

engine::Routine CoinShopWindow::Fallback() {
    co_await engine::WaitForSeconds(kJumpFallback);
    // After a jump the target is back to Normal, so a second one would carry the player away from
    // the section just reached.
    if (!jumped_) {
        GenerateCashPos();
        JumpTo();
    }
}

void CoinShopWindow::GenerateCashPos() {
    if (!content || !scroll) return;
    // Sections top to bottom; a hidden one takes no room.
    float y = 0;
    // y runs downward from 0: active sections 680, 850 and 500 high start at 0, -680 and -1530,
    // and the content becomes 2030 high. Child order is therefore the order on the page.
    for (int i = 0; i < content->childCount(); ++i) {
        auto* section = dynamic_cast<engine::RectTransform*>(content->GetChild(i));
        // activeSelf is used so that a section counts as shown even while the page around it is
        // off.
        if (!section || !section->gameObject()->activeSelf()) continue;
        section->SetAnchoredPosition({0, y});
        y -= section->sizeDelta().y;
    }
    const float contentHeight = -y;
    content->SetSizeDelta({content->sizeDelta().x, contentHeight});
    const float view = scroll->viewRect() ? scroll->viewRect()->rect().height : 0.0f;
    // H is the distance the list can scroll, and a normalized position runs from 1 at the top to 0
    // at the bottom. With content 3000 and view 1000, H is 2000, and a section at y = -850 gets
    // (2000 - 850) / 2000 = 0.575.
    const float H = contentHeight - view;
    auto pos = [H](engine::RectTransform* section) {
        // A section not built yet, or content that fits the view, gives the top; this also keeps H
        // = 0 out of the division.
        if (!section || H <= 0) return 1.0f;
        return (H + section->anchoredPosition().y) / H;
    };
    cashPos = pos(CashPanel);
    boxPos = pos(CardsPanel);
    // A hidden festival section was skipped above and its y may be out of date, so its target
    // falls back to the chests.
    hwBoxPos = HalloweenPanel && HalloweenPanel->gameObject()->activeSelf() ? pos(HalloweenPanel) : boxPos;
}

float CoinShopWindow::PosOf(ShopPageEnum page) const {
    switch (page) {
    case ShopPageEnum::Cash: return cashPos;
    case ShopPageEnum::Coin: return coinPos;
    case ShopPageEnum::Box: return boxPos;
    case ShopPageEnum::HwBox: return hwBoxPos;
    default: return normalPos;
    }
}

void CoinShopWindow::JumpTo() {
    // Set on every jump, so a Fallback still waiting finds its work done.
    jumped_ = true;
    if (scroll)
        engine::DOVerticalNormalizedPos(scroll, PosOf(HomePage::shopGotoPage), kJumpSeconds)
            ->SetEase(engine::Ease::OutSine);
    // Cleared after PosOf has read it; left set, the target would also steer the next opening of
    // the shop.
    HomePage::shopGotoPage = ShopPageEnum::Normal;
    HomePage::ifShopGotoPos = ShopPageEnum::Normal;
}

namespace {

// Two offer cards side by side: the festival chest (frame 1) and the general chest (frame 2).
void BuildFestivalCards(engine::RectTransform* section) {
    using engine::Color;
    for (int k = 0; k < 2; ++k) {
        const int frame = k + 1;
        engine::Image* bg = WindowFactory::AddImage("festival" + std::to_string(frame), section, {470, 440},
                                                    frame == 1 ? Color(0.55f, 0.25f, 0.55f, 1) : Color(0.3f, 0.4f, 0.6f, 1));
        bg->rectTransform()->SetAnchorMin({0.5f, 1});
        bg->rectTransform()->SetAnchorMax({0.5f, 1});
        // The cards stand on either side of the middle: x is -250 for k = 0 and 250 for k = 1.
        bg->rectTransform()->SetAnchoredPosition({-250.0f + 500.0f * k, -320});
        auto* card = bg->gameObject()->AddComponent<HalloweenCard>();
        card->frame = frame;
        engine::Transform* c = bg->transform();
        // This button covers the whole card and is made before the two open buttons, which are
        // laid over it and take their own taps.
        engine::Button* self = WindowFactory::AddButton("btnSelf", c, {470, 440}, card, [card] { card->OnClickSelf(); });
        // Fully transparent, so the card's own picture shows through while the area still takes
        // taps.
        self->GetComponent<engine::Image>()->SetColor(Color(0, 0, 0, 0));
        engine::Image* chest = WindowFactory::AddImage("chest", c, {190, 190});
        WindowFactory::SetPicture(chest, frame == 1 ? "chest/ui_chest_11" : "chest/ui_chest_10");
        chest->rectTransform()->SetAnchoredPosition({0, 90});
        // The picture lies over the card's button and would otherwise catch the taps meant for it;
        // the badge below is treated alike.
        chest->SetRaycastTarget(false);
        // The card's texts are handed to it directly here, unlike the pack cells, which are
        // matched by child name.
        card->timeTxt = WindowFactory::Label("timeTxt", c, {440, 50}, 32, "", {0, -30});
        engine::Image* badge = WindowFactory::AddImage("discountObj", c, {170, 64}, Color(0.9f, 0.15f, 0.15f, 1));
        badge->rectTransform()->SetAnchoredPosition({150, 180});
        badge->SetRaycastTarget(false);
        card->discountObj = badge->gameObject();
        card->discountTxt = WindowFactory::Label("discountTxt", badge->transform(), {160, 56}, 30, "");
        // The button's own caption stays empty, since the count and the price are separate labels
        // on it.
        engine::Button* one = WindowFactory::LabelledButton("btnOpen", c, {210, 120}, card, [card] { card->OnClickOpen(); },
                                                            "", {-110, -140}, Color(0.25f, 0.8f, 0.35f, 1));
        WindowFactory::Label("oneTxt", one->transform(), {200, 44}, 30, "x1", {0, 30});
        card->price = WindowFactory::Label("price", one->transform(), {200, 60}, 36, "", {10, -20});
        WindowFactory::SetLeadingPicture(card->price, "ui/cash");
        engine::Button* five = WindowFactory::LabelledButton("btnOpen5", c, {210, 120}, card, [card] { card->OnClickOpen5(); },
                                                             "", {110, -140}, Color(0.95f, 0.6f, 0.15f, 1));
        WindowFactory::Label("fiveTxt", five->transform(), {200, 44}, 30, "x5", {0, 30});
        card->price_5 = WindowFactory::Label("price_5", five->transform(), {200, 60}, 36, "", {10, -20});
        WindowFactory::SetLeadingPicture(card->price_5, "ui/cash");
    }
}

engine::RectTransform* Section(const std::string& name, engine::RectTransform* content, float height,
                               const std::string& title) {
    engine::RectTransform* s = engine::UI::CreateObject(name, content);
    s->SetAnchorMin({0, 1});
    s->SetAnchorMax({1, 1});
    // GenerateCashPos relies on this pivot: y is then the section's upper edge and its height
    // extends downward.
    s->SetPivot({0.5f, 1});
    // A width of 0 between anchors at both sides means the full width of the content.
    s->SetSizeDelta({0, height});
    // The title is a translation key; an empty one makes no label, as for the offer sections.
    if (!title.empty()) {
        engine::Text* t = WindowFactory::AddText("title", s, {900, 80}, 50);
        t->SetText(engine::LocalizationManager::GetTranslation(title));
        t->rectTransform()->SetAnchorMin({0.5f, 1});
        t->rectTransform()->SetAnchorMax({0.5f, 1});
        t->rectTransform()->SetAnchoredPosition({0, -50});
    }
    return s;
}

// A grid of cells under a section, starting below its title.
engine::RectTransform* Grid(engine::RectTransform* section) {
    engine::RectTransform* root = engine::UI::CreateObject("root", section);
    root->SetAnchorMin({0.5f, 1});
    root->SetAnchorMax({0.5f, 1});
    root->SetAnchoredPosition({0, -100});
    return root;
}

void BuildShopPage(engine::GameObject* page) {
    // The component exists before its scroll, content and sections do, which is why its methods
    // test these for null.
    auto* shop = page->AddComponent<CoinShopWindow>();
    auto* pageRect = dynamic_cast<engine::RectTransform*>(page->transform());
    engine::RectTransform* view = WindowFactory::AddStretched("scroll", pageRect);
    view->SetOffsetMax({0, -10});
    view->SetOffsetMin({0, 10});
    // The invisible image gives a drag something to hit in the gaps between cards.
    view->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
    view->gameObject()->AddComponent<engine::RectMask2D>();
    shop->scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    shop->scroll->SetHorizontal(false);
    shop->scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    shop->content = engine::UI::CreateObject("content", view);
    shop->content->SetAnchorMin({0, 1});
    shop->content->SetAnchorMax({1, 1});
    // Anchored and pivoted at the top, so the height set by GenerateCashPos grows downward and the
    // first section stays at the upper edge.
    shop->content->SetPivot({0.5f, 1});
    shop->scroll->SetContent(shop->content);

    // Made before the cash section, because creation order decides the order on the page. The
    // index is also the place that OnHotInfo chooses by frame.
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* hot = Section("HotPanel" + std::to_string(i + 1), shop->content, 680, "");
        engine::Image* bg = WindowFactory::AddImage("Bg", hot, {1000, 620}, engine::Color(0.3f, 0.2f, 0.4f, 1));
        bg->rectTransform()->SetAnchorMin({0.5f, 1});
        bg->rectTransform()->SetAnchorMax({0.5f, 1});
        bg->rectTransform()->SetAnchoredPosition({0, -340});
        auto* panel = hot->gameObject()->AddComponent<SpecialGiftPanel>();
        panel->Index = i + 1;
        panel->parts = SpecialOffer::BuildParts(bg, true, panel, [panel] { panel->OnClickBuy(); });
        panel->Offer()->SetParts(panel->parts);
        hot->gameObject()->SetActive(false);
        shop->hotPanels[i] = hot->gameObject();
    }

    engine::RectTransform* cash = Section("CashPanel", shop->content, 850, "Cash");
    shop->CashPanel = cash;
    // The group sits on the section itself, so locking its input during a purchase covers all the
    // pack buttons at once.
    auto* cashGroup = cash->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* cashPanel = cash->gameObject()->AddComponent<CoinShopCashPanel>();
    cashPanel->input = cashGroup;
    cashPanel->root = Grid(cash);
    CashPackList::BuildTemplate(cashPanel->root, cashPanel);
    // Only the grid is hidden while the packs are awaited; the title, the waiting mark and the
    // login button are its siblings and stay independent of it.
    cashPanel->content = cashPanel->root->gameObject();
    engine::Text* wait = WindowFactory::AddText("waiting", cash, {400, 80}, 40);
    wait->SetText("...");
    cashPanel->waiting = wait->gameObject();
    engine::Button* login = WindowFactory::AddButton("btnLogin", cash, {320, 110}, cashPanel,
                                                     [] { PurchaseFlow::OnClickLogin(); });
    WindowFactory::AddText("loginTxt", login->transform(), {300, 100}, 44)
        ->SetText(engine::LocalizationManager::GetTranslation("Login"));
    // Off until the panel's OnEnable chooses between the waiting mark and this button.
    login->gameObject()->SetActive(false);
    cashPanel->login = login->gameObject();
}

// The sections below the cash packs, made as a part of their own (Home makes a page a part a frame).
void BuildLowerSections(engine::GameObject* page) {
    // Needs the window and content that BuildShopPage made. A layout done before this part runs
    // finds the chest and festival sections null and puts their targets at the top.
    auto* shop = page->GetComponent<CoinShopWindow>();
    if (!shop || !shop->content) return;
    engine::RectTransform* cards = Section("CardsPanel", shop->content, 500, "Chests");
    shop->CardsPanel = cards;
    auto* cardsPanel = cards->gameObject()->AddComponent<EquipShopCardsPanel>();
    engine::RectTransform* cardsRoot = Grid(cards);
    // Replaces the offset that Grid set.
    cardsRoot->SetAnchoredPosition({0, -290});
    EquipShopCardsPanel::BuildTemplate(cardsRoot, cardsPanel);

    engine::RectTransform* festival = Section("HalloweenPanel", shop->content, 560, "Festival Chests");
    shop->HalloweenPanel = festival;
    BuildFestivalCards(festival);
    // Stays off until OnHalloweenInfo finds a running card.
    festival->gameObject()->SetActive(false);

    engine::RectTransform* coin = Section("CoinPanel", shop->content, 850, "Coins");
    shop->CoinPanel = coin;
    auto* coinPanel = coin->gameObject()->AddComponent<CoinShopCoinPanel>();
    coinPanel->root = Grid(coin);
    CoinShopCoinPanel::BuildTemplate(coinPanel->root, coinPanel);
}

void JumpToSection(engine::GameObject* page) {
    if (auto* shop = page->GetComponent<CoinShopWindow>()) {
        // The positions are worked out anew before the jump, since sections may have been added or
        // switched since the last layout.
        shop->GenerateCashPos();
        shop->JumpTo();
    }
}

}  // namespace

// The lower sections are a later part because they look up the component that the build step adds.
REGISTER_HOME_PAGE(Shop, {.build = BuildShopPage,
                          .onBack = {},
                          .showAgain = JumpToSection,
                          .parts = {BuildLowerSections}});
