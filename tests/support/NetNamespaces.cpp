/*
 * Builds two joined network namespaces by running `ip` commands and lets a function run inside
 * either one. Names and subnet derive from the process id, which keeps concurrent test processes
 * apart in most cases.
 */
#include "support/NetNamespaces.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {

bool Sh(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

NetNamespaces::NetNamespaces() {
    // Gives 20 to 219, a valid address byte: pid 1234 yields 54, so A is 10.54.0.1.
    const int id = static_cast<int>(getpid() % 200) + 20;
    const std::string tag = std::to_string(getpid());
    a_ = "lanA" + tag;
    b_ = "lanB" + tag;
    ipA_ = "10." + std::to_string(id) + ".0.1";
    ipB_ = "10." + std::to_string(id) + ".0.2";
    if (geteuid() != 0) {
        why_ = "network namespaces need root";
        return;
    }
    const std::string va = "va" + tag, vb = "vb" + tag;
    // The chain stops at the first command that fails.
    ok_ = Sh("ip netns add " + a_) && Sh("ip netns add " + b_) &&
          Sh("ip link add " + va + " netns " + a_ + " type veth peer name " + vb + " netns " + b_) &&
          Sh("ip -n " + a_ + " addr add " + ipA_ + "/24 broadcast + dev " + va) &&
          Sh("ip -n " + b_ + " addr add " + ipB_ + "/24 broadcast + dev " + vb) &&
          Sh("ip -n " + a_ + " link set " + va + " up") && Sh("ip -n " + b_ + " link set " + vb + " up") &&
          Sh("ip -n " + a_ + " link set lo up") && Sh("ip -n " + b_ + " link set lo up");
    if (!ok_) why_ = "cannot make network namespaces joined by veth here";
}

NetNamespaces::~NetNamespaces() {
    // Deleting a namespace takes its veth end along; errors are ignored, so this also cleans up a
    // partial setup.
    Sh("ip netns del " + a_);
    Sh("ip netns del " + b_);
}

void NetNamespaces::Run(const std::string& name, const std::function<void()>& fn) {
    std::thread t([&] {
        int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        // setns moves only the calling thread, hence the separate thread.
        if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) std::abort();
        close(fd);
        fn();
    });
    t.join();
}
