/*
 * Sends one payload as a UDP datagram to a list of IPv4 destinations. Open makes the socket once
 * and chooses the destinations anew on each successful call; Send then uses that stored list, so a
 * changed setting or platform list takes effect only after another Open.
 */
#include "lan/RoomBroadcaster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "lan/IpTool.h"

namespace {

// Trims blanks and drops repeats, keeping first-seen order, so no address gets the same datagram
// twice. An entry of blanks alone becomes empty: the first erase removes it all, and in the second
// npos + 1 wraps to 0.
std::vector<std::string> Addresses(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string entry; std::getline(in, entry, ',');) {
        entry.erase(0, entry.find_first_not_of(" \t"));
        entry.erase(entry.find_last_not_of(" \t") + 1);
        if (IpTool::IsIPv4(entry) && std::find(out.begin(), out.end(), entry) == out.end()) out.push_back(entry);
    }
    return out;
}

}  // namespace

std::vector<std::string> RoomBroadcaster::Destinations(const std::string& platformList) {
    std::vector<std::string> out = Addresses(engine::Settings::GetString("lan_broadcast_addresses", ""));
    if (out.empty()) out = Addresses(platformList);
    if (out.empty()) out = IpTool::BroadcastAddresses();
    if (out.empty()) out.push_back("255.255.255.255");
    return out;
}

bool RoomBroadcaster::Open(const std::string& platformList) {
    if (socket_ < 0) {
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            engine::Debug::LogError("LAN: no socket to announce the room");
            return false;
        }
        int yes = 1;
        // Without SO_BROADCAST the system refuses to send to a broadcast address.
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any);
        socket_ = fd;
    }
    destinations_ = Destinations(platformList);
    return true;
}

void RoomBroadcaster::Close() {
    if (socket_ >= 0) close(socket_);
    // The -1 makes a second Close, such as the destructor's, do nothing and lets Open make a new
    // socket.
    socket_ = -1;
}

int RoomBroadcaster::Send(std::span<const uint8_t> payload) {
    if (socket_ < 0) return 0;
    int sent = 0;
    for (const std::string& d : destinations_) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port_));
        inet_pton(AF_INET, d.c_str(), &to.sin_addr);
        // A destination that fails is left out of the count and does not stop the remaining ones.
        if (sendto(socket_, payload.data(), payload.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to),
                   sizeof to) == static_cast<ssize_t>(payload.size()))
            ++sent;
    }
    return sent;
}
