// The store purchase: the pending-purchase file, the verdicts per member, the guards on the store's
// answers.
#include <gtest/gtest.h>

#include "rewards/AddCurrencyWindow.h"
#include "shop/EquipShopPanel.h"
#include "shop/PendingPurchases.h"
#include "shop/PurchaseFlow.h"
#include "ShopTestSupport.h"

namespace {

// The start is 100 cash and 1000 coins. A cash pack of 120 would reach 220 cash by adding as well,
// but its 1500 coins can only come from this reply, so the coin check shows whose balance was
// taken.
constexpr const char* kGranted = R"({"code":"200","success":"true","data":{"current_coin":1500,"current_cash":220}})";
constexpr const char* kRefused = R"({"code":"500","success":"false"})";
constexpr const char* kCashPack1 = "vantoril.shooting.free.game.android.cash.1";

// Builds flows with their orders, plays the store's answer and counts the calls to the host's
// hooks. The flows of a test share both counters, so a count of one also shows that no second flow
// acted.
class PurchaseFlowTest : public ShopTest {
protected:
    // A flow of that member with a plain order; `granted` counts the host's grant hook.
    std::unique_ptr<PurchaseFlow> MakeFlow(PurchaseKind kind) {
        // The hooks capture the fixture, so a flow must not outlive the test. Listen comes before
        // Start so that the flow can hear the store's answer, which StorePays gives without
        // waiting for a frame.
        PurchasePolicy p;
        p.kind = kind;
        p.onGranted = [this](const PurchaseOrder&) { ++granted; };
        p.onRefused = [this] { ++refused; };
        auto flow = std::make_unique<PurchaseFlow>(p);
        flow->Listen();
        return flow;
    }
    // Fills just the fields that a kind uses: a cash pack has no item id, the two item kinds have
    // no amounts, and the offer pack has both as well as a purchase id. The item ids differ per
    // kind, so a grant can be traced to its order.
    static PurchaseOrder OrderOf(PurchaseKind kind) {
        PurchaseOrder o;
        switch (kind) {
        case PurchaseKind::CashPack:
            o.product = kCashPack1;
            o.cashNum = 120;
            o.cashPack = 1;
            o.cents = 99;
            break;
        case PurchaseKind::EpicItem:
            o.product = "vantoril.shooting.free.game.android.bow.epic.1999";
            o.item_id = 111;
            o.cents = 1999;
            break;
        case PurchaseKind::OfferPack:
            o.product = "vantoril.shooting.free.game.android.pack.499";
            o.item_id = 205;
            o.purchase_id = "p7";
            o.cashNum = 500;
            o.coinNum = 20;
            o.cents = 499;
            break;
        case PurchaseKind::LoseGift:
            o.product = "vantoril.shooting.free.game.android.offer.999";
            o.item_id = 305;
            o.cents = 999;
            break;
        }
        return o;
    }
    // Starts and pays; the record is then written and the check sent.
    void Pay(PurchaseFlow& flow, PurchaseKind kind, const std::string& order = "order-1") {
        // A failed assertion leaves just this helper, not the calling test. The store must pay for
        // the product that was started, as the flow ignores an answer for another one.
        ASSERT_TRUE(flow.Start(OrderOf(kind)));
        ASSERT_EQ(flow.State(), PurchaseState::AtStore);
        StorePays(OrderOf(kind).product, order);
    }
    // Waits for the verdict and also for the waiting window to go, so that the checks after it see
    // the final windows. The limit is twice the usual one, to leave room for a slow server answer.
    bool Settled(const PurchaseFlow& flow) {
        return Until([&] { return flow.State() != PurchaseState::Verifying && !Showing(UIWindowName::Waiting); },
                     20.0f);
    }

    int granted = 0;
    int refused = 0;
};

TEST_F(PurchaseFlowTest, TheFileHoldsTheListWithElevenKeysInOrderAndEmptyTextsForNeverSetOnes) {
    // item_id, purchase_id, coinNum and local_oder are left unset and must still be written, as 0
    // or an empty text.
    PurchaseRecord r;
    r.user_id = "u1";
    r.channel = 0;
    r.identifier = kCashPack1;
    r.signature = "sig";
    r.oder = "GPA.1";
    r.json = R"({"orderId":"GPA.1"})";
    r.cashNum = 120;
    ASSERT_TRUE(pending_purchases::Append(r));
    EXPECT_EQ(FileText(),
              R"({"list":[{"user_id":"u1","channel":0,"identifier":"vantoril.shooting.free.game.android.cash.1",)"
              R"("signature":"sig","oder":"GPA.1","json":"{\"orderId\":\"GPA.1\"}","item_id":0,"purchase_id":"",)"
              R"("cashNum":120,"coinNum":0,"local_oder":""}]})");
    // Read back at the next login, it is the same record.
    UserData::GetInstance()->ReadPurchaseRecord();
    // Still one record: reading replaces the list in memory and does not add to it.
    ASSERT_EQ(Pending(), 1u);
    EXPECT_TRUE(pending_purchases::SamePayment(pending_purchases::Records()[0], r));
}

TEST_F(PurchaseFlowTest, ARecordLeavesTheFileByItsOrderIdNotAsTheLastOne) {
    // Both share the product and differ in the order id alone. Erasing the older one has to leave
    // B, and a second erase of A finds nothing and says so with false.
    PurchaseRecord a, b;
    a.identifier = b.identifier = kCashPack1;
    a.oder = "A";
    b.oder = "B";
    pending_purchases::Append(a);
    pending_purchases::Append(b);
    EXPECT_TRUE(pending_purchases::Erase(a));
    ASSERT_EQ(Pending(), 1u);
    EXPECT_EQ(pending_purchases::Records()[0].oder, "B");
    EXPECT_FALSE(pending_purchases::Erase(a));
}

TEST_F(PurchaseFlowTest, EachMemberByTheServersAnswer) {
    struct Answer {
        const char* name;
        std::function<void(FakeGameServer&)> reply;
        PurchaseVerdict verdict;
    };
    // Six answers for four kinds make 24 rounds, less the two skipped below, so 22 purchases run.
    // Refused needs a readable answer that says no; silence, garbage or an incomplete grant leaves
    // the payment open, because the player has already paid.
    const Answer answers[] = {
        {"granted", [](FakeGameServer& s) { s.SetReply("purchase/cash", FakeGameServer::Reply::Json(kGranted)); },
         PurchaseVerdict::Granted},
        {"refused", [](FakeGameServer& s) { s.SetReply("purchase/cash", FakeGameServer::Reply::Json(kRefused)); },
         PurchaseVerdict::Refused},
        {"network error", [](FakeGameServer& s) { s.SetReply("purchase/cash", FakeGameServer::Reply::Drop()); },
         PurchaseVerdict::Unsettled},
        {"unreadable", [](FakeGameServer& s) { s.SetReply("purchase/cash", FakeGameServer::Reply::Garbled()); },
         PurchaseVerdict::Unsettled},
        {"200 without success",
         [](FakeGameServer& s) { s.SetReply("purchase/cash", FakeGameServer::Reply::Json(R"({"code":"200"})")); },
         PurchaseVerdict::Unsettled},
        {"time-out",
         [](FakeGameServer& s) {
             // The grant is delayed beyond the time-out set next, so the check ends before it
             // arrives and must count as unanswered.
             s.SetReply("purchase/cash", FakeGameServer::Reply::Json(kGranted).Delay(3000));
             engine::Settings::Set("server_timeout", "1");
         },
         PurchaseVerdict::Unsettled},
    };
    for (PurchaseKind kind :
         {PurchaseKind::CashPack, PurchaseKind::EpicItem, PurchaseKind::OfferPack, PurchaseKind::LoseGift}) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(a.name) + " kind " + std::to_string(static_cast<int>(kind)));
            // The balance answer needs data; the item members only the envelope.
            if (kind == PurchaseKind::EpicItem || kind == PurchaseKind::LoseGift) {
                if (a.verdict == PurchaseVerdict::Unsettled && std::string(a.name) == "200 without success") continue;
            }
            // Undoes the short limit of the time-out row, which would otherwise carry over to the
            // next kind. It has to come before the reply, which may lower it again.
            engine::Settings::Set("server_timeout", "15");
            a.reply(server);
            UserData* user = UserData::GetInstance();
            user->SetCash(100, true);
            user->SetCoin(1000, true);
            granted = refused = 0;
            auto flow = MakeFlow(kind);
            Pay(*flow, kind);
            ASSERT_EQ(Pending(), 1u);  // written before the server is asked
            ASSERT_TRUE(Settled(*flow));
            // The same granting reply with balances goes to all four kinds, but the two item kinds
            // must ignore them and stay at 100 and 1000.
            const bool balances = kind == PurchaseKind::CashPack || kind == PurchaseKind::OfferPack;
            switch (a.verdict) {
            case PurchaseVerdict::Granted:
                EXPECT_EQ(Pending(), 0u);
                EXPECT_EQ(granted, 1);
                EXPECT_EQ(user->GetCash(), balances ? 220 : 100);
                EXPECT_EQ(user->GetCoin(), balances ? 1500 : 1000);
                if (kind != PurchaseKind::CashPack) {
                    EXPECT_TRUE(GameData::GetInstance()->OwnItemDic.count(OrderOf(kind).item_id));
                }
                break;
            case PurchaseVerdict::Refused:
                // A clear refusal settles the payment too, so its record goes; if kept, a later
                // restore would ask the server about it again.
                EXPECT_EQ(Pending(), 0u);
                EXPECT_EQ(granted, 0);
                EXPECT_EQ(refused, 1);
                EXPECT_EQ(user->GetCash(), 100);
                EXPECT_TRUE(Entered(UIWindowName::TipsSingleButton));
                break;
            case PurchaseVerdict::Unsettled:
                EXPECT_EQ(Pending(), 1u);  // a paid purchase is never lost
                EXPECT_EQ(granted, 0);
                EXPECT_EQ(flow->State(), PurchaseState::Unverified);
                EXPECT_EQ(user->GetCash(), 100);
                ASSERT_TRUE(Entered(UIWindowName::TipsDoubleButton));
                break;
            }
            // A tips window left open would make the next round's Entered check pass at once.
            ui()->CloseAllWindow(false, true);
            Frames(3);
            // Unsettled rounds leave their record. Both the list and the file are emptied, as the
            // next round counts on exactly one.
            UserData::GetInstance()->purchaseRecordList->list.clear();
            UserData::GetInstance()->WritePurchaseRecord();
            // Without this an item from the last round would hide a missing grant in a later one.
            GameData::GetInstance()->OwnItemDic.clear();
        }
    }
}

TEST_F(PurchaseFlowTest, RetryAfterAFailedCheckSendsItAgainAndGrantsOnce) {
    server.SetReply("purchase/cash", FakeGameServer::Reply::Drop());
    auto flow = MakeFlow(PurchaseKind::CashPack);
    Pay(*flow, PurchaseKind::CashPack);
    ASSERT_TRUE(Settled(*flow));
    ASSERT_TRUE(Entered(UIWindowName::TipsDoubleButton));
    auto* question = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    EXPECT_NE(question->contentTxt->text().find("Verification failed"), std::string::npos);
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(kGranted));
    // On this question the left button retries, while on the restore window's question the left
    // one cancels.
    question->OnClickLeft();  // Retry
    ASSERT_TRUE(Until([&] { return granted == 1; }));
    EXPECT_EQ(Pending(), 0u);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 220);
    ASSERT_TRUE(Entered(UIWindowName::AddCurrency));
    EXPECT_EQ(Win<AddCurrencyWindow>(UIWindowName::AddCurrency)->AddNum, 120);
}

TEST_F(PurchaseFlowTest, OnlyTheFlowThatStartedThePurchaseActsAndOnlyForItsProduct) {
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(kGranted));
    auto mine = MakeFlow(PurchaseKind::CashPack);
    auto other = MakeFlow(PurchaseKind::CashPack);
    ASSERT_TRUE(mine->Start(OrderOf(PurchaseKind::CashPack)));
    // The second list finds a store purchase running.
    EXPECT_FALSE(other->Start(OrderOf(PurchaseKind::CashPack)));
    // An answer for another product is not this purchase's.
    SDKManager::GetInstance()->OnPaySuccess("vantoril.shooting.free.game.android.cash.2");
    EXPECT_EQ(Pending(), 0u);
    EXPECT_EQ(mine->State(), PurchaseState::AtStore);
    // Sets the store busy again, so that the next answer comes as one to a purchase still running.
    SDKManager::purchasing = true;
    StorePays(kCashPack1, "order-9");
    EXPECT_EQ(Pending(), 1u);
    EXPECT_EQ(other->State(), PurchaseState::Idle);
    ASSERT_TRUE(Settled(*mine));
    EXPECT_EQ(granted, 1);
}

TEST_F(PurchaseFlowTest, AStoreFailureRecordsNothingAndAsksNoServer) {
    auto flow = MakeFlow(PurchaseKind::CashPack);
    ASSERT_TRUE(flow->Start(OrderOf(PurchaseKind::CashPack)));
    SDKManager::GetInstance()->OnPayFailed(kCashPack1);
    EXPECT_EQ(flow->State(), PurchaseState::Idle);
    EXPECT_EQ(Pending(), 0u);
    ASSERT_TRUE(Entered(UIWindowName::TipsSingleButton));
    EXPECT_EQ(Win<TipsSingleButtonWindow>(UIWindowName::TipsSingleButton)->contentTxt->text(), "Purchase failed!");
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(PurchaseFlowTest, AStoreThatNeverAnswersGivesTheScreenBackAndItsLateAnswerIsStillRecorded) {
    engine::Settings::Set("store_purchase_timeout", "1");
    SDKManager::GetInstance();
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
    PurchasePolicy p;
    p.kind = PurchaseKind::LoseGift;
    p.waitingFromTap = true;
    int gaveUp = 0;
    p.onStoreGaveUp = [&gaveUp] { ++gaveUp; };
    p.onGranted = [this](const PurchaseOrder&) { ++granted; };
    PurchaseFlow flow(p);
    flow.Listen();
    ASSERT_TRUE(flow.Start(OrderOf(PurchaseKind::LoseGift)));
    ASSERT_TRUE(Entered(UIWindowName::Waiting));
    ASSERT_TRUE(Until([&] {
        // The flow notices the store's time-out when it is polled, so its host has to keep calling
        // this while a purchase runs.
        flow.Poll();
        return gaveUp == 1;
    }));
    // Idle here does not mean forgotten: the flow still accepts the late payment for the order it
    // started, as the lines below show.
    EXPECT_EQ(flow.State(), PurchaseState::Idle);
    EXPECT_TRUE(Gone(UIWindowName::Waiting));
    // The store's answer comes after all: the payment is kept, verified and granted.
    SDKManager::purchasing = true;
    StorePays(OrderOf(PurchaseKind::LoseGift).product, "GPA.late");
    EXPECT_EQ(Pending(), 1u);
    ASSERT_TRUE(Settled(flow));
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Pending(), 0u);
}

// A lost connection (answer code 20) tears every window down while the store is at work.
TEST_F(PurchaseFlowTest, APaymentWhoseScreenWentAwayAtTheStoreIsKeptForTheNextLogin) {
    auto flow = MakeFlow(PurchaseKind::CashPack);
    ASSERT_TRUE(flow->Start(OrderOf(PurchaseKind::CashPack)));
    // Destroyed while the store is at work, so no flow is left to write the record or send the
    // check.
    flow.reset();
    StorePays(kCashPack1, "GPA.lost");
    ASSERT_EQ(Pending(), 1u);
    EXPECT_EQ(UserData::GetInstance()->purchaseRecordList->list[0].oder, "GPA.lost");
    EXPECT_TRUE(server.Received().empty()) << "verified after the next login, not now";
}

TEST_F(PurchaseFlowTest, AnEquipmentPanelsEpicItemIsBoughtThroughTheFlowWithItsItemId) {
    ASSERT_TRUE(EquipShopPanel::StartPurchase);
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
    const char* product = "vantoril.shooting.free.game.android.bow.epic.1999";
    // The last value, 119, is the item id that must reach the record, the request and the owned
    // items.
    EquipShopPanel::StartPurchase(nullptr, EquipEpicPurchase{product, "Dragon Bow", "Get a Dragon Bow", 1999, 119});
    ASSERT_TRUE(SDKManager::purchasing);
    StorePays(product, "GPA.epic");
    ASSERT_EQ(Pending(), 1u);
    EXPECT_EQ(UserData::GetInstance()->purchaseRecordList->list[0].item_id, 119);
    ASSERT_TRUE(Until([] { return GameData::GetInstance()->OwnItemDic.count(119) > 0; }));
    EXPECT_EQ(Pending(), 0u);
    // Owned after a restart too.
    OwnData onDisk;
    // Read into a separate object, so the check sees the disk and not the data in memory.
    ASSERT_TRUE(OwnData::ReadFromDisk(onDisk));
    EXPECT_TRUE(std::any_of(onDisk.items.begin(), onDisk.items.end(),
                            [](const OwnItem& item) { return item.cate_id == 119; }));
    bool sentItem = false;
    for (const auto& r : server.Received())
        sentItem = sentItem || (r.path.find("purchase/cash") != std::string::npos &&
                                r.json.find("\"item_id\":\"119\"") != std::string::npos);
    EXPECT_TRUE(sentItem);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 100);
}

TEST_F(PurchaseFlowTest, PricesGoToTheStoreInWholeCents) {
    // A text that is no number gives 0. 19.99 times 100 is slightly under 1999 in binary floating
    // point, so cutting off the fraction would give 1998; the amount has to be rounded.
    for (auto [text, cents] : {std::pair{"4.99", 499}, {"9.99", 999}, {"19.99", 1999}, {"0.1", 10}, {"x", 0}})
        EXPECT_EQ(PurchaseFlow::Cents(text), cents) << text;
    EXPECT_EQ(PurchaseFlow::Cents(19.99), 1999);
}

}  // namespace
