// The short-balance prompts: Go jumps to its shop section once the prompt has closed; Close never does.
#include <gtest/gtest.h>

#include "rewards/AddCurrencyWindow.h"
#include "shop/CurrencyPromptWindows.h"
#include "ShopTestSupport.h"

namespace {

using CurrencyPromptWindowsTest = ShopTest;

// Each prompt is shown twice, left first by Go and then by Close. The second showing reuses the
// cached window, so a jump still remembered from the first would fire on Close and be caught.
TEST_F(CurrencyPromptWindowsTest, GoJumpsToTheSectionAfterClosingAndALaterCloseDoesNot) {
    struct Case {
        UIWindowName id;
        ShopPageEnum section;
    } cases[] = {{UIWindowName::GotoCoinShop, ShopPageEnum::Coin}, {UIWindowName::GotoCashShop, ShopPageEnum::Cash}};
    std::vector<HomePageEnum> pages;
    bool promptUpAtJump = false;
    UIWindowName current = UIWindowName::None;
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_HomeShowPage,
                                         funmsg(this, "page", [&](const MsgData& d) {
                                             pages.push_back(std::any_cast<HomePageEnum>(d));
                                             // Stays true once set, so a jump made while either
                                             // prompt was still up fails the check even if later
                                             // ones are in order.
                                             promptUpAtJump = promptUpAtJump || Showing(current);
                                         }));
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.id));
        pages.clear();
        // Set before the prompt is shown, because the listener reads it at the moment of the jump.
        current = c.id;
        // Cleared for each case, so the section found afterwards can only come from this press.
        HomePage::shopGotoPage = ShopPageEnum::Normal;
        ui()->Show(c.id);
        ASSERT_TRUE(Entered(c.id));
        Press(Win<BaseWindow>(c.id)->gameObject(), "btnGoto");
        ASSERT_TRUE(Gone(c.id));
        EXPECT_FALSE(promptUpAtJump);  // the prompt is gone before Home switches pages
        // Comparing the whole list checks the page and also that the jump was sent exactly once.
        EXPECT_EQ(pages, (std::vector<HomePageEnum>{HomePageEnum::Shop}));
        EXPECT_EQ(HomePage::shopGotoPage, c.section);

        // Shown again from the cache and closed: no second jump.
        pages.clear();
        ui()->Show(c.id);
        ASSERT_TRUE(Entered(c.id));
        Press(Win<BaseWindow>(c.id)->gameObject(), "btnClose");
        ASSERT_TRUE(Gone(c.id));
        // Gives a late message three more frames to arrive; checked at once, the empty list would
        // prove little.
        Frames(3);
        EXPECT_TRUE(pages.empty());
    }
}

TEST_F(CurrencyPromptWindowsTest, TheCashPromptClosesOnBackOnceEnteredAndItsVideoWaitsForAVideo) {
    ui()->Show(UIWindowName::CashNotEnough);
    ASSERT_TRUE(Entered(UIWindowName::CashNotEnough));
    auto* w = Win<CashNotEnoughWindow>(UIWindowName::CashNotEnough);
    ASSERT_NE(w->video, nullptr);
    EXPECT_FALSE(w->video->interactable());  // no rewarded video in this build
    ui()->OnBackPress();
    EXPECT_TRUE(Gone(UIWindowName::CashNotEnough));
}

}  // namespace

namespace {

class PromptVideoTest : public ShopTest {
protected:
    void Watched(bool finished) {
        // The payload says only whether the video was watched to its end. Which prompt it belongs
        // to is read from SDKManager::videoPos, so a test sets that first.
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_VideoOver, MsgData(finished));
    }
};

TEST_F(PromptVideoTest, TheCashVideoPaysTheServersBalanceClosesAndShowsTwoOtherPlacementsAreIgnored) {
    server.SetReply("verificationCode", FakeGameServer::Reply::Json(R"({"code":"200","data":{"code":"v1"}})"));
    // 102 is the starting 100 cash plus a reward of 2, the same 2 the reward window shows.
    server.SetReply("reward/freeCoin", FakeGameServer::Reply::Json(
                                           R"({"code":"200","success":"true","data":{"current_coin":1000,"current_cash":102}})"));
    ui()->Show(UIWindowName::CashNotEnough);
    ASSERT_TRUE(Entered(UIWindowName::CashNotEnough));
    auto* w = Win<CashNotEnoughWindow>(UIWindowName::CashNotEnough);
    // Called directly because the button cannot be pressed while no video is available. The click
    // fetches the verification code, and the test waits for it before it ends the video.
    w->OnClickVideo();
    ASSERT_TRUE(Until([] { return HttpNetWork::vertificationCode == "v1"; }));
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    // Another screen's video ends: nothing here.
    SDKManager::videoPos = "duel_video";
    // A finished video under another placement must leave the balance at 100, even with ten frames
    // for a request to go out and be answered.
    Watched(true);
    Frames(10);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 100);
    SDKManager::videoPos = "cash_not_video";
    Watched(true);
    ASSERT_TRUE(Until([] { return UserData::GetInstance()->GetCash() == 102; }));
    ASSERT_TRUE(Entered(UIWindowName::AddCurrency));
    EXPECT_EQ(Win<AddCurrencyWindow>(UIWindowName::AddCurrency)->AddNum, 2);
    EXPECT_TRUE(Gone(UIWindowName::CashNotEnough));
}

TEST_F(PromptVideoTest, AnUnansweredRewardIsRetriedABoundedNumberOfTimesThenAsked) {
    // Every request for the reward is dropped without an answer, so only the retry limit can end
    // the attempts.
    server.SetReply("reward/freeCoin", FakeGameServer::Reply::Drop());
    ui()->Show(UIWindowName::GotoCoinShop);
    ASSERT_TRUE(Entered(UIWindowName::GotoCoinShop));
    SDKManager::videoPos = "coin_not_video";
    Watched(true);
    // Allows 20 s because all the retries have to run out before the question appears.
    ASSERT_TRUE(Entered(UIWindowName::TipsDoubleButton, 20.0f));
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    size_t asked = 0;
    // Counts only the reward requests, as the server's log may hold others; each match adds 1. The
    // total is the first attempt plus kMaxRetries.
    for (const auto& r : server.Received()) asked += r.path.find("reward/freeCoin") != std::string::npos;
    EXPECT_EQ(asked, 1u + CurrencyPromptWindow::kMaxRetries);
    // With no answer from the server, nothing is credited and the starting 1000 coins stand.
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1000);
}

}  // namespace
