/*
 * Buys the aim item through the campaign shop window and checks what it costs, when it is refused
 * and what a retry keeps. The tests open the window, press a button by its name and read the
 * outcome from the player's cash, the HaveAim flag and the messages heard. That state lives in
 * singletons, so the level must be chosen and the play data reset before the window opens.
 */
#include <memory>
#include <string>

#include "CampaignTestSupport.h"
#include "campaign/BuyAimWindow.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "shell/LoadResJason.h"
#include "shell/MessageDefine.h"

using M = MessageDefine;

namespace {

class BuyAimWindowTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        Build();
        engine::GameObject::Create("LoadResJason")->AddComponent<LoadResJason>();
        SingleGameConfig::config = GameData::GetInstance()->LevelDic.at(3);
        SingleGameConfig::GetInstance()->InitCurData();
    }
    void TearDown() override {
        // One test registers its own answer under this name; taking it out here keeps it from
        // reaching the next test.
        engine::Resources::Unregister("json/boolarrow");
        CampaignTest::TearDown();
    }
    BuyAimWindow* OpenShop() { return OpenWindow<BuyAimWindow>(UIWindowName::BuyAim); }
};

struct PriceCase {
    int64_t cash;
    bool buys;
};

TEST_F(BuyAimWindowTest, TheAimItemCostsTwoHundredCashAndTooLittleOpensTheCashShortage) {
    // The two amounts lie on either side of the price: 200 - 200 leaves 0, while 199 is one short
    // and must stay untouched.
    for (const PriceCase& c : {PriceCase{200, true}, PriceCase{199, false}}) {
        SCOPED_TRACE(c.cash);
        SingleGameConfig::GetInstance()->HaveAim = false;
        UserData::GetInstance()->SetCash(c.cash, true);
        Heard& changed = Listen(M::Msg_ChangeAim);
        Heard& enabled = Listen(M::Msg_EnableAimItem);
        Heard& cash = Listen(M::Msg_CashUpdate);
        // A baseline, so that the check below counts just the one update sent by the purchase.
        const int cashUpdates = cash.count;
        BuyAimWindow* w = OpenShop();
        Press(w, "btnContinue");
        if (c.buys) {
            EXPECT_EQ(UserData::GetInstance()->GetCash(), 0);
            EXPECT_EQ(engine::PlayerPrefs::GetString("new_cash"), "0");
            EXPECT_EQ(cash.count, cashUpdates + 1);
            EXPECT_TRUE(std::any_cast<bool>(cash.last));  // counters jump at once
            EXPECT_TRUE(SingleGameConfig::GetInstance()->HaveAim);
            EXPECT_EQ(changed.count, 1);
            ASSERT_TRUE(Gone(UIWindowName::BuyAim));
            EXPECT_EQ(enabled.count, 0);
            EXPECT_FALSE(Showing(UIWindowName::Waiting));
        } else {
            ASSERT_TRUE(Entered(UIWindowName::CashNotEnough));
            EXPECT_TRUE(Showing(UIWindowName::BuyAim));
            EXPECT_EQ(UserData::GetInstance()->GetCash(), 199);
            EXPECT_FALSE(SingleGameConfig::GetInstance()->HaveAim);
            // The shop is still open along with the shortage window here, whereas a purchase
            // closes it, so both are cleared away before going on.
            ui()->CloseAllWindow();
            Frame();
        }
        ForgetMessages();
    }
}

TEST_F(BuyAimWindowTest, CancelReEnablesTheAimButtonOnceTheWindowHasGone) {
    Heard& enabled = Listen(M::Msg_EnableAimItem);
    BuyAimWindow* w = OpenShop();
    Press(w, "btnCancel");
    EXPECT_EQ(enabled.count, 0);
    ASSERT_TRUE(Gone(UIWindowName::BuyAim));
    // The message follows the window's disappearance, not the press, which is why the count is
    // read on both sides of the wait.
    EXPECT_EQ(enabled.count, 1);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 1000);
}

TEST_F(BuyAimWindowTest, AnAnswerThatIsNotSuccessChargesNothing) {
    engine::Resources::Register("json/boolarrow", std::make_shared<engine::TextAsset>(
                                                      "boolarrow", R"({"code":"500","success":"false"})"));
    BuyAimWindow* w = OpenShop();
    Press(w, "btnContinue");
    ASSERT_TRUE(Entered(UIWindowName::TipsSingleButton));
    EXPECT_EQ(TextOf(Win<BaseWindow>(UIWindowName::TipsSingleButton), "ButtonTxt"),
              engine::LocalizationManager::GetTranslation("Continue"));
    EXPECT_TRUE(Showing(UIWindowName::BuyAim));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 1000);
    EXPECT_FALSE(SingleGameConfig::GetInstance()->HaveAim);
}

TEST_F(BuyAimWindowTest, ABoughtItemSurvivesARetryAndIsNotSoldTwice) {
    BuyAimWindow* w = OpenShop();
    Press(w, "btnContinue");
    ASSERT_TRUE(Gone(UIWindowName::BuyAim));
    ASSERT_TRUE(SingleGameConfig::GetInstance()->HaveAim);
    ASSERT_EQ(UserData::GetInstance()->GetCash(), 800);

    SingleGameConfig* rules = SingleGameConfig::GetInstance();
    // A score other than zero, so that the reset by InitCurData can be seen while HaveAim outlasts
    // it.
    rules->TotalBull = 30;
    rules->InitCurData();  // the retry
    EXPECT_TRUE(rules->HaveAim);
    EXPECT_EQ(rules->TotalBull, 0);
    EXPECT_EQ(rules->HitNum, GameData::GetInstance()->LevelDic.at(3)->hitChance);

    Heard& changed = Listen(M::Msg_ChangeAim);
    Press(OpenShop(), "btnContinue");
    ASSERT_TRUE(Gone(UIWindowName::BuyAim));
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 800);
    // Pressing again with the item in hand just closes the window: the cash stays at 1000 - 200 =
    // 800 and no change is announced.
    EXPECT_EQ(changed.count, 0);
    EXPECT_TRUE(rules->HaveAim);
}

}  // namespace
