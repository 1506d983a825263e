// Fuzz target of the LAN host's request handling: whatever arrives, the form split, the decoder with its
// inflation cap and the routes refuse it or answer one JSON object with a code, without a crash. Built as
// fuzz_lan_request with clang's libFuzzer; the normal test build runs the seed corpus through it
// (RequestCorpusTest).
#include "RequestFuzz.h"

#include <array>
#include <string_view>

#include "engine/Json.h"
#include "lan/LanCodec.h"
#include "lan/ServerHandler.h"
#include "net/NetMsgHelper.h"

namespace {

constexpr const char* kHost = "127.0.0.2";
constexpr const char* kGuest = "127.0.0.3";

std::string Card(const char* id, int seat) {
    return std::string(R"({"user_id":")") + id + R"(","device_id":"dev-)" + id + R"(","player_index":")" +
           std::to_string(seat) + R"(","bet":"500","entry_id":"1"})";
}

}  // namespace

std::optional<std::string> HandleFuzzedRequest(const uint8_t* data, size_t size) {
    if (size < 2) return std::nullopt;
    static const std::string key = VT::Net::NetMsgHelper::key();
    const auto& routes = WifiPvp::ServerHandler::Routes();
    const std::string_view route = routes[(data[0] & 0x0f) % routes.size()];
    const bool form = (data[0] & 0x80) != 0;
    const char* from = data[1] == 0 ? kHost : data[1] == 1 ? kGuest : "127.0.0.9";
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);

    WifiPvp::ServerHandler::Options options;
    options.referee.clock = [] { return int64_t{1'700'000'000}; };
    options.referee.loggedIn = true;
    options.isOwnAddress = [](const std::string& a) { return a == kHost; };
    WifiPvp::ServerHandler handler(options);
    handler.Init();
    handler.Handle("/room/create", kHost, Card("host", 1));
    handler.Handle("/room/join", kGuest, Card("guest", 2));
    handler.Handle("/room/ready", kHost, R"({"player_index":"1"})");
    handler.Handle("/room/ready", kGuest, R"({"player_index":"2"})");

    std::string json;
    if (form) {
        std::optional<std::string_view> value = LanCodec::FormValue(body);
        if (!value) return std::nullopt;
        std::optional<std::string> decoded = LanCodec::DecodeRequest(*value, key);
        if (!decoded) return std::nullopt;
        if (decoded->size() > LanCodec::kMaxInflated) __builtin_trap();
        json = std::move(*decoded);
    } else {
        json.assign(body);
    }
    std::optional<std::string> reply = handler.Handle(route, from, json);
    if (reply) {
        engine::JsonValue j;
        if (!engine::TryParseJson(*reply, j) || !j.is_object() || !j.contains("code")) __builtin_trap();
    }
    return reply;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HandleFuzzedRequest(data, size);
    return 0;
}
