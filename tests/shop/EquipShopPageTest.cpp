// The equipment page: tabs, the owned filter and counts, red dots, the entries' marks, the kind panels'
// item view and equipping.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "rewards/RewardCache.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "shop/EquipRows.h"
#include "shop/EquipmentTestSupport.h"

namespace {

using M = MessageDefine;

// Exercises the equipment page that BuildPage makes, for a player whose owned items are set with
// Own, mostly before the page is built. Tests act through toggles, carousel pages and click
// handlers, run a few frames so that the page and its panels react, then read widgets, player data
// and messages. The page, its panels and their entries draw from the shared UserData and GameData,
// so a test that changes these directly has to refresh or show the page again before it looks.
// Tests about entries made over several frames build with zero frames to catch the state in
// between.
TEST_F(EquipmentTest, TheBowTabShowsFirstAndEachTabShowsOnlyItsPanelAtTheEquippedItem) {
    EquipShopWindow* w = BuildPage();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->bowPanel->activeSelf());
    EXPECT_FALSE(w->arrowPanel->activeSelf());
    EXPECT_FALSE(w->sightPanel->activeSelf());
    EquipShopPanel* bows = Panel(w->bowPanel);
    EXPECT_EQ(bows->allDatas.size(), 28u);
    EXPECT_EQ(bows->cateData.id, 101);
    EXPECT_EQ(bows->itemName->text(), "Willow Bow");

    w->arrowToggle->SetIsOn(true);
    Frames(2);
    EXPECT_FALSE(w->bowPanel->activeSelf());
    EXPECT_TRUE(w->arrowPanel->activeSelf());
    EquipShopPanel* arrows = Panel(w->arrowPanel);
    EXPECT_EQ(arrows->allDatas.size(), 19u);
    EXPECT_EQ(arrows->cateData.id, 201);
    w->sightToggle->SetIsOn(true);
    Frames(2);
    EXPECT_TRUE(w->sightPanel->activeSelf());
    EXPECT_EQ(Panel(w->sightPanel)->allDatas.size(), 19u);
    EXPECT_EQ(Panel(w->sightPanel)->nums.size(), 2u);
    EXPECT_EQ(arrows->nums.size(), 1u);
}

TEST_F(EquipmentTest, TheOwnedFilterNamesTheOtherChoiceAndTurnsBothCarouselsToTheEquippedItem) {
    // Own takes a level row and divides it by 100 to find the category, so 10301 gives item 103 at
    // its first level. The fresh player also has 101, which is why three items are expected below.
    Own(10301, 0);
    Own(10501, 0);
    UserData::GetInstance()->EquipBow(105);
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    int states = 0;
    UnsafeMsgCenter::Instance().Register(M::Msg_EquipOwnStateChange,
                                         funmsg(this, "count", [&](const MsgData&) { ++states; }));

    w->ownToggle->SetIsOn(true);
    Frames(2);
    EXPECT_TRUE(w->OwnedOn);
    EXPECT_EQ(w->ownTxt->text(), "ALL");
    EXPECT_EQ(states, 1);
    EXPECT_TRUE(Shows(p->ownedPageview->gameObject()));
    EXPECT_FALSE(Shows(p->allPageview->gameObject()));
    std::vector<int> owned;
    for (const Category& c : p->ownDatas) owned.push_back(c.id);
    EXPECT_EQ(owned, (std::vector<int>{101, 103, 105}));
    EXPECT_EQ(p->ownCells.size(), 3u);
    // The same item has a different page in each carousel: 105 is at index 2 of the owned 101,
    // 103, 105, but at index 4 of the full list that starts at 101.
    EXPECT_EQ(p->ownedPageview->currentPageIndex, 2);
    EXPECT_EQ(p->allPageview->currentPageIndex, 4);
    EXPECT_EQ(p->cateData.id, 105);

    w->ownToggle->SetIsOn(false);
    Frames(2);
    EXPECT_EQ(w->ownTxt->text(), "OWNED");
    EXPECT_TRUE(Shows(p->allPageview->gameObject()));
    EXPECT_FALSE(Shows(p->ownedPageview->gameObject()));
}

TEST_F(EquipmentTest, TheOwnedCountFollowsTheTabShownAgainstFixedTotals) {
    Own(10301, 0);
    Own(10501, 0);
    EquipShopWindow* w = BuildPage();
    // The starting bow 101 counts with the two granted here, giving 3 of 28.
    EXPECT_EQ(w->ownNum->text(), "3/28") << "the page opens on the bows";
    struct Case {
        engine::Toggle* tab;
        // Arrows and sights have only their starting item, so the count must drop to 1 of 19 and
        // return to 3 when the bows come back.
        const char* count;
    } cases[] = {{w->arrowToggle, "1/19"}, {w->sightToggle, "1/19"}, {w->bowToggle, "3/28"}};
    for (const Case& c : cases) {
        c.tab->SetIsOn(true);
        Frames(2);
        EXPECT_EQ(w->ownNum->text(), c.count);
    }
    // An item granted meanwhile (a chest, an offer) counts when the page shows again.
    Own(10701, 0);
    // Own changes only the data, so the page is hidden and shown to make it count again. No frame
    // runs before the check: the new total must be there as soon as the page is active.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    EXPECT_EQ(w->ownNum->text(), "4/28");
}

TEST_F(EquipmentTest, ATabDotShowsWhileItsKindHasADotAndTurningToTheEntryErasesItAndSavesTheRecord) {
    // The dot is recorded before the page is built, so the first drawing of the tab and of the
    // entry already finds it.
    UserData::GetInstance()->dotRecord->bows = {103};
    Own(10301, 0);
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    EXPECT_TRUE(w->bowDot->activeSelf());
    EXPECT_FALSE(w->arrowDot->activeSelf());
    EquipShopItemCell* cell = Cell(p, 103);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->newLabel->activeSelf());

    // A switch to another page leaves it; the switch to its own page erases it.
    p->allPageview->SetCurrentPage(1);
    Frames(2);
    EXPECT_TRUE(cell->newLabel->activeSelf());
    // Pages count from zero, so page 2 holds item 103. Turning there must clear three things
    // together: the entry's label, the saved record and the tab's dot, which goes out because no
    // other bow has one.
    p->allPageview->SetCurrentPage(2);
    Frames(2);
    EXPECT_FALSE(cell->newLabel->activeSelf());
    EXPECT_TRUE(UserData::GetInstance()->dotRecord->bows.empty());
    EXPECT_FALSE(w->bowDot->activeSelf());
}

TEST_F(EquipmentTest, AnEntryDrawnOnTheLastAnnouncedPageHidesItsNewMarkButKeepsTheDot) {
    Own(10301, 0);
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    p->allPageview->SetCurrentPage(2);
    Frames(2);
    // The dot is recorded after the switch to page 2, so no further announcement can erase it; the
    // Refresh below only draws.
    UserData::GetInstance()->dotRecord->bows = {103};
    EquipShopItemCell* cell = Cell(p, 103);
    cell->Refresh();
    EXPECT_FALSE(cell->newLabel->activeSelf());
    EXPECT_EQ(UserData::GetInstance()->dotRecord->bows, (std::vector<int>{103}));
    // Nothing announces a record written directly, so the tab's dot is recomputed by hand. It
    // follows the record and not the entry's label, and therefore lights although the label is
    // hidden.
    w->UpdateEquipDot({});
    EXPECT_TRUE(w->bowDot->activeSelf());
}

TEST_F(EquipmentTest, AnEntryIsUpgradableWithTheExperienceOfItsLevelBelowTheTop) {
    // 102's level 1 needs 5, its top row (level 12) none.
    struct Case {
        // The limit is inclusive: 5 of the 5 needed is enough and 4 is not. At the top row even
        // 100000 gives no upgrade, while the row just below it can still rise with 1500.
        int row, exp;
        bool upable;
    } cases[] = {{10201, 5, true}, {10201, 4, false}, {10212, 100000, false}, {10211, 1500, true}};
    // The rows all belong to 102, so each call overwrites the one before; what counts is that 102
    // is owned when the page is built. The loop below sets each case again before it refreshes.
    for (const Case& c : cases) Own(c.row, c.exp);
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    for (const Case& c : cases) {
        Own(c.row, c.exp);
        EquipShopItemCell* cell = Cell(p, 102);
        cell->Refresh();
        EXPECT_EQ(cell->upable->activeSelf(), c.upable) << c.row << " exp " << c.exp;
        // The kind panel offers the same upgrade.
        p->cateData = equip_rows::CategoryOf(102);
        // CurrentChangeInit redraws the panel from cateData, so assigning that field first brings
        // an item into view without turning the carousel.
        p->CurrentChangeInit();
        EXPECT_EQ(p->upgradeBtn->activeSelf(), c.upable) << c.row << " exp " << c.exp;
    }
}

TEST_F(EquipmentTest, ALockedItemShowsItsLevelOneRowAndGetOrForALegendBuyWithTheEpicPrice) {
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    struct Case {
        int id;
        bool buy;
    } cases[] = {{119, false}, {128, true}};
    for (const Case& c : cases) {
        p->cateData = equip_rows::CategoryOf(c.id);
        p->CurrentChangeInit();
        Frames(30);
        EXPECT_FALSE(p->unlockPanel->activeSelf());
        EXPECT_TRUE(p->lockPanel->activeSelf());
        EXPECT_EQ(p->BtnBuy->activeSelf(), c.buy) << c.id;
        EXPECT_EQ(p->BtnGet->activeSelf(), !c.buy) << c.id;
        // A locked item has no owned row to take its figures from, so the expected values come
        // from the configuration by category.
        const BowLevel first = GameData::GetInstance()->GetBowLevelPrimery(c.id);
        EXPECT_EQ(p->nums[0]->text(), engine::Format("{0:F1}", first.controllability_show));
        // The bar shows the share of 290, so a pull speed of 145 would fill half of it.
        EXPECT_NEAR(p->bars[1]->fillAmount(), first.pull_speed_show / 290, 1e-4);
    }
    // The panel still shows the loop's last item, the legend 128, so this is the price next to its
    // Buy button.
    EXPECT_EQ(p->TxtPrice->text(),
              GameData::GetInstance()->GetItemPriceLocal("vantoril.shooting.free.game.android.bow.epic.1999"));
}

TEST_F(EquipmentTest, AnItemAtItsTopLevelShowsMaxAFullBarAndNoUpgrade) {
    // Row 10212 is level 12 of item 102. The 50 experience is there to show that it does not
    // affect the bar, which must be full because the top row asks for none.
    Own(10212, 50);
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    p->cateData = equip_rows::CategoryOf(102);
    p->CurrentChangeInit();
    EXPECT_EQ(p->level->text(), "12");
    EXPECT_EQ(p->progress->text(), "MAX");
    EXPECT_FLOAT_EQ(p->progressBar->fillAmount(), 1.0f);
    EXPECT_FALSE(p->upgradeBtn->activeSelf());
    // Use stays on offer because the fresh player has 101 equipped, not 102; being at the top
    // level removes only the upgrade.
    EXPECT_TRUE(p->btnUse->activeSelf());
}

TEST_F(EquipmentTest, UseEquipsTheItemForEveryModeMovesTheEquippedMarkAndKeepsThePreference) {
    Own(10201, 0);
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    EXPECT_FALSE(p->btnUse->activeSelf()) << "the equipped item";
    p->allPageview->SetCurrentPage(1);
    Frames(2);
    // Use acts on the item the panel has selected, so the test stops here if the page turn did not
    // select 102.
    ASSERT_EQ(p->cateData.id, 102);
    EXPECT_TRUE(p->btnUse->activeSelf());
    p->OnClickUse();
    Frames(2);
    UserData* u = UserData::GetInstance();
    EXPECT_EQ(u->GetEquipBow(), 102);
    EXPECT_EQ(u->GetEquipBowData().cate_id, 102) << "what the shooting core is given";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("EquipBow"), 102);
    // The choice is kept under two preference keys, and both must hold the same id.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CURRENTBOW"), 102);
    EXPECT_TRUE(Cell(p, 102)->equiped->activeSelf());
    // The old entry must lose its mark too, though it is not the one on the current page.
    EXPECT_FALSE(Cell(p, 101)->equiped->activeSelf());
    EXPECT_FALSE(p->btnUse->activeSelf());
    // The next run reads it back.
    EXPECT_EQ(Restart()->GetEquipBow(), 102);
}

TEST_F(EquipmentTest, EachItemsModelIsLoadedOnceAndOnlyTheSelectedOneShows) {
    Own(10201, 0);
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    // Page 0 was shown on opening, and pages 0 and 1 are visited again here. Three different items
    // are seen in all, so a fourth model, or a second visible one, would mean a revisit loaded or
    // left something extra.
    for (int page : {1, 0, 1, 2}) {
        p->allPageview->SetCurrentPage(page);
        Frames(2);
    }
    ASSERT_EQ(p->objs.size(), 3u);
    int shown = 0;
    for (const auto& [id, model] : p->objs) {
        if (model->activeSelf()) ++shown;
        // The camera's mask below has only this layer's bit set, so a model left on another layer
        // would be missing from the preview.
        EXPECT_EQ(model->layer(), engine::LayerMask::NameToLayer("shop1"));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(p->objs.at(103)->activeSelf());
    // The camera draws the shop layer into the page's texture, which the page's image shows.
    EXPECT_EQ(w->equipCamera->targetTexture, w->renderTex);
    EXPECT_EQ(w->previewImage->renderTexture(), w->renderTex);
    EXPECT_EQ(w->equipCamera->cullingMask, 1 << engine::LayerMask::NameToLayer("shop1"));
}

TEST_F(EquipmentTest, TheBowCameraLoopsItsPathAndStopsAtHomeWhenTheTabIsLeft) {
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    engine::Transform* cam = p->cam;
    // "z to 220 in 2 s": 110 a second.
    const float z0 = cam->localPosition().z;
    EXPECT_GT(z0, 0.0f);
    Frames(30);
    // Thirty frames are half a second at 60 frames a second, and 110 a second for that time gives
    // 55.
    EXPECT_NEAR(cam->localPosition().z - z0, 55.0f, 1.0f);
    EXPECT_NEAR(cam->localPosition().y, 10.0f, 0.01f);
    w->sightToggle->SetIsOn(true);
    Frames(2);
    // Leaving the tab has to drop the running sequence as well as move the camera home; otherwise
    // the camera would drift away again during the 60 frames below.
    EXPECT_EQ(p->camSeq, nullptr);
    const engine::Vector3 home = cam->localPosition();
    EXPECT_NEAR(home.z, 0.0f, 0.01f);
    Frames(60);
    EXPECT_NEAR(cam->localPosition().z, 0.0f, 0.01f) << "the sight's camera holds still";
}

}  // namespace

namespace {

TEST_F(EquipmentTest, GetLeadsToTheChestSectionOfTheShopAndBuyHandsTheEpicProductToThePurchaseFlow) {
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    std::vector<HomePageEnum> pages;
    UnsafeMsgCenter::Instance().Register(M::Msg_HomeShowPage, funmsg(this, "page", [&](const MsgData& d) {
                                             // The pointer form of any_cast gives null for a
                                             // payload of another type, so such a message is
                                             // ignored instead of throwing.
                                             if (auto* page = std::any_cast<HomePageEnum>(&d)) pages.push_back(*page);
                                         }));
    // shopGotoPage is static, so it is set to another value first to show that the click changes
    // it, and put back afterwards so that later tests do not inherit Box.
    HomePage::shopGotoPage = ShopPageEnum::Normal;
    p->OnClickGet();
    EXPECT_EQ(pages, (std::vector<HomePageEnum>{HomePageEnum::Shop}));
    EXPECT_EQ(HomePage::shopGotoPage, ShopPageEnum::Box);
    HomePage::shopGotoPage = ShopPageEnum::Normal;

    // The purchase starter is replaced by one that records its argument, so a click on Buy ends in
    // this list and the request can be compared field by field.
    std::vector<EquipEpicPurchase> started;
    auto swapped = EquipShopPanel::StartPurchase.Swap(
        [&](EquipShopPanel*, const EquipEpicPurchase& e) { started.push_back(e); });
    struct Case {
        engine::GameObject* panel;
        int cate;
        const char* product;
        int cents;
    } cases[] = {{w->bowPanel, 128, "vantoril.shooting.free.game.android.bow.epic.1999", 1999},
                 {w->sightPanel, 319, "vantoril.shooting.free.game.android.sight.epic.999", 999}};
    for (const Case& c : cases) {
        EquipShopPanel* kind = Panel(c.panel);
        kind->cateData = equip_rows::CategoryOf(c.cate);
        kind->OnClickBuy();
        // Calling back() on an empty vector is undefined, so the test must stop here if the click
        // started no purchase.
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.back().productId, c.product);
        EXPECT_EQ(started.back().productName, kind->cateData.name);
        EXPECT_EQ(started.back().description, "Get a " + kind->cateData.name);
        EXPECT_EQ(started.back().cents, c.cents);
        EXPECT_EQ(started.back().cateId, c.cate);
    }
}

TEST_F(EquipmentTest, ThePageOffersTheRandomGiftEachTimeItShowsWhileOneIsActiveForALoggedInPlayer) {
    UIManager* ui = UIManager::Instance();
    EquipShopWindow* w = BuildPage();
    EXPECT_FALSE(ui->IsWindowInShowing(UIWindowName::RandomGift));
    // Two rounds are needed to show that the offer comes with each showing and not just with the
    // first.
    for (int showing = 1; showing <= 2; ++showing) {
        // The gift's window takes the offer as it enters; the next refresh sets it again.
        RewardCache::Instance()->day_active = true;
        w->gameObject()->SetActive(false);
        w->gameObject()->SetActive(true);
        Frames(2);
        EXPECT_TRUE(ui->IsWindowInShowing(UIWindowName::RandomGift)) << showing;
        // The window must be gone before the next round, or the one left from this round would
        // satisfy the next check.
        ui->CloseAllWindow();
        Frames(30);
    }
    // The gift is made active again so that the login state is the only difference from the rounds
    // above.
    RewardCache::Instance()->day_active = true;
    HttpNetWork::isLogin = false;
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_FALSE(ui->IsWindowInShowing(UIWindowName::RandomGift));
}

TEST_F(EquipmentTest, ALanguageChangeRewritesTheTitleAndTheNames) {
    engine::LocalizationManager::ImportCSV("Key,Type,Desc,English,Deutsch\nMY EQUIPMENT,Text,,MY EQUIPMENT,MEINE AUSRÜSTUNG\n"
                                           "Willow Bow,Text,,Willow Bow,Weidenbogen\n");
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    // No frame runs between the change of language and the checks, so the title, the panel's name
    // and the entry's name must be rewritten within this call.
    engine::LocalizationManager::SetCurrentLanguage("Deutsch");
    EXPECT_EQ(w->myEquipTxt->text(), "MEINE AUSRÜSTUNG");
    EXPECT_EQ(p->itemName->text(), "Weidenbogen");
    EXPECT_EQ(Cell(p, 101)->itemName->text(), "Weidenbogen");
}

}  // namespace

namespace {

TEST_F(EquipmentTest, OnATallScreenOnlyTheSightPanelsPagersAreDrawnLarger) {
    // The fixture's 1080 by 1920 screen is replaced before the page is built, so the panels find
    // the taller shape, twice as high as wide, from their first layout.
    engine::Screen::SetSize(1080, 2160);
    EquipShopWindow* w = BuildPage();
    struct Case {
        engine::Toggle* tab;
        engine::GameObject* panel;
        float scale;
    } cases[] = {{w->arrowToggle, w->arrowPanel, 1.0f}, {w->sightToggle, w->sightPanel, 1.27f},
                 {w->bowToggle, w->bowPanel, 1.0f}};
    for (const Case& c : cases) {
        c.tab->SetIsOn(true);
        Frames(2);
        EquipShopPanel* p = Panel(c.panel);
        EXPECT_FLOAT_EQ(p->allPageview->transform()->localScale().x, c.scale) << p->member->name;
        // The hidden carousel is checked along with the visible one, so that switching the owned
        // filter does not change the size of the entries.
        EXPECT_FLOAT_EQ(p->ownedPageview->transform()->localScale().x, c.scale) << p->member->name;
    }
}

TEST_F(EquipmentTest, ReopeningATabShowsTheItemLeftSelectedWithTheCameraLoopStartedAfresh) {
    Own(10201, 0);
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    p->allPageview->SetCurrentPage(1);
    // Ninety frames are a second and a half, about 165 at 110 a second. That is well past the 100
    // checked next and still short of the 220 where this stretch of the path ends.
    Frames(90);
    EXPECT_GT(p->cam->localPosition().z, 100.0f);
    w->arrowToggle->SetIsOn(true);
    Frames(30);
    w->bowToggle->SetIsOn(true);
    Frames(1);
    EXPECT_EQ(p->cateData.id, 102);
    EXPECT_EQ(p->itemName->text(), "Hunter Bow");
    // One frame of a fresh loop moves the camera by about 2, while a loop resumed where it stopped
    // would stand above 100.
    EXPECT_LT(p->cam->localPosition().z, 10.0f) << "the loop starts again from the camera's home";
    EXPECT_NE(p->camSeq, nullptr);
}

}  // namespace

namespace {

TEST_F(EquipmentTest, UseWhileAnotherWindowLoadsLeavesNoWaitingWindowBehind) {
    Own(10201, 0);
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    p->allPageview->SetCurrentPage(1);
    Frames(2);
    UIManager::Instance()->Show(UIWindowName::UpgradeBow, true);
    // The case exists only while the other window is still loading, so the test stops if that load
    // has already finished.
    ASSERT_TRUE(UIManager::Instance()->IsLoading());
    p->OnClickUse();
    // Sixty frames give the load and the waiting window time to end; one still showing after that
    // would be stuck.
    Frames(60);
    EXPECT_EQ(UserData::GetInstance()->GetEquipBow(), 102);
    EXPECT_FALSE(UIManager::Instance()->IsWindowInShowing(UIWindowName::Waiting));
}

}  // namespace

namespace {

// An entry keeps its drawn pictures across showings of its tab, but what it shows follows its item: a
// changed quality or name handed in again is drawn on the next refresh.
TEST_F(EquipmentTest, AnEntryShownAgainKeepsItsPicturesAndRedrawsWhatItsItemChanged) {
    EquipShopWindow* w = BuildPage();
    EquipShopPanel* p = Panel(w->bowPanel);
    EquipShopItemCell* cell = Cell(p, 101);
    ASSERT_NE(cell, nullptr);
    const auto icon = cell->img->sprite();
    const auto background = cell->bgImg->sprite();
    ASSERT_NE(icon, nullptr);
    w->arrowToggle->SetIsOn(true);
    Frames(2);
    w->bowToggle->SetIsOn(true);
    Frames(2);
    EXPECT_EQ(cell->img->sprite(), icon);
    EXPECT_EQ(cell->bgImg->sprite(), background);
    EXPECT_EQ(cell->itemName->text(), "Willow Bow");

    Category changed = cell->ItemData();
    // The quality is switched to whichever of the two the item does not have, so the background
    // must change whatever the configuration says about 101.
    changed.quality = changed.quality == EquipQuality::Legend ? EquipQuality::Normal : EquipQuality::Legend;
    changed.name = "Hunter Bow";
    cell->SetItemData(changed);
    cell->Refresh();
    EXPECT_EQ(cell->bgImg->sprite(),
              engine::Resources::Load<engine::Sprite>(EquipShopItemCell::QualitySprite(changed.quality)));
    EXPECT_NE(cell->bgImg->sprite(), background);
    EXPECT_EQ(cell->itemName->text(), "Hunter Bow");
    // Only the quality and the name were changed, so the picture must be the very same sprite as
    // before.
    EXPECT_EQ(cell->img->sprite(), icon);
}

// The owned carousel, hidden at a panel's first showing, gets its entries over the next frames. Until an entry
// is made the panel answers the page switches for it, so its place, its page and the red dots end as if it
// had been made at once.
TEST_F(EquipmentTest, HiddenOwnedEntriesMadeLaterEndAsIfMadeAtOnce) {
    // With the starting 101 these make six owned bows, in the order 101, 103, 105, 107, 109, 111.
    // Items 105 and 109, which carry the dots, are thus at owned pages 2 and 4.
    for (int row : {10301, 10501, 10701, 10901, 11101}) Own(row, 0);
    UserData::GetInstance()->dotRecord->bows = {105, 109};
    EquipShopWindow* w = BuildPage(0);
    EquipShopPanel* p = Panel(w->bowPanel);
    // The wait ends at the first frame that makes an owned entry, and after five frames at the
    // latest, so that the checks find the carousel partly filled.
    for (int f = 0; f < 5 && p->ownCells.empty(); ++f) Frames(1);
    ASSERT_EQ(p->ownDatas.size(), 6u);
    ASSERT_LT(p->ownCells.size(), 6u) << "the hidden entries wait";
    EXPECT_EQ(p->ownedPageview->pagesPos.size(), 6u) << "their places are counted";

    // Page 2 of the all-items carousel is item 103; the owned carousel's entry of page 2 (item 105) hears
    // the switch too.
    p->allPageview->SetCurrentPage(2);
    // No frame has run since the switch, so the dot of 105 goes at once, whether or not its entry
    // exists yet. The dot of 109 at page 4 remains and keeps the tab's dot lit.
    EXPECT_FALSE(equip_rows::HasDot(105));
    EXPECT_TRUE(equip_rows::HasDot(109));
    EXPECT_TRUE(w->bowDot->activeSelf());

    Frames(3);
    ASSERT_EQ(p->ownCells.size(), 6u);
    // Every place held for a waiting entry must have been taken by a real one; a reservation left
    // over would count as an extra page.
    EXPECT_EQ(p->ownedPageview->reservedPages(), 0);
    for (size_t j = 0; j < p->ownCells.size(); ++j) {
        EquipShopItemCell* c = p->ownCells[j];
        EXPECT_EQ(c->ItemData().id, p->ownDatas[j].id);
        EXPECT_EQ(c->Index(), static_cast<int>(j));
        EXPECT_EQ(c->curIndex, 2) << "entry " << j << " knows the last page announced";
        // The same geometry as the all-items carousel, entry for entry.
        auto at = [](EquipShopItemCell* cell) {
            return static_cast<engine::RectTransform*>(cell->transform())->anchoredPosition();
        };
        EXPECT_EQ(at(c).x, at(p->allCells[j]).x);
        EXPECT_EQ(at(c).y, at(p->allCells[j]).y);
    }
    const float view = p->ownedPageview->rectTransform()->rect().width;
    // Six pages are five steps apart, so the content is one view wide plus five times the page
    // width with its spacing.
    EXPECT_FLOAT_EQ(p->ownedPageview->root->rect().width,
                    view + (p->ownedPageview->pageWidth() + static_cast<float>(p->ownedPageview->spacing)) * 5);

    // Shown, each draws the marks it would have, and listens from then on.
    w->ownToggle->SetIsOn(true);
    Frames(2);
    ASSERT_TRUE(Shows(Cell(p, 109, true)->gameObject()));
    EXPECT_FALSE(Cell(p, 105, true)->newLabel->activeSelf());
    EXPECT_TRUE(Cell(p, 109, true)->newLabel->activeSelf());
    // Page 4 is item 109, the last with a dot, so turning there also puts out the tab's dot.
    p->ownedPageview->SetCurrentPage(4);
    Frames(1);
    EXPECT_FALSE(Cell(p, 109, true)->newLabel->activeSelf());
    EXPECT_FALSE(equip_rows::HasDot(109));
    EXPECT_FALSE(w->bowDot->activeSelf());
}

TEST_F(EquipmentTest, TheOwnedFilterTurnedOnBeforeTheHiddenEntriesAreMadeShowsThemAllAtTheEquippedItem) {
    Own(10301, 0);
    Own(10501, 0);
    UserData::GetInstance()->EquipBow(105);
    EquipShopWindow* w = BuildPage(0);
    EquipShopPanel* p = Panel(w->bowPanel);
    for (int f = 0; f < 5 && p->ownCells.empty(); ++f) Frames(1);
    // This makes sure that some entries are still waiting, as otherwise the toggle below would
    // have nothing left to make.
    ASSERT_LT(p->ownCells.size(), 3u);

    w->ownToggle->SetIsOn(true);
    // No frame runs after the toggle: turning the filter on must make the remaining entries at
    // once, since the carousel becomes visible and has to stand at index 2, item 105.
    ASSERT_EQ(p->ownCells.size(), 3u);
    EXPECT_EQ(p->ownedPageview->currentPageIndex, 2);
    EXPECT_EQ(p->cateData.id, 105);
    Frames(2);
    for (EquipShopItemCell* c : p->ownCells) EXPECT_TRUE(Shows(c->gameObject())) << c->ItemData().id;
    EXPECT_EQ(Cell(p, 105, true)->itemName->text(), "Yew Longbow");
}

// Items owned while entries still wait (a chest opened on another tab) go to their places when the panel shows
// again, without making the waiting entries at once.
TEST_F(EquipmentTest, WaitingOwnedEntriesFollowTheOwnedItemsWhenThePanelShowsAgain) {
    // Nine items and the starting 101 make ten, enough for entries to be still waiting after the
    // first has been made.
    for (int row : {10301, 10501, 10701, 10901, 11101, 11301, 11501, 11701, 11901}) Own(row, 0);
    EquipShopWindow* w = BuildPage(0);
    EquipShopPanel* p = Panel(w->bowPanel);
    for (int f = 0; f < 5 && p->ownCells.empty(); ++f) Frames(1);
    ASSERT_EQ(p->ownCells.size(), 1u);
    w->arrowToggle->SetIsOn(true);
    Frames(1);
    // Item 102 belongs between 101 and 103, and 121 at the end, so the two cover an insertion that
    // shifts later entries as well as an addition behind them.
    Own(10201, 0);
    Own(12101, 0);
    w->bowToggle->SetIsOn(true);
    EXPECT_LT(p->ownCells.size(), 12u) << "still made a few a frame";
    // The places grow from ten to twelve as soon as the panel shows, before the entries that will
    // fill them exist.
    EXPECT_EQ(p->ownedPageview->pagesPos.size(), 12u);
    Frames(4);
    ASSERT_EQ(p->ownDatas.size(), 12u);
    ASSERT_EQ(p->ownCells.size(), 12u);
    for (size_t j = 0; j < p->ownCells.size(); ++j) {
        // Comparing ids place by place catches an entry that kept the item its position had before
        // 102 moved the others along.
        EXPECT_EQ(p->ownCells[j]->ItemData().id, p->ownDatas[j].id);
        EXPECT_EQ(p->ownCells[j]->Index(), static_cast<int>(j));
    }
    EXPECT_EQ(p->ownedPageview->reservedPages(), 0);
    // The pages must match the entries one to one, with none doubled by the second showing.
    EXPECT_EQ(p->ownedPageview->pages.size(), 12u);
}

}  // namespace
