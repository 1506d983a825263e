#pragma once
// The phone's IPv4 addresses and broadcast addresses, from the host name and the network interfaces.
// Broadcasts reach the rooms' browsers on every local network the phone is on; the own addresses tell the
// phone's own room advert and requests apart from other phones'.
#include <optional>
#include <string>
#include <vector>

class IpTool {
public:
    // The first IPv4 address the phone's host name resolves to.
    static std::optional<std::string> getHostIP();
    // The mask of the interface address equal to getHostIP.
    static std::optional<std::string> getHostMask();
    // getHostIP with every host bit set by getHostMask.
    static std::optional<std::string> getBroadcastIP();

    // The broadcast address of every IPv4 interface that is up and can broadcast, loopback left out, each
    // once, in the order the interfaces are listed.
    static std::vector<std::string> BroadcastAddresses();
    // The IPv4 addresses of every interface that is up, loopback included.
    static std::vector<std::string> OwnAddresses();
    // Whether the address is one of the phone's own; all of 127.0.0.0/8 is.
    static bool IsOwnAddress(const std::string& address);

    // A dotted-quad IPv4 address.
    static bool IsIPv4(const std::string& text);
    // The address of a base address "http://A:port" (A), or none.
    static std::optional<std::string> HostOf(const std::string& baseUrl);
};
