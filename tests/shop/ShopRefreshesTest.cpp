// The shop's background refreshes: the cash packs and the chest packs.
#include <gtest/gtest.h>

#include "net/BackgroundDownloadTestSupport.h"
#include "engine/Time.h"
#include "shell/TimeManager.h"
#include "shop/ShopCache.h"

namespace {

class ShopRefreshesTest : public BackgroundDownloadTest {
protected:
    // The base setup comes first, since the watch is added to its message recorder.
    void SetUp() override {
        BackgroundDownloadTest::SetUp();
        messages.Watch(Done(M::Msg_RequestHotInfo));
    }
};

TEST_F(ShopRefreshesTest, EachRefreshAnswersItsCompletionMessageWithTheCacheFilled) {
    ShopCache* shop = ShopCache::Instance();
    // Each entry pairs a request message with a test of its own cache: six cash packs, three card
    // packs and three offers.
    ExpectEachAnswersWithTheCacheFilled({
        {M::Msg_RequestCashInfo, [&] { return shop->cashData && shop->cashData->size() == 6; }},
        {M::Msg_RequestCardInfo, [&] { return shop->cardData && shop->cardData->size() == 3; }},
        {M::Msg_RequestHotInfo, [&] { return shop->specialDataList && shop->specialDataList->list.size() == 3; }},
    });
}

TEST_F(ShopRefreshesTest, LoggedOutRequestsAnswerFalseAtOnceWithoutReadingAnything) {
    // Each pair names the request and the source that must stay unread.
    ExpectLoggedOutAnswersFalseWithoutReading(
        {{M::Msg_RequestCashInfo, "purchase"}, {M::Msg_RequestCardInfo, "card"}, {M::Msg_RequestHotInfo, "special"}});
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
    // One default card is enough to count as a filled cache. The first request is answered from
    // it, the second gets false although the cache is still there, so the cache does not stand in
    // for a login.
    ShopCache::Instance()->cardData = std::vector<ShopCardsData>(1);
    Send(M::Msg_RequestCardInfo);
    HttpNetWork::isLogin = false;
    Send(M::Msg_RequestCardInfo);
    // No frame runs between the requests and this check, so both answers were given within Send.
    EXPECT_EQ(messages.Bools(Done(M::Msg_RequestCardInfo)), (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Resources::LoadCount("json/card"), 0);
}

}  // namespace

TEST_F(ShopRefreshesTest, OffersOfUnknownItemsAreDroppedAndTheCountdownStartsAtTheArrival) {
    Answer("special", R"({"code":"200","success":"true","data":{"list":[{"item_id":999,"identifier":"a"},)"
                      R"({"item_id":112,"identifier":"b","reset_time":60}]}})");
    // Moves the clock off zero: a countdown start left at 0 would then be about 2 seconds out, far
    // over the 0.01 allowed.
    engine::Engine::RunFor(2.0f);
    Send(M::Msg_RequestHotInfo);
    const auto& offers = ShopCache::Instance()->specialDataList;
    ASSERT_TRUE(offers);
    ASSERT_EQ(offers->list.size(), 1u);
    EXPECT_EQ(offers->list[0].identifier, "b");
    EXPECT_NEAR(TimeManager::ServerSetSpecialMoment, engine::Time::realtimeSinceStartup(), 0.01);
}
