#pragma once
// A latency probe to a host: the round trip of a TCP connect to host:port (443 by default), measured on a
// background thread with a 2 s time-out. Tests inject the result with SetFakeResult instead of reaching out.
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Ping {
public:
    explicit Ping(const std::string& host, int port = 443);
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;
    ~Ping();

    bool isDone() const;
    // Round trip in milliseconds once done; -1 for a failed probe and while it is in flight.
    int time() const;

    // Every probe created afterwards finishes at once with this result (ms, or -1 for a failure) and
    // opens no socket. Cleared by ResetForTests.
    static void SetFakeResult(int ms);
    static std::optional<int> FakeResult();
    static void ResetForTests();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
