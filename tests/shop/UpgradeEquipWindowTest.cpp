// The upgrade windows: the chain of upgrades of one item (price, experience kept, the top row), what the
// window offers as it is drawn, and the messages an upgrade sends.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "shop/EquipRows.h"
#include "shop/EquipmentTestSupport.h"
#include "shop/UpgradeEquipWindow.h"
#include "support/WindowQueries.h"

namespace {

using M = MessageDefine;

// Runs the upgrade windows frame by frame and compares their texts, bars and buttons with the
// owned item and the coin balance. A test gives the player an item row and coins, opens the window
// for the item's category, clicks upgrade and lets enough frames pass for the delayed redraw. A
// row id is the category followed by a two-digit level, so 20210 is item 202 at level 10. The
// charge and the new row are in the data straight after the click, while the window catches up
// later. Items, coins and windows live in singletons, so a test that opens a window repeatedly
// closes it in between.
class UpgradeEquipWindowTest : public EquipmentTest, protected WindowQueries {
protected:
    // The category is looked up first and handed over in the Show callback, so the window knows
    // its item before it is read. The result may be null, which is reported here without stopping,
    // so callers that go on to use it assert first.
    UpgradeEquipWindow* Open(UIWindowName id, int cateId) {
        const Category item = equip_rows::CategoryOf(cateId);
        UIManager::Instance()->Show(id, false, [item](BaseWindow* w) {
            if (auto* up = dynamic_cast<UpgradeEquipWindow*>(w)) up->SetCateData(item);
        });
        Frames(40);  // entered, the fade and the button's 0.4 s done
        auto* w = dynamic_cast<UpgradeEquipWindow*>(UIManager::Instance()->GetWindow(id));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product just under a whole number does not lose one; 2.3 s gives 138 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static int64_t Coins() { return UserData::GetInstance()->GetCoin(); }
};

TEST_F(UpgradeEquipWindowTest, EachUpgradeCostsThePriceAndKeepsTheExperienceBeyondTheLevelUpToTheTop) {
    // Arrow 202 (price 200) at level 10 with 2500 experience: level 10 needs 1000, level 11 1500, 12 is
    // the top.
    Own(20210, 2500);
    // Two upgrades at 200 each take this to 800 and then 600.
    UserData::GetInstance()->SetCoin(1000, false);
    std::vector<std::string> sent;
    for (const char* id : {M::Msg_UpgradeArrow, M::Msg_UpgradeEquip})
        UnsafeMsgCenter::Instance().Register(id, funmsg(this, id, [&sent, id](const MsgData& d) {
                                                 // The pointer form of any_cast gives null instead of
                                                 // throwing when the message carries no int, so such
                                                 // a message is recorded by its bare name and the
                                                 // other with its category.
                                                 const int* cate = std::any_cast<int>(&d);
                                                 sent.push_back(std::string(id) + (cate ? " " + std::to_string(*cate) : ""));
                                             }));
    UpgradeEquipWindow* w = Open(UIWindowName::UpgradeArrow, 202);
    ASSERT_NE(w, nullptr);
    // A step is what must be seen before its click. The need of the level is taken off and the
    // rest carries over: 2500 - 1000 = 1500, then 1500 - 1500 = 0. The text caps the experience at
    // the need, hence "1000/1000" with 2500 owned.
    struct Step {
        int row, exp;
        int64_t coins;
        const char* level;
        const char* exp_text;
        const char* gain;
        bool again;
    };
    const Step steps[] = {
        {20210, 2500, 1000, "10", "1000/1000", "+2.00", true},
        {20211, 1500, 800, "11", "1500/1500", "+2.00", true},
        {20212, 0, 600, "12", "MAX", "", false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        const OwnItem& item = GameData::GetInstance()->OwnItemDic.at(202);
        EXPECT_EQ(item.id, s.row) << i;
        EXPECT_EQ(item.exp, s.exp) << i;
        EXPECT_EQ(Coins(), s.coins) << i;
        EXPECT_EQ(w->level->text(), s.level) << i;
        EXPECT_EQ(w->price->text(), "200") << i;
        EXPECT_EQ(w->expTxt->text(), s.exp_text) << i;
        EXPECT_EQ(w->add[0]->text(), s.gain) << i;
        EXPECT_EQ(w->upgrade->activeSelf(), s.again) << i;
        // The top row ends the loop before a click, so exactly two upgrades are made and two pairs
        // of messages are expected below.
        if (!s.again) break;
        w->OnClickUpgrade();
        EXPECT_FALSE(w->upgrade->activeSelf()) << "hidden until the refresh has drawn the upgrade";
        // The drain (1.5 s), the refresh at 1.6 s and the arrow window's 0.6 s before the button returns.
        Seconds(2.3f);
    }
    EXPECT_FLOAT_EQ(w->expProgress->fillAmount(), 1.0f) << "the top level's bar is full";
    EXPECT_FALSE(w->upArrow->activeSelf());
    // For an upgrade the message of the kind comes first, then the general one with the category
    // id.
    EXPECT_EQ(sent, (std::vector<std::string>{"Msg_UpgradeArrow", "Msg_UpgradeEquip 202", "Msg_UpgradeArrow",
                                              "Msg_UpgradeEquip 202"}));
    // A click that still reaches the hidden button charges nothing.
    w->OnClickUpgrade();
    // The 600 coins left would cover the price of 200, so it is the top level, not the balance,
    // that stops this click.
    EXPECT_EQ(Coins(), 600);
    EXPECT_EQ(GameData::GetInstance()->OwnItemDic.at(202).id, 20212);
}

TEST_F(UpgradeEquipWindowTest, TheWindowOffersAnUpgradeOnlyWithTheExperienceAndWarnsWithoutTheCoins) {
    // Experience decides whether the button is shown, and coins whether it can be pressed. With
    // enough experience but 100 of the 200 coins, the button stays visible but disabled and the
    // notice appears; without the experience there is no notice, whatever the coins.
    struct Case {
        int row, exp;
        int64_t coins;
        bool upgrade, notice, interactable;
        const char* exp_text;
    } cases[] = {
        {20201, 5, 200, true, false, true, "5/5"},      // exactly the price
        {20201, 4, 1000, false, false, true, "4/5"},    // one point short
        {20201, 9, 100, true, true, false, "5/5"},      // never more than the need before the slash
        {20212, 900, 1000, false, false, true, "MAX"},  // the top level
    };
    for (const Case& c : cases) {
        Own(c.row, c.exp);
        UserData::GetInstance()->SetCoin(c.coins, false);
        UpgradeEquipWindow* w = Open(UIWindowName::UpgradeArrow, 202);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->upgrade->activeSelf(), c.upgrade) << c.row << "/" << c.exp;
        EXPECT_EQ(w->msg->activeSelf(), c.notice) << c.row << "/" << c.exp;
        EXPECT_EQ(w->upgradeButton->interactable(), c.interactable) << c.row << "/" << c.exp;
        EXPECT_EQ(w->expTxt->text(), c.exp_text) << c.row << "/" << c.exp;
        // Closing here makes the next Open draw the window anew from the changed row and balance.
        UIManager::Instance()->Close(UIWindowName::UpgradeArrow, false);
        Frames(2);
    }
}

TEST_F(UpgradeEquipWindowTest, WithExactlyThePriceTheUpgradeLeavesNothingAndWithoutItTheCoinShopOpens) {
    Own(20201, 5);
    UserData::GetInstance()->SetCoin(200, false);
    UpgradeEquipWindow* w = Open(UIWindowName::UpgradeArrow, 202);
    w->OnClickUpgrade();
    // Read with no frame in between: the coins and the new row are settled in the click itself,
    // not at the end of the animation.
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(GameData::GetInstance()->OwnItemDic.at(202).id, 20202);
    Seconds(2.3f);
    UIManager::Instance()->Close(UIWindowName::UpgradeArrow, false);
    Frames(2);

    // The balance fell after the window was drawn: it closes for the coin shop and nothing changes.
    Own(20201, 5);
    UserData::GetInstance()->SetCoin(500, false);
    w = Open(UIWindowName::UpgradeArrow, 202);
    // The button was drawn as usable with 500 coins. The click has to compare the price of 200
    // with the balance of that moment, which is now 100.
    UserData::GetInstance()->SetCoin(100, false);
    w->OnClickUpgrade();
    Frames(5);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(GameData::GetInstance()->OwnItemDic.at(202).id, 20201);
    // Having left the entered state shows that the window is on its way out.
    EXPECT_NE(w->CurState(), UIWindowState::DidEnter);
}

TEST_F(UpgradeEquipWindowTest, TheThreeWindowsDrawTheirKindsAttributesWithTheirScales) {
    Own(10201, 0);
    Own(30201, 0);
    // The first bar's fill is the shown attribute divided by a fixed scale of its kind: 330 for
    // bows, 155 for arrows and 110 for sights. The tolerance absorbs the difference between the
    // float fill and the double computed here.
    struct Case {
        UIWindowName id;
        int cate;
        size_t bars;
        double first;
    } cases[] = {
        {UIWindowName::UpgradeBow, 102, 2, GameData::GetInstance()->BowLevelDic.at(10201).controllability_show / 330},
        {UIWindowName::UpgradeArrow, 201, 1, GameData::GetInstance()->ArrowLevelDic.at(20101).defend_show / 155},
        {UIWindowName::UpgradeSight, 302, 2, GameData::GetInstance()->SightLevelDic.at(30201).zoom_show / 110},
    };
    for (const Case& c : cases) {
        UpgradeEquipWindow* w = Open(c.id, c.cate);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->progressBar.size(), c.bars);
        EXPECT_NEAR(w->progressBar[0]->fillAmount(), c.first, 1e-4) << c.cate;
        UIManager::Instance()->Close(c.id, false);
        Frames(2);
    }
}

TEST_F(UpgradeEquipWindowTest, AnUpgradeRedrawsThePanelAndTheEntryOfTheItem) {
    Own(20201, 5);
    UserData::GetInstance()->SetCoin(1000, false);
    EquipShopWindow* page = BuildPage();
    page->arrowToggle->SetIsOn(true);
    Frames(2);
    EquipShopPanel* p = Panel(page->arrowPanel);
    p->allPageview->SetCurrentPage(1);
    Frames(2);
    // Everything below relies on this page holding item 202, so the test stops here if the page
    // order changes.
    ASSERT_EQ(p->cateData.id, 202);
    EXPECT_TRUE(Cell(p, 202)->upable->activeSelf());
    EXPECT_TRUE(p->upgradeBtn->activeSelf());
    p->OnClickUpgrade();
    // The panel's own click opens the window, so the wait that Open would have done is repeated
    // here.
    Frames(40);
    auto* w = dynamic_cast<UpgradeEquipWindow*>(UIManager::Instance()->GetWindow(UIWindowName::UpgradeArrow));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cateData().id, 202);
    w->OnClickUpgrade();
    // Two frames are far less than the 1.6 s of the window's refresh, so the page behind must
    // follow the upgrade at once and not wait for the animation.
    Frames(2);
    EXPECT_EQ(p->level->text(), "2");
    // The five points were spent on the upgrade, so the new level has none towards its need, and
    // both the button and the entry's mark go away.
    EXPECT_FALSE(p->upgradeBtn->activeSelf());
    EXPECT_FALSE(Cell(p, 202)->upable->activeSelf());
}

TEST_F(UpgradeEquipWindowTest, UpgradeWithoutALoginAsksToLogInInstead) {
    Own(20201, 5);
    EquipShopWindow* page = BuildPage();
    page->arrowToggle->SetIsOn(true);
    Frames(2);
    EquipShopPanel* p = Panel(page->arrowPanel);
    // The item is set directly, without turning the page, because the login check is the point
    // here.
    p->cateData = equip_rows::CategoryOf(202);
    // Cleared after the page is built, so that the click is what meets the missing login.
    HttpNetWork::isLogin = false;
    p->OnClickUpgrade();
    Frames(5);
    EXPECT_EQ(UIManager::Instance()->GetWindow(UIWindowName::UpgradeArrow), nullptr);
    EXPECT_TRUE(UIManager::Instance()->IsWindowInShowing(UIWindowName::TipsDoubleButton));
}

}  // namespace

namespace {

TEST_F(UpgradeEquipWindowTest, ClosingDuringTheRefreshAndReopeningDrawsTheItemAtItsNewLevel) {
    Own(20201, 5);
    Own(20301, 0);
    UserData::GetInstance()->SetCoin(1000, false);
    UpgradeEquipWindow* w = Open(UIWindowName::UpgradeArrow, 202);
    w->OnClickUpgrade();
    // Ten frames are about 0.17 s, well inside the 1.5 s drain, so the window closes with its
    // refresh still to come.
    Frames(10);
    UIManager::Instance()->Close(UIWindowName::UpgradeArrow, false);
    Frames(2);
    w = Open(UIWindowName::UpgradeArrow, 202);
    EXPECT_EQ(w->level->text(), "2");
    // Level 1 used up its 5 points, and level 2 needs 10.
    EXPECT_EQ(w->expTxt->text(), "0/10");
    // Three seconds outlast the 1.6 s refresh, so a delayed step left from the first opening would
    // have run by now and would show as a wrong level or a returned button.
    Seconds(3);
    EXPECT_EQ(w->level->text(), "2");
    EXPECT_FALSE(w->upgrade->activeSelf());
    // Another item in the cached window.
    UIManager::Instance()->Close(UIWindowName::UpgradeArrow, false);
    Frames(2);
    // The same window id now serves item 203, so nothing drawn for 202 may remain: the level goes
    // back to 1 and the need to 5.
    w = Open(UIWindowName::UpgradeArrow, 203);
    EXPECT_EQ(w->cateData().id, 203);
    EXPECT_EQ(w->level->text(), "1");
    EXPECT_EQ(w->expTxt->text(), "0/5");
}

}  // namespace
