#pragma once
// The receiving side of LAN room discovery: a UDP socket on port 8687 (address reuse, any local address)
// and one receive thread that decodes each advert and files it in two tables, each under its own lock,
// always taken in the order `roomList` then `newRoomList`:
//   - `roomList`: room id -> advert, the rooms the browser shows; a heard advert refreshes its entry;
//   - `newRoomList`: adverts of rooms not shown yet, for the browser's once-a-second maintenance.
// The receive thread never touches a window object. It stamps each advert with the clock's whole seconds and
// with the sender's address as the host's base address ("http://" + address + ":8088").
//
// What it ignores: datagrams of 20 bytes or less, anything that is not an advert, adverts of rooms not
// created yet, the phone's own created room (its device id), rooms beyond `maxRooms`, and a not-created
// advert with the own device id unless the phone is announcing and it comes from one of the phone's own
// addresses. That one, the own echo, is taken once: it tells the phone its own network address, which the
// main thread collects with TakeEcho.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "lan/room.h"

class RoomSearcher {
public:
    struct Options {
        int port = 8687;
        // The HTTP port written into the base addresses of the rooms heard.
        int httpPort = 8088;
        // Whole seconds that never wrap; unset: the engine's wall clock.
        std::function<int64_t()> clock;
        // Whether an address is one of this phone's; unset: IpTool's answer.
        std::function<bool(const std::string& address)> isOwnAddress;
        size_t maxRooms = 32;
    };

    RoomSearcher();
    explicit RoomSearcher(Options options);
    ~RoomSearcher();
    RoomSearcher(const RoomSearcher&) = delete;
    RoomSearcher& operator=(const RoomSearcher&) = delete;

    // Opens the socket and starts the receive thread; false (logged) when the port cannot be bound.
    bool StartReceive();
    // Ends the receive thread and closes the socket; on return the thread no longer touches anything.
    void StopReceive();
    bool IsReceiving() const { return thread_.joinable(); }

    void SetMyDeviceId(const std::string& id);
    // The own not-created advert is going out: its echo is awaited. Off again once taken or cancelled.
    void SetAnnouncing(bool on);
    bool IsAnnouncing();
    // The base address learned from the own echo, handed over once.
    std::optional<std::string> TakeEcho();

    // Drops rooms last heard `expiry` seconds ago or earlier; true when no room is left.
    bool Expire(int64_t expirySeconds = 3);
    // Runs `f(roomList, newRoomList)` under both locks, in their order.
    template <class F>
    void WithTables(F&& f) {
        std::lock_guard rooms(roomListLock);
        std::lock_guard fresh(newRoomListLock);
        f(roomList, newRoomList);
    }
    // Copies of the tables (tests).
    std::map<std::string, room> Rooms();
    std::map<std::string, room> NewRooms();

    // One datagram as the receive thread handles it (tests feed it directly).
    void OnDatagram(std::span<const uint8_t> bytes, const std::string& sourceAddress);

    int64_t Now() const;

private:
    void RecvThread();

    Options options_;
    std::mutex roomListLock;
    std::mutex newRoomListLock;
    std::map<std::string, room> roomList;
    std::map<std::string, room> newRoomList;
    // Guarded by roomListLock.
    std::string myDeviceId_;
    bool announcing_ = false;
    std::optional<std::string> echo_;

    int client_ = -1;
    int wake_ = -1;
    std::thread thread_;
};
