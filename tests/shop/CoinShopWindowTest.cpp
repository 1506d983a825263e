// The shop page on Home's page 3: its cash cells from the list, a tapped pack bought through the store.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/UI.h"
#include "shell/HomePageContent.h"
#include "shop/CoinShopCashPanel.h"
#include "shop/CoinShopWindow.h"
#include "shop/ShopCache.h"
#include "ShopTestSupport.h"

namespace {

class CoinShopWindowTest : public ShopTest {
protected:
    engine::GameObject* BuildPage() {
        const HomePageContent* shop = HomePageContent::Of(HomePageEnum::Shop);
        EXPECT_TRUE(shop && shop->build);
        engine::RectTransform* page = engine::UI::CreateObject("pageShop", ui()->transform());
        shop->build(page->gameObject());
        Frames(2);
        return page->gameObject();
    }
};

TEST_F(CoinShopWindowTest, TheCashSectionDrawsEveryPackAndATapBuysItWithTheDoubleBonus) {
    engine::GameObject* page = BuildPage();
    auto* cash = page->GetComponentInChildren<CoinShopCashPanel>();
    ASSERT_NE(cash, nullptr);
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

    server.SetReply("purchase/cash", FakeGameServer::Reply::Json(
                                         R"({"code":"200","success":"true","data":{"current_coin":1000,"current_cash":220}})"));
    cash->cells[0]->OnClick();
    ASSERT_TRUE(SDKManager::purchasing);
    StorePays("vantoril.shooting.free.game.android.cash.1", "GPA.7");
    ASSERT_EQ(Pending(), 1u);
    EXPECT_EQ(UserData::GetInstance()->purchaseRecordList->list[0].cashNum, 120);
    ASSERT_TRUE(Until([&] { return Pending() == 0 && Entered(UIWindowName::AddCurrency, 0.1f); }));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 220);
    EXPECT_FALSE(cash->cells[0]->frame->activeSelf());  // the bonus is used up
}

}  // namespace
