// A paid purchase survives the game being killed while its verification waits: the next start restores it
// once. Runs the real executable twice on one data folder, the first run killed with SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

fs::path Script(const char* name) {
    return fs::path(ARCHERY_TEST_SOURCE_DIR) / "app" / "scripts" / name;
}

TEST(PurchaseKillTest, APaymentLeftUnverifiedWhenTheGameIsKilledIsGrantedOnceAtTheNextStart) {
    // The process id keeps test processes running side by side out of each other's folder;
    // removing it first clears what an earlier process with the same id left.
    const fs::path data = fs::path(::testing::TempDir()) / ("archery_kill_" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "prefs.json")
        << R"({"firstinstall": {"int": 0}, "CompleteGuide": {"int": 1}, "nation": {"string": "DE"}})";
    const std::string exe = ARCHERY_TEST_BINARY_DIR "/app/archery";

    // First run: the purchase, then the verification question; killed there.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // Both output streams go into the pipe, so the parent sees the trace whichever one carries
        // it.
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        const std::string script = Script("shop_verify_timeout.txt").string();
        // The argument list is variadic, so the null that ends it needs a pointer type.
        execl(exe.c_str(), exe.c_str(), "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
              "--test-hooks", "--trace", "--set", "server_timeout=2", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process.
        _exit(127);
    }
    // While the parent held a write end open, read would never report the end of the output.
    close(out[1]);
    std::string seen;
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The whole text so far is searched because the marker may be split between two reads.
    while (seen.find("window enter TipsDoubleButton") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<size_t>(n));
    }
    // SIGKILL can't be caught, so the game gets no chance to save on its way out. Waiting for it
    // here also keeps the two runs from sharing the folder.
    kill(game, SIGKILL);
    int status = 0;
    waitpid(game, &status, 0);
    close(out[0]);
    ASSERT_NE(seen.find("window enter TipsDoubleButton"), std::string::npos) << seen;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first run ended by itself";
    // The payment must already be on disk at the kill, or the second run would have nothing to
    // restore.
    std::ifstream file(data / "purchase_100042.txt");
    const std::string pending((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(pending.find("\"oder\":\"GPA.3372-0007\""), std::string::npos) << pending;

    // Second run on the same folder: restored and granted once.
    const CommandResult next = RunCommand(exe + " --headless --data-dir '" + data.string() + "' --script '" +
                                          Script("shop_restore_after_kill.txt").string() +
                                          "' --test-hooks --trace 2>&1");
    EXPECT_EQ(next.ExitCode(), 0) << next.output;
    EXPECT_NE(next.output.find("msg Msg_RestoreClose"), std::string::npos) << next.output;
    size_t verifications = 0;
    // One verification is wanted: none would mean the payment was lost, two that it was sent
    // again.
    for (size_t at = next.output.find("server got purchase/cash"); at != std::string::npos;
         at = next.output.find("server got purchase/cash", at + 1))
        ++verifications;
    EXPECT_EQ(verifications, 1u);
    fs::remove_all(data);
}

}  // namespace
