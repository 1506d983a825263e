// The arena chooser: cards only for the arenas of its list, picks inside the list only and one at a time,
// the way to the coins when the fee is short, the carousel's moves, and the arena list's request.
#include <gtest/gtest.h>

#include "duel/DuelScreensTestSupport.h"
#include "duel/SelectEntryWindow.h"
#include "duel/SingleEntry.h"
#include "shell/HomePageEnum.h"

using Config = OneVsOneGameConfig;

namespace {

// Builds a successful answer with ids from 1 to n, whose fees and prices grow with the id: arena 3
// costs 1500 and has a price of 3000. The tests below count on these numbers.
EntryCondom Arenas(int n) {
    EntryCondom list;
    list.code = "200";
    list.success = "true";
    for (int i = 1; i <= n; ++i) {
        EntryData e;
        e.id = i;
        e.fee = 500 * i;
        e.price = 1000 * i;
        list.data.push_back(e);
    }
    return list;
}

}  // namespace

class SelectEntryWindowTest : public DuelScreensTest {
protected:
    // The list is given to the window through the callback of Show, captured by value so that it
    // stays valid whenever the callback runs. The window is returned once it has entered.
    SelectEntryWindow* Show(const EntryCondom& list) {
        UI()->Show(UIWindowName::SelectEntry, true, [list](BaseWindow* w) {
            if (auto* s = dynamic_cast<SelectEntryWindow*>(w)) s->entryData = list;
        });
        EXPECT_TRUE(StepUntil([] { return Entered(UIWindowName::SelectEntry); }, 5.0f));
        return Win<SelectEntryWindow>(UIWindowName::SelectEntry);
    }
    // Sends the message itself instead of clicking a card, so a test can also pick an id that has
    // no card.
    static void Pick(int arena) {
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ClickEntryCell, MsgData(arena));
    }
};

TEST_F(SelectEntryWindowTest, OnlyTheListsArenasHaveCardsAndAPickOutsideItIsIgnored) {
    // More than the dearest fee of 2000, so a pick in this test is never turned down for lack of
    // coins.
    UserData::GetInstance()->SetCoin(5000, true);
    SelectEntryWindow* w = Show(Arenas(4));
    ASSERT_EQ(w->view->cells.size(), 4u);
    EXPECT_EQ(w->view->cells[3]->data.fee, 2000);
    // The fifth card exists in the view but is switched off, since the list has only four arenas.
    EXPECT_FALSE(w->view->root->GetChild(4)->gameObject()->activeSelf());
    EXPECT_NEAR(w->view->transforms[1]->localScale().x, 0.85f, 1e-4f);
    // Cards lie 800 apart, so the one at index 2 stands at 1600 while the first is current.
    EXPECT_FLOAT_EQ(w->view->transforms[2]->anchoredPosition().x, 1600.0f);

    // A known starting value, so that a pick that was wrongly accepted would show as a change.
    Config::pvpEntry = 1;
    Pick(5);
    Pick(0);
    EXPECT_FALSE(w->enter);
    EXPECT_EQ(Config::pvpEntry, 1);

    Pick(3);
    EXPECT_TRUE(w->enter);
    EXPECT_EQ(Config::pvpEntry, 3);
    EXPECT_EQ(Config::curEntry.fee, 1500);
    Pick(2);
    EXPECT_EQ(Config::pvpEntry, 3) << "one pick until the window resumes";
    ASSERT_TRUE(StepUntil([] { return Showing(UIWindowName::Match); }, 3.0f));
    EXPECT_FALSE(w->GetCanvasGroup()->interactable());
}

TEST_F(SelectEntryWindowTest, AShortBalanceLeadsToTheCoinsAndTheChooserTakesPicksAgain) {
    Record(MessageDefine::Msg_HomeShowPage);
    UserData* user = UserData::GetInstance();
    // Arena 6 costs 500 x 6 = 3000, so 1000 coins are too few.
    user->SetCoin(1000, true);
    SelectEntryWindow* w = Show(Arenas(6));
    user->NoTipJump2Shop = true;
    Pick(6);
    EXPECT_EQ(Count(MessageDefine::Msg_HomeShowPage), 1);
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Coin);
    // The refused pick must release this flag, or the second pick below would be ignored as a
    // repeat.
    EXPECT_FALSE(w->enter);
    // With the flag off, the player is asked through a window instead of being taken straight to
    // the shop page. The log shows that this window was pushed.
    user->NoTipJump2Shop = false;
    engine::LogCapture logs;
    Pick(6);
    RunFor(0.5f);
    EXPECT_TRUE(logs.Contains("PushWindow : GotoCoinShop"));
    EXPECT_FALSE(Showing(UIWindowName::Match));
}

TEST_F(SelectEntryWindowTest, TheCarouselMovesOneCardPerFinishedMoveAndStopsAtItsEnds) {
    SelectEntryWindow* w = Show(Arenas(3));
    EntryView* view = w->view;
    EXPECT_FALSE(view->LeftBtn->activeSelf());
    EXPECT_TRUE(view->RightBtn->activeSelf());
    view->OnClickLeft();
    EXPECT_EQ(view->currentIndex, 0) << "nothing left of the first card";
    view->OnClickRight();
    EXPECT_EQ(view->currentIndex, 1);
    // The index changes at once, but the cards take time to arrive. Positions and scales are read
    // only after the move has ended, and the next move starts only then.
    RunFor(0.5f);
    // Card 0 is now one step left of the current card: (0 - 1) x 800 = -800.
    EXPECT_FLOAT_EQ(view->transforms[0]->anchoredPosition().x, -800.0f);
    EXPECT_NEAR(view->transforms[1]->localScale().x, 1.0f, 1e-4f);

    engine::PointerEventData drag;
    // The distance is measured from where the drag began: 504 - 500 = 4 is too little, 505 - 500 =
    // 5 is enough.
    drag.position = {500, 900};
    view->OnBeginDrag(drag);
    drag.position = {504, 900};
    view->OnDrag(drag);
    EXPECT_EQ(view->currentIndex, 1) << "4 pixels move nothing";
    drag.position = {505, 900};
    view->OnDrag(drag);
    EXPECT_EQ(view->currentIndex, 0) << "5 to the right: the previous card";
    view->OnDrag(drag);
    EXPECT_EQ(view->currentIndex, 0);
    RunFor(0.5f);
    view->OnClickRight();
    RunFor(0.5f);
    view->OnClickRight();
    RunFor(0.5f);
    // The card at index 2 is the last of three, so this click has nowhere to go.
    view->OnClickRight();
    EXPECT_EQ(view->currentIndex, 2);
    EXPECT_FALSE(view->RightBtn->activeSelf());
}

TEST_F(SelectEntryWindowTest, AFailedListIsAskedForThreeTimesBeforeRetryAndAnotherCodeLeadsHome) {
    // Dropped connections make every attempt fail without an answer, which is the case that is
    // tried again.
    server_.SetReply("match/info", FakeGameServer::Reply::Drop());
    SelectEntryWindow* w = Show(Arenas(1));
    w->RequestEntryInfo();
    ASSERT_TRUE(RunUntilNet([] { return Showing(UIWindowName::TipsDoubleButton); }));
    int asked = 0;
    // Other requests may have reached the server too, so only those for the arena list are
    // counted.
    for (const auto& r : server_.TakeReceived())
        if (r.path == FakeGameServer::FullPath("match/info")) ++asked;
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    UI()->CloseAllPopWindow(false, true);
    RunFor(0.5f);

    // The server does answer now, but with another code. That leads to the notice with one button,
    // and its empty data must not wipe the single card already shown.
    server_.SetReply("match/info", FakeGameServer::Reply::Json(R"({"code":"500","success":"false","data":[]})"));
    w->RequestEntryInfo();
    ASSERT_TRUE(RunUntilNet([] { return Showing(UIWindowName::TipsSingleButton); }));
    EXPECT_EQ(w->view->cells.size(), 1u) << "the old list stays";
}
