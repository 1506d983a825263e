#pragma once
// The sending side of LAN room discovery: one UDP socket (broadcast allowed, address reuse, an ephemeral
// port) and the destinations an advert goes to, each at port 8687.
//
// Destinations: the setting "lan_broadcast_addresses" (comma-separated) when set, else the platform's list
// of broadcast addresses, else the broadcast address of every IPv4 interface that is up, else the limited
// broadcast address 255.255.255.255. Entries that are not IPv4 addresses are dropped.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class RoomBroadcaster {
public:
    explicit RoomBroadcaster(int port = 8687) : port_(port) {}
    ~RoomBroadcaster() { Close(); }
    RoomBroadcaster(const RoomBroadcaster&) = delete;
    RoomBroadcaster& operator=(const RoomBroadcaster&) = delete;

    // Opens the socket (once) and takes the destinations; false (logged) when no socket can be made.
    bool Open(const std::string& platformList = "");
    void Close();
    bool IsOpen() const { return socket_ >= 0; }
    const std::vector<std::string>& destinations() const { return destinations_; }
    // One datagram to every destination; the count that went out.
    int Send(std::span<const uint8_t> payload);

    static std::vector<std::string> Destinations(const std::string& platformList);

private:
    int port_;
    int socket_ = -1;
    std::vector<std::string> destinations_;
};
