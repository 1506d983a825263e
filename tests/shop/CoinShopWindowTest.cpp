// The shop page on Home's page 3: its cash cells from the list, a tapped pack bought through the store.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/UI.h"
#include "shell/HomePageContent.h"
#include "shop/CoinShopCashPanel.h"
#include "shop/CoinShopCoinPanel.h"
#include "rewards/AddCurrencyWindow.h"
#include "shop/CoinShopWindow.h"
#include "shop/ShopCache.h"
#include "ShopTestSupport.h"

namespace {

// Builds the real shop page from its HomePageContent entry and drives it with messages, direct
// cell clicks and scripted server replies. Data comes in two ways: a test fills ShopCache and
// announces it with a message, or a purchase brings back balances that land in UserData. The login
// flag and HomePage::shopGotoPage are static and are read while the page comes up, so a test sets
// them before BuildPage. The expected sums rest on a starting balance of 1000 coins and 100 cash.
class CoinShopWindowTest : public ShopTest {
protected:
    // Runs the entry's build step first and then its parts on the same object, since the parts add
    // to what build made. Two frames follow, so that work put off to the first updates is done
    // before a test looks at the cells.
    engine::GameObject* BuildPage() {
        const HomePageContent* shop = HomePageContent::Of(HomePageEnum::Shop);
        EXPECT_TRUE(shop && shop->build);
        engine::RectTransform* page = engine::UI::CreateObject("pageShop", ui()->transform());
        shop->build(page->gameObject());
        for (const auto& part : shop->parts) part(page->gameObject());
        Frames(2);
        return page->gameObject();
    }
};

TEST_F(CoinShopWindowTest, TheCashSectionDrawsEveryPackAndATapBuysItWithTheDoubleBonus) {
    engine::GameObject* page = BuildPage();
    auto* cash = page->GetComponentInChildren<CoinShopCashPanel>();
    ASSERT_NE(cash, nullptr);
    // The list has to be in the cache before the message goes out: the message carries only a
    // bool, so the cells can take their packs from nowhere else. The flag beside 60 marks the
    // bonus as still open, which shows the frame and "+60".
    ShopCache::Instance()->cashData = std::vector<CashShopData>{{60, true}, {330, false}, {700, false},
                                                                {1500, false}, {4000, false}, {8500, false}};
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RequestCashInfoComplete, MsgData(true));
    ASSERT_EQ(cash->cells.size(), 6u);
    EXPECT_EQ(cash->cells[0]->num->text(), "60");
    EXPECT_TRUE(cash->cells[0]->frame->activeSelf());
    EXPECT_EQ(cash->cells[0]->extra->text(), "+60");
    EXPECT_FALSE(cash->cells[1]->frame->activeSelf());
    EXPECT_TRUE(cash->cells[2]->hot->activeSelf());   // "hot"
    EXPECT_FALSE(cash->cells[0]->hot->activeSelf());  // "null"

    // The balance of 220 is the starting 100 plus the 60 of the pack plus its bonus of 60.
    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(
                                         R"({"code":"200","success":"true","data":{"current_coin":1000,"current_cash":220}})"));
    // The click only starts the store purchase. Nothing is recorded until StorePays reports the
    // payment, and nothing is granted until the server answers.
    cash->cells[0]->OnClick();
    ASSERT_TRUE(SDKManager::purchasing);
    StorePays("vantoril.shooting.free.game.android.cash.1", "GPA.7");
    ASSERT_EQ(Pending(), 1u);
    // The record already holds pack and bonus together, 60 + 60 = 120, before the server has
    // confirmed anything.
    EXPECT_EQ(UserData::GetInstance()->purchaseRecordList->list[0].cashNum, 120);
    // Waits for both ends of the purchase: the record is dropped once the server has answered, and
    // the reward window has entered.
    ASSERT_TRUE(Until([&] { return Pending() == 0 && Entered(UIWindowName::AddCurrency, 0.1f); }));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 220);
    EXPECT_FALSE(cash->cells[0]->frame->activeSelf());  // the bonus is used up
}

TEST_F(CoinShopWindowTest, LoggedOutTheCashSectionAsksForNoListAndOffersTheLogin) {
    HttpNetWork::isLogin = false;
    int asked = 0, relogin = 0;
    // Both listeners are in place before the page is built, because a request sent during the
    // build would otherwise go uncounted.
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_RequestCashInfo,
                                         funmsg(this, "ask", [&asked](const MsgData&) { ++asked; }));
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_ReLogin,
                                         funmsg(this, "relogin", [&relogin](const MsgData&) { ++relogin; }));
    engine::GameObject* page = BuildPage();
    EXPECT_EQ(asked, 0);
    engine::GameObject* login = Child(page, "btnLogin");
    ASSERT_NE(login, nullptr);
    // Checks the whole parent chain, so a button inside a hidden panel would not pass.
    EXPECT_TRUE(login->activeInHierarchy());
    Press(page, "btnLogin");
    EXPECT_EQ(relogin, 1);
}

TEST_F(CoinShopWindowTest, TheSectionWaitingInGotoPageIsScrolledToOnceAndThenForgotten) {
    HomePage::shopGotoPage = ShopPageEnum::Coin;
    engine::GameObject* page = BuildPage();
    auto* shop = page->GetComponent<CoinShopWindow>();
    // The first showing starts at the section at once: the coin packs lie at the bottom.
    EXPECT_FLOAT_EQ(shop->scroll->verticalNormalizedPosition(), 0.0f);
    // No offer shown: the cash packs head the page; the chest packs lie between.
    EXPECT_FLOAT_EQ(shop->cashPos, 1.0f);
    // The scroll position runs from 1 at the top to 0 at the bottom, so a section in between lies
    // strictly inside that range.
    EXPECT_GT(shop->boxPos, 0.0f);
    EXPECT_LT(shop->boxPos, 1.0f);
    // Both lists answered: the jump, then the section is forgotten.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RequestHotInfoComplete, MsgData(true));
    // The section is kept until this second answer, since either list can change the page's height
    // and so move the target.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RequestHalloweenBoxInfoComplete, MsgData(true));
    Frames(20);
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Normal);
    EXPECT_NEAR(shop->scroll->verticalNormalizedPosition(), 0.0f, 0.01f);

    // Asked again while it shows: it tweens to the cash section in 0.2 s.
    HomePage::shopGotoPage = ShopPageEnum::Cash;
    // The section is forgotten as soon as the tween starts, not when it ends, so the check needs
    // no frame in between.
    HomePageContent::Of(HomePageEnum::Shop)->showAgain(page);
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Normal);
    // At 60 frames a second, 15 frames are 0.25 s, just past the 0.2 s of the tween.
    Frames(15);
    EXPECT_NEAR(shop->scroll->verticalNormalizedPosition(), shop->cashPos, 0.01f);
}

TEST_F(CoinShopWindowTest, ACoinPackIsPaidAtItsConfiguredPriceAndGrantedByTheServersBalances) {
    engine::GameObject* page = BuildPage();
    auto* coins = page->GetComponentInChildren<CoinShopCoinPanel>();
    ASSERT_NE(coins, nullptr);
    ASSERT_GE(coins->cells.size(), 3u);
    // Pack 3 costs 100 cash: the button waits for the balance.
    UserData::GetInstance()->SetCash(99, true);
    // Lets a frame pass between the change of balance and the check, so a button refreshed in an
    // update has caught up. 99 and 100 are the two sides of the price.
    Frame();
    EXPECT_FALSE(coins->cells[2]->btnBuy->interactable());
    UserData::GetInstance()->SetCash(100, true);
    Frame();
    EXPECT_TRUE(coins->cells[2]->btnBuy->interactable());

    // 13000 is the starting 1000 plus the 12000 coins of the pack, and the cash is 100 - 100 = 0.
    // The window below shows the difference, 12000, not the new balance.
    server.SetReply("purchase/coin", FakeGameServer::Reply::Json(
                                         R"({"code":"200","success":"true","data":{"current_coin":13000,"current_cash":0}})"));
    coins->cells[2]->OnClick();
    ASSERT_TRUE(Until([] { return UserData::GetInstance()->GetCoin() == 13000; }));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 0);
    ASSERT_TRUE(Entered(UIWindowName::AddCurrency));
    EXPECT_EQ(Win<AddCurrencyWindow>(UIWindowName::AddCurrency)->AddNum, 12000);

    // Short of cash: to the shop's cash section instead, nothing asked.
    const size_t asked = server.Received().size();
    // The first purchase left 0 cash, so the same cell is now too dear. The direct call passes by
    // the disabled button, which shows that the click handler checks the balance itself.
    coins->cells[2]->OnClick();
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Cash);
    EXPECT_EQ(server.Received().size(), asked);
}

}  // namespace
