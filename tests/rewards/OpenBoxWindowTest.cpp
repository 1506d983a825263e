/*
 * Plays chest openings through OpenBoxWindow, from the landing sound to the OK button. A test
 * hands the window a chest kind and a reward, and then taps or lets time run. Each tap reveals one
 * big card; after the last one a further tap, or four seconds of waiting, starts the summary,
 * which deals small cards into their slots and then shows OK. The revealed count, allOver and
 * isShowing tell which stage the window is in. The fixture records the path of each sound message,
 * so the tests can check sounds without playing them.
 */
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "rewards/ChestTestSupport.h"
#include "rewards/OpenBoxEquipPanel.h"
#include "rewards/OpenBoxWindow.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"

namespace {

using M = MessageDefine;

class OpenBoxWindowTest : public ChestTest {
protected:
    void SetUp() override {
        ChestTest::SetUp();
        UnsafeMsgCenter::Instance().Register(M::PLAY_EFFECT, funmsg(this, "sound", [this](const MsgData& d) {
                                                 // The pointer form of any_cast gives null for
                                                 // another payload type, where the reference form
                                                 // would throw. Messages that don't carry a MicData
                                                 // are skipped.
                                                 if (auto* m = std::any_cast<MicData>(&d)) sounds.push_back(m->path);
                                             }));
    }

    OpenBoxWindow* OpenChest(int box, const OpenBoxReward& reward) {
        // The chest kind and reward are captured by value, so the callback doesn't depend on the
        // caller's variables.
        return ShowAndEnter<OpenBoxWindow>(UIWindowName::OpenBox, [box, reward](OpenBoxWindow* w) {
            w->box = box;
            w->rewardData = reward;
        });
    }
    // The big card on show (the newest under the big-card root that is not flying away).
    static OpenBoxBigCard* OnShow(OpenBoxWindow* w) {
        OpenBoxBigCard* shown = nullptr;
        // There is no break, so the last match wins. The result is null when no card is there or
        // when all of them are flying away, so callers check it first.
        for (int i = 0; i < w->showRoot->childCount(); ++i)
            if (auto* card = w->showRoot->GetChild(i)->GetComponent<OpenBoxBigCard>(); card && !card->flyAway)
                shown = card;
        return shown;
    }

    std::vector<std::string> sounds;
};

TEST_F(OpenBoxWindowTest, CoinsCashThenCardsOneAtATimeWithTheCounterOfWhatIsLeft) {
    OpenBoxReward reward;
    reward.coin = 500;
    reward.cash = 0;
    reward.cards = {{202, 3, true}, {101, 5, false}};
    OpenBoxWindow* w = OpenChest(4, reward);
    ASSERT_NE(w, nullptr);
    // The coins count as one reward whatever their amount, cash of 0 adds none, and the two cards
    // add one each: 1 + 0 + 2 = 3.
    EXPECT_EQ(w->totalReward, 3);
    EXPECT_EQ(w->cardNum->text(), "3");
    // Chest kinds count from 1 and the sprite list from 0, so chest 4 uses index 3.
    EXPECT_EQ(w->boxImg->sprite(), w->boxSps[3]);

    struct Step {
        int id;
        // The number left after this reveal: three rewards leave 2, then 1. The last reveal hides
        // the counter instead of showing 0.
        const char* counter;  // empty: the counter is hidden
    } steps[] = {{800, "2"}, {202, "1"}, {101, ""}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        w->OnClickBox();
        ASSERT_NE(OnShow(w), nullptr);
        EXPECT_EQ(OnShow(w)->data.id, step.id);
        EXPECT_EQ(w->cardNumObj->activeSelf(), step.counter[0] != 0);
        if (step.counter[0]) {
            EXPECT_EQ(w->cardNum->text(), step.counter);
        }
        Frame();
    }
    EXPECT_EQ(w->boxImg->sprite(), w->boxSpOpen[3]);
    // Everything is revealed, but the last card is still on show. The summary waits for another
    // tap or for the timer.
    EXPECT_TRUE(w->allOver);
    EXPECT_FALSE(w->isShowing);
}

TEST_F(OpenBoxWindowTest, ATapReplacesTheCardAtOnceAndLeftAloneItIsReplacedAfterFourSeconds) {
    OpenBoxReward reward;
    reward.cards = {{101, 1, false}, {102, 1, false}, {201, 1, false}};
    OpenBoxWindow* w = OpenChest(3, reward);
    w->OnClickBox();
    EXPECT_EQ(w->Revealed(), 1);
    // The two runs sit on either side of the four-second limit: nothing at 3.9 seconds, the next
    // card by 4.1.
    engine::Engine::RunFor(3.9f);
    EXPECT_EQ(w->Revealed(), 1);
    engine::Engine::RunFor(0.2f);
    EXPECT_EQ(w->Revealed(), 2);
    // A tap cancels the pending advance: one card per tap, never two.
    engine::Engine::RunFor(3.0f);
    w->OnClickBox();
    EXPECT_EQ(w->Revealed(), 3);
    // 3.0 + 1.5 is 4.5 seconds since the second card appeared, so its own timer would have run out
    // by now. The count staying at 3 and no summary starting show that the tap cancelled it.
    engine::Engine::RunFor(1.5f);
    EXPECT_EQ(w->Revealed(), 3);
    EXPECT_FALSE(w->isShowing);
    engine::Engine::RunFor(3.0f);
    EXPECT_TRUE(w->isShowing);  // the last card gives way to the summary by itself
}

TEST_F(OpenBoxWindowTest, TheSummaryDealsEverySmallCardLiftsForMoreThanThreeAndOkClosesForGood) {
    // A fourth card needs a second row of room, so the shadow and the title both move up by 140:
    // 239 to 379 and 61 to 201.
    struct Case {
        int cards;
        float shadowY;
        float titleY;
    } cases[] = {{3, 239, 61}, {4, 379, 201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        OpenBoxReward reward;
        for (int i = 0; i < c.cards; ++i) reward.cards.push_back({101, 1, false});
        OpenBoxWindow* w = OpenChest(3, reward);
        for (int i = 0; i < c.cards; ++i) w->OnClickBox();
        // One tap more than there are cards: the loop above revealed them all, and this one moves
        // on to the summary.
        w->OnClickBox();  // starts the summary
        EXPECT_TRUE(w->isShowing);
        w->OnClickBox();  // nothing during the summary
        w->BackPress();      // nor the back key before OK shows
        engine::Engine::RunFor(0.55f);
        EXPECT_TRUE(w->Gettxt->gameObject()->activeSelf());
        EXPECT_NEAR(w->Gettxt->anchoredPosition().y, c.titleY, 0.5f);
        EXPECT_NEAR(static_cast<engine::RectTransform*>(w->shadow->transform())->anchoredPosition().y, c.shadowY, 0.5f);
        // Dealing takes kDeal for each card, so the wait grows with the number of cards; the 0.3
        // seconds on top is slack.
        engine::Engine::RunFor(OpenBoxWindow::kDeal * c.cards + 0.3f);
        ASSERT_EQ(w->cards.size(), static_cast<size_t>(c.cards));
        for (size_t i = 0; i < w->cards.size(); ++i) {
            EXPECT_TRUE(w->cards[i]->gameObject()->activeSelf());
            EXPECT_EQ(w->cards[i]->transform()->parent(), w->posTemp[i]->transform());
        }
        EXPECT_TRUE(w->Ok->activeSelf());
        Heard& bgm = Hear(M::PLAY_LobbyBGM);
        // Compared as a difference, so music messages from before the OK don't count.
        const int before = bgm.count;
        w->BackPress();  // works as OK now
        engine::Engine::RunFor(0.5f);
        EXPECT_EQ(Win<OpenBoxWindow>(UIWindowName::OpenBox), nullptr);
        EXPECT_TRUE(ui()->CachedWindows().empty());
        EXPECT_EQ(bgm.count, before + 1);
    }
}

TEST_F(OpenBoxWindowTest, TheLandingSoundAndLightFollowTheChestKindAndAnEmptyChestEndsInOk) {
    // The sound and the light are chosen separately: chest 5 lands with the heavy sound but keeps
    // the low light, while 7 and 11 have both. Kind 0 gets the plain sound and the low light.
    struct Case {
        int box;
        const char* sound;
        bool high;
    } cases[] = {{3, "box_out", false}, {5, "box_down_high", false}, {6, "box_out", false},
                 {7, "box_down_high", true}, {11, "box_down_high", true}, {0, "box_out", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        sounds.clear();
        OpenBoxWindow* w = OpenChest(c.box, OpenBoxReward{});
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds[0], c.sound);
        EXPECT_EQ(w->highLight->activeSelf(), c.high);
        EXPECT_EQ(w->lowLight->activeSelf(), !c.high);
        // No tap is sent. With nothing to reveal, the window reaches OK by itself within a second.
        engine::Engine::RunFor(1.0f);
        EXPECT_TRUE(w->Ok->activeSelf());
        ui()->Close(UIWindowName::OpenBox, false, true);
        Frame();
    }
}

// An item at its top level has no experience to fill towards: the bar stands full and no upgrade mark
// shows (the level row's exp_to_next is 0 there).
TEST_F(OpenBoxWindowTest, TheEquipmentCardFillsTowardsTheNextLevelAndStandsFullAtTheTop) {
    GameData* game = GameData::GetInstance();
    // Checked first because operator[] on a map would quietly add an empty row for a missing item,
    // and max_level would be read from that.
    ASSERT_TRUE(game->ItemData.count(101));
    const int maxLevel = game->ItemData[101].max_level;
    struct Case {
        const char* name;
        int level;  // of bow 101
        int exp;    // owned after the grant
        int count;
        bool top;
        bool upgradeAtEnd;
    } cases[] = {
        {"one short", 1, 0, 0, false, false},
        {"reaches the next level", 1, 0, 0, false, true},
        {"top level", maxLevel, 4, 4, true, false},
    };
    const int toNext = game->BowLevelDic.count(10101) ? game->BowLevelDic[10101].exp_to_next : 0;
    // A missing level row gives 0 and stops the test here. The value must be above 1 so that the
    // "one short" row still grants at least one card.
    ASSERT_GT(toNext, 1);
    // exp is what is owned after the grant. Setting count to the same number means the item had
    // none before, so the bar starts empty.
    cases[0].exp = toNext - 1;
    cases[0].count = toNext - 1;
    cases[1].exp = toNext;
    cases[1].count = toNext;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->OwnItemDic[101] = OwnItem{101 * 100 + c.level, c.exp, 101};
        OpenBoxReward reward;
        reward.cards = {{101, c.count, false}};
        OpenBoxWindow* w = OpenChest(3, reward);
        w->OnClickBox();
        Frame();
        auto* card = dynamic_cast<OpenBoxEquipPanel*>(OnShow(w));
        // The cast gives null both for a card of another type and when no card is on show.
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->AtTop(), c.top);
        // Long enough for the bar to fill, yet short of the four seconds after which the card is
        // replaced, so the pointer still refers to the card on show.
        engine::Engine::RunFor(3.0f);
        EXPECT_EQ(card->upAble->activeSelf(), c.upgradeAtEnd);
        if (c.top) {
            EXPECT_FLOAT_EQ(card->progress->fillAmount(), 1.0f);
        }
        ui()->Close(UIWindowName::OpenBox, false, true);
        Frame();
    }
}

}  // namespace
