/*
 * Drives the reward pop-ups through the UI manager and the engine's simulated clock, and checks
 * what they display, when they close and which messages they send. The fixture collects the path
 * of each effect asked for by message, so a test can count sounds as well as messages. A test
 * shows a window, waits until it exists or has entered, acts on it and then runs the clock further
 * than needed, so that a second, unwanted message would still be counted.
 */
#include <string>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "rewards/DeeplinkRewardWindow.h"
#include "rewards/FlyBoxWindow.h"
#include "rewards/GetItemWindow.h"
#include "rewards/GetRewardWindow.h"
#include "rewards/ChestTestSupport.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"

namespace {

using M = MessageDefine;

class RewardPopupsTest : public ChestTest {
protected:
    void SetUp() override {
        ChestTest::SetUp();
        UnsafeMsgCenter::Instance().Register(M::PLAY_EFFECT, funmsg(this, "sound", [this](const MsgData& d) {
                                                 // The pointer form of any_cast gives null for
                                                 // another payload type instead of throwing, so such
                                                 // messages are skipped.
                                                 if (auto* m = std::any_cast<MicData>(&d)) sounds.push_back(m->path);
                                             }));
    }
    int SoundCount(const std::string& clip) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip)); }
    std::vector<std::string> sounds;
};

TEST_F(RewardPopupsTest, TheItemPopUpShowsTheCategoryAndClosesOnceByTapOrTimer) {
    struct Case {
        const char* name;
        int itemId;
        bool tap;
    } cases[] = {{"a level row, tapped", 10105, true}, {"a category, left alone", 205, false}};
    Heard& over = Hear(M::Msg_RewardAnimOver);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One counter serves both rows, so each row compares against the value it started with.
        const int before = over.count;
        ui()->Show(UIWindowName::GetItem, true, [c](BaseWindow* w) {
            static_cast<GetItemWindow*>(w)->reward = RewardData(c.itemId, 7);
        });
        ASSERT_TRUE(RunUntil([&] { return Win<GetItemWindow>(UIWindowName::GetItem) != nullptr; }));
        auto* w = Win<GetItemWindow>(UIWindowName::GetItem);
        Frame();
        // From 1000 up the id carries two level digits behind the category: 10105 / 100 gives 101,
        // while 205 already is a category.
        const int key = c.itemId >= 1000 ? c.itemId / 100 : c.itemId;
        EXPECT_EQ(GetItemWindow::CategoryKey(c.itemId), key);
        EXPECT_EQ(w->numTxt->text(), "x7");
        EXPECT_EQ(w->nameTxt->text(),
                  engine::LocalizationManager::GetTranslation(GameData::GetInstance()->ItemData[key].name));
        w->OnClickBg();  // during the entry: ignored
        EXPECT_FALSE(w->clickBg);
        ASSERT_TRUE(RunUntil([&] { return w->enterOver; }));
        if (c.tap) {
            w->OnClickBg();
            w->OnClickBg();
            engine::Engine::RunFor(0.5f);
            EXPECT_EQ(over.count, before + 1);
        } else {
            // Nothing is sent 2.9 s after the entry but the message is there 0.3 s later, which
            // puts the timer between 2.9 and 3.2 s.
            engine::Engine::RunFor(2.9f);
            EXPECT_EQ(over.count, before);
            engine::Engine::RunFor(0.3f);
            EXPECT_EQ(over.count, before + 1);
        }
        engine::Engine::RunFor(4.0f);  // the other way to close never fires as well
        EXPECT_EQ(over.count, before + 1);
    }
    EXPECT_EQ(SoundCount("wheel_get_eq"), 2);
}

TEST_F(RewardPopupsTest, TheRewardListDealsItsCardsApartAndAShowingAgainDealsOnlyItsOwnList) {
    auto* w = ShowAndEnter<GetRewardWindow>(UIWindowName::GetReward, [](GetRewardWindow* win) {
        win->rewardList = {RewardData(800, 1500), RewardData(900, 20), RewardData(101, 5)};
    });
    ASSERT_NE(w, nullptr);
    engine::Engine::RunFor(1.3f);
    ASSERT_EQ(w->cards.size(), 3u);
    // Categories 800 and 900 print the bare amount, grouped by thousands, while 101 puts an x in
    // front.
    EXPECT_EQ(w->cards[0]->num->text(), "1,500");
    EXPECT_EQ(w->cards[1]->num->text(), "20");
    EXPECT_EQ(w->cards[2]->num->text(), "x5");
    EXPECT_TRUE(w->btnOk->activeSelf());
    w->OnClickOK();
    engine::Engine::RunFor(0.5f);
    // An empty list must neither leave the three earlier cards behind nor keep the button hidden.
    w = ShowAndEnter<GetRewardWindow>(UIWindowName::GetReward,
                                      [](GetRewardWindow* win) { win->rewardList = {}; });
    ASSERT_NE(w, nullptr);
    Frame();
    EXPECT_TRUE(w->cards.empty());
    EXPECT_TRUE(w->btnOk->activeSelf());
}

TEST_F(RewardPopupsTest, WonChestsFlyToTheirSlotsTogetherAndTheArrivalIsSentOnce) {
    Heard& arrive = Hear(M::Msg_BoxArrive);
    DataCache::Instance()->newBoxes = {{1, 2}, {4, 3}, {7, 1}};
    ui()->Show(UIWindowName::FlyBox);
    ASSERT_TRUE(RunUntil([&] { return Win<FlyBoxWindow>(UIWindowName::FlyBox) != nullptr; }));
    auto* w = Win<FlyBoxWindow>(UIWindowName::FlyBox);
    ASSERT_TRUE(RunUntil([&] { return !w->boxes.empty(); }));
    EXPECT_EQ(w->boxes.size(), 2u);  // slot 7 is no slot
    EXPECT_EQ(arrive.count, 0);
    ASSERT_TRUE(RunUntil([&] { return arrive.count > 0; }, 3.0f));
    EXPECT_EQ(SoundCount("box_out"), 2);
    EXPECT_FALSE(DataCache::Instance()->HaveNewBox());
    // A message sent per box instead of per flight would raise the count to 2 within this extra
    // second.
    engine::Engine::RunFor(1.0f);
    EXPECT_EQ(arrive.count, 1);
    EXPECT_EQ(Win<FlyBoxWindow>(UIWindowName::FlyBox), nullptr);

    // Nothing to fly: the window still closes and tells the chain to go on.
    ui()->Show(UIWindowName::FlyBox);
    ASSERT_TRUE(RunUntil([&] { return arrive.count == 2; }, 2.0f));

    // From x = -3 the first point lies one unit towards the middle, at -2, and the second half a
    // unit back, at -2.5, and 0.6 higher. From x = 3 the first point is mirrored to 2.
    const auto left = FlyBoxWindow::ApproachPath({-3, 1, 0}, 1);
    EXPECT_FLOAT_EQ(left[0].x, -2);
    EXPECT_FLOAT_EQ(left[1].x, -2.5f);
    EXPECT_FLOAT_EQ(left[1].y, 1.6f);
    EXPECT_FLOAT_EQ(FlyBoxWindow::ApproachPath({3, 1, 0}, 1)[0].x, 2);
}

TEST_F(RewardPopupsTest, TheDeeplinkRewardWindowIsAPlainWindowThatIgnoresTheBackKey) {
    auto* w = ShowAndEnter<DeeplinkRewardWindow>(UIWindowName::DeeplinkReward, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetCanvasGroup()->interactable());
    ui()->OnBackPress();
    engine::Engine::RunFor(0.5f);
    EXPECT_NE(Win<DeeplinkRewardWindow>(UIWindowName::DeeplinkReward), nullptr);
}

}  // namespace
