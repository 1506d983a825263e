/*
 * Times a TCP connect on a detached thread while the owner polls for the outcome. The constructor
 * either fills the state at once from an injected result or starts Probe, which resolves the host
 * and tries its addresses in turn until one connects or the deadline passes. Thread and owner
 * share State through a shared_ptr, so either may finish first.
 */
#include "engine/Ping.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>

namespace engine {

struct Ping::State {
    std::atomic<bool> done{false};
    std::atomic<int> ms{-1};
};

namespace {

constexpr int kTimeoutMs = 2000;

std::mutex g_fake_mutex;
std::optional<int> g_fake;

using SteadyClock = std::chrono::steady_clock;

int RemainingMs(SteadyClock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    // Clamped because poll treats a negative timeout as an endless wait.
    return left > 0 ? static_cast<int>(left) : 0;
}

// One connect attempt; the elapsed milliseconds, or -1.
int TimeConnect(const addrinfo* ai, SteadyClock::time_point deadline) {
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
    if (fd < 0) return -1;
    auto start = SteadyClock::now();
    int result = -1;
    int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (rc == 0) {
        result = 0;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int ready = 0;
        // A signal restarts the wait with only the time still left, so interruptions cannot extend
        // the deadline.
        do {
            ready = ::poll(&p, 1, RemainingMs(deadline));
        } while (ready < 0 && errno == EINTR);
        int error = 0;
        socklen_t len = sizeof(error);
        // A refused connect also wakes poll, so SO_ERROR decides whether it succeeded.
        if (ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0) result = 0;
    }
    // Under one millisecond gives 0, which still counts as success; failures keep -1.
    if (result == 0)
        result = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count());
    ::close(fd);
    return result;
}

void Probe(std::shared_ptr<Ping::State> state, std::string host, int port) {
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(kTimeoutMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    int ms = -1;
    std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) == 0) {
        // The lookup uses up the same deadline: after 500 ms of it, all addresses together share
        // 1500 ms.
        for (addrinfo* ai = list; ai && ms < 0 && RemainingMs(deadline) > 0; ai = ai->ai_next)
            ms = TimeConnect(ai, deadline);
        ::freeaddrinfo(list);
    }
    // Stored before done, so a reader that sees done also sees the final ms.
    state->ms.store(ms);
    state->done.store(true);
}

}  // namespace

Ping::Ping(const std::string& host, int port) : state_(std::make_shared<State>()) {
    if (auto fake = FakeResult()) {
        // Any negative injected value reads as a failure: -20 becomes -1.
        state_->ms.store(*fake < 0 ? -1 : *fake);
        state_->done.store(true);
        return;
    }
    // Detached: a probe dropped before it finishes must not block its owner; the thread keeps the state.
    std::thread(Probe, state_, host, port).detach();
}

Ping::~Ping() = default;

bool Ping::isDone() const {
    return state_->done.load();
}

int Ping::time() const {
    return state_->done.load() ? state_->ms.load() : -1;
}

void Ping::SetFakeResult(int ms) {
    std::lock_guard lock(g_fake_mutex);
    g_fake = ms;
}

std::optional<int> Ping::FakeResult() {
    std::lock_guard lock(g_fake_mutex);
    return g_fake;
}

void Ping::ResetForTests() {
    std::lock_guard lock(g_fake_mutex);
    g_fake.reset();
}

}  // namespace engine
