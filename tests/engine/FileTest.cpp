/*
 * Runs the file layer against a real temporary folder: replacing and skipped writes, reads,
 * copies, deletes and the background writer. Direct calls report failure by returning false and
 * logging an error, while a queued write reports through the log and the result of the next flush.
 * Disk state is mostly inspected with plain streams, stat and std::filesystem, because a File call
 * on a path first waits for that path's queued writes and would change what is being observed. The
 * background tests hold the writer, so a queued write stays off the disk until something waits for
 * it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::MakeTempDir("engine_file");
        // A fatal failure here skips the test body. With an empty dir_, Path would give names
        // relative to the working directory.
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        test_support::RemoveTempDir(dir_);
        // The streaming assets path is global, so a test that changes it must not pass it on to
        // the next one.
        Application::ResetForTests();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Reads past the File class, so it does not make queued writes land. A missing file also gives
    // an empty string, so an empty result alone does not prove that the file exists.
    std::string Slurp(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Directory order is unspecified, so the names are sorted to compare with a fixed list.
    // Comparing the whole list also exposes a temporary file left behind. Subfolders are listed by
    // name but not entered.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(FileTest, WritesReplaceContentAndLeaveNoTemporaryFiles) {
    ASSERT_TRUE(File::WriteAllText(Path("a.txt"), "first version, rather long"));
    // The second text is shorter, so a write that did not drop the old content would leave its
    // tail behind.
    ASSERT_TRUE(File::WriteAllText(Path("a.txt"), "second"));
    EXPECT_EQ(Slurp("a.txt"), "second");

    // Zero bytes at the start and in the middle show that the length comes from the vector, not
    // from a terminator.
    std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 42};
    ASSERT_TRUE(File::WriteAllBytes(Path("b.bin"), bytes));
    std::vector<uint8_t> back;
    ASSERT_TRUE(File::ReadAllBytes(Path("b.bin"), back));
    EXPECT_EQ(back, bytes);

    ASSERT_TRUE(File::WriteAllText(Path("empty.txt"), ""));
    // Reading an empty file succeeds and must clear the caller's string, unlike a failed read,
    // which keeps it.
    std::string text = "stale";
    ASSERT_TRUE(File::ReadAllText(Path("empty.txt"), text));
    EXPECT_EQ(text, "");

    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "b.bin", "empty.txt"}));
}

// A write of the content the file already holds from this process is skipped (no new file, no sync); a
// change made behind its back, a new content, or a last good copy that does not hold it yet is written.
TEST_F(FileTest, AnUnchangedWriteIsSkippedOnlyWhenTheDiskHoldsExactlyWhatItWouldLeave) {
    // A real write puts a new file in place of the old one, so the inode number changes; an equal
    // number means that the write was skipped. Zero stands for a file that cannot be found.
    auto inode = [&](const std::string& name) {
        struct stat st {};
        return ::stat(Path(name).c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    ASSERT_TRUE(File::WriteAllText(Path("a.txt"), "same"));
    const ino_t first = inode("a.txt");
    ASSERT_TRUE(File::WriteAllText(Path("a.txt"), "same"));
    EXPECT_EQ(inode("a.txt"), first) << "skipped";
    ASSERT_TRUE(File::WriteAllText(Path("a.txt"), "other"));
    EXPECT_NE(inode("a.txt"), first);
    EXPECT_EQ(Slurp("a.txt"), "other");

    // Written over behind the writer's back (even with the same text): written again.
    std::ofstream(dir_ / "a.txt", std::ios::trunc) << "tampered";
    // The text equals this process's own last write, so remembering that alone would wrongly skip
    // it. The file on disk has to be checked as well.
    ASSERT_TRUE(File::WriteAllText(Path("a.txt"), "other"));
    EXPECT_EQ(Slurp("a.txt"), "other");
    fs::remove(dir_ / "a.txt");
    ASSERT_TRUE(File::WriteAllText(Path("a.txt"), "other"));
    EXPECT_EQ(Slurp("a.txt"), "other") << "a removed file is written again";

    // A file with a last good copy: the repeat that brings the copy up to date is written, the next skipped.
    const auto keep = File::Replace::KeepLastGood;
    const std::string bak = fs::path(File::LastGoodPath(Path("k.txt"))).filename().string();
    // After "one" then "two", the file holds "two" and the copy "one". Repeating "two" moves the
    // copy on to "two", and only then does a further repeat have nothing left to change.
    ASSERT_TRUE(File::WriteAllText(Path("k.txt"), "one", keep));
    ASSERT_TRUE(File::WriteAllText(Path("k.txt"), "two", keep));
    EXPECT_EQ(Slurp(bak), "one");
    ASSERT_TRUE(File::WriteAllText(Path("k.txt"), "two", keep));
    EXPECT_EQ(Slurp(bak), "two") << "the repeat brought the last good copy up to date";
    const ino_t kept = inode("k.txt");
    ASSERT_TRUE(File::WriteAllText(Path("k.txt"), "two", keep));
    EXPECT_EQ(inode("k.txt"), kept) << "skipped";
    EXPECT_EQ(Slurp("k.txt"), "two");
    EXPECT_EQ(Slurp(bak), "two");
    // The copy replaced behind the writer's back: the write is made again and refreshes it.
    fs::remove(dir_ / bak);
    // With the old copy removed, the stream creates a separate file instead of writing into the
    // existing one.
    std::ofstream(dir_ / bak) << "stale";
    ASSERT_TRUE(File::WriteAllText(Path("k.txt"), "two", keep));
    // The main file already had the right text, so the stale copy alone was enough to force the
    // full write.
    EXPECT_NE(inode("k.txt"), kept);
    EXPECT_EQ(Slurp(bak), "two");
}

TEST_F(FileTest, WriteUnderAFileUsedAsFolderFailsAndLogs) {
    ASSERT_TRUE(File::WriteAllText(Path("blocker"), "keep me"));
    LogCapture cap;
    // A path below a regular file cannot be created, so both writes must fail, with one error
    // each, and leave the blocking file as it was.
    EXPECT_FALSE(File::WriteAllText(Path("blocker/inner.txt"), "x"));
    EXPECT_FALSE(File::WriteAllBytes(Path("blocker/inner.bin"), {1, 2}));
    EXPECT_EQ(cap.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, Path("blocker/inner.txt")));
    EXPECT_EQ(Slurp("blocker"), "keep me");
    EXPECT_EQ(Entries(), std::vector<std::string>{"blocker"});
}

TEST_F(FileTest, WriteThatFailsMidwayKeepsThePreviousContent) {
    ASSERT_TRUE(File::WriteAllText(Path("save.json"), "old content"));

    // A file-size limit makes the data write itself fail after the temporary file was created.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the oversized write return
    // an error that the code under test can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process can raise that again up to
    // the hard limit. The 65,536 bytes written below go far past 1,024.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture cap;
    bool ok = File::WriteAllText(Path("save.json"), std::string(64 * 1024, 'n'));
    // The limit and the handler apply to the whole process, so both are restored before any check
    // can print or return early. That is why the result waits in a variable.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
    EXPECT_EQ(Slurp("save.json"), "old content");
    // The half-written temporary file must be gone as well.
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"});
}

TEST_F(FileTest, WriteOverAFolderFailsAndLeavesItAlone) {
    ASSERT_TRUE(File::CreateDirectory(Path("folder/sub")));
    LogCapture cap;
    // The folder is not empty, so its subfolder shows whether the failed write disturbed it.
    EXPECT_FALSE(File::WriteAllText(Path("folder"), "x"));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(File::DirectoryExists(Path("folder/sub")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
}

TEST_F(FileTest, ReadOfMissingFileFailsWithOneErrorAndKeepsOutput) {
    LogCapture cap;
    std::string text = "untouched";
    std::vector<uint8_t> bytes = {7};
    EXPECT_FALSE(File::ReadAllText(Path("missing.txt"), text));
    EXPECT_FALSE(File::ReadAllBytes(Path("missing.txt"), bytes));
    // Output variables keep their old values on failure, so a caller can load over defaults.
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(bytes, std::vector<uint8_t>{7});
    EXPECT_EQ(cap.Count(LogLevel::Error), 2u);
}

TEST_F(FileTest, CopyHonoursOverwriteFlag) {
    ASSERT_TRUE(File::WriteAllText(Path("src"), "new"));
    ASSERT_TRUE(File::WriteAllText(Path("dst"), "old"));
    {
        // The capture lives in its own block, so its count covers this refused copy alone.
        LogCapture cap;
        EXPECT_FALSE(File::Copy(Path("src"), Path("dst"), false));
        EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
    }
    EXPECT_EQ(Slurp("dst"), "old");
    EXPECT_TRUE(File::Copy(Path("src"), Path("dst"), true));
    EXPECT_EQ(Slurp("dst"), "new");
    EXPECT_TRUE(File::Copy(Path("src"), Path("fresh"), false));
    EXPECT_EQ(Slurp("fresh"), "new");
    LogCapture cap;
    // A missing source fails even with overwriting allowed, and must not leave an empty target
    // behind.
    EXPECT_FALSE(File::Copy(Path("nothing"), Path("other"), true));
    EXPECT_FALSE(File::Exists(Path("other")));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
}

TEST_F(FileTest, DeleteRemovesFilesAcceptsMissingAndRefusesFolders) {
    ASSERT_TRUE(File::WriteAllText(Path("x"), "1"));
    EXPECT_TRUE(File::Delete(Path("x")));
    EXPECT_FALSE(File::Exists(Path("x")));
    // Deleting a file that is already gone counts as success, since the wanted state is reached.
    EXPECT_TRUE(File::Delete(Path("x")));
    ASSERT_TRUE(File::CreateDirectory(Path("d")));
    LogCapture cap;
    EXPECT_FALSE(File::Delete(Path("d")));
    EXPECT_TRUE(File::DirectoryExists(Path("d")));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
}

TEST_F(FileTest, CreateDirectoryMakesParentsAndExistsTellsFilesFromFolders) {
    EXPECT_TRUE(File::CreateDirectory(Path("a/b/c")));
    // Repeating the call on an existing folder succeeds too, so callers need not check first.
    EXPECT_TRUE(File::CreateDirectory(Path("a/b/c")));
    EXPECT_TRUE(File::DirectoryExists(Path("a/b/c")));
    EXPECT_FALSE(File::Exists(Path("a/b/c")));
    ASSERT_TRUE(File::WriteAllText(Path("a/f"), "1"));
    EXPECT_TRUE(File::Exists(Path("a/f")));
    EXPECT_FALSE(File::DirectoryExists(Path("a/f")));
    LogCapture cap;
    // One of the parents, a/f, is a regular file, so the chain of folders cannot be made.
    EXPECT_FALSE(File::CreateDirectory(Path("a/f/g")));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
}

TEST_F(FileTest, StreamingAssetsReadAcceptsRelativeAbsoluteAndFileUrl) {
    ASSERT_TRUE(File::CreateDirectory(Path("stream/db")));
    ASSERT_TRUE(File::WriteAllText(Path("stream/db/game.db"), "DB"));
    ASSERT_TRUE(File::WriteAllText(Path("secret.txt"), "no"));
    Application::SetStreamingAssetsPath(Path("stream"));

    // A relative name, an absolute path and a file URL all lead to the same file under the
    // streaming root. The error text starts as "old" to show that success clears it.
    for (const std::string& name :
         {std::string("db/game.db"), Path("stream/db/game.db"), "file://" + Path("stream/db/game.db")}) {
        std::vector<uint8_t> out;
        std::string error = "old";
        EXPECT_TRUE(StreamingAssets::Read(name, out, error)) << name << ": " << error;
        EXPECT_EQ(std::string(out.begin(), out.end()), "DB") << name;
        EXPECT_EQ(error, "");
    }
    // The file secret.txt exists, so it is refused for its place, not its absence. The last name
    // begins with the root's own path and then climbs out, so comparing the start of the text is
    // not enough: the ".." has to be resolved first.
    for (const std::string& name : {std::string("db/none.db"), std::string("../secret.txt"),
                                    Path("secret.txt"), "file://" + Path("stream/../secret.txt")}) {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(StreamingAssets::Read(name, out, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_TRUE(out.empty()) << name;
    }
}

// The writer is held: queued writes land only when something waits for them.
class BackgroundWriteTest : public FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        File::HoldBackgroundWritesForTests(true);
    }
    // The hold is released before the flush, and the flush comes before the base class removes the
    // folder. Otherwise a late write could land in a folder that is being deleted, or the hold
    // could carry over into the next test.
    void TearDown() override {
        File::HoldBackgroundWritesForTests(false);
        File::FlushBackgroundWrites();
        FileTest::TearDown();
    }
    // Asks the file system directly, because File::Exists would wait for the queue and make the
    // write land.
    bool OnDisk(const std::string& name) const { return fs::exists(dir_ / name); }
};

TEST_F(BackgroundWriteTest, QueuedWritesLandInOrderAndEveryCallOnThePathWaitsForThem) {
    File::WriteAllTextInBackground(Path("a.txt"), "a1");
    File::WriteAllTextInBackground(Path("b.txt"), "b1");
    File::WriteAllTextInBackground(Path("a.txt"), "a2");
    EXPECT_FALSE(OnDisk("a.txt"));
    EXPECT_FALSE(OnDisk("b.txt"));

    // Each call on a path with queued writes sees the newest queued content.
    using Probe = std::function<void()>;
    // The probes run in this order. Delete comes last because the check after the loop expects
    // a.txt to be gone.
    const std::pair<const char*, Probe> probes[] = {
        {"ReadAllText",
         [&] {
             std::string text;
             ASSERT_TRUE(File::ReadAllText(Path("a.txt"), text));
             EXPECT_EQ(text, "a2");
         }},
        {"ReadAllBytes",
         [&] {
             std::vector<uint8_t> bytes;
             ASSERT_TRUE(File::ReadAllBytes(Path("a.txt"), bytes));
             EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a2");
         }},
        {"Exists", [&] { EXPECT_TRUE(File::Exists(Path("a.txt"))); }},
        {"Copy",
         [&] {
             ASSERT_TRUE(File::Copy(Path("a.txt"), Path("c.txt"), true));
             EXPECT_EQ(Slurp("c.txt"), "a2");
         }},
        {"WriteAllText",
         [&] {
             // The queued texts must land before this direct write, or they would later replace
             // "direct" with older content.
             ASSERT_TRUE(File::WriteAllText(Path("a.txt"), "direct"));
             EXPECT_EQ(Slurp("a.txt"), "direct");
         }},
        {"Delete",
         [&] {
             ASSERT_TRUE(File::Delete(Path("a.txt")));
             EXPECT_FALSE(OnDisk("a.txt"));
         }},
    };
    for (const auto& [name, probe] : probes) {
        SCOPED_TRACE(name);
        File::WriteAllTextInBackground(Path("a.txt"), "a1");
        File::WriteAllTextInBackground(Path("b.txt"), "b2");
        File::WriteAllTextInBackground(Path("a.txt"), "a2");
        probe();
        // The probe touched only a.txt, but b2 was queued ahead of the last a2, so keeping the
        // order puts it on disk as well.
        EXPECT_EQ(Slurp("b.txt"), "b2");
        EXPECT_TRUE(File::FlushBackgroundWrites());
    }
    EXPECT_FALSE(OnDisk("a.txt"));  // nothing queued was left to land after the delete
    for (const auto& name : Entries()) EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
}

TEST_F(BackgroundWriteTest, ContentIsMadeByTheWriterAndOnlyTheNewestOfBackToBackWritesIsMade) {
    int made = 0;
    // The text is captured by value because the maker runs later, after the helper's parameter is
    // gone. The counter is captured by reference and outlives the flush that runs the makers.
    auto maker = [&made](std::string text) {
        return [&made, text] {
            ++made;
            return text;
        };
    };
    File::WriteAllTextInBackground(Path("p.txt"), maker("one"));
    File::WriteAllTextInBackground(Path("p.txt"), maker("two"));
    // Queueing alone does not build the text.
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(File::FlushBackgroundWrites());
    // The second write replaced the first while it was still waiting, so "one" was never made.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Slurp("p.txt"), "two");

    // A maker that throws fails its write only.
    LogCapture cap;
    File::WriteAllTextInBackground(Path("p.txt"),
                                   []() -> std::string { throw std::runtime_error("no text"); });
    File::WriteAllTextInBackground(Path("q.txt"), "q");
    // The exception stays inside its own job: p.txt keeps "two", q.txt still lands, and the flush
    // returns false for the batch.
    EXPECT_FALSE(File::FlushBackgroundWrites());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "File.WriteAllText: " + Path("p.txt") + ": no text"));
    EXPECT_EQ(Slurp("p.txt"), "two");
    EXPECT_EQ(Slurp("q.txt"), "q");
}

TEST_F(BackgroundWriteTest, FailedWriteLogsItsLinesAndTheNextFlushReportsIt) {
    ASSERT_TRUE(File::WriteAllText(Path("blocker"), "keep me"));
    LogCapture cap;
    // The third argument is an extra line logged if the write fails. Nothing is logged at the time
    // of queueing, as the count of zero below shows.
    File::WriteAllTextInBackground(Path("blocker/inner.txt"), "x", "Saving inner failed");
    File::WriteAllTextInBackground(Path("fine.txt"), "ok");
    EXPECT_EQ(cap.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(File::FlushBackgroundWrites());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "File.WriteAllText: " + Path("blocker/inner.txt")));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Saving inner failed"));
    EXPECT_EQ(Slurp("fine.txt"), "ok");
    EXPECT_EQ(Slurp("blocker"), "keep me");
    EXPECT_TRUE(File::FlushBackgroundWrites());  // reported once
}

TEST_F(BackgroundWriteTest, PauseAndQuitLandQueuedWritesAndResumeDoesNot) {
    Engine::Reset();
    File::WriteAllTextInBackground(Path("save.txt"), "1");
    // The argument false means resuming here. Neither that nor the loss of focus makes queued
    // writes land.
    Engine::SendApplicationPause(false);
    Engine::SendApplicationFocus(false);
    EXPECT_FALSE(OnDisk("save.txt"));
    // The file is read straight after the call, so the pause must wait for the queue before it
    // returns. Quitting does the same below.
    Engine::SendApplicationPause(true);
    EXPECT_EQ(Slurp("save.txt"), "1");

    File::WriteAllTextInBackground(Path("save.txt"), "2");
    Engine::SendApplicationQuit();
    EXPECT_EQ(Slurp("save.txt"), "2");
    Engine::Reset();
}

TEST_F(BackgroundWriteTest, ForkedChildUsesItsOwnWriterAndLeavesTheParentsQueueToTheParent) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's allocator takes no lock around fork: when another thread holds it at that
    // moment, the child's first allocation waits forever. The plain allocator is fork-safe.
    GTEST_SKIP() << "the sanitizer's allocator is not fork-safe with threads";
#endif
    File::WriteAllTextInBackground(Path("parent.txt"), "from parent");
    // Only the calling thread survives in the child, so the parent's writer thread does not exist
    // there, although its memory is copied. The child needs its own writer and must not carry out
    // the jobs it inherited.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        File::WriteAllTextInBackground(Path("child.txt"), "from child");
        bool ok = File::FlushBackgroundWrites() && fs::exists(dir_ / "child.txt") &&
                  !fs::exists(dir_ / "parent.txt");
        // Leaves at once, with no return into the test framework. Returning would run TearDown in
        // the child and remove the folder that the parent still uses.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child's flush did not touch the parent's job, which is still queued until the parent
    // flushes.
    EXPECT_FALSE(OnDisk("parent.txt"));
    EXPECT_TRUE(File::FlushBackgroundWrites());
    EXPECT_EQ(Slurp("parent.txt"), "from parent");
    EXPECT_EQ(Slurp("child.txt"), "from child");
}

// Uses the plain fixture, so the writer is not held. The write may land before or during the
// flush; both are right.
TEST_F(FileTest, UnheldWriterLandsWritesWithoutBeingAsked) {
    File::WriteAllTextInBackground(Path("later.txt"), "landed");
    // Waiting on the writer without reading the path: the worker carried it out meanwhile or now.
    EXPECT_TRUE(File::FlushBackgroundWrites());
    EXPECT_EQ(Slurp("later.txt"), "landed");
}

}  // namespace
