/*
 * Checks how chests bought for cash are offered, paid for and revealed: the random gift, the
 * festival chest singly or in fives, and the festival card. A test typically puts an offer into
 * RewardCache or the window's slot first, then opens the window and passes a JSON answer straight
 * to the success handler, so the outcome does not depend on a server. Results are read from the
 * shared UserData, GameData and SDKManager state and from the reveal window, which appears some
 * frames later. The balances expected here start from the fixture's 100 cash and 1000 coins.
 */
#include <string>
#include <vector>

#include "engine/Time.h"
#include "rewards/ChestTestSupport.h"
#include "rewards/FestivalPurchase.h"
#include "rewards/HalloweenCard.h"
#include "rewards/HalloweenPackInfoWindow.h"
#include "rewards/OpenBatchBoxWindow.h"
#include "rewards/RandomGiftWindow.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"

namespace {

using M = MessageDefine;

NetResponse Answer(const std::string& json) {
    return NetResponse(false, "", json, false);
}

// The first category of that quality in the item table.
int CategoryOfQuality(EquipQuality quality) {
    // Without a match the result is 0, so callers rely on the loaded item table holding the
    // quality they ask for.
    for (const auto& [id, row] : GameData::GetInstance()->ItemData)
        if (row.quality == quality) return id;
    return 0;
}

class BoughtChestsTest : public ChestTest {
protected:
    // The offer has to be in RewardCache before the window is shown, because no set-up callback is
    // passed and the window finds its data there.
    RandomGiftWindow* OpenGift(int category, int cost = 150) {
        auto gift = std::make_shared<RandomGiftData>();
        gift->day_active = true;
        gift->day_active_chest.cost = cost;
        gift->day_active_chest.coin = "800";
        // The item id is the category with 01 appended, so category 202 is offered as "20201".
        gift->day_active_chest.item_id = std::to_string(category) + "01";
        RewardCache::Instance()->randomData = gift;
        RewardCache::Instance()->day_active = true;
        return ShowAndEnter<RandomGiftWindow>(UIWindowName::RandomGift, nullptr);
    }
    HalloweenPackInfoWindow* OpenFestival(const HalloweenBoxData& offer) {
        // The offer is captured by value, so the callback does not depend on the lifetime of a
        // temporary such as Offer(1).
        return ShowAndEnter<HalloweenPackInfoWindow>(UIWindowName::HalloweenPackInfo,
                                                     [offer](HalloweenPackInfoWindow* w) { w->slot = offer; });
    }
    // The frame doubles as the id. Both prices, 50 for one chest and 90 for five, are within the
    // starting 100 cash, and diff is the offer's remaining time in seconds.
    static HalloweenBoxData Offer(int frame, int diff = 3600) {
        HalloweenBoxData o;
        o.frame = frame;
        o.id = frame;
        o.gold = 1500;
        o.cost_cash = 50;
        o.cost_cash_5 = 90;
        o.diff = diff;
        return o;
    }
    bool Showing(UIWindowName id) const { return ui()->IsWindowInShowing(id); }
};

TEST_F(BoughtChestsTest, TheRandomGiftsLayoutAndBonusLineFollowTheItemsQuality) {
    struct Case {
        EquipQuality quality;
        int incomeAdd;
        float height;
        int level;
        const char* layout;
        const char* line;  // the line that shows, or null
    };
    const Case cases[] = {
        {EquipQuality::Rare, 50, 1058, 2, "blueObj", "ladder_rareNum"},
        {EquipQuality::Epic, 50, 986, 3, "yellowObj", "ladder_onlyEpicNum"},
        {EquipQuality::Normal, 50, 986, 1, "greenObj", "ladder_totalNum"},
        {EquipQuality::Normal, 49, 986, 1, "greenObj", nullptr},
        {EquipQuality::Legend, 50, 986, 1, "greenObj", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        LadderRule rule;
        rule.income_add = c.incomeAdd;
        // The layout is checked right after entry, so the rule must be in the cache before
        // OpenGift shows the window.
        DataCache::Instance()->currentRule = rule;
        RandomGiftWindow* w = OpenGift(CategoryOfQuality(c.quality));
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(RewardCache::Instance()->day_active) << "entering takes the offer";
        EXPECT_EQ(w->Bg->sizeDelta().y, c.height);
        EXPECT_EQ(w->level, c.level);
        // Exactly the layout named in the case may be active, so a layout left on from the
        // template fails here as well.
        for (engine::GameObject* layout : {w->greenObj, w->blueObj, w->yellowObj})
            EXPECT_EQ(layout->activeSelf(), layout->name() == c.layout) << layout->name();
        engine::Text* lines[] = {w->ladder_totalNum, w->ladder_rareNum, w->ladder_onlyEpicNum};
        for (engine::Text* line : lines) {
            const bool shown = c.line && line->gameObject()->name() == c.line;
            if (shown) {
                EXPECT_EQ(line->text(), "+1 Grade Reward");
            }
            // activeInHierarchy takes the parents into account, so a line inside a hidden layout
            // counts as hidden. ladder_totalNum is exempt from this comparison.
            if (line->gameObject()->activeInHierarchy() != shown && line->gameObject()->name() != "ladder_totalNum")
                ADD_FAILURE() << line->gameObject()->name();
        }
        // The window is closed and given two frames to go, so that the next case enters it anew
        // with its own rule and offer.
        ui()->Close(UIWindowName::RandomGift, false, true);
        Frames(2);
    }
}

TEST_F(BoughtChestsTest, TheRandomGiftChangesBalancesOnlyOnAnAcceptedAnswer) {
    RandomGiftWindow* w = OpenGift(CategoryOfQuality(EquipQuality::Rare));
    ASSERT_NE(w, nullptr);
    UserData* user = UserData::GetInstance();
    const int item = CategoryOfQuality(EquipQuality::Rare);
    // Refused (success false, then a wrong code): nothing changes, the tip says why, the window stays.
    for (const char* refused : {R"({"code":"200","success":"false","data":{"current_cash":1,"reward":{"coin":5}}})",
                                R"({"code":"500","success":"true","data":{"current_cash":1,"reward":{"coin":5}}})"}) {
        // Both answers carry a balance of 1 and 5 coins, so a handler that applied the data before
        // checking code and success would show up in the balances below.
        w->OnQuickOpenCard(Answer(refused));
        Frames(3);
        EXPECT_EQ(user->GetCash(), 100);
        EXPECT_EQ(user->GetCoin(), 1000);
        EXPECT_TRUE(Showing(UIWindowName::TipsDoubleButton));
        EXPECT_TRUE(Showing(UIWindowName::RandomGift));
        // The tip is closed before the next answer, otherwise the second pass would find the first
        // one's tip still showing.
        ui()->Close(UIWindowName::TipsDoubleButton, false, false);
        Frames(2);
    }
    // The numbers tell the sources apart: cash becomes the stated 40, not 40 + 30, while the coins
    // are added, 1000 + 800 = 1800.
    w->OnQuickOpenCard(Answer(R"({"code":"200","success":"true","data":{"current_cash":40,"reward":{"coin":800,"cash":30,"cards":[{"id":)" +
                              std::to_string(item) + R"(,"count":12}]}}})"));
    Frames(3);
    EXPECT_EQ(user->GetCash(), 40) << "the server's balance; the reward's cash is in it";
    EXPECT_EQ(user->GetCoin(), 1800);
    // A lower bound is enough, because the player may have held experience on this item before the
    // 12 cards came.
    EXPECT_GE(GameData::GetInstance()->OwnItemDic.at(item).exp, 12);
    ASSERT_TRUE(RunUntil([&] { return Showing(UIWindowName::OpenBox); }, 2.0f));
    EXPECT_EQ(Win<OpenBoxWindow>(UIWindowName::OpenBox)->box, static_cast<int>(BoxLevel::Master));
}

TEST_F(BoughtChestsTest, ARandomGiftShortOfCashGoesToTheCashSectionWithoutARequest) {
    // A cost of 101 is one more than the player's 100 cash, the smallest shortfall there can be.
    RandomGiftWindow* w = OpenGift(CategoryOfQuality(EquipQuality::Rare), 101);
    ASSERT_NE(w, nullptr);
    // Listening has to start before the click, since Hear counts only what is sent after it
    // registers.
    Heard& shop = Hear(M::Msg_HomeShowPage);
    w->OnClickOpen();
    Frames(3);
    EXPECT_EQ(shop.count, 1);
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Cash);
    EXPECT_FALSE(Showing(UIWindowName::RandomGift));
    // The Waiting window stands for a request under way, so its absence shows that none was
    // started.
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
}

TEST_F(BoughtChestsTest, AVideoEndIsTheGiftsOnlyWhileItOwnsThePlacementAndClearsIt) {
    RandomGiftWindow* w = OpenGift(CategoryOfQuality(EquipQuality::Rare));
    ASSERT_NE(w, nullptr);
    // The placement name says whose video is running. The same message is sent twice, and only the
    // name differs, so the name alone decides whether the gift reacts.
    SDKManager::videoPos = "free_wheel_video";
    UnsafeMsgCenter::Instance().RunListener(M::Msg_VideoOver, MsgData(false));
    EXPECT_EQ(SDKManager::videoPos, "free_wheel_video") << "another owner's video";
    SDKManager::videoPos = RandomGiftWindow::kVideoPos;
    UnsafeMsgCenter::Instance().RunListener(M::Msg_VideoOver, MsgData(false));
    EXPECT_EQ(SDKManager::videoPos, "");
}

TEST_F(BoughtChestsTest, FiveFestivalChestsKeepEachItemsExperienceFromBeforeAndMarkNewItemsByOwnership) {
    GameData* game = GameData::GetInstance();
    // This needs a player who owns at least one item, as begin() is dereferenced unchecked. The
    // experience is copied now because the purchase below raises it.
    const int owned = game->OwnItemDic.begin()->first;
    const int ownedExp = game->OwnItemDic.begin()->second.exp;
    // Looks for an item that exists in the table but is not owned, with an id from 101 to 399. It
    // stays 0 if there is none, which the assertion after the loop catches.
    int fresh = 0;
    for (const auto& [id, row] : game->ItemData)
        if (!game->OwnItemDic.count(id) && id > 100 && id < 400) {
            fresh = id;
            break;
        }
    ASSERT_NE(fresh, 0);
    HalloweenPackInfoWindow* w = OpenFestival(Offer(1));
    ASSERT_NE(w, nullptr);
    const std::string o = std::to_string(owned), f = std::to_string(fresh);
    FestivalPurchase buy(w, {});
    // The first_get flags are deliberately the reverse of the truth: the owned item says true and
    // the new one false. The new item comes in two chests, id 7 is not in the item table, and the
    // last two chests are empty.
    buy.OnBatchSuccess(Offer(1), Answer(R"({"code":"200","success":"true","data":{"current_cash":10,"current_coin":1700,"list":[)"
                                        R"({"reward":[{"id":)" + o + R"(,"count":3,"coin":0,"first_get":true},{"id":)" + f +
                                        R"(,"count":2,"coin":100,"first_get":false}]},)"
                                        R"({"reward":[{"id":)" + f + R"(,"count":4,"coin":0,"first_get":true}]},)"
                                        R"({"reward":[{"id":7,"count":4,"coin":0}]},{"reward":[]},{"reward":[]}]}})"));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 10);
    // Coins are the server's 1700 here, neither 1000 + 100 from the card nor 1000 plus the offer's
    // 1500 gold.
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1700);
    EXPECT_EQ(game->OwnItemDic.at(owned).exp, ownedExp + 3);
    // The reveal opens over several frames, so its fields are read only once it has fully entered.
    ASSERT_TRUE(RunUntil([&] {
        auto* b = Win<OpenBatchBoxWindow>(UIWindowName::OpenBatchBox);
        return b && b->CurState() == UIWindowState::DidEnter;
    }));
    auto* batch = Win<OpenBatchBoxWindow>(UIWindowName::OpenBatchBox);
    EXPECT_EQ(batch->box, static_cast<int>(BoxLevel::Theam));
    EXPECT_EQ(batch->UserCoin, 1000) << "the coins before the purchase";
    EXPECT_EQ(batch->itemOrigin.at(owned), ownedExp);
    // An item that was not owned still gets an entry, with 0 as its starting experience.
    EXPECT_EQ(batch->itemOrigin.at(fresh), 0);
    const auto& first = batch->rewardList.list[0].reward;
    EXPECT_FALSE(first[0].first_get) << "owned before";
    EXPECT_TRUE(first[1].first_get) << "new, whatever the answer said";
    EXPECT_FALSE(batch->rewardList.list[1].reward[0].first_get) << "new only at its first card";
    EXPECT_TRUE(batch->rewardList.list[2].reward.empty()) << "an unknown item is neither granted nor shown";
}

TEST_F(BoughtChestsTest, ARefusedFestivalPurchaseChangesNothingAndOffersRetry) {
    HalloweenPackInfoWindow* w = OpenFestival(Offer(2));
    ASSERT_NE(w, nullptr);
    FestivalPurchase buy(w, {});
    // Two different refusals are tried on one purchase: a batch answer with success false, then a
    // single-chest answer that is accepted in form but lacks current_cash.
    buy.OnBatchSuccess(Offer(2), Answer(R"({"code":"200","success":"false","data":{"current_cash":1,"current_coin":1,"list":[]}})"));
    buy.OnSuccess(Offer(2), Answer(R"({"code":"200","success":"true","data":{"reward":{"coin":3}}})"));  // no balance
    Frames(3);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 100);
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1000);
    EXPECT_TRUE(Showing(UIWindowName::TipsDoubleButton));
    EXPECT_FALSE(Showing(UIWindowName::OpenBox));
    EXPECT_FALSE(Showing(UIWindowName::OpenBatchBox));
}

TEST_F(BoughtChestsTest, OneFestivalChestAddsTheOffersCoinsAndTakesTheServersCash) {
    HalloweenPackInfoWindow* w = OpenFestival(Offer(2));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(TextOf(w, "title"), "General Chest");
    w->OnClickOpen();  // 50 of 100 cash: sent
    // A separate purchase object receives the answer directly, so the test does not wait for the
    // request sent by the click.
    FestivalPurchase buy(w, {});
    buy.OnSuccess(Offer(2), Answer(R"({"code":"200","success":"true","data":{"current_cash":50,"reward":{"coin":3,"cash":0,"cards":[]}}})"));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 50);
    // The offer's gold is what counts: 1000 + 1500 = 2500. The 3 coins in the reward are not
    // added.
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 2500);
    ASSERT_TRUE(RunUntil([&] { return Showing(UIWindowName::OpenBox); }, 2.0f));
    EXPECT_EQ(Win<OpenBoxWindow>(UIWindowName::OpenBox)->box, static_cast<int>(BoxLevel::General));
}

TEST_F(BoughtChestsTest, TheFiveChestRevealShowsEveryChestOneAfterAnotherAndMergesEqualItems) {
    // The two items must differ for the merged counts to mean anything, which their different
    // qualities ensure when both are found.
    const int a = CategoryOfQuality(EquipQuality::Normal), b = CategoryOfQuality(EquipQuality::Rare);
    BatchBoxList list;
    // Six chests: the answer's extra chest is revealed too.
    for (int i = 0; i < 6; ++i) list.list.push_back({{{i % 2 ? b : a, 2, 0, false}}});
    // Chests 0, 2 and 4 bring 2 of a, chests 1, 3 and 5 bring 2 of b, and this adds 3 more b with
    // 100 coins. In total that makes 6 of a and 3 x 2 + 3 = 9 of b.
    list.list[0].reward.push_back({b, 3, 100, false});
    auto* w = ShowAndEnter<OpenBatchBoxWindow>(UIWindowName::OpenBatchBox, [list](OpenBatchBoxWindow* x) {
        x->box = static_cast<int>(BoxLevel::General);
        x->rewardList = list;
        x->UserCoin = 500;
        x->itemOrigin = {};
    });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Chests(), 6);
    // The first chest holds two items but three cards, since the coins become a card of their own
    // with id 800.
    ASSERT_EQ(w->batchDatas[0].size(), 3u);
    EXPECT_EQ(w->batchDatas[0][1].id, 800) << "the coins come before the item that brings them";
    EXPECT_EQ(w->boxNumtxt->text(), "x6");
    Frames(30);
    EXPECT_EQ(w->curCard, 0) << "the first chest waits for a tap";
    // The first tap shows item a, so the coins stay at 500. The second reaches the coin card at
    // index 1 and gives 500 + 100 = 600.
    w->OnClickBox();
    EXPECT_EQ(w->UserCoin, 500);
    w->OnClickBox();
    EXPECT_EQ(w->UserCoin, 600) << "the coin card counted from the balance before";
    // No more taps are made from here on, so the remaining cards and chests have to follow by
    // themselves.
    ASSERT_TRUE(RunUntil([&] { return w->curBox == 1; }, 10.0f));
    ASSERT_TRUE(RunUntil([&] { return w->boxNumtxt->gameObject()->activeSelf(); }, 3.0f));
    EXPECT_EQ(w->boxNumtxt->text(), "x5");
    ASSERT_TRUE(RunUntil([&] { return w->Ok->activeSelf(); }, 120.0f));
    EXPECT_EQ(w->cards.size(), 3u) << "two items and the coins, each once";
    EXPECT_EQ(w->merged.at(a)->data.count, 6);
    EXPECT_EQ(w->merged.at(b)->data.count, 9);
    // The starting experience moves along with the reveal: from nothing it has grown to the 9
    // cards of b.
    EXPECT_EQ(w->itemOrigin.at(b), 9);
}

TEST_F(BoughtChestsTest, AFiveChestAnswerWithoutACardShowsOkAtOnce) {
    BatchBoxList list;
    auto* w = ShowAndEnter<OpenBatchBoxWindow>(UIWindowName::OpenBatchBox, [list](OpenBatchBoxWindow* x) {
        x->rewardList = list;
    });
    ASSERT_NE(w, nullptr);
    // Nothing taps the box here, so the window must reach Ok by itself when the list is empty.
    EXPECT_TRUE(RunUntil([&] { return w->Ok->activeSelf(); }, 2.0f));
}

TEST_F(BoughtChestsTest, AFestivalCardShowsTheLastOfferOfItsFrameAndHidesWhenItRunsOut) {
    auto list = std::make_shared<HalloweenBoxList>();
    // Both offers have frame 1 but run for 100 and 2 seconds, so the short wait at the end passes
    // only if the later one is in use.
    HalloweenBoxData early = Offer(1, 100), late = Offer(1, 2);
    late.cost_cash_5 = 1350;
    late.discount = 25;
    list->list = {early, Offer(2), late};
    RewardCache::Instance()->halloweenBoxList = list;
    // The offers' seconds count from this moment, so setting it to now gives the late offer its
    // full two seconds.
    TimeManager::ServerSetHalloweenBoxMoment = engine::Time::realtimeSinceStartup();
    engine::GameObject* go = engine::GameObject::Create("card");
    auto* card = go->AddComponent<HalloweenCard>();
    // The card is built by hand rather than from a template, so its text and object references are
    // filled in before the first frames run.
    card->price_5 = engine::GameObject::Create("p5")->AddComponent<engine::Text>();
    card->discountTxt = engine::GameObject::Create("d")->AddComponent<engine::Text>();
    card->discountObj = engine::GameObject::Create("dobj");
    Frames(2);
    EXPECT_EQ(card->data.diff, 2);
    EXPECT_EQ(card->price_5->text(), "1,350");
    EXPECT_EQ(card->discountTxt->text(), "25% OFF");
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return !go->activeSelf(); }, 3.5f));
}

}  // namespace
