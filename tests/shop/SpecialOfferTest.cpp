// The offers: drawing edge values, the pack's reward chain, the lost-duel offer, the design events.
#include <gtest/gtest.h>

#include "rewards/AddCurrencyWindow.h"
#include "shop/LoseGiftWindow.h"
#include "shop/SpecialGiftWindow.h"
#include "ShopTestSupport.h"

namespace {

// Takes special offers from the opened window through the buy click, the store's payment and the
// game server's reply to the rewards on screen. The purchase tests set the server's reply before
// the store pays, so that it is ready when the purchase is reported. They then read the user's
// balance, the owned items and the list of pending purchases, which must be empty again after a
// grant. Prices and event names that follow from the offer data alone are checked by direct calls
// without a window.
constexpr const char* kPack = "vantoril.shooting.free.game.android.pack.499";

class SpecialOfferTest : public ShopTest {
protected:
    static SpecialData Offer(int frame, const char* discount) {
        SpecialData d;
        d.item_id = 205;
        d.coin = 500;
        d.cash = 20;
        d.price = "4.99";
        d.discount = discount;
        d.frame = frame;
        d.reset_time = 3600;
        d.identifier = kPack;
        d.limite = 1;
        d.purchase_id = "p1";
        return d;
    }
    // The frame picks the window id through IdFor, so callers must close the same id. A failed
    // entry is reported but does not stop the test, because a fatal assertion cannot be used in a
    // function that returns a value.
    SpecialGiftWindow* OpenOffer(const SpecialData& d) {
        const UIWindowName id = SpecialGiftWindow::IdFor(d.frame);
        // The offer is captured by value, so the callback does not depend on the caller's
        // temporary.
        ui()->Show(id, true, [d](BaseWindow* w) { static_cast<SpecialGiftWindow*>(w)->sData = d; });
        EXPECT_TRUE(Entered(id));
        return Win<SpecialGiftWindow>(id);
    }
};

TEST_F(SpecialOfferTest, DiscountAndFrameEdgesDrawWithoutCrashing) {
    struct Case {
        int frame;
        const char* discount;
        // The badge needs a discount strictly between the ends: "0" and "100" hide it, and so does
        // "x", which is not a number. Frame 99 must still open a window and show its badge.
        bool badge;
    } cases[] = {{0, "0", false}, {0, "100", false}, {2, "50", true}, {99, "30", true}, {4, "x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame) + " " + c.discount);
        SpecialGiftWindow* w = OpenOffer(Offer(c.frame, c.discount));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parts.offObj->activeSelf(), c.badge);
        EXPECT_EQ(w->parts.price->text(), "$4.99");
        if (c.badge) {
            EXPECT_FALSE(w->parts.original_price->text().empty());
        }
        // The window is closed before the next case, so that a badge left over from one discount
        // cannot pass for the next.
        ui()->Close(SpecialGiftWindow::IdFor(c.frame), false, true);
        Frames(2);
    }
    // Half off means that the price is divided by 1 - 0.50, so 4.99 becomes 9.98.
    EXPECT_EQ(SpecialOffer::OriginalPrice("$4.99", "$4.99", 50), "$9.98");
}

TEST_F(SpecialOfferTest, APackGrantShowsCoinsCashThenTheItemAndARefusalLeavesNoChain) {
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(
                                         R"({"code":"200","success":"true","data":{"current_coin":1500,"current_cash":120}})"));
    SpecialGiftWindow* w = OpenOffer(Offer(0, "50"));
    w->OnClickBuy();
    // The flag stays up from the click until the purchase is settled; the refusal below has to
    // clear it.
    EXPECT_TRUE(w->Offer()->isPurchasing);
    StorePays(kPack, "GPA.5");
    ASSERT_EQ(Pending(), 1u);
    // This is a copy, since the pending list is emptied by the time the chain has ended.
    const PurchaseRecord r = UserData::GetInstance()->purchaseRecordList->list[0];
    EXPECT_EQ(r.cashNum, 500);  // the offer's coins
    EXPECT_EQ(r.coinNum, 20);   // the offer's cash
    EXPECT_EQ(r.purchase_id, "p1");
    EXPECT_EQ(r.item_id, 205);

    std::vector<std::string> shown;
    // Polling sees one flight over many frames, so the pop-up already counted is remembered to add
    // its amount once.
    AddCurrencyWindow* last = nullptr;
    ASSERT_TRUE(Until(
        [&] {
            auto* pop = Win<AddCurrencyWindow>(UIWindowName::AddCurrency);
            if (pop && pop->Flying() && pop != last) {
                shown.push_back(std::to_string(pop->AddNum));
                last = pop;
            }
            // Forgetting the pop-up when its flight ends lets the same window object count again
            // for the second currency.
            if (pop && !pop->Flying()) last = nullptr;
            if (Count("GetItem.enter") == 1) {
                if (shown.back() != "item") shown.push_back("item");
                ui()->Close(UIWindowName::GetItem, false, false);
                // The chain moves on when this message arrives, so the test sends it itself after
                // closing the item window by hand.
                UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RewardAnimOver);
                return true;
            }
            return false;
        },
        30.0f));
    EXPECT_EQ(shown, (std::vector<std::string>{"500", "20", "item"}));
    // The balance is the 120 of the server's reply, not a sum worked out from the offer's 20.
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 120);
    EXPECT_EQ(Pending(), 0u);
    EXPECT_TRUE(Gone(SpecialGiftWindow::IdFor(0)));  // the pop-up closes after the chain

    // A refused purchase: another feature's pop-up closing later shows nothing of this offer.
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(R"({"code":"500","success":"false"})"));
    w = OpenOffer(Offer(2, "50"));
    w->OnClickBuy();
    StorePays(kPack, "GPA.6");
    ASSERT_TRUE(Entered(UIWindowName::TipsSingleButton));
    EXPECT_FALSE(w->Offer()->isPurchasing);
    // This is the message that advances a reward chain. Had the refused purchase left a step
    // waiting, the currency pop-up would open within the next frames.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RewardAnimOver);
    Frames(3);
    EXPECT_FALSE(Showing(UIWindowName::AddCurrency));
}

TEST_F(SpecialOfferTest, TheLostDuelOfferAddsTheItemClosesAndLeavesTheBalances) {
    // The reply has no data block and so brings no new balance; cash must still read 100 at the
    // end.
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
    LoseGiftData gift;
    gift.popup = true;
    gift.item_id = 111;
    gift.price = "19.99";
    gift.discount = "50";
    gift.frame = 1;
    gift.identifier = "vantoril.shooting.free.game.android.offer.1999";
    ui()->Show(UIWindowName::LoseGift, true, [gift](BaseWindow* w) { static_cast<LoseGiftWindow*>(w)->sData = gift; });
    ASSERT_TRUE(Entered(UIWindowName::LoseGift));
    auto* w = Win<LoseGiftWindow>(UIWindowName::LoseGift);
    // 19.99 at 50 percent off gives 19.99 / 0.5 = 39.98.
    EXPECT_EQ(w->parts.original_price->text(), "$39.98");
    w->OnClickBuy();
    StorePays(gift.identifier, "GPA.8");
    ASSERT_TRUE(Gone(UIWindowName::LoseGift));
    EXPECT_TRUE(GameData::GetInstance()->OwnItemDic.count(111));
    EXPECT_TRUE(Until([&] { return Count("GetItem.enter") == 1; }));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 100);
    EXPECT_EQ(Pending(), 0u);
}

TEST_F(SpecialOfferTest, ABoughtPackIsNamedByGiftTypeKindAndPrice) {
    SpecialData d = Offer(0, "0");
    // The first three rows share item and price, so their names can differ by gift type and
    // product id alone. The daily rows share the product "x", so there the item selects bow, arrow
    // or sight and the price gives the number: 9.99 becomes 999.
    struct Case {
        GiftType type;
        int item;
        const char* price;
        const char* product;
        const char* event;
    } cases[] = {{GiftType::TheamGift, 111, "4.99", "x.pack.9999", "easter_pack_9999"},
                 {GiftType::NormalGift, 111, "4.99", "x.pack.1999", "value_pack_1999"},
                 {GiftType::NormalGift, 111, "4.99", "x.pack.499", "value_pack_999"},
                 {GiftType::DailyGift, 111, "4.99", "x", "pack_bow_499"},
                 {GiftType::DailyGift, 205, "9.99", "x", "pack_arrow_999"},
                 {GiftType::DailyGift, 305, "19.99", "x", "pack_sight_1999"}};
    for (const Case& c : cases) {
        d.item_id = c.item;
        d.price = c.price;
        d.identifier = c.product;
        EXPECT_EQ(SpecialOffer::DesignEvent(c.type, d), c.event);
    }
}

}  // namespace
