// The purchase restore: newest first, each record's grant and pop-ups, what leaves the file when.
#include <gtest/gtest.h>

#include "rewards/AddCurrencyWindow.h"
#include "shop/PendingPurchases.h"
#include "shop/PurchaseRestoreWindow.h"
#include "ShopTestSupport.h"

namespace {

// Puts records into the pending file, opens the restore window and plays the player's part until
// it closes, noting each pop-up on the way. WatchPopUps has to run before the window is shown, or
// its closing message goes uncounted.
class PurchaseRestoreWindowTest : public ShopTest {
protected:
    static PurchaseRecord Record(const std::string& product, const std::string& order, int item, int cashNum,
                                 int coinNum) {
        PurchaseRecord r;
        r.user_id = "u1";
        r.identifier = product;
        r.oder = order;
        r.json = R"({"orderId":")" + order + R"("})";
        r.item_id = item;
        r.cashNum = cashNum;
        r.coinNum = coinNum;
        return r;
    }
    // The pop-ups in the order they entered: "coin N", "cash N", "item".
    void WatchPopUps() {
        UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_RestoreClose,
                                             funmsg(this, "restoreClose", [this](const MsgData&) { ++closed; }));
    }
    // Runs frames until the closing message, and gives each pop-up one entry although it stays in
    // view for many frames. Set `closed` back to 0 before a second run, as an earlier close would
    // end the loop at once.
    void CollectUntilClosed() {
        BaseWindow* lastCurrency = nullptr;
        int lastItem = 0;
        ASSERT_TRUE(Until(
            [&] {
                auto* pop = Win<AddCurrencyWindow>(UIWindowName::AddCurrency);
                // The same window object can serve several pop-ups, so the pointer alone does not
                // tell them apart: it is remembered while the currency flies and cleared when the
                // flight ends.
                if (pop && pop->CurState() == UIWindowState::DidEnter && pop->Flying() && pop != lastCurrency) {
                    shown.push_back(std::string(pop->AnimType == CurrencyAnimType::Cash ? "cash " : "coin ") +
                                    std::to_string(pop->AddNum));
                    lastCurrency = pop;
                }
                if (pop && !pop->Flying()) lastCurrency = nullptr;
                int items = Count("GetItem.enter");
                if (items != lastItem) {
                    shown.push_back("item");
                    lastItem = items;
                    // The item pop-up is a probe, so the test closes it and sends the message that
                    // the reward animation is over in its place.
                    ui()->Close(UIWindowName::GetItem, false, false);
                    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RewardAnimOver);
                }
                return closed > 0;
            },
            60.0f));
    }

    std::vector<std::string> shown;
    int closed = 0;
};

TEST_F(PurchaseRestoreWindowTest, TwoRecordsNewestFirstWithTheirPopUpsInOrderThenTheFileIsEmpty) {
    // A cash pack (older) and an offer pack (newer).
    pending_purchases::Append(Record("vantoril.shooting.free.game.android.cash.2", "A", 0, 160, 0));
    // Later in the list means newer, so B is handled first.
    pending_purchases::Append(Record("vantoril.shooting.free.game.android.pack.999", "B", 205, 500, 20));
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(
                                         R"({"code":"200","success":"true","data":{"current_coin":1500,"current_cash":280}})"));
    WatchPopUps();
    ui()->Show(UIWindowName::PurchaseRestore);
    CollectUntilClosed();
    // For the offer pack, cashNum 500 is shown as coins and coinNum 20 as cash; for the cash pack,
    // cashNum 160 is cash. Within a record the currencies come before the item.
    EXPECT_EQ(shown, (std::vector<std::string>{"coin 500", "cash 20", "item", "cash 160"}));
    EXPECT_EQ(Pending(), 0u);
    EXPECT_EQ(FileText(), R"({"list":[]})");
    // The reply's current_cash, which agrees with 100 + 20 + 160.
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 280);
    EXPECT_TRUE(GameData::GetInstance()->OwnItemDic.count(205));
    EXPECT_EQ(closed, 1);
    // Newest first: the offer's order was checked before the cash pack's.
    std::vector<std::string> orders;
    for (const auto& r : server.Received())
        if (r.path.find("purchase/cash") != std::string::npos) orders.push_back(r.json);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_NE(orders[0].find("B"), std::string::npos);
    EXPECT_NE(orders[1].find("A"), std::string::npos);
}

TEST_F(PurchaseRestoreWindowTest, ARefusalDropsTheRecordAndAnUnansweredCheckKeepsItWhenCancelled) {
    pending_purchases::Append(Record("vantoril.shooting.free.game.android.cash.1", "A", 0, 60, 0));
    pending_purchases::Append(Record("vantoril.shooting.free.game.android.bow.epic.1999", "B", 111, 0, 0));
    // The newer record's check gets no answer; the older is refused.
    server.QueueReply("purchase/cash", FakeGameServer::Reply::Drop());
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(R"({"code":"500","success":"false"})"));
    WatchPopUps();
    ui()->Show(UIWindowName::PurchaseRestore);
    ASSERT_TRUE(Entered(UIWindowName::TipsDoubleButton));
    auto* question = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    EXPECT_EQ(question->leftButtonTxt->text(), "Cancel");
    question->OnClickLeft();  // Cancel: on to the next record, this one stays
    ASSERT_TRUE(Until([&] { return closed == 1; }));
    ASSERT_EQ(Pending(), 1u);
    EXPECT_EQ(pending_purchases::Records()[0].oder, "B");
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 100);
    EXPECT_FALSE(GameData::GetInstance()->OwnItemDic.count(111));

    // The next entry into Home grants it, once.
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
    // Gives the first restore window time to leave before it is shown again.
    Frames(30);
    closed = 0;
    ui()->Show(UIWindowName::PurchaseRestore);
    CollectUntilClosed();
    // Both amounts of this record are 0, so no currency pop-up comes before the item.
    EXPECT_EQ(shown, (std::vector<std::string>{"item"}));
    EXPECT_EQ(Pending(), 0u);
    EXPECT_TRUE(GameData::GetInstance()->OwnItemDic.count(111));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 100);  // an item leaves the balances alone
}

}  // namespace
