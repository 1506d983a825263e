// A kill at any moment of a rewrite of the pending-purchase file leaves the old or the new list.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Log.h"
#include "shop/PendingPurchases.h"
#include "ShopTestSupport.h"

namespace {

using PendingPurchasesCrashTest = ShopTest;

// Appends one payment after another, one byte on `ready` after each complete write.
[[noreturn]] void PayForever(int ready, size_t first) {
    for (size_t i = first; i < 1000000; ++i) {
        PurchaseRecord r;
        r.user_id = "u1";
        r.identifier = "vantoril.shooting.free.game.android.cash.1";
        r.oder = std::to_string(i);
        r.json = std::string(2000, 'r');  // a receipt of some size: a write takes a while
        if (!pending_purchases::Append(r)) _exit(2);
        char byte = 1;
        if (write(ready, &byte, 1) != 1) _exit(3);
    }
    _exit(0);
}

TEST_F(PendingPurchasesCrashTest, AWriterKilledMidWriteLeavesTheOldOrTheNewList) {
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        const size_t before = Pending();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PayForever(fds[1], before);
        }
        close(fds[1]);
        char byte;
        const int writes = 1 + k % 3;
        for (int n = 0; n < writes; ++n) ASSERT_EQ(read(fds[0], &byte, 1), 1);
        for (int i = 0; i < k * 300000; ++i) asm volatile("");
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;

        engine::LogCapture cap;
        EXPECT_TRUE(UserData::GetInstance()->ReadPurchaseRecord());
        EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0u);
        // Whole lists only: the payments are 0..n-1, at least those whose write was seen.
        const auto records = pending_purchases::Records();
        ASSERT_GE(records.size(), before + writes);
        for (size_t i = 0; i < records.size(); ++i) ASSERT_EQ(records[i].oder, std::to_string(i));
    }
}

}  // namespace
