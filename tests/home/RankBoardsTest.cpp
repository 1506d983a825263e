// The rank boards of the Rank page: building, reusing and trimming rows, the 30-second reuse of a board,
// answers of the other kind, the countdown line and the back key; and the rows themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "home/RankBoardList.h"
#include "home/RankCell.h"
#include "home/RankPageTemplate.h"
#include "home/RankTestSupport.h"
#include "net/TextureDownloadUnit.h"

namespace {

using M = MessageDefine;

// The row must carry a RankCell with its name text set; nothing is checked for null.
std::string NameOf(engine::GameObject* row) {
    return row->GetComponent<RankCell>()->playerName->text();
}

TEST_F(RankTest, ABoardBuildsOneRowThenFourAFrameFromThePlaceTemplates) {
    RankWindow* window = OpenRank();
    RankWeekPage* list = PageOf(window, 0)->rankPage;
    ASSERT_TRUE(list->Rows().empty());
    // The completion message carries only a success flag. The page takes the board itself from
    // RankCache, so the cache has to be filled before the message is sent.
    RankCache::Instance()->nationalData = Board(10);
    Send(M::Msg_RequestNationalInfoComplete, true);
    // Read before any frame has run, so the first count is what the message built at once.
    std::vector<size_t> counts{list->Rows().size()};
    for (int i = 0; i < 10 && list->Rows().size() < 10; ++i) {
        Frame();
        counts.push_back(list->Rows().size());
    }
    // One row comes with the message, then 4 a frame: 1, 5, 9, and the last frame adds the one row
    // still missing out of 10.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 5, 9, 10}));
    auto colour = [&](size_t i) { return list->Rows()[i]->GetComponent<engine::Image>()->color(); };
    // The first three places each have a look of their own, and from the fourth place on the rows
    // share one.
    EXPECT_NE(colour(0), colour(1));
    EXPECT_NE(colour(1), colour(2));
    EXPECT_NE(colour(2), colour(3));
    EXPECT_EQ(colour(3), colour(9));
    EXPECT_EQ(NameOf(list->Rows()[0]), "p1");
    EXPECT_EQ(list->myRank->text(), "12");
    EXPECT_EQ(list->myWinCoin->text(), "WIN 4200");
    EXPECT_EQ(list->myName->text(), "Longbow");
}

TEST_F(RankTest, ABoardMadeAgainWithinTheReuseWindowShowsTheCachedBoardAndItsPrizesWithoutAsking) {
    MessageLog asked;
    asked.Watch(M::Msg_RequestNationalInfo);
    CacheNational(Board(3));
    RankWindow* w = OpenRank();
    RankNationalPage* page = PageOf(w, 0);
    // Three rows need one frame after the first row, so five frames are ample for the board and
    // for any stray request to show up.
    Frames(5);
    EXPECT_EQ(asked.Count(M::Msg_RequestNationalInfo), 0u);
    EXPECT_EQ(page->rankPage->Rows().size(), 3u);
    EXPECT_EQ(page->rewards[0]->text(), "5,000");
    EXPECT_EQ(page->rewards[6]->text(), "400");
    EXPECT_FALSE(page->waiting->activeSelf());

    // Thirty seconds on, showing the board again asks for it.
    TimeManager::SetNationalRankMoment = engine::Time::realtimeSinceStartup() - 30.0f;
    // Going to the other tab and back is what shows the national board again. An age of exactly 30
    // seconds is already too old for reuse.
    w->globalToggle->SetIsOn(true);
    w->nationalToggle->SetIsOn(true);
    Frame();
    EXPECT_EQ(asked.Count(M::Msg_RequestNationalInfo), 1u);
    EXPECT_TRUE(page->waiting->activeSelf());
}

// Redrawing in place is checked by pointer and trimming by count, while the freeing of a dropped
// row is only seen a frame later through its token.
TEST_F(RankTest, AShorterBoardRedrawsTheFirstRowsInPlaceAndDropsTheRestInOneFrame) {
    CacheNational(Board(10));
    RankWindow* w = OpenRank();
    RankWeekPage* list = PageOf(w, 0)->rankPage;
    // Ten rows take several frames to build, and all must be there before the pointers are copied
    // for the comparison.
    ASSERT_TRUE(RunUntil([&] { return list->Rows().size() == 10; }));
    const std::vector<engine::GameObject*> before = list->Rows();

    CacheNational(Board(4, "new"));
    w->globalToggle->SetIsOn(true);
    w->nationalToggle->SetIsOn(true);
    // No frame has run since the toggle, so the list must already be down to 4 here.
    ASSERT_EQ(list->Rows().size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(list->Rows()[i], before[i]);
    EXPECT_EQ(NameOf(list->Rows()[0]), "new1");
    // The dropped row is gone by the end of the frame: its life token says so (the object itself is freed).
    const auto droppedRow = before[9]->Token();
    // The trimmed row leaves the list at once but its object lives on until this frame ends, which
    // is why its token could still be taken after the trim.
    Frame();
    EXPECT_TRUE(droppedRow.expired());

    // An empty board with rows showing leaves none.
    CacheNational(Board(0));
    w->globalToggle->SetIsOn(true);
    w->nationalToggle->SetIsOn(true);
    EXPECT_TRUE(list->Rows().empty());
}

TEST_F(RankTest, AnAnswerOfTheOtherKindLeavesTheShownBoardWaiting) {
    RankWindow* w = OpenRank();
    w->globalToggle->SetIsOn(true);
    Frames(2);
    RankNationalPage* global = PageOf(w, 1);
    ASSERT_TRUE(global->waiting->activeSelf());
    // Both boards are in the cache, so only the kind of message can decide whether the global page
    // stops waiting. A page that looked in the cache on either message would fail here.
    RankCache::Instance()->nationalData = Board(2);
    RankCache::Instance()->globalData = Board(5);
    Send(M::Msg_RequestNationalInfoComplete, true);
    EXPECT_TRUE(global->waiting->activeSelf());
    EXPECT_EQ(global->rankData, nullptr);
    Send(M::Msg_RequestGlobalInfoComplete, true);
    EXPECT_FALSE(global->waiting->activeSelf());
    // The page holds the same shared board as the cache, not a copy.
    EXPECT_EQ(global->rankData, RankCache::Instance()->globalData);
}

TEST_F(RankTest, TheCountdownRoundsUpToWholeSecondsAndAnAnswerSetsItAtOnce) {
    RankWindow* w = OpenRank();
    // Seconds are rounded up before they are split and what is left below a minute is dropped:
    // 59.2 becomes 60 and reads 1m, 59 stays 0m. 90061 is 86400 + 3600 + 60 + 1, so 1d 1h 1m.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{0, "Reset after: 0d 0h 0m"},
                 {59.2f, "Reset after: 0d 0h 1m"},
                 {59, "Reset after: 0d 0h 0m"},
                 {259200, "Reset after: 3d 0h 0m"},
                 {90061, "Reset after: 1d 1h 1m"}};
    for (const auto& c : cases) {
        w->ShowResetTime(c.seconds);
        EXPECT_EQ(w->resetTime->text(), c.text) << c.seconds;
    }
    // Puts the line back to zero, so that the 2h below can only come from the answer. No frame
    // runs in between, so the message itself must redraw it.
    w->ShowResetTime(0);
    TimeManager::ServerSetNationalRankTime(7200);
    Send(M::Msg_RequestNationalInfoComplete, true);
    EXPECT_EQ(w->resetTime->text(), "Reset after: 0d 2h 0m");
}

TEST_F(RankTest, TheBackKeyLeavesLastWeekAndTheRulesForTheCurrentWeekOnly) {
    CacheNational(Board(2));
    RankWindow* w = OpenRank();
    RankNationalPage* page = PageOf(w, 0);
    // False means the page had nothing to step back from; true means the key was used up by
    // leaving last week or the rules.
    EXPECT_FALSE(w->OnBack());
    page->ShowLastWeek();
    EXPECT_TRUE(w->OnBack());
    EXPECT_TRUE(page->rankPage->gameObject()->activeSelf());
    page->ShowRulePage();
    // The rules hide the countdown, so going back has to restore it as well as close the rule
    // page.
    EXPECT_FALSE(w->resetTimeObj->activeSelf());
    EXPECT_TRUE(w->OnBack());
    EXPECT_TRUE(w->resetTimeObj->activeSelf());
    EXPECT_FALSE(page->rulePage->activeSelf());
}

// One row on its own, under a content and a viewport like a list's.
class RankRowTest : public RankTest {
protected:
    // Builds a row from its template under a 1000 by 600 viewport. It is filled before it is
    // activated and then given one frame, so a test sees a row that has been drawn once.
    RankCell* MakeRow(const RankCellData& record, bool ladder = false) {
        engine::RectTransform* view = engine::UI::CreateObject("viewport", ui()->transform());
        view->SetSizeDelta({1000, 600});
        engine::RectTransform* content = engine::UI::CreateObject("content", view);
        auto tpl = RankPageTemplate::RowTemplate(ladder, 3);
        engine::GameObject* row = engine::Instantiate(*tpl, content, false);
        auto* cell = row->GetComponent<RankCell>();
        // The row gets its own copy of the record. Changes it makes, such as to the country, are
        // seen through cell->data() and not in the caller's record.
        cell->SetData(std::make_shared<RankCellData>(record));
        row->SetActive(true);
        Frame();
        return cell;
    }
    static std::string Sprite(engine::Image* image) { return image->sprite() ? image->sprite()->name() : ""; }
};

TEST_F(RankRowTest, APictureIsAskedForUnderTheRightKeyAndNeverForAnEmptyOne) {
    const struct {
        const char* facebook;
        const char* url;
        const char* name;
        const char* key;  // "" : nothing asked
    } cases[] = {
        {"12345", "", "Ann", "12345"},                  // the social network's picture of the id
        {"oWx9kq", "", "Ann", ""},                      // a WeChat id without an address
        {"oWx9kq", "http://pic/1.png", "Ann", "oWx9kq"},  // a WeChat id with one
        {"", "http://pic/2.png", "Ann", "Ann"},          // an uploaded picture, kept under the name
        {"", "http://pic/3.png", "", ""},                // ... but not under an empty name
        {"", "", "Ann", ""},                             // nothing to fetch
    };
    MessageLog asked;
    asked.Watch(M::Msg_DownLoadHead);
    for (const auto& c : cases) {
        // Rows of earlier cases stay alive under the same log, so it is emptied before each case
        // to count this row's request alone.
        asked.seen.clear();
        RankCellData r = Row(4);
        r.head_id = 0;
        r.facebook_id = c.facebook;
        r.head_url = c.url;
        r.name = c.name;
        RankCell* cell = MakeRow(r);
        if (std::string(c.key).empty()) {
            EXPECT_EQ(asked.seen.size(), 0u) << c.facebook << c.url;
            continue;
        }
        ASSERT_EQ(asked.seen.size(), 1u) << c.facebook << c.url;
        // The payload must be exactly this shared pointer type; any_cast throws on another.
        auto job = std::any_cast<std::shared_ptr<TextureDownloadUnit>>(asked.seen[0].second);
        EXPECT_EQ(job->id, c.key);
        // The request has only been made, not answered, so the row still shows the built-in
        // head_1.
        EXPECT_EQ(Sprite(cell->head), "head_1");
    }
}

TEST_F(RankRowTest, ANameReadingNullFallsBackAndTheWinningsFollowTheLanguage) {
    RankCellData r = Row(4);
    // The word is recognised in any mix of capitals, and the row then shows name in place of
    // user_name.
    r.user_name = "NuLL";
    r.name = "Fallback";
    RankCell* cell = MakeRow(r);
    EXPECT_EQ(cell->playerName->text(), "Fallback");
    EXPECT_EQ(cell->coin->text(), "WIN  4000");
    // The row is already on show, and its text must follow the change without a frame or new data.
    engine::LocalizationManager::SetCurrentLanguage("French");
    EXPECT_EQ(cell->coin->text(), "GAINS  4000");
}

TEST_F(RankRowTest, TaiwanIsStoredAsTpeAndDrawnByTheSystemLanguage) {
    const struct {
        engine::SystemLanguage lang;
        const char* flag;
    } cases[] = {{engine::SystemLanguage::English, "TW"},
                 {engine::SystemLanguage::ChineseTraditional, "TW"},
                 {engine::SystemLanguage::Chinese, "TPE"},
                 {engine::SystemLanguage::ChineseSimplified, "TPE"}};
    for (const auto& c : cases) {
        // The language is set before the row is made, since it decides which flag is drawn; the
        // stored country is TPE in all four cases.
        engine::Application::SetSystemLanguage(c.lang);
        RankCellData r = Row(1);
        r.country = "TW";
        RankCell* cell = MakeRow(r);
        Frames(2);
        EXPECT_EQ(cell->data()->country, "TPE");
        EXPECT_EQ(Sprite(cell->flag), c.flag);
    }
}

TEST_F(RankRowTest, OnlyThePlayersOwnRowTakesANewFrame) {
    RankCellData own = Row(3);
    own.user_id = "100042";
    RankCell* mine = MakeRow(own);
    RankCell* other = MakeRow(Row(4));
    UserData::GetInstance()->selectHeadFrame = 5;
    // The message carries no frame number. The own row, known by its user_id of 100042, reads the
    // choice from UserData, so that must be set before sending.
    Send(M::Msg_HeadFrameChange);
    EXPECT_EQ(Sprite(mine->headFrame), "head_frame_5");
    EXPECT_EQ(Sprite(other->headFrame), "head_frame_1");
}

TEST_F(RankRowTest, ALadderRowShowsItsChestOnlyWhenThePlaceCarriesOne) {
    RankCellData none = Row(9);
    // The cast is unchecked and holds only because MakeRow was asked for the ladder template.
    auto* plain = static_cast<LadderCell*>(MakeRow(none, true));
    EXPECT_FALSE(plain->boxImg->gameObject()->activeSelf());
    RankCellData chest = Row(2);
    chest.rank_reward_box_id = 5;
    chest.rank_reward_box_quality = 2;
    auto* prized = static_cast<LadderCell*>(MakeRow(chest, true));
    EXPECT_TRUE(prized->boxImg->gameObject()->activeSelf());
    EXPECT_EQ(Sprite(prized->boxImg), "ui_chest_4");
}

TEST_F(RankRowTest, ARowOutsideTheViewportIsTransparent) {
    RankCell* cell = MakeRow(Row(1));
    // Visibility is worked out during a frame, so each move needs one before alpha is read.
    // Downwards is negative: -75 lies within the 600 high viewport, -700 is below its lower edge
    // and 80 is above its top.
    cell->myTransform->SetAnchoredPosition({0, -75});
    Frame();
    EXPECT_EQ(cell->canvas->alpha(), 1.0f);
    cell->myTransform->SetAnchoredPosition({0, -700});
    Frame();
    EXPECT_EQ(cell->canvas->alpha(), 0.0f);
    cell->myTransform->SetAnchoredPosition({0, 80});
    Frame();
    EXPECT_EQ(cell->canvas->alpha(), 0.0f);
}

}  // namespace
