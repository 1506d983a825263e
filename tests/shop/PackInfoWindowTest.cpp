/*
 * Opens the pack window on hand-made offers and checks its texts, then presses its open button
 * with too little cash, with exactly enough, and with a refusal from the server. The fixture
 * starts each test with 100 cash and 1000 coins, and the costs in the purchase tests sit around
 * that balance. Where a reply matters it is set before the press, since the press sends the
 * purchase. The checks then compare the balances, the request sent and the windows in view.
 */
#include <string>

#include "rewards/OpenBoxWindow.h"
#include "shop/PackInfoWindow.h"
#include "shop/ShopTestSupport.h"

namespace {

using Reply = FakeGameServer::Reply;

class PackInfoWindowTest : public ShopTest {
protected:
    // May give null when no window appeared in time: the expectation records the failure but does
    // not stop the test, so callers assert on the pointer before they use it.
    PackInfoWindow* Open(const ShopCardsData& offer) {
        PackInfoWindow::Open(offer);
        PackInfoWindow* w = nullptr;
        EXPECT_TRUE(Until([&] {
            w = Win<PackInfoWindow>(UIWindowName::PackInfo);
            return w && w->CurState() == UIWindowState::DidEnter;
        }));
        return w;
    }
    static ShopCardsData Pack(int id, int cost) {
        ShopCardsData d;
        d.id = id;
        d.cost_cash = cost;
        d.gold = "3000";
        d.total = "45";
        d.rare = "3";
        d.legend = "1";
        return d;
    }
    bool Showing(UIWindowName id) const { return ui()->IsWindowInShowing(id); }
};

TEST_F(PackInfoWindowTest, ThePackShowsItsContentPriceAndLadderLines) {
    LadderRule rule;
    // Ten percent of the pack's 45, 3 and 1 gives 4.5, 0.3 and 0.1; only the first rounds to a
    // grade worth showing.
    rule.income_add = 10;
    DataCache::Instance()->currentRule = rule;
    PackInfoWindow* w = Open(Pack(1, 1200));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->price->text(), "1,200");
    EXPECT_EQ(w->rareNum->text(), "x3");
    EXPECT_EQ(w->epicNum->text(), "x1");
    EXPECT_EQ(w->ladder_totalNum->text(), "+5 Grade Reward");  // 4.5 + 0.001
    EXPECT_FALSE(w->ladder_rareNum->gameObject()->activeSelf()) << "0.3 + 0.001 rounds to 0";
    EXPECT_FALSE(w->ladder_epicNum->gameObject()->activeSelf());
    // Id 7 shows that an id past the third also gets the Champion box.
    for (auto [id, box] : {std::pair{1, BoxLevel::Diamond}, {2, BoxLevel::Ace}, {3, BoxLevel::Champion}, {7, BoxLevel::Champion}})
        EXPECT_EQ(PackInfoWindow::BoxOf(id), static_cast<int>(box)) << id;
}

TEST_F(PackInfoWindowTest, AnEqualBalanceBuysAndOneLessGoesToTheCashSection) {
    // One more than the 100 cash the fixture gives.
    PackInfoWindow* w = Open(Pack(2, 101));
    ASSERT_NE(w, nullptr);
    w->OnClickOpen();
    Frames(3);
    EXPECT_FALSE(server.Last("purchase/card/purchase").has_value()) << "short of cash: nothing sent";
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Cash);
    EXPECT_FALSE(Showing(UIWindowName::PackInfo));

    server.SetReply("purchase/card/purchase",
                    Reply::Json(R"({"code":"200","success":"true","data":{"current_cash":0,"reward":{"coin":3000,"cash":40,"cards":[{"id":102,"count":5}]}}})"));
    w = Open(Pack(2, 100));
    ASSERT_NE(w, nullptr);
    w->OnClickOpen();
    ASSERT_TRUE(Until([&] { return Showing(UIWindowName::OpenBox); }));
    EXPECT_NE(server.Last("purchase/card/purchase")->json.find("\"id\":\"2\""), std::string::npos);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 0) << "the server's balance, the reward's cash not added";
    // 1000 at the start plus the reward's 3000, as the reply carries no coin balance of its own.
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 4000);
    EXPECT_EQ(Win<OpenBoxWindow>(UIWindowName::OpenBox)->box, static_cast<int>(BoxLevel::Ace));
    EXPECT_FALSE(Showing(UIWindowName::PackInfo));
}

TEST_F(PackInfoWindowTest, ARefusedPurchaseChangesNothingAndOffersRetry) {
    // A code other than "200" is refused even with success "true": the balance must come from a good answer.
    server.SetReply("purchase/card/purchase",
                    Reply::Json(R"({"code":"201","success":"true","data":{"current_cash":0,"reward":{"coin":3000}}})"));
    PackInfoWindow* w = Open(Pack(1, 100));
    ASSERT_NE(w, nullptr);
    w->OnClickOpen();
    ASSERT_TRUE(Until([&] { return Showing(UIWindowName::TipsDoubleButton); }));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 100);
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1000);
    EXPECT_TRUE(Showing(UIWindowName::PackInfo));
    EXPECT_FALSE(Showing(UIWindowName::OpenBox));
}

}  // namespace
