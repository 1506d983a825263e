// The per-user record files, the player's and the interstitial counters' alike: one table of files that
// read back what they hold, read fresh when missing or damaged, and never name a file outside the folder.
#include <filesystem>
#include <functional>

#include "data/PlayerDataTestSupport.h"
#include "platform/InterstitialController.h"
#include "shell/MessageDefine.h"
#include "support/SaveFileTestSupport.h"

using engine::LogLevel;

class UserRecordsTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        InterstitialController::ResetForTests();
        // The id becomes part of each record's file name, so it must be set before the first read
        // or write.
        User()->user_id = "u42";
    }
    void TearDown() override {
        InterstitialController::ResetForTests();
        PlayerDataTest::TearDown();
    }
};

namespace {

// One row per record file, so the tests below can run the same checks on all of them. A valid text
// must differ from a fresh record; otherwise a read that silently fell back to a fresh one would
// pass unnoticed.
struct RecordFile {
    std::string name;
    std::function<bool()> read;
    std::function<bool()> isFresh;
    std::string valid;      // a record that is not the fresh one
    std::string wrongType;  // JSON of the right shape with a field of another type
    std::function<bool()> write;
};

std::vector<RecordFile> AllRecordFiles() {
    UserData* u = UserData::GetInstance();
    // Takes a pointer to one of the three list members and returns the check for it. The inner
    // lambda copies that pointer, since the parameter is gone by the time the check runs, and asks
    // for the current player on each call.
    auto orderFresh = [](std::shared_ptr<OderRecordList> UserData::*list) {
        return [list] { return ((*UserData::GetInstance()).*list)->list.empty(); };
    };
    std::string order =
        R"({"list":[{"user_id":"u42","channel":"OPPO","identifier":"p","local_oder":"u421","time":"t"}]})";
    std::string now = std::to_string(engine::Clock::NowUnixSeconds());
    // The three order rows share one reader that loads start, finish and fail together. Where only
    // one of these files is written, the other two are simply missing, which does not make the
    // read fail. The offer record carries day 166 of 2025, the test clock's today, because a count
    // of another day would be reset and look fresh.
    return {
        {"pvp_u42.txt", [u] { return u->ReadPvpRecord(); },
         [u] { return u->pvpRecord->field == 0 && u->pvpRecord->user_id.empty() && !u->pvpRecord->win; },
         R"({"user_id":"u42","vertificationCode":"c","field":3,"round":2,"win":true})",
         R"({"field":"three"})", [u] { return u->WritePvpRecord(); }},
        {"purchase_u42.txt", [u] { return u->ReadPurchaseRecord(); },
         [u] { return u->purchaseRecordList->list.empty(); },
         R"({"list":[{"user_id":"u42","identifier":"p1","cashNum":5}]})", R"({"list":{"a":1}})",
         [u] { return u->WritePurchaseRecord(); }},
        {"oder_u42_start.txt", [u] { return u->ReadOderRecord(); }, orderFresh(&UserData::startList), order,
         R"({"list":"x"})", [u] { return u->WriteStartOderRecord(); }},
        {"oder_u42_finish.txt", [u] { return u->ReadOderRecord(); }, orderFresh(&UserData::finishList), order,
         R"({"list":[{"time":7}]})", [u] { return u->WriteFinishOderRecord(); }},
        {"oder_u42_fail.txt", [u] { return u->ReadOderRecord(); }, orderFresh(&UserData::failList), order,
         R"({"list":[[1]]})", [u] { return u->WriteFailOderRecord(); }},
        {"pop_u42.txt", [u] { return u->ReadPopSpecialRecord(); },
         [u] { return u->popSpecialRecord->count == 0 && u->popSpecialRecord->IsToday(); },
         R"({"user_id":"","day":166,"count":2,"year":2025})", R"({"day":166,"count":"2","year":2025})",
         [u] { return u->WritePopSpecialRecord(); }},
        {"dot_u42.txt", [u] { return u->ReadDotRecord(); }, [u] { return u->dotRecord->GetTotalDots() == 0; },
         R"({"bows":[101],"arrows":[],"sights":[302]})", R"({"bows":[1,"x"]})",
         [u] { return u->WriteDotRecord(); }},
        {"op_u42.txt", [] { return InterstitialController::ReadRecord(); },
         [now] {
             // Fresh counters are dated with the current second, so this holds only while the
             // clock stands where it stood when the table was made. The valid row uses the same
             // second and differs by its counts.
             const auto& d = *InterstitialController::OpData;
             return d.date == now && d.interstitialCount == 0 && d.singleRecord == 0 &&
                    d.joinPvpRecord == std::vector<int>(6, 0) && d.pageSwitchRecord == std::vector<int>(6, 0);
         },
         R"({"date":")" + now + R"(","joinPvpRecord":[1,0,0,0,0,0],"singleRecord":2,)" +
             R"("pageSwitchRecord":[0,0,0,0,0,0],"interstitialCount":1,"rewardCount":0})",
         R"({"date":5,"joinPvpRecord":[0,0,0,0,0,0],"pageSwitchRecord":[0,0,0,0,0,0]})",
         [] { return InterstitialController::WriteRecord(); }},
    };
}

}  // namespace

TEST_F(UserRecordsTest, EveryRecordFileReadsBackWhatItHolds) {
    for (const RecordFile& f : AllRecordFiles()) {
        SCOPED_TRACE(f.name);
        Write(f.name, f.valid);
        engine::LogCapture cap;
        EXPECT_TRUE(f.read());
        EXPECT_FALSE(f.isFresh());
        EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
    }
}

TEST_F(UserRecordsTest, MissingRecordFilesGiveFreshRecordsWithoutError) {
    for (const RecordFile& f : AllRecordFiles()) {
        SCOPED_TRACE(f.name);
        engine::LogCapture cap;
        // A missing file is the normal state of a new player: the read succeeds, and the log line
        // is not an error.
        EXPECT_TRUE(f.read());
        EXPECT_TRUE(f.isFresh());
        EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
        EXPECT_TRUE(cap.Contains("no record file yet"));
    }
}

TEST_F(UserRecordsTest, DamagedRecordFilesGiveFreshRecordsAndAnErrorLine) {
    for (const RecordFile& f : AllRecordFiles()) {
        // The garbage text begins with a zero byte, so its length of 14 is given explicitly;
        // without it the string would end up empty. Cutting four characters off a valid record
        // removes its closing brackets. The last three are valid JSON, but not an object.
        const std::pair<const char*, std::string> damages[] = {
            {"truncated", f.valid.substr(0, f.valid.size() - 4)},
            {"empty", ""},
            {"garbage", std::string("\x00\xff\xfe garbage {{", 14)},
            {"wrong type", f.wrongType},
            {"null", "null"},
            {"array", "[1,2,3]"},
            {"text", "\"just text\""},
        };
        for (const auto& [kind, content] : damages) {
            SCOPED_TRACE(f.name + ": " + kind);
            // A good record is loaded first, so that the damaged read has old values to clear. If
            // it merely left memory alone, the freshness check would fail.
            Write(f.name, f.valid);
            ASSERT_TRUE(f.read());
            Write(f.name, content);
            engine::LogCapture cap;
            // These files were put there directly and not by a record writer, so there is no last
            // good copy to fall back on and the read reports failure.
            EXPECT_FALSE(f.read());
            EXPECT_TRUE(f.isFresh());
            EXPECT_GE(cap.Count(LogLevel::Error), 1u);
            // The damaged file is kept aside for support.
            EXPECT_FALSE(Exists(f.name));
            EXPECT_TRUE(HasDamagedCopy(dir_, f.name, content));
        }
    }
}

TEST_F(UserRecordsTest, EveryRecordFileDamagedFiveWaysReadsItsLastGoodCopyAndIsKeptAside) {
    const size_t files = AllRecordFiles().size();
    for (size_t i = 0; i < files; ++i) {
        for (const SaveDamage& damage : SaveDamages()) {
            // The table's operations act on the player of the run they were made in.
            const RecordFile f = AllRecordFiles()[i];
            SCOPED_TRACE(f.name + ": " + damage.name);
            Write(f.name, f.valid);
            ASSERT_TRUE(f.read());
            // Writing over an existing file keeps the previous content as the .bak copy, here the
            // valid record itself.
            ASSERT_TRUE(f.write()) << "the file read becomes the last good copy";
            ASSERT_TRUE(Exists(f.name + ".bak"));
            damage.apply(Path(f.name));
            // The restart makes a new player without this id, so it is set again before the table
            // is rebuilt and anything is read.
            Restart()->user_id = "u42";
            const RecordFile again = AllRecordFiles()[i];
            engine::LogCapture cap;
            // With a good copy at hand the read counts as a success, though the damage is still
            // logged as an error.
            EXPECT_TRUE(again.read());
            EXPECT_FALSE(again.isFresh());
            EXPECT_TRUE(cap.Contains(LogLevel::Error, Path(f.name) + " is damaged"));
            EXPECT_TRUE(cap.Contains(LogLevel::Error, "using its last good copy"));
            EXPECT_EQ(DamagedPaths(dir_, f.name).size(), 1u);
            // Cleared for the next round, which uses the same file name and expects exactly one
            // damaged copy and a backup of its own making.
            for (const auto& p : DamagedPaths(dir_, f.name)) std::filesystem::remove(p);
            std::filesystem::remove(Path(f.name + ".bak"));
        }
    }
}

TEST_F(UserRecordsTest, ADamagedOrderFileIsNotOverwrittenByTheNextPurchase) {
    // The writers refuse a list that has not been read, so even an empty start needs this read.
    User()->ReadOderRecord();
    auto order = [](int i) {
        OderRecord r;
        r.user_id = "u42";
        r.identifier = "pack";
        r.local_oder = "u42" + std::to_string(1000 + i);
        return r;
    };
    for (int i = 0; i < 9; ++i) {
        User()->startList->list.push_back(order(i));
        ASSERT_TRUE(User()->WriteStartOderRecord());
    }
    // Replaces the main file directly, as a write cut short would, and leaves the backup alone.
    // After nine writes the backup holds the state of the eighth, with orders u421000 to u421007.
    Write("oder_u42_start.txt", "{\"list\":[{\"user_id\":\"u4");
    UserData* user = Restart();
    user->user_id = "u42";
    EXPECT_TRUE(user->ReadOderRecord());
    EXPECT_EQ(user->startList->list.size(), 8u) << "the version before the last write";
    // The recovered eight plus this one make nine. The order from the last write before the
    // damage, u421008, is not among them.
    user->startList->list.push_back(order(9));
    ASSERT_TRUE(user->WriteStartOderRecord());
    user = Restart();
    user->user_id = "u42";
    ASSERT_TRUE(user->ReadOderRecord());
    EXPECT_EQ(user->startList->list.size(), 9u);
    // The cut-off text must still be found after a recovery, a further write and another restart.
    EXPECT_TRUE(HasDamagedCopy(dir_, "oder_u42_start.txt", "{\"list\":[{\"user_id\":\"u4"));
}

TEST_F(UserRecordsTest, OneDamagedOrderFileLeavesTheOthersRead) {
    const char* order = R"({"list":[{"user_id":"u42","identifier":"p"}]})";
    const char* kinds[] = {"start", "finish", "fail"};
    for (int damaged = 0; damaged < 3; ++damaged) {
        SCOPED_TRACE(kinds[damaged]);
        for (int i = 0; i < 3; ++i)
            Write(std::string("oder_u42_") + kinds[i] + ".txt", i == damaged ? "{oops" : order);
        // One damaged file makes the whole read report failure, but the reader still goes through
        // all three.
        EXPECT_FALSE(User()->ReadOderRecord());
        // Fetched after the read, so these are the lists it left behind.
        const std::shared_ptr<OderRecordList> lists[] = {User()->startList, User()->finishList,
                                                         User()->failList};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lists[i]->list.size(), i == damaged ? 0u : 1u) << kinds[i];
    }
}

TEST_F(UserRecordsTest, CountersWithWrongArrayLengthsAreReset) {
    std::string now = std::to_string(engine::Clock::NowUnixSeconds());
    // Both arrays need exactly six entries; three, seven and none are each refused. One wrong
    // length discards the whole record, so the interstitialCount of 4 goes back to 0 as well.
    for (const char* arrays : {R"("joinPvpRecord":[1,2,3],"pageSwitchRecord":[0,0,0,0,0,0])",
                               R"("joinPvpRecord":[0,0,0,0,0,0],"pageSwitchRecord":[0,0,0,0,0,0,0])",
                               R"("joinPvpRecord":[],"pageSwitchRecord":[0,0,0,0,0,0])"}) {
        SCOPED_TRACE(arrays);
        Write("op_u42.txt", R"({"date":")" + now + R"(",)" + arrays + R"(,"interstitialCount":4})");
        EXPECT_FALSE(InterstitialController::ReadRecord());
        EXPECT_EQ(InterstitialController::OpData->joinPvpRecord, std::vector<int>(6, 0));
        EXPECT_EQ(InterstitialController::OpData->interstitialCount, 0);
    }
}

TEST_F(UserRecordsTest, RecordsAreWrittenInDeclarationOrder) {
    UserData* u = User();
    u->ReadPvpRecord();
    *u->pvpRecord = {"u42", "v9", 2, 1, true};
    ASSERT_TRUE(u->WritePvpRecord());
    // Compared as exact text, so renaming or reordering the fields of a record changes the file
    // format and fails here.
    EXPECT_EQ(Read("pvp_u42.txt"),
              R"({"user_id":"u42","vertificationCode":"v9","field":2,"round":1,"win":true})");

    u->ReadDotRecord();
    // The ids stay in the order they were added; 104 before 102 shows that they are not sorted.
    u->dotRecord->bows = {104, 102};
    ASSERT_TRUE(u->WriteDotRecord());
    EXPECT_EQ(Read("dot_u42.txt"), R"({"bows":[104,102],"arrows":[],"sights":[]})");

    u->ReadPurchaseRecord();
    ASSERT_TRUE(u->WritePurchaseRecord());
    EXPECT_EQ(Read("purchase_u42.txt"), R"({"list":[]})");

    u->ReadPopSpecialRecord();
    u->popSpecialRecord->count = 1;
    ASSERT_TRUE(u->WritePopSpecialRecord());
    // Day and year come from the test clock, and user_id stays empty because reading a fresh
    // record does not fill it in.
    EXPECT_EQ(Read("pop_u42.txt"), R"({"user_id":"","day":166,"count":1,"year":2025})");
}

TEST_F(UserRecordsTest, WritersRefuseRecordsNotReadYet) {
    // No record is read before these calls. A writer that went ahead would replace a player's
    // existing file with an empty record.
    const std::pair<const char*, std::function<bool()>> writers[] = {
        {"pvp", [] { return UserData::GetInstance()->WritePvpRecord(); }},
        {"purchase", [] { return UserData::GetInstance()->WritePurchaseRecord(); }},
        {"pop", [] { return UserData::GetInstance()->WritePopSpecialRecord(); }},
        {"dot", [] { return UserData::GetInstance()->WriteDotRecord(); }},
        {"start", [] { return UserData::GetInstance()->WriteStartOderRecord(); }},
        {"op", [] { return InterstitialController::WriteRecord(); }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        engine::LogCapture cap;
        EXPECT_FALSE(write());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "not read yet"));
    }
}

TEST_F(UserRecordsTest, UnusableUserIdsNeverNameAFile) {
    // Path separators, dots, spaces, non-ASCII letters and the empty id are all refused. The two
    // ids at the end of the test show that letters, digits, underscore and hyphen are accepted.
    const std::string ids[] = {"", "../evil", "a/b", "..", "a.b", "a b", "名字", "a\\b", "/abs"};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        User()->user_id = id;
        engine::LogCapture cap;
        EXPECT_FALSE(User()->ReadDotRecord());
        // Even a refused read leaves a usable empty record, so code that asks for its totals does
        // not meet a null pointer.
        EXPECT_EQ(User()->dotRecord->GetTotalDots(), 0);
        EXPECT_FALSE(User()->WriteDotRecord());
        EXPECT_FALSE(User()->ReadPvpRecord());
        EXPECT_FALSE(User()->WritePvpRecord());
        EXPECT_FALSE(InterstitialController::ReadRecord());
        EXPECT_FALSE(InterstitialController::WriteRecord());
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "cannot name a record file"));
    }
    // Looks at the folder itself as well, because a false return alone would not prove that
    // nothing was written.
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find("dot_"), std::string::npos) << entry.path();
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "evil.txt"));

    for (const std::string id : {"abc", "A_b-9"}) {
        User()->user_id = id;
        // Loads the record for the new id first, since a writer refuses one that has not been
        // read.
        User()->ReadDotRecord();
        EXPECT_TRUE(User()->WriteDotRecord());
        EXPECT_TRUE(Exists("dot_" + id + ".txt"));
    }
}

TEST_F(UserRecordsTest, OrderWritersAnnounceTheUploadBeforeTheFileIsWritten) {
    struct Case {
        // A pointer to the member function lets one loop run all three writers; each must send its
        // own kind number.
        bool (UserData::*write)();
        const char* file;
        int kind;
    };
    const Case cases[] = {
        {&UserData::WriteStartOderRecord, "oder_u42_start.txt", 0},
        {&UserData::WriteFinishOderRecord, "oder_u42_finish.txt", 1},
        {&UserData::WriteFailOderRecord, "oder_u42_fail.txt", 2},
    };
    User()->ReadOderRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<int> kinds;
        // Starts as true, so that a message that never arrives fails the check instead of passing
        // it.
        bool existedWhenSent = true;
        funmsg probe(this, "probe", [&](const MsgData& d) {
            kinds.push_back(std::any_cast<int>(d));
            // Asked inside the handler, at the moment of sending. Afterwards the file exists in
            // any case and the order could no longer be told.
            existedWhenSent = Exists(c.file);
        });
        UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_UploadPay, probe);
        EXPECT_TRUE((User()->*c.write)());
        // The probe refers to locals of this round, so it must be unregistered before they go out
        // of scope.
        UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_UploadPay, probe);
        EXPECT_EQ(kinds, std::vector<int>{c.kind});
        EXPECT_FALSE(existedWhenSent);
        EXPECT_TRUE(Exists(c.file));
    }
}

TEST_F(UserRecordsTest, PendingPurchasesAreThoseInTheFile) {
    Write("purchase_u42.txt", R"({"list":[]})");
    User()->ReadPurchaseRecord();
    EXPECT_FALSE(User()->HavePurchaseNotComplete());
    Write("purchase_u42.txt", R"({"list":[{"identifier":"cash_1"}]})");
    // The answer comes from the list in memory, so a changed file counts only after it has been
    // read again.
    User()->ReadPurchaseRecord();
    EXPECT_TRUE(User()->HavePurchaseNotComplete());
}

TEST_F(UserRecordsTest, OfferPopUpsAreCountedPerCalendarDay) {
    struct Case {
        const char* file;
        int expectCount;
    };
    const Case cases[] = {
        {R"({"day":166,"count":3,"year":2025})", 3},  // today
        {R"({"day":165,"count":3,"year":2025})", 0},  // yesterday
        {R"({"day":166,"count":3,"year":2024})", 0},  // the same day of the year, a year ago
        {R"({"day":166,"count":3})", 0},              // no year: counts as another day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write("pop_u42.txt", c.file);
        // An outdated record is not damage: the read succeeds, the count starts again at 0 and the
        // record is dated today.
        EXPECT_TRUE(User()->ReadPopSpecialRecord());
        EXPECT_EQ(User()->popSpecialRecord->count, c.expectCount);
        EXPECT_TRUE(User()->popSpecialRecord->IsToday());
    }
}

TEST_F(UserRecordsTest, OfferPopUpNeedsFewerThanThreeTodayAFreshLoginAndTheServer) {
    struct Case {
        int count;
        bool popGift;
        bool popup, normal, theme;
        bool expected;
    };
    // All three conditions must hold: a count below 3, popGift set, and at least one of the three
    // server flags. A count of 2 still passes with a single flag, while 3 fails even with all of
    // them set.
    const Case cases[] = {
        {0, true, true, false, false, true},   {2, true, false, true, false, true},
        {2, true, false, false, true, true},   {3, true, true, true, true, false},
        {0, false, true, false, false, false}, {0, true, false, false, false, false},
    };
    User()->ReadPopSpecialRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        User()->popSpecialRecord->count = c.count;
        User()->popGift = c.popGift;
        DataCache* cache = DataCache::Instance();
        cache->popup = c.popup;
        cache->popup_normal = c.normal;
        cache->popup_theme = c.theme;
        EXPECT_EQ(User()->shouldPopSpecial(), c.expected);
    }
    // Drops the cache and the player, so that the next call meets a player whose offer record has
    // not been loaded.
    DataCache::ResetForTests();
    UserData::ResetForTests();
    EXPECT_FALSE(User()->shouldPopSpecial());  // no record read yet
}

TEST_F(UserRecordsTest, YesterdaysThirdPopUpAllowsOneToday) {
    Write("pop_u42.txt", R"({"day":165,"count":3,"year":2025})");
    User()->ReadPopSpecialRecord();
    User()->popGift = true;
    DataCache::Instance()->popup = true;
    // Yesterday's count of 3 would block the offer if it were carried over; the read has set it
    // back to 0, which is below the limit.
    EXPECT_TRUE(User()->shouldPopSpecial());
}
