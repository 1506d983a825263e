/*
 * Turns one LAN request into one step on the match referee and writes the answer as JSON text.
 * Handle looks the path up, parses the body, takes the lock, checks the seat against its bound
 * address and then calls the route's method, which reads what it needs, steps the referee and
 * serialises the result. Creating and joining a room skip the seat check, because they are the two
 * steps that record an address for a seat. A refused request ends in Refuse, which counts it and
 * returns no text. The settlement calls at the end take the same lock for themselves.
 */
#include "lan/ServerHandler.h"

#include <utility>

#include "engine/Format.h"
#include "engine/Log.h"

namespace WifiPvp {

namespace {

// The position of a path is its identity: RouteOf pairs this table with its handler table by
// index, BindsSeat uses entries 0 and 1, and Handle uses 7 and 8 for the two shot records.
// Inserting or reordering a path means changing all of them together.
constexpr std::array<std::string_view, 12> kRoutes = {
    "/room/create", "/room/join",   "/room/info",          "/room/quit", "/room/ready",       "/room/heartbeat",
    "/game/ready",  "/game/upload", "/game/getPlayerData", "/game/emoji", "/game/changeBet", "/game/isFinished"};

// Indexed by the Refusal value, so the order must follow the enum. A new refusal without a text
// here would leave a null pointer, which NoteRefusal would append to a string.
constexpr std::array<const char*, static_cast<size_t>(ServerHandler::Refusal::Count)> kRefusalNames = {
    "unknown path",      "body without a value", "undecodable body",     "unexpected JSON",
    "wrong seat index",  "seat from another address", "second room",      "room from a foreign address",
    "quit from the host", "value out of range",  "connection limit"};

// A member read as a whole number, whether sent as a JSON number or as a text of digits.
std::optional<int64_t> NumberMember(const engine::JsonValue& json, std::string_view key) {
    std::optional<std::string> text = engine::JsonMemberText(json, key);
    int64_t value = 0;
    if (!text || !engine::TryParseInt64(*text, value)) return std::nullopt;
    return value;
}

template <class T>
bool ReadRecord(const engine::JsonValue& json, T& out) {
    return engine::TryFromJsonValue(json, out, engine::JsonReadPolicy::Mapper());
}

template <class T>
std::string Text(const T& record) {
    return engine::JsonMapper::ToJson(record);
}

// NetBaseData carries success as the text "true" or "false", not as a JSON boolean.
NetBaseData Envelope(const char* code, bool success) {
    NetBaseData d;
    d.code = code;
    d.success = success ? "true" : "false";
    return d;
}

}  // namespace

// The referee is built from options_, not from the parameter, which has been moved from by then.
// This relies on options_ being declared before gameController in the class.
ServerHandler::ServerHandler(Options options)
    : options_(std::move(options)), gameController(options_.referee) {}

const std::array<std::string_view, 12>& ServerHandler::Routes() {
    return kRoutes;
}

bool ServerHandler::HasRoute(std::string_view path) {
    return RouteOf(path) != nullptr;
}

bool ServerHandler::IsQuietRoute(std::string_view path) {
    // A substring test, not an exact match: of the twelve routes only "/room/heartbeat" contains
    // it.
    return path.find("heart") != std::string_view::npos;
}

bool ServerHandler::BindsSeat(std::string_view path) {
    return path == kRoutes[0] || path == kRoutes[1];
}

ServerHandler::Route ServerHandler::RouteOf(std::string_view path) {
    static constexpr std::array<Route, 12> kHandlers = {
        &ServerHandler::CreateRoom, &ServerHandler::JoinRoom,    &ServerHandler::RoomInfo,
        &ServerHandler::QuitRoom,   &ServerHandler::RoomReady,   &ServerHandler::HeartBeat,
        &ServerHandler::GameReady,  &ServerHandler::UploadScore, &ServerHandler::GetPlayerData,
        &ServerHandler::Emoji,      &ServerHandler::ChangeBet,   &ServerHandler::CheckFinish};
    // Exact comparison, so a trailing slash or a different case finds no route.
    for (size_t i = 0; i < kRoutes.size(); ++i)
        if (kRoutes[i] == path) return kHandlers[i];
    return nullptr;
}

void ServerHandler::Init() {
    std::lock_guard lock(lock_);
    gameController.Init();
    // An empty address means an unbound seat. The refusal counts are not reset and run on across
    // rooms.
    seatAddress_ = {};
}

void ServerHandler::Stop() {
    std::lock_guard lock(lock_);
    gameController.Stop();
}

// The counter is atomic and rises for every refusal, while the log line is held back per kind.
// Refusals of one kind at 0.0, 0.3 and 1.2 seconds log "1 so far", nothing, then "3 so far".
void ServerHandler::NoteRefusal(Refusal why) {
    const size_t i = static_cast<size_t>(why);
    const uint64_t count = ++refusals_[i];
    const auto now = std::chrono::steady_clock::now();
    {
        // A lock of its own is needed: Handle also refuses while holding lock_, and locking that
        // mutex again on the same thread would deadlock.
        std::lock_guard lock(logLock_);
        // The first refusal of a kind is logged whatever lastLog_ holds, since that starts as a
        // default time point and not as a real moment.
        if (count > 1 && now - lastLog_[i] < std::chrono::seconds(1)) return;
        lastLog_[i] = now;
    }
    engine::Debug::LogWarning(std::string("LAN: not answered (") + kRefusalNames[i] + "), " +
                              std::to_string(count) + " so far");
}

std::optional<std::string> ServerHandler::Refuse(Refusal why) {
    NoteRefusal(why);
    return std::nullopt;
}

bool ServerHandler::IsSeatAddress(const std::string& address) {
    std::lock_guard lock(lock_);
    // Without the test for empty, an empty address would match a seat nobody holds yet.
    return !address.empty() && (seatAddress_[0] == address || seatAddress_[1] == address);
}

std::optional<std::string> ServerHandler::Handle(std::string_view path, const std::string& remoteAddress,
                                                 std::string_view json) {
    Route route = RouteOf(path);
    if (!route) return Refuse(Refusal::UnknownPath);
    engine::JsonValue value;
    // Parsing needs no shared state, so it happens before the lock and a large or broken body does
    // not hold up the other phone.
    if (!engine::TryParseJson(json, value) || !value.is_object()) return Refuse(Refusal::BadJson);

    std::lock_guard lock(lock_);
    int seat = 0;
    if (!BindsSeat(path)) {
        // The shot records spell the seat member differently from the other requests.
        const bool shotRecord = path == kRoutes[7] || path == kRoutes[8];
        std::optional<int64_t> index = NumberMember(value, shotRecord ? "playerIndex" : "player_index");
        if (!index || !GameController::IsSeat(static_cast<int>(*index))) return Refuse(Refusal::WrongIndex);
        seat = static_cast<int>(*index);
        const std::string& bound = seatAddress_[static_cast<size_t>(seat - 1)];
        // Seat n is kept at index n - 1. A request for seat 2 before anyone has joined finds an
        // empty address and is refused.
        if (bound.empty() || bound != remoteAddress) return Refuse(Refusal::ForeignSeat);
    }
    // The handler runs with lock_ held, so it must not call a public method that locks it again.
    // The Request holds references and is valid for this call only.
    return (this->*route)(Request{path, remoteAddress, value, seat});
}

std::optional<std::string> ServerHandler::CreateRoom(const Request& r) {
    SinglePlayerData card;
    if (!ReadRecord(r.json, card) || !GameController::IsBetStep(card.bet)) return Refuse(Refusal::BadJson);
    if (options_.isOwnAddress && !options_.isOwnAddress(r.remote)) return Refuse(Refusal::ForeignCreate);
    if (gameController.playerCount > 0) {
        // The host's own retry of a create whose answer it lost changes nothing.
        const auto& host = gameController.GetPlayer(1).playerData;
        // All four conditions must hold. Once a guest has joined, playerCount is 2 and even the
        // host's identical create is refused.
        bool repeat = gameController.playerCount == 1 && seatAddress_[0] == r.remote && host &&
                      host->device_id == card.device_id;
        if (!repeat) return Refuse(Refusal::SecondRoom);
        return Text(Envelope("200", true));
    }
    gameController.CreateRoom(std::move(card));
    seatAddress_[0] = r.remote;
    return Text(Envelope("200", true));
}

std::optional<std::string> ServerHandler::JoinRoom(const Request& r) {
    SinglePlayerData card;
    if (!ReadRecord(r.json, card)) return Refuse(Refusal::BadJson);
    // A missing or full room gets a real answer with its code, unlike a refusal, so the joining
    // phone can tell the two apart.
    switch (gameController.JoinRoom(std::move(card))) {
        case GameController::JoinResult::NoRoom:
            return Text(Envelope("1001", false));
        case GameController::JoinResult::Full:
            return Text(Envelope("1002", false));
        case GameController::JoinResult::Joined:
            break;
    }
    // Bound only after the referee accepted the join, so a rejected phone cannot displace the
    // seated guest's address.
    seatAddress_[1] = r.remote;
    RoomInfoWrapper w;
    w.data = gameController.GetRoomInfo(2);
    return Text(w);
}

std::optional<std::string> ServerHandler::RoomInfo(const Request& r) {
    RoomInfoWrapper w;
    w.data = gameController.GetRoomInfo(r.seat);
    return Text(w);
}

std::optional<std::string> ServerHandler::QuitRoom(const Request& r) {
    // The host leaves a room by stopping its server.
    if (r.seat != 2) return Refuse(Refusal::HostQuit);
    RoomInfoWrapper w;
    w.data = gameController.QuitRoom();
    return Text(w);
}

std::optional<std::string> ServerHandler::RoomReady(const Request& r) {
    RoomStatusWrapper w;
    w.data = gameController.RoomReady(r.seat);
    return Text(w);
}

std::optional<std::string> ServerHandler::HeartBeat(const Request& r) {
    // The referee returns the finished reply here, so no wrapper is filled.
    return Text(gameController.UpdateHeartBeat(r.seat));
}

std::optional<std::string> ServerHandler::GameReady(const Request& r) {
    GameReadyRpsWrapper w;
    w.data = gameController.GameReady(r.seat);
    return Text(w);
}

std::optional<std::string> ServerHandler::UploadScore(const Request& r) {
    OneRoundShotDataPvP report;
    if (!ReadRecord(r.json, report)) return Refuse(Refusal::BadJson);
    // The seat checked by Handle overwrites the one read from the record, so the referee works
    // with the seat whose address was matched.
    report.playerIndex = r.seat;
    return Text(gameController.SaveScore(report));
}

std::optional<std::string> ServerHandler::GetPlayerData(const Request& r) {
    OneRoundShotDataPvP query;
    if (!ReadRecord(r.json, query)) return Refuse(Refusal::BadJson);
    query.playerIndex = r.seat;
    return Text(gameController.GetScore(query));
}

std::optional<std::string> ServerHandler::Emoji(const Request& r) {
    std::optional<int64_t> emoji = NumberMember(r.json, "emoji");
    // The range is tested before the narrowing to int, so 8 or a huge number is refused and never
    // wraps into a valid emoji. The referee may still decline a number in range.
    if (!emoji || *emoji < -1 || *emoji > 7 || !gameController.SendEmoji(r.seat, static_cast<int>(*emoji)))
        return Refuse(Refusal::BadValue);
    return Text(Envelope("200", true));
}

std::optional<std::string> ServerHandler::ChangeBet(const Request& r) {
    std::optional<int64_t> bet = NumberMember(r.json, "bet");
    if (!bet || !gameController.ChangeBet(r.seat, *bet)) return Refuse(Refusal::BadValue);
    return Text(Envelope("200", true));
}

std::optional<std::string> ServerHandler::CheckFinish(const Request& r) {
    GameOverDataWrapper w;
    w.data = gameController.CheckFinish(r.seat);
    return Text(w);
}

std::optional<GameController::Settlement> ServerHandler::PendingSettlement() {
    std::lock_guard lock(lock_);
    // The lock is released once the settlement is returned, so requests are still served until
    // ApplySettlement or SettleWithoutBalances takes it again.
    return gameController.PendingSettlement();
}

bool ServerHandler::HasWinner() {
    std::lock_guard lock(lock_);
    return gameController.winner != 0;
}

void ServerHandler::ApplySettlement(const ResultWapper& answer) {
    std::lock_guard lock(lock_);
    gameController.ApplySettlement(answer);
}

void ServerHandler::SettleWithoutBalances() {
    std::lock_guard lock(lock_);
    gameController.SettleWithoutBalances();
}

}  // namespace WifiPvp
