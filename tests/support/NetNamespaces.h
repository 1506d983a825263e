#pragma once
// Two network namespaces joined by a veth pair, for tests of traffic between two "phones" on one network:
// phone A at 10.<n>.0.1/24 and phone B at 10.<n>.0.2/24 (broadcast 10.<n>.0.255). Made with `ip` as root
// and removed by the destructor; `ok()` is false (with `why()`) where they cannot be made, and the test
// then skips. Code runs inside one with Run: on a thread of its own that has entered the namespace, so the
// sockets it opens (and threads it starts) live there.
#include <functional>
#include <string>

class NetNamespaces {
public:
    NetNamespaces();
    ~NetNamespaces();
    NetNamespaces(const NetNamespaces&) = delete;
    NetNamespaces& operator=(const NetNamespaces&) = delete;

    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }
    const std::string& nameA() const { return a_; }
    const std::string& nameB() const { return b_; }
    const std::string& addressA() const { return ipA_; }
    const std::string& addressB() const { return ipB_; }

    // Runs `fn` in namespace A or B and waits for it.
    void RunInA(const std::function<void()>& fn) const { Run(a_, fn); }
    void RunInB(const std::function<void()>& fn) const { Run(b_, fn); }
    static void Run(const std::string& name, const std::function<void()>& fn);

private:
    bool ok_ = false;
    std::string why_;
    std::string a_, b_, ipA_, ipB_;
};
