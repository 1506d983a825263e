// A grant's saves land together: a process killed at any point of the commit leaves, after the next start,
// either all of the grant or none of it, and every file reads.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/Grant.h"
#include "data/PlayerDataTestSupport.h"
#include "support/KillAtPoint.h"
#include "engine/File.h"
#include "engine/SaveCommit.h"
#include "engine/SaveFile.h"

namespace {

// Gives each test a player with 1000 coins, 20 cash and one paid but not yet granted purchase, all
// of it already on disk.
class GrantCommitTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        User()->user_id = "u7";
        User()->LoadData();
        User()->SetCoin(1000, false);
        User()->SetCash(20, false);
        User()->ReadPurchaseRecord();
        PurchaseRecord paid;
        paid.user_id = "u7";
        paid.oder = "GPA.1";
        paid.cashNum = 300;
        User()->purchaseRecordList->list.push_back(paid);
        ASSERT_TRUE(User()->WritePurchaseRecord());
        GameData::GetInstance()->ReadOwnItemData();
        // The starting state has to be on disk before a test begins. Otherwise a killed process
        // could lose it along with the grant, and "none of the grant" could not be recognised.
        engine::PlayerPrefs::Save();
        engine::File::FlushBackgroundWrites();
    }

    // The grant under test: the paid cash, a card of a new bow, the pending record erased.
    static void RunGrant() { Pay(false); }
    static void RunGrantInBackground() { Pay(true); }
    // The changes touch the preferences, the item file and the purchase record, so a commit that
    // is not atomic would show as one of them being ahead of the others.
    static void Pay(bool background) {
        Grant grant("cash pack GPA.1");
        // Names the purchase this grant pays out, so that IsSettled can tell after a restart that
        // it was done.
        grant.Settles("purchase:GPA.1");
        UserData* user = User();
        user->SetCash(user->GetCash() + 300, false);
        user->SetCoin(user->GetCoin() + 50, false);
        GameData::GetInstance()->AddItem(10201, 1, false);
        GameData::GetInstance()->RefreshAndUpdateItemTable();
        user->purchaseRecordList->list.clear();
        user->WritePurchaseRecord();
        if (background)
            grant.CommitInBackground();
        else
            grant.Commit();
    }

    struct Seen {
        int64_t cash = 0, coin = 0;
        bool bow = false, pending = false, settled = false;
    };
    // Drops what is held in memory and reads everything back, so the result shows what the files
    // hold. The user id is set again before the purchase record is read.
    Seen AfterRestart() {
        Grant::ResetForTests();
        UserData* user = Restart();
        user->user_id = "u7";
        Seen s;
        s.cash = user->GetCash();
        s.coin = user->GetCoin();
        EXPECT_TRUE(user->ReadPurchaseRecord());
        s.pending = !user->purchaseRecordList->list.empty();
        EXPECT_TRUE(GameData::GetInstance()->ReadOwnItemData());
        s.bow = GameData::GetInstance()->OwnItemDic.count(102) > 0;
        s.settled = Grant::IsSettled("purchase:GPA.1");
        return s;
    }
};

TEST_F(GrantCommitTest, AKillAtAnyPointOfTheCommitLeavesAllOfTheGrantOrNone) {
    for (auto run : {&GrantCommitTest::RunGrant, &GrantCommitTest::RunGrantInBackground}) {
        SCOPED_TRACE(run == &GrantCommitTest::RunGrant ? "at once" : "in the background");
        // How many points a whole grant passes, on a copy of the folder's state.
        int total = 0;
        {
            // The limit of 1000 is meant to lie beyond the last point, so the grant runs to its
            // end and the return value is the number of points passed.
            const int passed = test_support::RunKilledAt(1000, run);
            ASSERT_GT(passed, 2);
            total = passed;
            Seen after = AfterRestart();
            EXPECT_EQ(after.cash, 320);
            EXPECT_EQ(after.coin, 1050);
            EXPECT_TRUE(after.bow);
            EXPECT_FALSE(after.pending);
            EXPECT_TRUE(after.settled);
            // Puts the folder back to its starting state by hand for the next run. The last SetUp
            // is matched by the TearDown that gtest calls itself.
            TearDown();
            SetUp();
        }
        for (int stop = 0; stop <= total; ++stop) {
            SCOPED_TRACE("killed at point " + std::to_string(stop) + " of " + std::to_string(total));
            test_support::RunKilledAt(stop, run);
            engine::LogCapture cap;
            Seen s = AfterRestart();
            EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);
            // The cash decides which of the two outcomes this run had: 320 is 20 + 300. All the
            // other values must then agree with it.
            const bool granted = s.cash == 320;
            EXPECT_EQ(s.coin, granted ? 1050 : 1000);
            EXPECT_EQ(s.bow, granted);
            EXPECT_EQ(s.pending, !granted);
            EXPECT_EQ(s.settled, granted);
            // At the last stop nothing is left to interrupt, so the grant must be there; runs that
            // never granted anything would pass the checks above.
            if (stop == total) {
                EXPECT_TRUE(granted);
            }
            // The journal must be gone after the restart in both outcomes, or a later start would
            // find it again.
            EXPECT_FALSE(Exists("grant.journal"));
            TearDown();
            SetUp();
        }
    }
}

TEST_F(GrantCommitTest, SavesInsideAGrantWaitForItsCommitAndReadsSeeThem) {
    {
        Grant grant("test");
        User()->SetCash(999, false);
        // Even an explicit save and flush must not write the new cash while the grant is open.
        engine::PlayerPrefs::Save();
        engine::File::FlushBackgroundWrites();
        EXPECT_EQ(Read("prefs.json").find("999"), std::string::npos);
        GameData::GetInstance()->AddItem(10201, 1, false);
        GameData::GetInstance()->RefreshAndUpdateItemTable();
        OwnData read;
        EXPECT_TRUE(OwnData::ReadFromDisk(read));
        EXPECT_EQ(read.items.size(), 4u);
        {
            // A grant opened inside another joins it: when the inner one ends, its settled key is
            // not written yet but waits for the outer commit.
            Grant inner("joined");
            inner.Settles("x:1");
        }
        EXPECT_FALSE(Exists("settledGrants.txt"));
    }
    // The outer grant ended with its block, without a call to Commit, and its saves are on disk
    // after this flush.
    engine::File::FlushBackgroundWrites();
    EXPECT_NE(Read("prefs.json").find("999"), std::string::npos);
    EXPECT_NE(Read("ownData.txt").find("10201"), std::string::npos);
    EXPECT_TRUE(Grant::IsSettled("x:1"));
    EXPECT_FALSE(Exists("grant.journal"));
}

TEST_F(GrantCommitTest, ABackgroundCommitHoldsThePreferencesAsTheyStoodWhenItWasCommitted) {
    // The preferences inside a grant are written from their values when it commits: a commit carried out
    // later by the writer must not take changes of a grant opened since, which is not committed yet.
    engine::File::HoldBackgroundWritesForTests(true);
    {
        Grant first("first");
        User()->SetCash(500, false);
        first.CommitInBackground();
    }
    {
        Grant second("second");
        User()->SetCoin(7, false);
        // Carries out the first grant's commit while the second is still open, which is the moment
        // when its values could leak in.
        engine::File::FlushBackgroundWrites();
        const std::string prefs = Read("prefs.json");
        // The quotes make the search match a whole value, so a 7 inside a longer number is not
        // taken for the coins.
        EXPECT_NE(prefs.find("\"500\""), std::string::npos);
        EXPECT_EQ(prefs.find("\"7\""), std::string::npos);
    }
    // The hold is switched off again before the last flush, so it doesn't stay on for later tests.
    engine::File::HoldBackgroundWritesForTests(false);
    engine::File::FlushBackgroundWrites();
    EXPECT_NE(Read("prefs.json").find("\"7\""), std::string::npos);
}

TEST_F(GrantCommitTest, AJournalThatDoesNotReadIsKeptAsideAndNotApplied) {
    const std::string before = Read("ownData.txt");
    struct Case {
        const char* name;
        std::string text;
    };
    // The last text is the 17-byte header line followed by three bytes. Its length is given
    // explicitly because the string would otherwise end at the first zero byte.
    const Case cases[] = {
        {"empty", ""},
        {"another file", "{\"items\":[]}"},
        {"cut short", std::string("archery-commit 1\n\x01\x00\x00", 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("grant.journal", c.text);
        engine::LogCapture cap;
        EXPECT_FALSE(engine::SaveCommit::Recover(dir_.string()));
        EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1u);
        EXPECT_FALSE(Exists("grant.journal"));
        EXPECT_EQ(Read("ownData.txt"), before);
        // The journal was renamed, not deleted. Searching backwards from position 0 matches only
        // names that begin with this prefix, and removing them lets the next case start without
        // leftovers.
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            if (e.path().filename().string().rfind("grant.journal.damaged-", 0) == 0)
                std::filesystem::remove(e.path());
    }
}

}  // namespace
