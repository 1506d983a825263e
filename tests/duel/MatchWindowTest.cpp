// The matchmaking window: the search, the recording and the opponent it picks, the fee and the pot, the
// way into the duel (once), and cancelling.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "duel/DuelScreensTestSupport.h"
#include "duel/EmojiEnum.h"
#include "duel/MatchWindow.h"
#include "engine/Format.h"
#include "engine/Random.h"

using Config = OneVsOneGameConfig;

namespace {

// Gives an empty name for a null image or one without a sprite, so a missing picture fails the
// comparison instead of crashing the test.
std::string SpriteName(engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name() : std::string();
}

}  // namespace

// Each test starts with 5000 coins, a fixed random seed and a running count of CLOSE_MENU, the
// message these tests take as the sign that the window has handed over to the duel.
class MatchWindowTest : public DuelScreensTest {
protected:
    void SetUp() override {
        DuelScreensTest::SetUp();
        Record(MessageDefine::CLOSE_MENU);
        engine::Random::InitState(5);
        UserData::GetInstance()->SetCoin(5000, true);
    }
    // Waits up to five seconds for the window to be entered and then looks it up by name. The
    // check is an EXPECT because an ASSERT can't be used in a function that returns a value, so
    // the result may be null after a failure.
    MatchWindow* Show(bool free) {
        UI()->Show(UIWindowName::Match, true, [free](BaseWindow* w) {
            if (auto* m = dynamic_cast<MatchWindow*>(w)) m->FreeMatch = free;
        });
        EXPECT_TRUE(StepUntil([] { return Entered(UIWindowName::Match); }, 5.0f));
        return Win<MatchWindow>(UIWindowName::Match);
    }
};

TEST_F(MatchWindowTest, TheFeeIsTakenWhenTheMatchIsFoundAndThePotCountsUpToBothStakes) {
    struct Case {
        int arena;
        bool free;
        int coinsTaken;
        int coolDown;
        const char* ownSprite;
    };
    // With a stake of 500 the paid row goes from 5000 to 4500 coins. Both free rows keep their
    // 5000, and only the one in arena 2 starts a cool-down.
    const Case cases[] = {
        {1, false, 500, 0, "coin"},
        {1, true, 0, 0, "video_symbol"},
        {2, true, 0, 86400, "video_symbol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.arena) + (c.free ? " free" : " paid"));
        Arena(c.arena, 500, 1000);
        UserData* user = UserData::GetInstance();
        // The rows share one user, so the balance and the cool-down are put back first. Otherwise
        // the second row would start with the first row's fee already gone.
        user->SetCoin(5000, true);
        user->freeMatchCoolDown = 0;
        // The play count carries over from row to row, so the test checks for one more than this
        // value and not for a fixed number.
        const int played = engine::PlayerPrefs::GetInt("M_TOTALPLAY", 0);
        counts_[MessageDefine::CLOSE_MENU] = 0;
        MatchWindow* w = Show(c.free);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(SpriteName(w->selfImg), c.ownSprite);
        EXPECT_EQ(w->selfFee->text(), "500");
        // Searching: nothing is charged yet.
        RunFor(2.8f);
        EXPECT_EQ(w->recording, 0);
        EXPECT_EQ(user->GetCoin(), 5000);
        // The search ran 2.8 seconds without a pick and may take one second more, so the opponent
        // has to turn up between 2.8 and 3.8 seconds after Show returned.
        ASSERT_TRUE(StepUntil([w] { return w->recording != 0; }, 1.0f));
        EXPECT_EQ(user->GetCoin(), 5000 - c.coinsTaken);
        EXPECT_EQ(user->freeMatchCoolDown, c.coolDown);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("M_TOTALPLAY", 0), played + 1);
        EXPECT_FALSE(w->cancelObj->interactable());
        EXPECT_EQ(GameShare::CurMode, 3);
        // The opponent: the recording completed, a head of 1..22, the frame drawn for this window.
        ASSERT_TRUE(Config::resData);
        const int head = Config::resData->data.opp_info.head_id;
        EXPECT_GE(head, 1);
        EXPECT_LE(head, 22);
        ASSERT_TRUE(Config::player2Tex);
        // One number ties the recording to both pictures: head 7 needs the texture "head/head_7"
        // and the sprite "head_7". The texture's name carries the folder, the sprite's doesn't.
        EXPECT_EQ(Config::player2Tex->name(), "head/head_" + std::to_string(head));
        EXPECT_EQ(SpriteName(w->oppHead), "head_" + std::to_string(head));
        EXPECT_EQ(w->oppName->text(), Config::resData->data.opp_info.name);
        // The whole string must match, so an unset preference fails here. That also keeps the next
        // comparison from passing with two empty names.
        EXPECT_TRUE(std::regex_match(engine::PlayerPrefs::GetString("OppFrame", ""), std::regex("head_frame_[0-6]")));
        EXPECT_EQ(SpriteName(w->oppFrame), engine::PlayerPrefs::GetString("OppFrame", ""));
        EXPECT_TRUE(w->totalObj->activeSelf());
        EXPECT_FALSE(w->searching->activeSelf());
        // The stakes fly into the pot, which counts to both of them; the duel begins once.
        auto* pot = w->totalFee->GetComponent<NumberChange>();
        // Both stakes of 500 make 1000. The end value alone would not show that the counter has
        // begun to move, hence the second condition.
        ASSERT_TRUE(StepUntil([pot] { return pot->endNum == 1000 && pot->curNum > 0; }, 5.0f));
        ASSERT_TRUE(StepUntil([] { return Game() != nullptr; }, 5.0f));
        // Leaves time for a second CLOSE_MENU to arrive before the messages are counted.
        RunFor(0.5f);
        EXPECT_EQ(Count(MessageDefine::CLOSE_MENU), 1);
        EXPECT_FALSE(Showing(UIWindowName::Match));
        // Back to a clean scene for the next case.
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_ONEVSONE);
        // A duel left over from this row would satisfy the next row's wait for Game() at once.
        UI()->CloseAllWindow(false, true);
        RunFor(0.5f);
    }
}

// Sends the arrival message twice by hand as soon as the opponent is found. GotoPvp must be set by
// then, and CLOSE_MENU may go out only once.
TEST_F(MatchWindowTest, ASecondArrivalOfTheCoinsEntersNoSecondDuel) {
    Arena(1, 100, 200);
    MatchWindow* w = Show(false);
    ASSERT_TRUE(StepUntil([w] { return w->recording != 0; }, 4.0f));
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_AllArrive);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_AllArrive);
    EXPECT_TRUE(w->GotoPvp);
    ASSERT_TRUE(StepUntil([] { return Game() != nullptr; }, 3.0f));
    // Runs on well past the start of the duel, so an arrival from the window's own coins would be
    // counted too.
    RunFor(3.0f);
    EXPECT_EQ(Count(MessageDefine::CLOSE_MENU), 1);
}

// The first back press comes one second into the search and leaves all 5000 coins. The second
// comes after the pick, when the fee of 1000 is already paid, and must neither close the match nor
// refund it.
TEST_F(MatchWindowTest, BackCancelsOnlyDuringTheSearchAndNeverCosts) {
    Arena(3, 1000, 2000);
    MatchWindow* w = Show(false);
    RunFor(1.0f);
    // Capturing starts with the window already up, so a Home line logged earlier can't satisfy the
    // check below.
    engine::LogCapture logs;
    UI()->OnBackPress();
    RunFor(1.0f);
    EXPECT_FALSE(Showing(UIWindowName::Match));
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 5000);
    EXPECT_TRUE(logs.Contains("PushWindow : Home")) << "Home is asked for, on its Match page";

    w = Show(false);
    ASSERT_TRUE(StepUntil([w] { return w->recording != 0; }, 4.0f));
    UI()->OnBackPress();
    RunFor(0.5f);
    // Half a second after the pick either the window is still up or the duel has begun, and both
    // are right.
    EXPECT_TRUE(Showing(UIWindowName::Match) || Game() != nullptr) << "after the search, back does nothing";
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 4000);
}

TEST_F(MatchWindowTest, ATaipeiRecordingShowsTheTaiwanFlagUnlessTheDeviceIsChinese) {
    struct Case {
        const char* language;
        const char* country;
        const char* flag;
    };
    // Only the code TPE depends on the language, and both Chinese settings keep it. The NG row
    // shows that another code passes through unchanged.
    const Case cases[] = {
        {"English", "TPE", "game_flag/TW"},
        {"Chinese", "TPE", "game_flag/TPE"},
        {"Chinese (Traditional)", "TPE", "game_flag/TPE"},
        {"English", "NG", "game_flag/NG"},
    };
    for (const Case& c : cases) {
        engine::LocalizationManager::SetCurrentLanguage(c.language);
        EXPECT_EQ(MatchWindow::FlagPath(c.country), c.flag) << c.language;
    }
}

TEST_F(MatchWindowTest, EveryRecordingsFlagAndEveryHeadAndFrameIsARowOfTheSpriteTable) {
    LoadResJason* loader = LoadResJason::_instance.Get();
    ASSERT_NE(loader, nullptr);
    // FlagPath reads the current language. Under English a TPE recording needs the TW picture, so
    // that is the row looked up here.
    engine::LocalizationManager::SetCurrentLanguage("English");
    for (int n = 1; n <= MatchWindow::kRecordings; ++n) {
        PvpCondom answer;
        ASSERT_TRUE(engine::JsonUtility::TryFromJson(loader->LoadResourceTextfile("matchplayer" + std::to_string(n)), answer));
        const std::string flag = MatchWindow::FlagPath(answer.data.opp_info.country);
        auto sprite = engine::Resources::Load<engine::Sprite>(flag);
        ASSERT_TRUE(sprite) << flag;
        EXPECT_TRUE(sprite->look()) << flag << " has a picture";
    }
    // Heads count from 1 up to and including kHeads, while frames and emojis count from 0 and stop
    // before their limit.
    for (int n = 1; n <= MatchWindow::kHeads; ++n)
        EXPECT_TRUE(engine::Resources::Load<engine::Sprite>("head/head_" + std::to_string(n))) << n;
    for (int n = 0; n < MatchWindow::kFrames; ++n)
        EXPECT_TRUE(engine::Resources::Load<engine::Sprite>("head/head_frame_" + std::to_string(n))) << n;
    for (int n = 0; n < kEmojiCount; ++n)
        EXPECT_TRUE(engine::Resources::Load<engine::Sprite>("emoji/" + std::to_string(n))) << n;
}
