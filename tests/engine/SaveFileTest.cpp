/*
 * Checks how a save and its ".bak" copy behave over writes, damage, interrupted writes and
 * leftover temporary files. Tests write through SaveFile, change files directly with Raw, then
 * call Read, whose result tells whether the text came from the file, from the copy or from
 * neither. IsCoins decides what counts as good content. The data path, the clock and the
 * background write queue are shared by the process, so SetUp points the first two at a fresh
 * folder and a fixed time, and TearDown puts them back after flushing the queue.
 */
#include "engine/SaveFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "support/SaveFileTestSupport.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The save of these tests: a JSON object with a "coins" number.
bool IsCoins(const std::string& text) {
    // With exceptions turned off, bad input gives a discarded value, which is no object, so
    // garbage returns false instead of throwing. The checks before j["coins"] matter too: a string
    // key on an array such as [] would throw.
    auto j = nlohmann::json::parse(text, nullptr, false);
    return j.is_object() && j.contains("coins") && j["coins"].is_number_integer();
}

// Written without spaces, since the tests compare files byte for byte: Coins(1) is {"coins":1}.
std::string Coins(int n) {
    return R"({"coins":)" + std::to_string(n) + "}";
}

// A pid that no process has now: a child that has ended.
pid_t EndedPid() {
    pid_t child = fork();
    // _exit skips the exit handlers and stream flushes that the child copied from the test
    // process.
    if (child == 0) _exit(0);
    // Until it is waited for, an ended child stays a zombie and still holds its pid.
    waitpid(child, nullptr, 0);
    return child;
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::MakeTempDir("save_file");
        ASSERT_FALSE(dir_.empty());
        Application::SetPersistentDataPath(dir_.string());
        // The fixed time, in milliseconds and with no local offset, makes the name of a damaged
        // file predictable: damaged-20250304-050607.
        Clock::SetFake(DateTime(2025, 3, 4, 5, 6, 7, DateTimeKind::Utc).ToUnixSeconds() * 1000);
        Clock::SetLocalOffsetSeconds(0);
    }
    void TearDown() override {
        File::HoldBackgroundWritesForTests(false);
        // Flushed while the folder and data path are still in place, so no queued write is left to
        // run after they are gone.
        File::FlushBackgroundWrites();
        Clock::ResetForTests();
        Application::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }
    std::string Path(const std::string& name = "coins.json") const { return (dir_ / name).string(); }
    // Goes around SaveFile, so the writer doesn't learn of the change. It rewrites an existing
    // file in place and doesn't create folders.
    void Raw(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << text;
    }
    // A missing file reads as an empty string, so a comparison fails without an exception.
    std::string Slurp(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // out is set when the result is File or LastGood and keeps its old value on Missing or
    // Damaged. "Coins" is the label that starts the log message.
    SaveFile::Source Read(std::string& out) { return SaveFile::Read(Path(), IsCoins, out, "Coins"); }

    fs::path dir_;
};

}  // namespace

TEST_F(SaveFileTest, EachWriteKeepsThePreviousGoodVersionAsTheLastGoodCopy) {
    ASSERT_TRUE(SaveFile::Write(Path(), Coins(1)));
    EXPECT_FALSE(fs::exists(dir_ / "coins.json.bak")) << "nothing to keep yet";
    ASSERT_TRUE(SaveFile::Write(Path(), Coins(2)));
    EXPECT_EQ(Slurp("coins.json.bak"), Coins(1));
    // Queued writes: one replaced right behind never landed, so it is no version of the file.
    File::HoldBackgroundWritesForTests(true);
    SaveFile::WriteInBackground(Path(), Coins(3));
    SaveFile::WriteInBackground(Path(), [] { return Coins(4); });
    ASSERT_TRUE(File::FlushBackgroundWrites());
    EXPECT_EQ(Slurp("coins.json"), Coins(4));
    // Version 4 replaced 3 in the queue, so the file on disk before it was 2, and that is what the
    // copy holds.
    EXPECT_EQ(Slurp("coins.json.bak"), Coins(2));
    SaveFile::WriteInBackground(Path(), Coins(5));
    ASSERT_TRUE(File::FlushBackgroundWrites());
    EXPECT_EQ(Slurp("coins.json.bak"), Coins(4));
    // A plain write keeps nothing.
    ASSERT_TRUE(File::WriteAllText(Path(), Coins(6)));
    EXPECT_EQ(Slurp("coins.json.bak"), Coins(4));
}

// A kill between a write's two renames leaves the copy as a second name of the file.
TEST_F(SaveFileTest, AfterAWriteCutShortBetweenItsRenamesTheNextWriteLeavesNoTemporaryFileAndTwoFiles) {
    Raw("coins.json", Coins(1));
    ASSERT_EQ(::link(Path().c_str(), Path("coins.json.bak").c_str()), 0);
    std::string text;
    // The content came from Raw, so it needs a successful read before the next write may keep it
    // as the last good copy.
    ASSERT_EQ(Read(text), SaveFile::Source::File);
    ASSERT_TRUE(SaveFile::Write(Path(), Coins(2)));
    EXPECT_EQ(Slurp("coins.json"), Coins(2));
    EXPECT_EQ(Slurp("coins.json.bak"), Coins(1));
    struct stat file {}, copy {};
    ASSERT_EQ(::stat(Path().c_str(), &file), 0);
    ASSERT_EQ(::stat(Path("coins.json.bak").c_str(), &copy), 0);
    // Different inodes show that the two names no longer share one file, where a change in place
    // would hit both.
    EXPECT_NE(file.st_ino, copy.st_ino);
    // Renaming one name of a file onto another name of the same file does nothing and leaves both,
    // so a temporary name could stay behind here.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}

TEST_F(SaveFileTest, ContentChangedBehindTheWritersBackNeverBecomesTheLastGoodCopy) {
    ASSERT_TRUE(SaveFile::Write(Path(), Coins(1)));
    ASSERT_TRUE(SaveFile::Write(Path(), Coins(2)));
    Raw("coins.json", "garbage");  // damaged while the game runs, not read since
    ASSERT_TRUE(SaveFile::Write(Path(), Coins(3)));
    // The write of 3 replaced the garbage but kept the older copy: 1 stays, and 2 is gone from
    // both files.
    EXPECT_EQ(Slurp("coins.json.bak"), Coins(1));

    // Content that a read checked is good again.
    ASSERT_TRUE(SaveFile::Write(Path(), Coins(4)));
    EXPECT_EQ(Slurp("coins.json.bak"), Coins(3));
    Raw("coins.json", Coins(9));
    std::string text;
    ASSERT_EQ(Read(text), SaveFile::Source::File);
    ASSERT_TRUE(SaveFile::Write(Path(), Coins(10)));
    EXPECT_EQ(Slurp("coins.json.bak"), Coins(9));
}

TEST_F(SaveFileTest, ADamagedSaveIsKeptAsideAndItsLastGoodCopyIsRead) {
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> apply;
        size_t size;  // of what is kept aside
    };
    std::string random(256, '\0');
    // The fixed seed gives the same bytes on each run.
    std::mt19937 gen(7);
    for (char& c : random) c = static_cast<char>(gen());
    // Coins(123456) has 16 characters, so the half is the 8 characters {"coins" and no longer
    // parses.
    const std::string half = Coins(123456).substr(0, Coins(123456).size() / 2);
    // The sizes show that the damaged file is kept whole. The wrong-shape case is valid JSON that
    // fails only on the type of its value; the 50 MB case is a good save padded with zero bytes to
    // 52428800.
    const std::vector<Damage> damages = {
        {"empty", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }, 0},
        {"half", [&](const fs::path& p) { std::ofstream(p, std::ios::trunc) << half; }, half.size()},
        {"random bytes",
         [&](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << random; },
         random.size()},
        {"wrong-shape JSON",
         [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << R"({"coins":"many"})"; }, 16},
        {"50 MB", [](const fs::path& p) { fs::resize_file(p, 50u << 20); }, 50u << 20},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(SaveFile::Write(Path(), Coins(1)));
        ASSERT_TRUE(SaveFile::Write(Path(), Coins(123456)));
        d.apply(Path());
        // Created anew for each case, so messages of an earlier one can't satisfy the checks.
        LogCapture log;
        std::string text;
        EXPECT_EQ(Read(text), SaveFile::Source::LastGood);
        EXPECT_EQ(text, Coins(1));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Coins: " + Path() + " is damaged"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept as coins.json.damaged-20250304-050607"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "using its last good copy"));
        EXPECT_FALSE(fs::exists(Path()));
        std::vector<fs::path> aside = DamagedPaths(dir_, "coins.json");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), d.size);
        // The clock stands still, so the next case would meet this name again and find two files
        // kept aside.
        fs::remove(aside[0]);

        // The next save starts from the good copy and keeps it.
        ASSERT_TRUE(SaveFile::Write(Path(), Coins(2)));
        // The damaged file was moved away, so this write found no current version to keep and left
        // the copy alone.
        EXPECT_EQ(Slurp("coins.json.bak"), Coins(1));
        fs::remove(dir_ / "coins.json.bak");
        fs::remove(Path());
    }
}

TEST_F(SaveFileTest, OnlyWhenNeitherReadsIsTheSaveDamagedAndBothAreKeptAside) {
    std::string text = "untouched";
    EXPECT_EQ(Read(text), SaveFile::Source::Missing);
    EXPECT_EQ(text, "untouched");

    Raw("coins.json.bak", Coins(8));
    EXPECT_EQ(Read(text), SaveFile::Source::LastGood) << "a missing file with its copy there";
    EXPECT_EQ(text, Coins(8));

    // "{" doesn't parse, while "[]" parses and is turned down by IsCoins. Both kinds count as
    // damage.
    Raw("coins.json", "{");
    Raw("coins.json.bak", "[]");
    LogCapture log;
    text = "untouched";
    EXPECT_EQ(Read(text), SaveFile::Source::Damaged);
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("its last good copy is damaged too"));
    EXPECT_EQ(DamagedCopies(dir_, "coins.json"), std::vector<std::string>{"{"});
    EXPECT_EQ(DamagedCopies(dir_, "coins.json.bak"), std::vector<std::string>{"[]"});

    // A second damage in the same second gets a name of its own.
    Raw("coins.json", "x");
    // The copy was moved aside by the read before, yet a damaged file without a copy is still
    // Damaged, not Missing.
    EXPECT_EQ(Read(text), SaveFile::Source::Damaged);
    EXPECT_EQ(DamagedCopies(dir_, "coins.json").size(), 2u);
}

TEST_F(SaveFileTest, LeftoverTemporaryFilesOfEndedProcessesAreRemovedAtTheFirstRead) {
    const std::string dead = std::to_string(EndedPid());
    const std::string self = std::to_string(getpid());
    fs::create_directories(dir_ / "heads");
    const std::vector<std::string> leftovers = {"prefs.json.tmp." + dead + ".0",
                                                "coins.json.bak.tmp." + dead + ".12",
                                                "heads/a.png.tmp." + dead + ".3"};
    // What stays: a file of this running process, one of pid 1, which is always running, names
    // that lack the pid or the number after it, and the save itself.
    const std::vector<std::string> kept = {"ours.tmp." + self + ".1", "init.tmp.1.4", "notes.tmp.txt",
                                           "x.tmp." + dead, "coins.json"};
    for (const auto& name : leftovers) Raw(name, "half a write");
    for (const auto& name : kept) Raw(name, Coins(1));
    std::string text;
    EXPECT_EQ(Read(text), SaveFile::Source::File);
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;

    // Once per folder and run.
    Raw(leftovers[0], "again");
    EXPECT_EQ(Read(text), SaveFile::Source::File);
    EXPECT_TRUE(fs::exists(dir_ / leftovers[0]));
    // A direct call cleans the folder again and returns how many files it removed, here the one
    // just put back.
    EXPECT_EQ(SaveFile::RemoveLeftoverTemporaryFiles(dir_.string()), 1u);

    // Only the data folder: a save elsewhere leaves its folder as it is.
    fs::create_directories(dir_ / "elsewhere");
    Raw("elsewhere/a.json.tmp." + dead + ".1", "half");
    Raw("elsewhere/a.json", Coins(1));
    EXPECT_EQ(SaveFile::Read((dir_ / "elsewhere" / "a.json").string(), IsCoins, text, "x"), SaveFile::Source::File);
    EXPECT_TRUE(fs::exists(dir_ / "elsewhere" / ("a.json.tmp." + dead + ".1")));
}

TEST_F(SaveFileTest, SavesAndTheirFoldersAreTheUsersOnly) {
    const fs::path folder = dir_ / "a" / "b";
    ASSERT_TRUE(File::CreateDirectory(folder.string()));
    ASSERT_TRUE(SaveFile::Write((folder / "s.json").string(), Coins(1)));
    // The second write is what creates s.json.bak, whose mode is checked below.
    ASSERT_TRUE(SaveFile::Write((folder / "s.json").string(), Coins(2)));
    ASSERT_TRUE(File::WriteAllText((folder / "plain.txt").string(), "x"));
    for (const fs::path& p : {dir_ / "a", folder}) {
        struct stat st {};
        ASSERT_EQ(stat(p.c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
    }
    for (const char* name : {"s.json", "s.json.bak", "plain.txt"}) {
        struct stat st {};
        ASSERT_EQ(stat((folder / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    // An existing data folder of this user's is closed at the first save read in it.
    fs::create_directories(dir_ / "open");
    // Mode 0744: others may list the names until the read closes the folder to 0700.
    fs::permissions(dir_ / "open", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    Application::SetPersistentDataPath((dir_ / "open").string());
    std::string text;
    // There is no save to find; the call is made for its effect on the folder.
    SaveFile::Read((dir_ / "open" / "s.json").string(), IsCoins, text, "x");
    EXPECT_EQ(fs::status(dir_ / "open").permissions() & fs::perms::all, fs::perms::owner_all);
}
