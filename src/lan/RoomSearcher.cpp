/*
 * Collects room adverts on a background thread and keeps them for callers on other threads to
 * read. RecvThread waits for datagrams and passes them to OnDatagram, which files another device's
 * room in one of two maps or records the echo of this device's own announcement. The maps, the
 * device id and the announcing state are shared under roomListLock; where newRoomListLock is
 * needed too, it is taken second, and that order must be kept to avoid a deadlock.
 */
#include "lan/RoomSearcher.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "lan/IpTool.h"

RoomSearcher::RoomSearcher() : RoomSearcher(Options{}) {}

RoomSearcher::RoomSearcher(Options options) : options_(std::move(options)) {}

RoomSearcher::~RoomSearcher() {
    StopReceive();
}

// OnDatagram and Expire call this with roomListLock held, so a supplied clock runs under that
// lock.
int64_t RoomSearcher::Now() const {
    return options_.clock ? options_.clock() : engine::Clock::NowUnixSeconds();
}

bool RoomSearcher::StartReceive() {
    if (thread_.joinable()) return true;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        engine::Debug::LogError("LAN: no socket for the room adverts");
        return false;
    }
    int yes = 1;
    // Has to be set before bind to have an effect on it.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = htons(static_cast<uint16_t>(options_.port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        engine::Debug::LogError("LAN: cannot listen for room adverts on port " + std::to_string(options_.port));
        close(fd);
        return false;
    }
    // Both descriptors must be in place before the thread starts, because RecvThread reads them
    // without a lock.
    client_ = fd;
    wake_ = eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { RecvThread(); });
    return true;
}

// The thread is woken and joined before the descriptors are closed; closed earlier, their numbers
// could be reused while it still polls them. It must not be called from the receiving thread,
// which cannot join itself.
void RoomSearcher::StopReceive() {
    if (!thread_.joinable()) return;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(wake_, &one, sizeof one);
    ::shutdown(client_, SHUT_RDWR);
    thread_.join();
    close(client_);
    close(wake_);
    client_ = wake_ = -1;
}

void RoomSearcher::RecvThread() {
    std::array<uint8_t, 8192> Recvbuf{};
    for (;;) {
        pollfd p[2] = {{client_, POLLIN, 0}, {wake_, POLLIN, 0}};
        int r = poll(p, 2, -1);
        if (r < 0 && errno == EINTR) continue;
        // The wake-up is tested before the data, so a stop takes effect even with datagrams still
        // queued.
        if (r < 0 || (p[1].revents & POLLIN)) return;
        if (!(p[0].revents & POLLIN)) {
            if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
            continue;
        }
        sockaddr_in RecvEndpoint{};
        socklen_t len = sizeof RecvEndpoint;
        // MSG_TRUNC makes recvfrom return the datagram's real length: one of 9000 bytes gives
        // 9000, not 8192, and so fails the size test below.
        ssize_t n = recvfrom(client_, Recvbuf.data(), Recvbuf.size(), MSG_TRUNC,
                             reinterpret_cast<sockaddr*>(&RecvEndpoint), &len);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return;
        }
        // A datagram cut short by the buffer is no advert.
        if (static_cast<size_t>(n) > Recvbuf.size()) continue;
        char source[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &RecvEndpoint.sin_addr, source, sizeof source);
        OnDatagram(std::span<const uint8_t>(Recvbuf.data(), static_cast<size_t>(n)), source);
    }
}

void RoomSearcher::OnDatagram(std::span<const uint8_t> bytes, const std::string& sourceAddress) {
    std::optional<room> RecvMsg = room::ToObject(bytes);
    if (!RecvMsg) return;
    RecvMsg->Display();
    const std::string ip = "http://" + sourceAddress + ":" + std::to_string(options_.httpPort);
    auto own = [this](const std::string& a) {
        return options_.isOwnAddress ? options_.isOwnAddress(a) : IpTool::IsOwnAddress(a);
    };

    std::lock_guard rooms(roomListLock);
    // A created room with this device's own id matches neither branch, so the own room is not
    // listed.
    if (RecvMsg->created && RecvMsg->id != myDeviceId_) {
        if (RecvMsg->count < 1 || RecvMsg->count > 2) return;
        // The stamp and address are set here from the local clock and the sender's address,
        // whatever the advert carried; Expire depends on the stamp.
        RecvMsg->recvStamp = Now();
        RecvMsg->ip = ip;
        auto shown = roomList.find(RecvMsg->id);
        if (shown != roomList.end()) {
            shown->second = *RecvMsg;
            return;
        }
        std::lock_guard fresh(newRoomListLock);
        auto waiting = newRoomList.find(RecvMsg->id);
        if (waiting != newRoomList.end()) {
            waiting->second = *RecvMsg;
        } else if (roomList.size() + newRoomList.size() < options_.maxRooms) {
            // The limit covers both maps together: with maxRooms 5, three listed and two new rooms
            // leave no place for a sixth. Rooms already known are still updated when it is
            // reached.
            newRoomList.emplace(RecvMsg->id, *RecvMsg);
        }
    } else if (!RecvMsg->created && RecvMsg->id == myDeviceId_ && !myDeviceId_.empty() && announcing_) {
        // Only an echo from this phone's own address may start its server.
        if (!own(sourceAddress)) return;
        // Ends the announcement, so further echoes are ignored until SetAnnouncing(true).
        announcing_ = false;
        echo_ = ip;
    }
}

void RoomSearcher::SetMyDeviceId(const std::string& id) {
    std::lock_guard rooms(roomListLock);
    myDeviceId_ = id;
}

void RoomSearcher::SetAnnouncing(bool on) {
    std::lock_guard rooms(roomListLock);
    announcing_ = on;
    // Drops an echo left from an earlier announcement; switching off keeps one that has not been
    // taken.
    if (on) echo_.reset();
}

bool RoomSearcher::IsAnnouncing() {
    std::lock_guard rooms(roomListLock);
    return announcing_;
}

std::optional<std::string> RoomSearcher::TakeEcho() {
    std::lock_guard rooms(roomListLock);
    std::optional<std::string> e = std::move(echo_);
    // A moved-from optional still counts as filled, so without this reset the next call would
    // return an echo again.
    echo_.reset();
    return e;
}

bool RoomSearcher::Expire(int64_t expirySeconds) {
    std::lock_guard rooms(roomListLock);
    const int64_t now = Now();
    for (auto it = roomList.begin(); it != roomList.end();) {
        // With an expiry of 5, a room stamped 100 stays at 104 and goes at 105.
        if (now - it->second.recvStamp >= expirySeconds)
            it = roomList.erase(it);
        else
            ++it;
    }
    // Tells whether roomList is empty; rooms waiting in newRoomList do not count.
    return roomList.empty();
}

std::map<std::string, room> RoomSearcher::Rooms() {
    std::lock_guard rooms(roomListLock);
    // Returns a copy, so the caller can walk it without holding the lock.
    return roomList;
}

std::map<std::string, room> RoomSearcher::NewRooms() {
    std::lock_guard rooms(roomListLock);
    std::lock_guard fresh(newRoomListLock);
    return newRoomList;
}
