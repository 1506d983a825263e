/*
 * Checks connection probes against real loopback sockets and against a preset result that needs no
 * network. A probe runs in the background, so tests wait through WaitDone before reading its time,
 * where -1 means failure. The preset result is shared by all Ping objects, so the fixture resets
 * it after each test.
 */
#include "engine/Ping.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using engine::Ping;

namespace {

// A TCP socket bound to 127.0.0.1 on a free port; listening when asked.
struct LoopbackSocket {
    int fd = -1;
    int port = 0;
    explicit LoopbackSocket(bool listening) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free one, which getsockname then reads back. If bind
        // fails, port stays 0 and the tests' assertions catch it.
        addr.sin_port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return;
        socklen_t len = sizeof(addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        // The kernel completes handshakes for a listening socket, so no accept call is needed.
        if (listening) ::listen(fd, 4);
    }
    ~LoopbackSocket() {
        if (fd >= 0) ::close(fd);
    }
};

bool WaitDone(const Ping& ping) {
    // The deadline turns a probe that never finishes into a failed test instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ping.isDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return ping.isDone();
}

}  // namespace

class PingTest : public ::testing::Test {
protected:
    void TearDown() override { Ping::ResetForTests(); }
};

TEST_F(PingTest, FakeResultFinishesAtOnce) {
    Ping::SetFakeResult(42);
    Ping ok("unreachable.invalid");
    EXPECT_TRUE(ok.isDone());
    EXPECT_EQ(ok.time(), 42);
    // Any negative preset is reported as -1.
    Ping::SetFakeResult(-7);
    Ping failed("unreachable.invalid");
    EXPECT_TRUE(failed.isDone());
    EXPECT_EQ(failed.time(), -1);
}

TEST_F(PingTest, ConnectToAListeningLoopbackPortMeasuresARoundTrip) {
    LoopbackSocket server(true);
    ASSERT_GT(server.port, 0);
    Ping ping("127.0.0.1", server.port);
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_GE(ping.time(), 0);
}

TEST_F(PingTest, RefusedConnectIsAFailedProbe) {
    int port = 0;
    {
        // Bound but never listening, and closed at the end of the block, so connecting to its port
        // is refused.
        LoopbackSocket closed(false);
        port = closed.port;
    }
    ASSERT_GT(port, 0);
    Ping ping("127.0.0.1", port);
    ASSERT_TRUE(WaitDone(ping));
    EXPECT_EQ(ping.time(), -1);
}
