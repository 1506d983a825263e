/*
 * Finds the phone's IPv4 addresses by two routes. The host-name getters build on each other,
 * address to mask to broadcast, and give none as soon as one step fails. The interface functions
 * share one walk over the adapters that are up and return what it collects, an empty list if the
 * system call fails. No result is cached, so a call sees the network as it is then.
 */
#include "lan/IpTool.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>

namespace {

std::string Text(const in_addr& a) {
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

template <class F>
void ForEachUpIPv4(F&& f) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
        f(*i);
    }
    freeifaddrs(list);
}

const in_addr& Address(const sockaddr* s) {
    return reinterpret_cast<const sockaddr_in*>(s)->sin_addr;
}

}  // namespace

std::optional<std::string> IpTool::getHostIP() {
    char name[256] = {};
    // The last byte is left out of the length, so a name cut short still ends in the zero the
    // buffer started with.
    if (gethostname(name, sizeof name - 1) != 0) return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    std::string ip = Text(Address(found->ai_addr));
    freeaddrinfo(found);
    return ip;
}

std::optional<std::string> IpTool::getHostMask() {
    std::optional<std::string> host = getHostIP();
    if (!host) return std::nullopt;
    std::optional<std::string> mask;
    ForEachUpIPv4([&](const ifaddrs& i) {
        // The netmask belongs to an interface, not to the host name, so the address text is the
        // link; the first match wins.
        if (!mask && i.ifa_netmask && Text(Address(i.ifa_addr)) == *host) mask = Text(Address(i.ifa_netmask));
    });
    return mask;
}

std::optional<std::string> IpTool::getBroadcastIP() {
    std::optional<std::string> host = getHostIP(), mask = getHostMask();
    if (!host || !mask) return std::nullopt;
    in_addr h{}, m{};
    inet_pton(AF_INET, host->c_str(), &h);
    inet_pton(AF_INET, mask->c_str(), &m);
    in_addr b{};
    b.s_addr = h.s_addr | ~m.s_addr;
    return Text(b);
}

std::vector<std::string> IpTool::BroadcastAddresses() {
    std::vector<std::string> out;
    ForEachUpIPv4([&](const ifaddrs& i) {
        if ((i.ifa_flags & IFF_LOOPBACK) || !(i.ifa_flags & IFF_BROADCAST)) return;
        std::string b;
        if (i.ifa_broadaddr) {
            b = Text(Address(i.ifa_broadaddr));
        } else if (i.ifa_netmask) {
            in_addr a{};
            a.s_addr = Address(i.ifa_addr).s_addr | ~Address(i.ifa_netmask).s_addr;
            b = Text(a);
        }
        if (!b.empty() && b != "0.0.0.0" && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
    });
    return out;
}

std::vector<std::string> IpTool::OwnAddresses() {
    std::vector<std::string> out;
    ForEachUpIPv4([&](const ifaddrs& i) {
        std::string a = Text(Address(i.ifa_addr));
        if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
    });
    return out;
}

bool IpTool::IsOwnAddress(const std::string& address) {
    in_addr a{};
    if (inet_pton(AF_INET, address.c_str(), &a) != 1) return false;
    if ((ntohl(a.s_addr) >> 24) == 127) return true;
    std::vector<std::string> own = OwnAddresses();
    return std::find(own.begin(), own.end(), address) != own.end();
}

bool IpTool::IsIPv4(const std::string& text) {
    in_addr a{};
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

std::optional<std::string> IpTool::HostOf(const std::string& baseUrl) {
    constexpr std::string_view kScheme = "http://";
    if (baseUrl.rfind(kScheme, 0) != 0) return std::nullopt;
    std::string rest = baseUrl.substr(kScheme.size());
    std::string host = rest.substr(0, rest.find(':'));
    if (!IsIPv4(host)) return std::nullopt;
    return host;
}
