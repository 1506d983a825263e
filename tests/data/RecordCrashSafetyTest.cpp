#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/PlayerDataTestSupport.h"
#include "engine/SaveFile.h"

class RecordCrashSafetyTest : public PlayerDataTest {};

namespace {

// Rewrites the red-dot record forever, one byte on `ready` after each complete write.
[[noreturn]] void WriteForever(int ready) {
    UserData* user = UserData::GetInstance();
    for (int i = 0; i < 1000000; ++i) {
        user->dotRecord->bows.push_back(static_cast<int>(user->dotRecord->bows.size()));
        if (!user->WriteDotRecord()) _exit(2);
        char byte = 1;
        if (write(ready, &byte, 1) != 1) _exit(3);
    }
    _exit(0);
}

}  // namespace

TEST_F(RecordCrashSafetyTest, RecordFileStaysParseableWhenTheWriterIsKilled) {
    User()->user_id = "u9";
    User()->ReadDotRecord();
    // Big records (a write takes milliseconds), so that kills land inside writes.
    for (int i = 0; i < 50000; ++i) User()->dotRecord->sights.push_back(300000 + i);
    ASSERT_TRUE(User()->WriteDotRecord());

    // Kill moments spread over a write cycle: after some complete writes, plus a busy spin of growing length.
    std::vector<std::pair<int, int>> moments = {{0, 0}, {1, 0}};
    for (int k = 1; k <= 40; ++k) moments.emplace_back(1 + k % 3, k * 400000);
    for (const auto& [writesBeforeKill, spin] : moments) {
        SCOPED_TRACE(std::to_string(writesBeforeKill) + " writes, spin " + std::to_string(spin));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteForever(pipeFds[1]);
        }
        close(pipeFds[1]);
        for (int n = 0; n < writesBeforeKill; ++n) {
            char byte;
            ASSERT_EQ(read(pipeFds[0], &byte, 1), 1);
        }
        for (int i = 0; i < spin; ++i) asm volatile("");
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << status;

        UserData* reader = Restart();
        reader->user_id = "u9";
        engine::LogCapture cap;
        EXPECT_TRUE(reader->ReadDotRecord());
        EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);
        EXPECT_EQ(reader->dotRecord->sights.size(), 50000u);
        // Whole writes only: the bows are 0..n-1 for some n of at least the writes seen.
        const auto& bows = reader->dotRecord->bows;
        EXPECT_GE(bows.size(), static_cast<size_t>(writesBeforeKill));
        for (size_t i = 0; i < bows.size(); ++i) ASSERT_EQ(bows[i], static_cast<int>(i));
        // The next child starts from what is on disk.
        User()->user_id = "u9";
        User()->ReadDotRecord();
    }
    // Kills inside a write leave its temporary file behind; a start removes them all.
    engine::SaveFile::RemoveLeftoverTemporaryFiles(dir_.string());
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
}
