// The shop's background refreshes: the cash packs and the chest packs.
#include <gtest/gtest.h>

#include "net/BackgroundDownloadTestSupport.h"
#include "shop/ShopCache.h"

namespace {

using ShopRefreshesTest = BackgroundDownloadTest;

TEST_F(ShopRefreshesTest, EachRefreshAnswersItsCompletionMessageWithTheCacheFilled) {
    ShopCache* shop = ShopCache::Instance();
    ExpectEachAnswersWithTheCacheFilled({
        {M::Msg_RequestCashInfo, [&] { return shop->cashData && shop->cashData->size() == 6; }},
        {M::Msg_RequestCardInfo, [&] { return shop->cardData && shop->cardData->size() == 3; }},
    });
}

TEST_F(ShopRefreshesTest, LoggedOutRequestsAnswerFalseAtOnceWithoutReadingAnything) {
    ExpectLoggedOutAnswersFalseWithoutReading(
        {{M::Msg_RequestCashInfo, "purchase"}, {M::Msg_RequestCardInfo, "card"}});
    EXPECT_FALSE(ShopCache::Instance()->cashData || ShopCache::Instance()->cardData);
}

TEST_F(ShopRefreshesTest, RefusedAnswersAnswerFalseAndKeepTheCache) {
    ExpectRefusedAnswersFalse({
        {M::Msg_RequestCashInfo, "purchase", R"({"code":"200","success":"false","data":[]})"},
        {M::Msg_RequestCardInfo, "card", R"({"code":"200","success":"false","data":[]})"},
    });
    EXPECT_FALSE(ShopCache::Instance()->cashData || ShopCache::Instance()->cardData);
}

TEST_F(ShopRefreshesTest, CachedCardsAnswerAtOnceWhenLoggedInAndFalseWhenNot) {
    ShopCache::Instance()->cardData = std::vector<ShopCardsData>(1);
    Send(M::Msg_RequestCardInfo);
    HttpNetWork::isLogin = false;
    Send(M::Msg_RequestCardInfo);
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestCardInfo)), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Resources::LoadCount("json/card"), 0);
}

}  // namespace
