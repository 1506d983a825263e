// The campaign rules: booking grades, the three tasks, stars, saving, unlocking and the upload request.
#include <sys/wait.h>
#include <unistd.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/SingleGameConfig.h"
#include "data/GameData.h"
#include "data/PlayerDataTestSupport.h"
#include "engine/File.h"
#include "engine/SaveCommit.h"
#include "engine/PlayerPrefs.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

// Drives the campaign rules without any window or scene: arrows are booked as plain grades and the
// effects are read back from counters, messages, the level progress and the stored text. A test
// calls Start to choose a level and clear the run, then Arrows, then CalResult, which turns the
// finished tasks into stars and saves them. Three listeners registered in SetUp record finished
// tasks, upload requests and score messages for the whole test, so table tests clear what they
// compare. The rules, the login flag and the game data are static state, reset around each test.
class CampaignRulesTest : public PlayerDataTest {
protected:
    // Newest level 5; levels 1 to 4 won with 3, 2, 1 and 3 stars.
    static constexpr const char* kProgress = "5!1,3;2,2;3,1;4,3;5,0";

    void SetUp() override {
        PlayerDataTest::SetUp();
        SingleGameConfig::ResetForTests();
        HttpNetWork::ResetForTests();
        game_ = GameData::GetInstance();
        // The level records are loaded first and the progress text is then laid over them.
        game_->GetData();
        ASSERT_TRUE(game_->ConvertStringToLevels(kProgress));
        auto& centre = UnsafeMsgCenter::Instance();
        // The payload is the number of the finished task. Appending it keeps the order of
        // completion, which the tables compare as well as the set of tasks.
        centre.Register(MessageDefine::Msg_TaskComplte, funmsg(this, "task", [this](const MsgData& d) {
                            tasks_.push_back(std::any_cast<int>(d));
                        }));
        centre.Register(MessageDefine::Msg_UploadLevel,
                        funmsg(this, "upload", [this](const MsgData&) { ++uploads_; }));
        centre.Register(MessageDefine::Msg_BullNum,
                        funmsg(this, "bull", [this](const MsgData&) { ++bulls_; }));
    }
    void TearDown() override {
        SingleGameConfig::ResetForTests();
        HttpNetWork::ResetForTests();
        PlayerDataTest::TearDown();
    }

    static SingleGameConfig& Rules() { return *SingleGameConfig::GetInstance(); }
    // A run of `level` with the shipped record, or of the record given.
    void Start(int level) {
        // The run shares the record held in LevelDic, so a test that edits the dictionary entry
        // edits the level being played.
        SingleGameConfig::config = game_->LevelDic[level];
        Rules().InitCurData();
    }
    void Start(const LevelInfo& record) {
        // The record is copied, which lets a test invent tasks without touching the loaded level
        // of the same id.
        SingleGameConfig::config = std::make_shared<LevelInfo>(record);
        Rules().InitCurData();
    }
    // Every arrow is booked in two steps, the shot and then its grade. CanShoot is not asked, so a
    // list longer than the level's arrows is still booked in full and can take HitNum below zero.
    void Arrows(const std::vector<int>& grades) {
        for (int g : grades) {
            Rules().Shoot();
            Rules().OneShootResult(g);
        }
    }
    // Builds a record with five arrows. Each of tasks two and three has a type, saying what is
    // counted, and a number to reach; task one is a score.
    static LevelInfo Tasks(int id, int one, int twoType, int twoNum, int threeType, int threeNum) {
        LevelInfo r;
        r.levelId = id;
        r.hitChance = 5;
        r.taskOneScore = one;
        r.taskTwoType = twoType;
        r.taskTwoNum = twoNum;
        r.taskThreeType = threeType;
        r.taskThreeNum = threeNum;
        return r;
    }

    // Has to be fetched again after GameData::ResetForTests, as the tests that reload the progress
    // do.
    GameData* game_ = nullptr;
    std::vector<int> tasks_;
    int uploads_ = 0;
    int bulls_ = 0;
};

struct TaskCase {
    const char* name;
    LevelInfo record;
    std::vector<int> grades;
    int score;
    int stars;
    // Task numbers in the order they were announced, not sorted.
    std::vector<int> tasksInOrder;
    // Whether another arrow is allowed after the last grade. It turns false when the arrows run
    // out and also when all three tasks are done, as with three X's, where two of the five arrows
    // are left.
    bool canShoot;
};

// In the first case one 11 completes tasks two and three at once, while task one needs 25 points
// and waits for the third arrow: 11 + 11 + 11 = 33. Five tens make 50 points, enough for a points
// task of 50 but not for task one at 100, and they add nothing to a type 4 task, which counts only
// grade 11.
TEST_F(CampaignRulesTest, TasksDoneBecomeStarsTable) {
    const std::vector<TaskCase> cases = {
        {"three X's do everything", Tasks(1, 25, 2, 1, 3, 1), {11, 11, 11}, 33, 3, {2, 3, 1}, false},
        {"misses score nothing", Tasks(1, 25, 2, 1, 3, 1), {-1, 0, -1}, 0, 0, {}, true},
        {"a nine is only ring nine", Tasks(1, 25, 2, 1, 3, 1), {9}, 9, 1, {2}, true},
        {"a ten is ring nine and ten", Tasks(1, 25, 2, 1, 3, 1), {10}, 10, 2, {2, 3}, true},
        {"points task two apart from task one",
         Tasks(1, 100, 1, 50, 4, 5),
         {10, 10, 10, 10, 10},
         50,
         1,
         {2},
         false},
        {"bull's eyes counted", Tasks(1, 500, 4, 2, 3, 9), {11, 10, 11}, 32, 1, {2}, true},
        {"an unknown task type never completes",
         Tasks(1, 500, 5, 0, 0, 0),
         {11, 11, 11, 11, 11},
         55,
         0,
         {},
         false},
    };
    for (const TaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener appends for the life of the fixture, so the tasks of the previous case have
        // to be dropped.
        tasks_.clear();
        Start(c.record);
        Arrows(c.grades);
        EXPECT_EQ(Rules().TotalBull, c.score);
        EXPECT_EQ(tasks_, c.tasksInOrder);
        EXPECT_EQ(Rules().CanShoot(), c.canShoot);
        // Despite the name, AllComplete is already true when one task is done; a single nine is
        // enough.
        EXPECT_EQ(Rules().AllComplete(), c.stars > 0);
        if (Rules().AllComplete()) Rules().CalResult();
        EXPECT_EQ(Rules().CurData.Star, c.stars);
    }
}

TEST_F(CampaignRulesTest, GradesFeedTheirCounters) {
    // Targets of 999 keep every task open, so only the counting is seen.
    Start(Tasks(1, 999, 1, 999, 1, 999));
    Arrows({11, 10, 9, 8, 0, -1});
    // The counters overlap. The 11 counts in all three, the 10 in MoreThan10 and MoreThan9, and
    // the 9 only in MoreThan9, which gives 1, 2 and 3.
    EXPECT_EQ(Rules().BullEye, 1);
    EXPECT_EQ(Rules().MoreThan10, 2);
    EXPECT_EQ(Rules().MoreThan9, 3);
    EXPECT_EQ(Rules().MissNum, 2);
    // 11 + 10 + 9 + 8 = 38. Grades 0 and -1 both count as misses, and the -1 is not subtracted,
    // though CurBull keeps it as the last grade.
    EXPECT_EQ(Rules().TotalBull, 38);
    EXPECT_EQ(Rules().CurBull, -1);
    EXPECT_EQ(bulls_, 6);
    EXPECT_EQ(Rules().HitNum, 5 - 6);
}

struct SaveCase {
    const char* name;
    int level;
    std::vector<int> grades;  // level 1..4 records: 25 points, one 9+, one 10+
    bool loggedIn;
    int savedStarsAfter;
    bool nextUnlocked;
    int uploads;
};

// Saving compares stars and not points. On level 2, a ten and a nine give 19 points, short of 25,
// but complete tasks two and three; those two stars only equal the saved two, so nothing is
// uploaded. On level 5 a single nine earns one star, which beats the saved zero and opens level 6.
TEST_F(CampaignRulesTest, AResultIsSavedOnlyWhenItBeatsTheSavedStarsTable) {
    const std::vector<SaveCase> cases = {
        {"better than saved", 3, {11, 11, 11}, true, 3, true, 1},
        {"fewer than saved, next already open", 2, {9}, true, 2, true, 0},
        {"as many as saved, higher score", 2, {10, 9}, true, 2, true, 0},
        {"newest level won with one star opens the next", 5, {9}, true, 1, true, 1},
        {"logged out: saved and unlocked all the same, no upload", 5, {11, 11, 11}, false, 3, true, 0},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have saved stars or opened a level, so each one begins from the same
        // progress.
        ASSERT_TRUE(game_->ConvertStringToLevels(kProgress));
        uploads_ = 0;
        HttpNetWork::isLogin = c.loggedIn;
        Start(c.level);
        Arrows(c.grades);
        ASSERT_TRUE(Rules().AllComplete());
        Rules().CalResult();
        EXPECT_EQ(game_->GetLevelData(c.level).Star, c.savedStarsAfter);
        EXPECT_EQ(game_->IsLevelUnlock(c.level + 1), c.nextUnlocked);
        EXPECT_EQ(uploads_, c.uploads);
        // What was saved is what the progress file gives back.
        GameData::ResetForTests();
        // The old pointer belongs to the data from before the reset. The fresh instance has to
        // read its stars from storage, which shows that they were written and not merely held in
        // memory.
        game_ = GameData::GetInstance();
        game_->GetData();
        EXPECT_EQ(game_->GetLevelData(c.level).Star, c.savedStarsAfter);
    }
}

// The game is killed when the win's commit has written its journal and is about to replace the level
// progress: the next start finishes the commit, so the progress holds both the better stars and the next
// level.
TEST_F(CampaignRulesTest, AWriterKilledDuringAWinsSaveLeavesBothHalvesOrNeither) {
    struct Case {
        const char* name;
        int level;
        std::vector<int> grades;
        const char* afterKill;  // the progress the next start reads
    };
    const std::vector<Case> cases = {
        {"newest level won: stars and the next level", 5, {10, 9}, "6!1,3;2,2;3,1;4,3;5,2;6,0"},
        {"older level won with more stars, next already open", 3, {11, 11, 11}, "5!1,3;2,2;3,3;4,3;5,0"},
    };
    // The starting progress must be on disk before the fork, so that the next start has an older
    // file to find if the commit is not finished.
    game_->WriteLevel2Local();
    ASSERT_TRUE(engine::File::FlushBackgroundWrites());
    const std::string progress = GameData::ProgressFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The child plays and saves the win in its own copy of memory. The parent's objects stay
        // as they were, and only files pass from one to the other.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::File::SetWriteRequestHookForTests(
                [progress](const std::string& path, const std::function<std::string()>&) {
                    // _exit ends the process at once, without destructors or exit handlers, so
                    // nothing is flushed or tidied up, much as in a real kill.
                    if (path == progress) _exit(0);  // killed before the progress is replaced
                });
            Start(c.level);
            Arrows(c.grades);
            Rules().CalResult();
            // The write may still be waiting in the background; flushing makes it reach the hook
            // before the child gets to the exit below.
            engine::File::FlushBackgroundWrites();
            _exit(2);  // the progress was never written
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // Status 0 can only come from the hook, so it proves that the child died at the progress
        // write. Status 2 would mean that this write was never requested.
        ASSERT_EQ(WEXITSTATUS(status), 0);
        GameData::ResetForTests();
        engine::PlayerPrefs::ReloadForTests();
        // This plays the next start. Memory is dropped and the preferences are reloaded, then the
        // commit is recovered, and only after that is the progress read; reading it earlier would
        // give the old file.
        engine::SaveCommit::Recover(engine::Application::persistentDataPath());
        game_ = GameData::GetInstance();
        game_->GetData();
        EXPECT_EQ(game_->ConvertLevelsToString(), c.afterKill);
        // The next case starts from the same progress.
        ASSERT_TRUE(game_->ConvertStringToLevels(kProgress));
        game_->WriteLevel2Local();
        ASSERT_TRUE(engine::File::FlushBackgroundWrites());
    }
}

TEST_F(CampaignRulesTest, TheNextLevelOpensWhateverItsUnlockStars) {
    // A requirement no player could meet here, so level 6 can open only because level 5 was won.
    game_->LevelDic[6]->unlockStar = 999;
    Start(5);
    Arrows({9});
    Rules().CalResult();
    EXPECT_TRUE(game_->IsLevelUnlock(6));
    EXPECT_EQ(GameData::GetNewstLevel(), 6);
}

TEST_F(CampaignRulesTest, TheLastLevelSavesABetterResultButUnlocksNothing) {
    ASSERT_TRUE(game_->ConvertStringToLevels("240!1,3;239,3;240,0"));
    HttpNetWork::isLogin = true;
    Start(240);
    EXPECT_EQ(SingleGameConfig::nextConfig, nullptr);
    // One task is marked done by hand, which makes the result one star whatever tasks level 240
    // really has.
    Rules().CurData.OneComplete = true;
    Rules().CalResult();
    EXPECT_EQ(game_->GetLevelData(240).Star, 1);
    EXPECT_FALSE(game_->IsLevelUnlock(241));
    EXPECT_EQ(uploads_, 1);
    // Only the stars of 240 change. The newest level stays 240 and no pair for 241 is added.
    EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_LEVEL_", ""), "240!1,3;239,3;240,1");
}

TEST_F(CampaignRulesTest, TheLevelStarTextFollowsTheSavedProgressAtTheResult) {
    Start(5);
    Arrows({10, 9});
    Rules().CalResult();
    EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_LEVEL_", ""), "6!1,3;2,2;3,1;4,3;5,2;6,0");
    // Winning an older level again with fewer stars leaves the text as the progress is.
    Start(4);
    // One nine earns a single star against the three saved on level 4, so this result changes
    // nothing.
    Arrows({9});
    Rules().CalResult();
    EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_LEVEL_", ""), "6!1,3;2,2;3,1;4,3;5,2;6,0");
}

struct ProgressTextCase {
    const char* name;
    const char* stored;  // the text kept before the run
    int level;
    std::vector<int> grades;  // level 1..5 records: 25 points, one 9+, one 10+
    const char* after;
};

// The text is a copy of the level progress and not its source. Where the stored copy is damaged or
// absent, settling a result writes it anew from the levels in memory, even if the result itself
// saves nothing, as with one star on level 3.
TEST_F(CampaignRulesTest, TheLevelStarTextAfterWinsAndReplaysTable) {
    const std::vector<ProgressTextCase> cases = {
        {"newest level won", kProgress, 5, {10, 9}, "6!1,3;2,2;3,1;4,3;5,2;6,0"},
        {"older level won again with more stars", kProgress, 3, {11, 11, 11}, "5!1,3;2,2;3,3;4,3;5,0"},
        {"older level won again with as many stars", kProgress, 3, {9}, kProgress},
        {"older level won again with fewer stars", kProgress, 2, {9}, kProgress},
        {"a damaged stored text is rebuilt", "5!1,3;2,2;", 3, {9}, kProgress},
        {"a missing stored text is rebuilt", "", 5, {9}, "6!1,3;2,2;3,1;4,3;5,1;6,0"},
    };
    for (const ProgressTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game_->ConvertStringToLevels(kProgress));
        // Only the stored copy is altered; the levels loaded above stay intact and are what the
        // text is rebuilt from.
        if (*c.stored)
            engine::PlayerPrefs::SetString("CURRENT_LEVEL_", c.stored);
        else
            engine::PlayerPrefs::DeleteKey("CURRENT_LEVEL_");
        Start(c.level);
        Arrows(c.grades);
        ASSERT_TRUE(Rules().AllComplete());
        Rules().CalResult();
        EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_LEVEL_", ""), c.after);
        EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_LEVEL_", ""), game_->ConvertLevelsToString());
    }
}

TEST_F(CampaignRulesTest, ARetryStartsFromNothingWithTheLevelsArrows) {
    Start(1);
    Arrows({11, 11});
    Rules().InitCurData();
    EXPECT_EQ(Rules().TotalBull, 0);
    EXPECT_EQ(Rules().MoreThan9, 0);
    EXPECT_EQ(Rules().HitNum, game_->LevelDic[1]->hitChance);
    EXPECT_FALSE(Rules().AllComplete());
    // The first run already announced tasks two and three. Clearing them shows that the second run
    // announces its tasks afresh.
    tasks_.clear();
    Arrows({11, 11, 11});
    EXPECT_EQ(tasks_, (std::vector<int>{2, 3, 1}));
}

TEST_F(CampaignRulesTest, TemplatePathsOfTheLevel) {
    Start(1);
    EXPECT_EQ(Rules().JianBa(), "prefab/Target/Target_" + game_->LevelDic[1]->TargetType);
    EXPECT_EQ(Rules().SelectCJ(), "prefab/cj/scene-1");
    UserData::GetInstance()->useOldScene = true;
    // The scene path follows the flag at the moment of the call, so the same run gives another
    // path without a new Start.
    EXPECT_EQ(Rules().SelectCJ(), "prefab/cj/scene-1-old");
    EXPECT_FALSE(Rules().IsSpLevel());
}

}  // namespace
