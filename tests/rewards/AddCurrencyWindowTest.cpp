// The "+N" pop-up: its amount, the counter it rolls, its own coin flight only, and its close.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "rewards/AddCurrencyWindow.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowTestSupport.h"

namespace {

using M = MessageDefine;

// Opens the pop-up through the window system and notes, in order of arrival, the messages it
// causes.
class AddCurrencyWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Route(UIWindowName::AddCurrency, WindowRegistry::DefaultPath(UIWindowName::AddCurrency));
        Build();
        // Both counters are listened to, so a pop-up that rolled the wrong one, or both, would
        // show in the list.
        for (const char* id : {M::Msg_CoinStartChange, M::Msg_CashStartChange, M::Msg_RewardAnimOver})
            UnsafeMsgCenter::Instance().Register(id, funmsg(this, id, [this, id](const MsgData&) {
                                                     heard.push_back(id);
                                                 }));
    }
    void TearDown() override {
        // The listeners capture this fixture, so they are dropped before it is taken down.
        UnsafeMsgCenter::Instance().Dispose();
        WindowTest::TearDown();
    }
    AddCurrencyWindow* Pop(CurrencyAnimType type, int amount) {
        // The type and amount are set in the callback given to Show(). The wait for DidEnter then
        // makes sure that the entry is finished before a test looks at the window.
        ui()->Show(UIWindowName::AddCurrency, true, [type, amount](BaseWindow* w) {
            static_cast<AddCurrencyWindow*>(w)->Set(type, amount);
        });
        EXPECT_TRUE(RunUntil([&] {
            auto* w = Win<AddCurrencyWindow>(UIWindowName::AddCurrency);
            return w && w->CurState() == UIWindowState::DidEnter;
        }));
        return Win<AddCurrencyWindow>(UIWindowName::AddCurrency);
    }
    // Allows 15 seconds for the flight and the closing; false means the window was still showing
    // at the end.
    bool Closed() { return RunUntil([&] { return !ui()->IsWindowInShowing(UIWindowName::AddCurrency); }, 15.0f); }

    std::vector<std::string> heard;
};

TEST_F(AddCurrencyWindowTest, ShowsTheAmountRollsOnlyItsCounterAndClosesAfterTheLastCoin) {
    // Zero is shown as "0", and larger amounts get a comma between groups of three digits.
    struct Case {
        CurrencyAnimType type;
        int amount;
        const char* text;
        const char* counter;
    } cases[] = {{CurrencyAnimType::Coin, 0, "0", M::Msg_CoinStartChange},
                 {CurrencyAnimType::Cash, 1234567, "1,234,567", M::Msg_CashStartChange}};
    AddCurrencyWindow* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        heard.clear();
        AddCurrencyWindow* w = Pop(c.type, c.amount);
        if (!first) first = w;
        EXPECT_EQ(w, first);  // the cached window is reused, with a full flight again
        EXPECT_EQ(w->currency->text(), c.text);
        EXPECT_TRUE(w->Flying());
        ASSERT_TRUE(Closed());
        // Two more frames let messages sent around the closing arrive before the list is compared.
        Frames(2);
        // The comparison is exact: one counter message, then the end message, with no repeats and
        // no other counter.
        EXPECT_EQ(heard, (std::vector<std::string>{c.counter, M::Msg_RewardAnimOver}));
    }
}

TEST_F(AddCurrencyWindowTest, AnotherScreensCoinsDoNotCloseItAndAFlightThatNeverEndsDoesNotKeepItUp) {
    AddCurrencyWindow* w = Pop(CurrencyAnimType::Coin, 50);
    // Another screen's flight ends while this one's coins are in the air.
    UnsafeMsgCenter::Instance().RunListener(M::Msg_AllArrive);
    Frame();
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::AddCurrency));
    EXPECT_TRUE(w->Flying());
    ASSERT_TRUE(Closed());

    // The coins are hidden before they land: the pop-up closes by itself all the same.
    heard.clear();
    w = Pop(CurrencyAnimType::Cash, 7);
    // With the callback removed and the coins' object inactive, the flight cannot report its end,
    // so the closing has to come from the window itself.
    w->anim->onAllArrive = nullptr;
    w->anim->gameObject()->SetActive(false);
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::AddCurrency));
    ASSERT_TRUE(Closed());
    Frames(2);
    // Only the last message matters here: the end is announced even without a landing.
    EXPECT_EQ(heard.back(), M::Msg_RewardAnimOver);
}

TEST_F(AddCurrencyWindowTest, TheBackKeyDoesNothing) {
    Pop(CurrencyAnimType::Coin, 10);
    ui()->OnBackPress();
    // A frame passes first, so that a close started by the key would have a chance to take effect.
    Frame();
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::AddCurrency));
}

}  // namespace
