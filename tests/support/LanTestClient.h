#pragma once
// A phone's side of the LAN routes for tests and benchmarks: real HTTP POSTs (libcurl) from a chosen local
// address (127.0.0.2, 127.0.0.3, ...) to the host, with the body "data=" + the encoded JSON, and the
// decoded reply. No answer (a closed connection, a time-out) is `answered` false.
//
//   LanTestClient phone("127.0.0.2", server.port());
//   auto r = phone.Post("/room/heartbeat", R"({"player_index":"1"})");
//   if (r.answered) Use(r.json);
#include <map>
#include <string>

class LanTestClient {
public:
    struct Result {
        bool answered = false;
        long status = 0;
        std::string body;  // as received
        std::string json;  // decoded; empty when the body does not decode
        std::map<std::string, std::string> headers;  // names in lower case
        std::string error;
    };

    // `key`: the codec key; empty: the codec's key setting.
    LanTestClient(std::string bindAddress, int port, std::string host = "127.0.0.1", std::string key = "");
    ~LanTestClient();
    LanTestClient(const LanTestClient&) = delete;
    LanTestClient& operator=(const LanTestClient&) = delete;

    Result Post(const std::string& path, const std::string& json, long timeoutMs = 2000);
    // The body exactly as given (for malformed requests).
    Result PostRaw(const std::string& path, const std::string& body, long timeoutMs = 2000,
                   const std::string& contentType = "application/x-www-form-urlencoded");

    // The "code" member of a decoded reply, or "".
    static std::string Code(const Result& r);

    const std::string& bindAddress() const { return bind_; }

private:
    std::string bind_;
    std::string base_;
    std::string key_;
    void* curl_ = nullptr;
};
