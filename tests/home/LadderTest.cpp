// The weekly ladder: the group list's markers and the own arrows, the ladder tab's locked view and badge,
// the check-out (views, claim refused and accepted) and the chest contents with the division bonus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Grant.h"
#include "home/LadderCheckOutWindow.h"
#include "home/LadderGroupList.h"
#include "home/LadderPackWindow.h"
#include "home/RankCell.h"
#include "home/RankTestSupport.h"
#include "rewards/OpenBoxWindow.h"

namespace {

using M = MessageDefine;

// Sets just the level, the two zone sizes and the income bonus; the rule's other fields keep their
// defaults. Income is a percentage: 50 shows as "+50%" in the check-out.
LadderRule RuleOf(int level, int rise, int drop, int income = 0) {
    LadderRule r;
    r.ladder_level = level;
    r.rise = rise;
    r.drop = drop;
    r.income_add = income;
    return r;
}

// Fixture for the ladder tests. It fills DataCache with seven rules and starts the player in
// division 0; a test then changes the rule or the group before it opens a window, because the
// windows are checked against what the cache held at that moment.
class LadderTest : public RankTest {
protected:
    void SetUp() override {
        RankTest::SetUp();
        DataCache* cache = DataCache::Instance();
        // The index equals the ladder level, so rules[5] is division 5 with a bonus of 5 * 10 =
        // 50. All seven share the zones 3 up and 2 down.
        for (int i = 0; i < 7; ++i) cache->rules.push_back(RuleOf(i, 3, 2, i * 10));
        cache->ladder_level = 0;
        cache->currentRule = cache->rules[0];
        // The check-out stores this string as the seen week, and SeenWeek() is compared with it.
        cache->current_week = "2025-W24";
    }

    // The ladder tab showing this week's group from the cache.
    RankLevelPage* ShowGroup(std::shared_ptr<RankLevelData> group) {
        // The group has to be in the cache before the window opens. The argument is moved from
        // here, so the row count below is read back from the cache.
        RankCache::Instance()->rankLevelData = std::move(group);
        TimeManager::SetRankLevelMoment = engine::Time::realtimeSinceStartup();
        RankWindow* w = OpenRank();
        w->rankToggle->SetIsOn(true);
        page_ = w->rankPanel->GetComponent<RankPage>();
        RankLevelPage* list = page_->rankPage;
        const size_t n = RankCache::Instance()->rankLevelData->rank.size();
        // Rows may take several frames to appear, so this waits for the full count. With an empty
        // group the expected count is 0.
        EXPECT_TRUE(RunUntil([&] { return list->cells.size() == n; }));
        Frame();
        return list;
    }
    // Returns the names of the children in sibling order, which is the order the player sees. The
    // rfind call with position 0 is a "starts with" test, so "row7" counts even while it is
    // switched off, but a switched-off "up" or "down" does not.
    static std::vector<std::string> Order(engine::RectTransform* root) {
        std::vector<std::string> names;
        for (int i = 0; i < root->childCount(); ++i) {
            engine::GameObject* go = root->GetChild(i)->gameObject();
            // Rows out of view are switched off but keep their place; a hidden marker takes none.
            if (go->activeSelf() || go->name().rfind("row", 0) == 0) names.push_back(go->name());
        }
        return names;
    }

    RankPage* page_ = nullptr;
};

// Ten rows with 3 rising and 2 dropping: "up" follows row 3, and "down" follows row 10 - 2 = 8.
TEST_F(LadderTest, MarkersSitBelowThePromotedRowsAndAboveTheRelegatedOnes) {
    RankLevelPage* list = ShowGroup(Group(10, 5));
    EXPECT_EQ(Order(list->root), (std::vector<std::string>{"row1", "row2", "row3", "up", "row4", "row5", "row6",
                                                           "row7", "row8", "down", "row9", "row10"}));
}

// A place is in the promotion zone when it is at most rise, and in the relegation zone when it is
// above count - drop. With ten rows and drop 2, place 9 > 8 drops; with 6 and 6, place 5 is both
// <= 6 and > 4, so both arrows show.
TEST_F(LadderTest, TheOwnPlaceShowsItsArrowAndColourByZone) {
    const struct {
        int rise, drop, place;
        bool up, down;
    } cases[] = {
        {3, 2, 2, true, false}, {3, 2, 9, false, true}, {3, 2, 5, false, false},
        {6, 6, 5, true, true},   // both zones overlap: the relegation colour wins
        {0, 2, 1, false, false}, // no promotion
        {3, 10, 10, false, false},  // a relegation zone as big as the group is no zone
    };
    for (const auto& c : cases) {
        // Replaces the current rule before the page opens; the group always has ten rows, so only
        // the zones and the own place vary.
        DataCache::Instance()->currentRule = RuleOf(0, c.rise, c.drop);
        RankLevelPage* list = ShowGroup(Group(10, c.place));
        EXPECT_EQ(list->myRankUpArrow->gameObject()->activeSelf(), c.up) << c.rise << c.drop << c.place;
        EXPECT_EQ(list->myRankDownArrow->gameObject()->activeSelf(), c.down) << c.rise << c.drop << c.place;
        // Relegation is tested first, which gives it precedence when both arrows are on.
        const engine::Color want = c.down ? list->downColor : c.up ? list->upColor : list->normalColor;
        EXPECT_EQ(list->myRank->color(), want) << c.rise << c.drop << c.place;
        EXPECT_EQ(list->up->activeSelf(), c.rise != 0);
        // The marker needs a zone that is neither empty nor as large as the ten-row group; drop 10
        // would leave no row above it.
        EXPECT_EQ(list->down->activeSelf(), c.drop != 0 && c.drop < 10);
        // Ends the round completely, so that the next ShowGroup works with a newly opened window
        // and not with the page drawn for the previous rule.
        UnsafeMsgCenter::Instance().Dispose();
        ui()->CloseAllWindow();
        Frames(2);
    }
}

// When the group shrinks, the row objects that are still needed are kept and refilled, and the
// surplus ones leave the list.
TEST_F(LadderTest, AShorterGroupRedrawsTheSurvivorsAndPlacesTheMarkersForTheNewCount) {
    RankLevelPage* list = ShowGroup(Group(10, 5));
    // A copy of the pointers, because the list's own vector changes with the redraw.
    const std::vector<engine::GameObject*> before = list->cells;
    auto shorter = Group(6, 2);
    // A changed name on a surviving row shows that its text is refreshed, not merely its object
    // kept.
    shorter->rank[0].user_name = "renamed";
    RankCache::Instance()->rankLevelData = shorter;
    TimeManager::SetRankLevelMoment = engine::Time::realtimeSinceStartup();
    Send(M::Msg_RequestRankInfoComplete, true);
    // Switching the list off and on makes it draw again from the new cache content.
    list->gameObject()->SetActive(false);
    list->gameObject()->SetActive(true);
    ASSERT_EQ(list->cells.size(), 6u);
    // The same pointer as before means that the first row was reused and not created anew.
    EXPECT_EQ(list->cells[0], before[0]);
    EXPECT_EQ(list->cells[0]->GetComponent<LadderCell>()->playerName->text(), "renamed");
    // For six rows "down" moves to 6 - 2 = 4, while "up" stays after row 3, leaving row 4 alone
    // between the markers.
    EXPECT_EQ(Order(list->root), (std::vector<std::string>{"row1", "row2", "row3", "up", "row4", "down", "row5",
                                                           "row6"}));
}

TEST_F(LadderTest, ALockedLadderShowsOnlyTheLockAndADivisionShowsItsOwnDecoration) {
    // An empty group with -1 as the last argument puts the page into its locked state.
    ShowGroup(Group(0, 0, -1));
    EXPECT_TRUE(page_->lockObj->activeSelf());
    EXPECT_FALSE(page_->iconObj->activeSelf());
    EXPECT_FALSE(page_->resetTimeObj->activeSelf());

    const struct {
        int level;
        const char* shown;  // the decoration child, or ""
    } cases[] = {{3, ""}, {5, "ladder_5"}, {6, "ladder_6"}};
    // One icon is reused for all cases, so the order matters: going from 5 to 6 also checks that
    // the decoration of the previous call is switched off again.
    for (const auto& c : cases) {
        RankPage::ShowBadge(page_->rankLevelIcon, c.level);
        EXPECT_EQ(page_->rankLevelIcon->sprite()->name(), "ladder_" + std::to_string(c.level));
        for (const char* d : {"ladder_4", "ladder_5", "ladder_6"})
            EXPECT_EQ(page_->rankLevelIcon->transform()->Find(d)->gameObject()->activeSelf(), std::string(d) == c.shown)
                << c.level << d;
    }
}

TEST_F(LadderTest, BonusesShowEveryDivisionAndAMissingRuleLeavesItsTextBlank) {
    // Leaves the rules for levels 0 to 4. The page has a text for level 6 too, and it must stay
    // blank instead of reading past the end of the rules.
    DataCache::Instance()->rules.resize(5);
    ShowGroup(Group(4, 1));
    EXPECT_EQ(page_->buffs[1]->text(), "+10%");
    EXPECT_EQ(page_->buffs[4]->text(), "+40%");
    EXPECT_EQ(page_->buffs[6]->text(), "");
    EXPECT_EQ(page_->rankLevelName->text(), "Beginner");
}

// The check-out.
class CheckOutTest : public LadderTest {
protected:
    // Opens the check-out for a past week. The result goes to rankCheckOutData, while
    // rankLevelData gets a fixed current group of eight rows with the own place 6, which the
    // window falls back on when the past week has no rows. Status 2 is a promotion.
    LadderCheckOutWindow* ShowCheckOut(std::shared_ptr<RankLevelData> last, int status = 2) {
        last->ladder_info.ladder_status = status;
        RankCache::Instance()->rankCheckOutData = std::move(last);
        RankCache::Instance()->rankLevelData = Group(8, 6);
        ui()->Show(UIWindowName::LadderCheckOut, true);
        EXPECT_TRUE(Entered(UIWindowName::LadderCheckOut));
        return Win<LadderCheckOutWindow>(UIWindowName::LadderCheckOut);
    }
    // A group of ten whose own row carries a chest. The place counts from 1, hence the - 1 for the
    // index, and must lie between 1 and 10.
    static std::shared_ptr<RankLevelData> WithChest(int place, int quality) {
        auto g = Group(10, place);
        RankCellData& own = g->rank[static_cast<size_t>(place - 1)];
        own.rank_reward_box_id = 704;
        own.rank_reward_box_quality = quality;
        own.rand_reward_box_item = {2, 300, quality, "3000", "45", "10", "1"};
        return g;
    }
    // A response that arrived, with the given body; a failed request is built with true as the
    // first argument and an empty body instead.
    static NetResponse Answer(const std::string& json) { return NetResponse(false, "", json, false); }
    // Gives an empty string as long as no week has been stored.
    static std::string SeenWeek() {
        return engine::PlayerPrefs::GetString(LadderCheckOutWindow::SeenWeekKey(), "");
    }
};

TEST_F(CheckOutTest, TheResultArrowFollowsTheWeeksStatus) {
    const struct {
        int status;
        bool up, down;
    } cases[] = {{2, true, false}, {0, false, true}, {1, false, false}};
    // Status 2 shows the up arrow, 0 the down arrow and 1 neither. Each round closes the window by
    // OK so that the next one opens it again with the new status.
    for (const auto& c : cases) {
        LadderCheckOutWindow* w = ShowCheckOut(Group(10, 3), c.status);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->up->gameObject()->activeSelf(), c.up) << c.status;
        EXPECT_EQ(w->down->gameObject()->activeSelf(), c.down) << c.status;
        w->OnClickOK();
        EXPECT_TRUE(Gone(UIWindowName::LadderCheckOut));
    }
}

TEST_F(CheckOutTest, DivisionZeroShowsItsAvatarWithoutFrameAndDivisionFiveItsFrameHeadAndDecoration) {
    LadderCheckOutWindow* w = ShowCheckOut(Group(10, 3));
    EXPECT_FALSE(w->ladderFrame->gameObject()->activeSelf());
    EXPECT_EQ(w->ladderHead->sprite()->name(), "head_16");
    w->OnClickOK();
    ASSERT_TRUE(Gone(UIWindowName::LadderCheckOut));
    // Changed while the window is closed, since the division is read when the check-out opens. The
    // head sprite moves from head_16 to head_21, five further for division 5.
    DataCache::Instance()->currentRule = DataCache::Instance()->rules[5];
    w = ShowCheckOut(Group(10, 3));
    EXPECT_TRUE(w->ladderFrame->gameObject()->activeSelf());
    EXPECT_EQ(w->ladderFrame->sprite()->name(), "head_frame_5");
    EXPECT_EQ(w->ladderHead->sprite()->name(), "head_21");
    EXPECT_TRUE(w->ladderIcon->transform()->Find("ladder_5")->gameObject()->activeSelf());
    EXPECT_EQ(w->ladderIncome->text(), "+50%");
}

TEST_F(CheckOutTest, LastWeekWithoutRowsShowsThisWeeksGroupWithOkAndCountsAsSeen) {
    LadderCheckOutWindow* w = ShowCheckOut(Group(0, 0));
    // Place 6 comes from the current group set in ShowCheckOut, as the past week has no rows.
    EXPECT_EQ(w->ladderRank->text(), "My Ranking: 6");
    EXPECT_TRUE(w->btnOK->activeSelf());
    EXPECT_FALSE(w->btnClaim->activeSelf());
    EXPECT_TRUE(w->rankPanel->activeSelf());
    // The fallback also replaces the check-out data in the cache: eight rows instead of none.
    EXPECT_EQ(RankCache::Instance()->rankCheckOutData->rank.size(), 8u);
    // With nothing to claim, the week is stored on opening, before OK is clicked.
    EXPECT_EQ(SeenWeek(), "2025-W24");
    MessageLog closed;
    // Watching has to start before the click, or the close message would be missed.
    closed.Watch(M::Msg_LadderClose);
    w->OnClickOK();
    ASSERT_TRUE(Gone(UIWindowName::LadderCheckOut));
    EXPECT_EQ(closed.Count(M::Msg_LadderClose), 1u);
}

TEST_F(CheckOutTest, ARefusedClaimGrantsNothingLetsThePlayerLeaveAndKeepsTheWeekUnseen) {
    LadderCheckOutWindow* w = ShowCheckOut(WithChest(4, 3));
    EXPECT_TRUE(w->btnClaim->activeSelf());
    EXPECT_FALSE(w->btnOK->activeSelf());
    // Opening alone does not mark a week that still has a chest to claim.
    EXPECT_EQ(SeenWeek(), "");
    // Two shapes of refusal: code 200 with success "false", and an error code with neither a
    // success field nor data.
    for (const std::string& refusal :
         {std::string(R"({"code":"200","success":"false","data":{}})"), std::string(R"({"code":"500"})")}) {
        w->OnClaimResponse(Answer(refusal));
        // OK appears beside Claim, so the player can either leave or try again.
        EXPECT_TRUE(w->btnOK->activeSelf());
        EXPECT_TRUE(w->btnClaim->activeSelf());
        EXPECT_EQ(UserData::GetInstance()->GetCash(), 1000);
        EXPECT_EQ(DataCache::Instance()->LadderReceiveStatus, 0);
        EXPECT_EQ(SeenWeek(), "");
    }
    // A request that failed on the network leads to the two-button tip.
    w->OnClaimResponse(NetResponse(true, "Network error", "", true));
    EXPECT_TRUE(RunUntil([&] { return Showing(UIWindowName::TipsDoubleButton); }));
}

TEST_F(CheckOutTest, AnAcceptedClaimSetsTheBalanceGrantsAndRevealsTheChest) {
    LadderCheckOutWindow* w = ShowCheckOut(WithChest(4, 3));
    w->OnClaimResponse(Answer(
        R"({"code":"200","success":"true","data":{"reward":{"coin":4000,"cash":30,"cards":[{"id":101,"count":30,"first_get":false}]},"reset_time":0,"current_cash":1030}})"));
    // The cash is set to current_cash, 1000 + 30 = 1030. Adding the reward's 30 on top of that
    // would give 1060.
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 1030);
    // Coins have no such balance in the answer, so the 4000 are added to the 1000 held before.
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 5000);
    EXPECT_EQ(DataCache::Instance()->LadderReceiveStatus, 1);
    EXPECT_EQ(SeenWeek(), "2025-W24");
    EXPECT_TRUE(Grant::IsSettled("ladder:90417"));
    EXPECT_FALSE(w->btnClaim->activeSelf());
    EXPECT_TRUE(w->btnOK->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return Showing(UIWindowName::OpenBox); }));
}

TEST_F(CheckOutTest, TheRevealKindIsTheQualityPlusTwoAndGreenOutsideTheTable) {
    // Quality 9 is the highest here that still maps to quality + 2, giving 11; 10 and -5 lie
    // outside the table and both fall back to 3.
    const int cases[][2] = {{3, 5}, {2, 4}, {9, 11}, {10, 3}, {-5, 3}};
    for (const auto& c : cases) EXPECT_EQ(LadderCheckOutWindow::RevealKind(c[0]), c[1]) << c[0];
}

// The bonus is worked out for each amount separately: 10% of 25 is 2.5 and shows as +3, 10% of 5
// is 0.5 and shows as +1. An amount of 0 or a bonus of 0% hides its line.
TEST_F(CheckOutTest, TheChestPanelAddsTheDivisionBonusPerAmount) {
    const struct {
        int income;
        const char* total;
        const char* rare;
        const char* legend;
        const char* totalLine;  // "" : hidden
        const char* rareLine;
        const char* legendLine;
    } cases[] = {{10, "25", "5", "0", "+3 Grade Reward", "+1 Grade Reward", ""},
                 {0, "25", "5", "2", "", "", ""}};
    for (const auto& c : cases) {
        DataCache::Instance()->currentRule = RuleOf(2, 3, 2, c.income);
        // The panel is built by hand, without its window, so its text fields must be assigned and
        // the slot filled before Init runs.
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("panel", ui()->transform());
        auto* p = go->AddComponent<LadderPackPanel>();
        auto line = [&](const char* name) { return engine::UI::CreateObject(name, go->transform())->gameObject()->AddComponent<engine::Text>(); };
        p->ladder_totalNum = line("t");
        p->ladder_normalTotalNum = line("n");
        p->ladder_rareNum = line("r");
        p->ladder_epicNum = line("e");
        p->slot = {1000, 0, 2, "100", c.total, c.rare, c.legend};
        p->Init();
        // Reads a hidden text as an empty string, so one comparison covers both the wording and
        // the visibility.
        auto shown = [](engine::Text* t) { return t->gameObject()->activeSelf() ? t->text() : std::string(); };
        EXPECT_EQ(shown(p->ladder_totalNum), c.totalLine) << c.income;
        EXPECT_EQ(shown(p->ladder_normalTotalNum), c.totalLine) << c.income;
        EXPECT_EQ(shown(p->ladder_rareNum), c.rareLine) << c.income;
        // This label carries the bonus on the last amount of the slot.
        EXPECT_EQ(shown(p->ladder_epicNum), c.legendLine) << c.income;
    }
}

TEST_F(CheckOutTest, AChestIdAbove1000UsesTheShopLayout) {
    // The two ids on either side of the boundary: 1000 still has the normal layout, 1001 is the
    // first with the shop's.
    for (int id : {1000, 1001}) {
        LadderPackWindow::Open({id, 0, 2, "100", "10", "2", "0"});
        ASSERT_TRUE(Entered(UIWindowName::LadderPack));
        auto* w = Win<LadderPackWindow>(UIWindowName::LadderPack);
        EXPECT_EQ(w->shopBoxPanl->activeSelf(), id > 1000);
        EXPECT_EQ(w->mormalBoxPanl->activeSelf(), id <= 1000);
        EXPECT_EQ(w->rareNum->text(), "x2");
        w->OnClickClose();
        ASSERT_TRUE(Gone(UIWindowName::LadderPack));
    }
}

}  // namespace
