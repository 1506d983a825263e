#pragma once
// The twelve LAN routes of the host phone over one referee (GameController), behind the server's one lock:
// every route's step on the room and match, the settlement steps of the main thread and the reset at a
// stop are serialised, and a reply's JSON text is written while the lock is held.
//
// Seats are bound to network addresses: seat 1 to the address "/room/create" came from, seat 2 to that of
// the accepted "/room/join". A request naming a seat ("player_index", or "playerIndex" in the shot records)
// is served only from that seat's address. Refused requests get no answer at all (Handle returns none):
// a seat index other than 1 or 2, a seat asked for from another address, a second room or one created from
// an address that is not the host phone's own, a quit from seat 1, a body that is not the expected JSON,
// an emoji other than -1 to 7, a stake that is no bet step or comes after the match began. Each kind is
// counted and the counts go to the log at most once a second; log lines name routes, never ids, balances,
// codes or request texts.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "lan/GameController.h"

namespace WifiPvp {

class ServerHandler {
public:
    struct Options {
        GameController::Services referee;
        // Whether an address is one of the host phone's own; unset: every address is.
        std::function<bool(const std::string& address)> isOwnAddress;
    };

    // Why a request went unanswered.
    enum class Refusal {
        UnknownPath,
        BadBody,
        Undecodable,
        BadJson,
        WrongIndex,
        ForeignSeat,
        SecondRoom,
        ForeignCreate,
        HostQuit,
        BadValue,
        ConnectionLimit,
        Count
    };

    explicit ServerHandler(Options options);

    // The twelve route paths.
    static const std::array<std::string_view, 12>& Routes();
    static bool HasRoute(std::string_view path);
    // Whether the route's log lines are left out (the heartbeat, once a second per phone).
    static bool IsQuietRoute(std::string_view path);

    // A fresh referee and no seats.
    void Init();
    // The server stops: the result is no longer settled and has no winner.
    void Stop();

    // One request of a route with its decoded JSON text; the reply's JSON text, or none for no answer.
    std::optional<std::string> Handle(std::string_view path, const std::string& remoteAddress,
                                      std::string_view json);

    // Counts (and throttles the log line of) a request left unanswered.
    void NoteRefusal(Refusal why);
    uint64_t Refusals(Refusal why) const { return refusals_[static_cast<size_t>(why)].load(); }

    // Whether the address holds a seat.
    bool IsSeatAddress(const std::string& address);

    // The settlement, on the main thread.
    std::optional<GameController::Settlement> PendingSettlement();
    bool HasWinner();
    void ApplySettlement(const ResultWapper& answer);
    void SettleWithoutBalances();

    // Runs `f` on the referee under the lock.
    template <class F>
    auto WithReferee(F&& f) {
        std::lock_guard lock(lock_);
        return f(gameController);
    }

private:
    struct Request {
        std::string_view path;
        const std::string& remote;
        const engine::JsonValue& json;
        int seat;
    };
    using Route = std::optional<std::string> (ServerHandler::*)(const Request&);
    static Route RouteOf(std::string_view path);
    static bool BindsSeat(std::string_view path);

    std::optional<std::string> CreateRoom(const Request& r);
    std::optional<std::string> JoinRoom(const Request& r);
    std::optional<std::string> RoomInfo(const Request& r);
    std::optional<std::string> QuitRoom(const Request& r);
    std::optional<std::string> RoomReady(const Request& r);
    std::optional<std::string> HeartBeat(const Request& r);
    std::optional<std::string> GameReady(const Request& r);
    std::optional<std::string> UploadScore(const Request& r);
    std::optional<std::string> GetPlayerData(const Request& r);
    std::optional<std::string> Emoji(const Request& r);
    std::optional<std::string> ChangeBet(const Request& r);
    std::optional<std::string> CheckFinish(const Request& r);

    std::optional<std::string> Refuse(Refusal why);

    Options options_;
    std::mutex lock_;
    GameController gameController;
    std::array<std::string, 2> seatAddress_;
    std::array<std::atomic<uint64_t>, static_cast<size_t>(Refusal::Count)> refusals_{};
    std::mutex logLock_;
    std::array<std::chrono::steady_clock::time_point, static_cast<size_t>(Refusal::Count)> lastLog_{};
};

}  // namespace WifiPvp
