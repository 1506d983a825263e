/*
 * Draws one offer, counts it down, buys it through a PurchaseFlow and shows the rewards
 * afterwards. The host sets sData and then calls Init; from then on Tick drives the store watch
 * and the clock. OnClickBuy raises isPurchasing, which blocks a second tap and halts the countdown
 * until the purchase fails or its rewards are nearly through. For packs, Granted starts a chain
 * that Msg_RewardAnimOver moves on step by step, with level as its position, until retire_ tells
 * the host.
 */
#include "shop/SpecialOffer.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "data/GameData.h"
#include "data/PurchaseDataCache.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"
#include "shop/ShopPopUps.h"

using M = MessageDefine;

namespace {

// Reads the leading whole number: "30" gives 30, "12.5" gives 12, and text without leading digits
// gives 0, which OriginalPrice takes as no discount.
int WholeNumber(const std::string& text) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : static_cast<int>(v);
}

}  // namespace

SpecialOffer::SpecialOffer(SpecialOfferParts parts, bool pack, std::function<void(bool)> retire)
    : parts_(std::move(parts)), pack_(pack), retire_(std::move(retire)) {
    PurchasePolicy p;
    p.kind = pack ? PurchaseKind::OfferPack : PurchaseKind::LoseGift;
    p.tolvaSwitch = true;
    p.waitingFromTap = true;
    p.successSound = true;
    if (pack) p.designEvent = [this](const PurchaseOrder&) { return DesignEvent(CurGiftType, sData); };
    p.onStoreFailed = [this] { isPurchasing = false; };
    p.onStoreGaveUp = [this] { isPurchasing = false; };
    p.onRefused = [this] {
        isPurchasing = false;
        level = 0;
    };
    p.onContact = [this] {
        // Lowered before the host is called, because the pop-up stops listening on closing only if
        // no purchase is under way.
        isPurchasing = false;
        if (onContact) onContact();
    };
    p.onGranted = [this](const PurchaseOrder&) { Granted(); };
    flow_ = std::make_unique<PurchaseFlow>(std::move(p));
}

void SpecialOffer::Listen() {
    flow_->Listen();
    // A window calls Listen at each showing, and one closed during a purchase is still subscribed.
    // Without this check OnAnimOver0 could be registered twice, and one message would move the
    // chain two steps.
    if (pack_ && !IsListening()) Subscriptions::Listen(M::Msg_RewardAnimOver, &SpecialOffer::OnAnimOver0);
}

void SpecialOffer::StopListening() {
    flow_->StopListening();
    Subscriptions::StopListening();
}

std::string SpecialOffer::OriginalPrice(const std::string& shownPrice, const std::string& tablePrice,
                                        int discount) {
    // A discount of 100 or more has no price before it.
    if (discount <= 0 || discount >= 100) return "";
    for (const std::string* text : {&shownPrice, &tablePrice}) {
        try {
            std::string original = GameUtil::GetOriginalPrice(*text, static_cast<float>(discount));
            if (!original.empty()) return original;
        } catch (const std::exception&) {
            // logged by GetOriginalPrice; the table price is tried next
        }
    }
    return "";
}

void SpecialOffer::DrawPrice() {
    GameData* game = GameData::GetInstance();
    // A product missing from PurchaseData is priced from the offer itself: "4.99" becomes "$4.99".
    // A known product without a local text falls back to its table price.
    const bool known = game->PurchaseData.count(sData.identifier) > 0;
    std::string shown = known ? game->GetItemPriceLocal(sData.identifier) : "";
    const std::string table = known ? game->GetItemPrice(sData.identifier) : "$" + sData.price;
    if (shown.empty()) shown = table;
    const int discount = WholeNumber(sData.discount);
    const std::string original = OriginalPrice(shown, table, discount);
    if (parts_.price) parts_.price->SetText(shown);
    if (parts_.original_price) {
        parts_.original_price->gameObject()->SetActive(!original.empty() || !pack_);
        parts_.original_price->SetText(original);
    }
    if (pack_) {
        if (parts_.offObj) parts_.offObj->SetActive(!original.empty());
        if (original.empty() && parts_.price) parts_.price->rectTransform()->SetAnchoredPosition({0, 0});
    }
}

void SpecialOffer::Init() {
    GameData* game = GameData::GetInstance();
    // Frame N takes frames[N - 1], so frame 3 needs at least three sprites. BuildParts leaves the
    // list empty; unless the host fills it, the background stays as built.
    if (parts_.Bg && sData.frame >= 1 && sData.frame <= static_cast<int>(parts_.frames.size()) &&
        (!pack_ || sData.frame != 4))
        parts_.Bg->SetSprite(parts_.frames[sData.frame - 1]);
    if (parts_.off) parts_.off->SetText(sData.discount + "%");
    auto category = game->ItemData.find(sData.item_id);
    if (parts_.itemName && category != game->ItemData.end())
        parts_.itemName->SetText(engine::LocalizationManager::GetTranslation(category->second.name));
    if (parts_.icon) WindowFactory::SetPicture(parts_.icon, "icon/" + std::to_string(sData.item_id));
    DrawPrice();
    if (parts_.coin) parts_.coin->SetText(engine::Format("{0:N0}", sData.coin));
    if (parts_.cash) parts_.cash->SetText(engine::Format("{0:N0}", sData.cash));

    auto T = engine::LocalizationManager::GetTranslation;
    // Writes one attribute row. The divisor is the value at which the bar is full: 165 with a
    // divisor of 330 shows "165.00" and half a bar.
    auto row = [](engine::Text* name, engine::Text* value, engine::Image* bar, const std::string& term, double v,
                  double divisor) {
        if (name) name->SetText(term);
        if (value) value->SetText(engine::Format("{0:F2}", v));
        if (bar) bar->SetFillAmount(static_cast<float>(v / divisor));
    };
    // Ids below 200 are drawn as bows, 201 to 299 as arrows and the others as sights. Arrows have
    // a single attribute, so their second row is hidden; it is switched back on when the same
    // parts show another kind.
    isBow = sData.item_id < 200;
    const bool arrow = sData.item_id > 200 && sData.item_id < 300;
    if (parts_.attr2Obj) parts_.attr2Obj->SetActive(!arrow);
    if (isBow) {
        BowLevel b = pack_ ? game->GetBowLevelPrimery(sData.item_id) : game->GetBowLevel(sData.item_id);
        row(parts_.attr1Name, parts_.attr1, parts_.progressBar1, T("CONTROLLABILITY"), b.controllability_show, 330);
        row(parts_.attr2Name, parts_.attr2, parts_.progressBar2, T("PULL SPEED"), b.pull_speed_show, 290);
    } else if (arrow) {
        ArrowLevel a = pack_ ? game->GetArrowLevelPrimery(sData.item_id) : game->GetArrowLevel(sData.item_id);
        row(parts_.attr1Name, parts_.attr1, parts_.progressBar1, T("DEFEND"), a.defend_show, 155);
    } else {
        SightLevel s = pack_ ? game->GetSightLevelPrimery(sData.item_id) : game->GetSightLevel(sData.item_id);
        row(parts_.attr1Name, parts_.attr1, parts_.progressBar1, T("AIM SPEED"), s.aim_speed_show, 150);
        row(parts_.attr2Name, parts_.attr2, parts_.progressBar2, T("ZOOM"), s.zoom_show, 110);
    }
    // A full second on the counter lets Tick(0) through its one-second gate, so the time appears
    // at once. An expired pack retires here. During a purchase the time text is left as it was.
    count = 1.0f;
    Tick(0);
}

int SpecialOffer::Remaining() const {
    const double passed = engine::Time::realtimeSinceStartupAsDouble() - TimeManager::ServerSetSpecialMoment;
    // With a reset_time of 3600 and 10.4 seconds passed, 3589.6 rounds up to 3590. The last
    // fraction of a second still counts as 1, so 0 means the time is really over.
    return static_cast<int>(std::ceil(sData.reset_time - passed));
}

void SpecialOffer::Tick(float dt) {
    // Polled before the return below, since the store needs watching during a purchase and for the
    // lost-duel offer as well.
    flow_->Poll();
    if (!pack_ || isPurchasing) return;
    count += dt;
    if (count < 1.0f) return;
    // Subtracting keeps the left-over part of a second, so the updates do not drift. The time
    // shown comes from the clock, so a slow frame cannot falsify it.
    count -= 1.0f;
    int remaining = Remaining();
    if (remaining <= 0) {
        remaining = 0;
        // Called again about once a second while the host keeps ticking, so it must bear repeats.
        // It must not destroy this object, whose text is still written below.
        if (retire_) retire_(false);
    }
    if (parts_.timeTxt) parts_.timeTxt->SetText(GameUtil::ConvertToTimeStrDHM(remaining));
}

void SpecialOffer::OnGotSku() {
    DrawPrice();
}

void SpecialOffer::OnClickBuy() {
    if (isPurchasing || sData.identifier.empty()) return;
    PurchaseOrder order;
    order.product = sData.identifier;
    order.cents = PurchaseFlow::Cents(sData.price);
    order.price = order.cents / 100.0;
    order.item_id = sData.item_id;
    if (pack_) {
        order.purchase_id = sData.purchase_id;
        // The offer's coins go into cashNum and its cash into coinNum: the restore reads them so.
        order.cashNum = sData.coin;
        order.coinNum = sData.cash;
    }
    // Raised before Start, so that a callback lowering it during the call is not overwritten.
    // Clearing chain_ drops an earlier chain whose last step never came; a new purchase can begin
    // by then because the item step has already lowered isPurchasing.
    isPurchasing = true;
    chain_ = false;
    if (!flow_->Start(order)) isPurchasing = false;
}

void SpecialOffer::Granted() {
    level = 0;
    if (!pack_) {
        isPurchasing = false;
        UnsafeMsgCenter::Instance().RunListener(M::Msg_SpecialStateChange);
        ShowItemPopUp(sData.item_id, 1);
        if (retire_) retire_(true);
        return;
    }
    // Set before the pop-up opens, so that its end message finds the chain running. isPurchasing
    // stays up through the coin and cash steps, which holds the countdown and keeps a closed
    // pop-up window subscribed.
    chain_ = true;
    AddCurrencyWindow::Pop(CurrencyAnimType::Coin, sData.coin);
}

// At level 0 the coin pop-up has ended and cash follows, at 1 the item follows, and at 2 the chain
// is over. Messages that arrive while no chain runs are dropped by the first test.
void SpecialOffer::OnAnimOver0(const MsgData&) {
    if (!chain_) return;
    if (level == 0) {
        level = 1;
        AddCurrencyWindow::Pop(CurrencyAnimType::Cash, sData.cash);
    } else if (level == 1) {
        // Moved on before the pop-up is tried, so the direct call below lands in the final branch
        // instead of repeating this one.
        level = 2;
        isPurchasing = false;
        UnsafeMsgCenter::Instance().RunListener(M::Msg_SpecialStateChange);
        // Without an item pop-up nothing would end the chain: it ends here.
        if (!ShowItemPopUp(sData.item_id, 1)) OnAnimOver0(MsgData{});
    } else {
        chain_ = false;
        PurchaseDataCache::curPayIdentifier.clear();
        // A limite of 1 or less reports the offer as sold out; with 3 the host is told false.
        if (retire_) retire_(sData.limite <= 1);
    }
}

std::string SpecialOffer::DesignEvent(GiftType type, const SpecialData& offer) {
    const std::string& id = offer.identifier;
    // 9999 is searched first because an identifier with 19999 contains both numbers; one with
    // neither counts as 999.
    auto tier = [&id] {
        if (id.find("9999") != std::string::npos) return std::string("9999");
        if (id.find("1999") != std::string::npos) return std::string("1999");
        return std::string("999");
    };
    switch (type) {
    case GiftType::TheamGift: return "easter_pack_" + tier();
    case GiftType::NormalGift: return "value_pack_" + tier();
    default: break;
    }
    // The remaining type is named from item and price: item 105 at "4.99" gives "pack_bow_499".
    const std::string kind = offer.item_id < 200 ? "bow_" : offer.item_id <= 300 ? "arrow_" : "sight_";
    std::string price;
    if (offer.price == "4.99")
        price = "499";
    else if (offer.price == "9.99")
        price = "999";
    else
        price = std::to_string(PurchaseFlow::Cents(offer.price));
    return "pack_" + kind + price;
}

SpecialOfferParts SpecialOffer::BuildParts(engine::Image* bg, bool pack, const engine::Object* owner,
                                           std::function<void()> onBuy) {
    // Parts not made here, such as the time and the amounts when pack is false, stay null; Init
    // and Tick test for that before drawing.
    SpecialOfferParts p;
    engine::Transform* t = bg->transform();
    p.Bg = bg;
    auto text = [t](const char* name, engine::Vector2 at, engine::Vector2 size, int font) {
        engine::Text* x = WindowFactory::AddText(name, t, size, font);
        x->rectTransform()->SetAnchoredPosition(at);
        return x;
    };
    p.itemName = text("itemName", {0, 230}, {700, 70}, 50);
    p.timeTxt = pack ? text("timeTxt", {300, 230}, {240, 60}, 36) : nullptr;
    engine::Image* off = WindowFactory::AddImage("offObj", t, {130, 70}, engine::Color(0.85f, 0.2f, 0.2f, 1));
    off->rectTransform()->SetAnchoredPosition({-330, 230});
    p.offObj = off->gameObject();
    p.off = WindowFactory::AddText("off", off->transform(), {130, 70}, 34);
    if (pack) {
        p.coin = text("coin", {-200, 120}, {260, 60}, 40);
        WindowFactory::SetLeadingPicture(p.coin, "ui/coin");
        p.cash = text("cash", {200, 120}, {260, 60}, 40);
        WindowFactory::SetLeadingPicture(p.cash, "ui/cash");
    }
    for (int i = 0; i < 2; ++i) {
        engine::RectTransform* rowRt = WindowFactory::AddRect(i == 0 ? "attr1Obj" : "attr2Obj", t, {700, 60});
        rowRt->SetAnchoredPosition({0, 30.0f - 70.0f * i});
        engine::Text* name = WindowFactory::AddText(i == 0 ? "attr1Name" : "attr2Name", rowRt, {260, 60}, 32,
                                                    engine::TextAnchor::MiddleLeft);
        name->rectTransform()->SetAnchoredPosition({-220, 0});
        engine::Image* back = WindowFactory::AddImage("barBg", rowRt, {260, 24}, engine::Color(0.1f, 0.1f, 0.1f, 1));
        back->rectTransform()->SetAnchoredPosition({60, 0});
        engine::Image* bar = WindowFactory::AddImage(i == 0 ? "progressBar1" : "progressBar2", back->transform(),
                                                     {260, 24}, engine::Color(0.3f, 0.8f, 0.3f, 1));
        bar->SetType(engine::Image::Type::Filled);
        bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
        bar->SetFillOrigin(engine::Image::Left);
        engine::Text* value = WindowFactory::AddText(i == 0 ? "attr1" : "attr2", rowRt, {140, 60}, 32);
        value->rectTransform()->SetAnchoredPosition({270, 0});
        (i == 0 ? p.attr1Obj : p.attr2Obj) = rowRt->gameObject();
        (i == 0 ? p.attr1Name : p.attr2Name) = name;
        (i == 0 ? p.attr1 : p.attr2) = value;
        (i == 0 ? p.progressBar1 : p.progressBar2) = bar;
    }
    p.original_price = text("original_price", {-150, -130}, {260, 60}, 36);
    if (pack) {
        p.icon = WindowFactory::AddImage("icon", t, {130, 130});
        p.icon->rectTransform()->SetAnchoredPosition({-340, -150});
        p.icon->SetRaycastTarget(false);
    }
    engine::Button* buy = WindowFactory::AddButton("btnBuy", t, {300, 100}, owner, std::move(onBuy));
    buy->rectTransform()->SetAnchoredPosition({150, -130});
    buy->image()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
    p.price = WindowFactory::AddText("price", buy->transform(), {280, 90}, 42);
    return p;
}
