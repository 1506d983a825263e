#pragma once
// A game server for tests: a real HTTP server on 127.0.0.1 (an ephemeral port) that decodes each request
// with the message codec, answers a scripted reply per path and records what it received. GET requests
// (pictures, the address lookup) are answered the same way; a Raw reply sends its body as it is. A reply
// can be delayed, dropped (the connection closes with no answer), garbled (a body that does not decode) or
// large (a body of many bytes streamed as they are sent, with or without its length announced).
// The destructor stops the server and releases any delayed reply at once.
//
//   FakeGameServer server;
//   engine::Settings::Set("server_base_url", server.baseUrl());
//   server.SetReply("feedback", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

class FakeGameServer {
public:
    struct Reply {
        enum class Kind { Json, Raw, Garbled, Drop, Large };
        Kind kind = Kind::Json;
        int status = 200;
        // Json: encoded with the codec; Raw: sent as it is.
        std::string body;
        int delayMs = 0;
        // Large: the number of bytes ("A" repeated, the Base64 alphabet) and whether the length is sent.
        size_t largeBytes = 0;
        bool announceLength = true;

        static Reply Json(std::string json, int status = 200) {
            return {Kind::Json, status, std::move(json), 0};
        }
        static Reply Raw(std::string body, int status = 200) {
            return {Kind::Raw, status, std::move(body), 0};
        }
        static Reply Garbled() { return {Kind::Garbled, 200, "", 0}; }
        static Reply Drop() { return {Kind::Drop, 200, "", 0}; }
        static Reply Large(size_t bytes, bool announceLength) {
            return {Kind::Large, 200, "", 0, bytes, announceLength};
        }
        Reply& Delay(int ms) {
            delayMs = ms;
            return *this;
        }
    };

    struct Request {
        std::string method;  // "POST", or "GET" for pictures and the address lookup
        std::string path;
        std::string contentType;
        std::string rawBody;  // exactly as received
        std::string json;     // decoded "data" field; empty when it did not decode
        bool decoded = false;
    };

    // The codec key used both ways; empty: the codec's key setting as it is now.
    explicit FakeGameServer(std::string codecKey = "");
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/Vantoril/": the game-server base address. The server speaks plain HTTP, so
    // asking for one of its addresses turns the developer setting "dev_allow_plain_http" on, as a
    // developer does for a local test server (a test of the https rule turns it off again).
    std::string baseUrl() const;
    // "http://127.0.0.1:<port>": the LAN host address (and the address of GET answers).
    std::string hostUrl() const;

    // `path` without a leading "/" is taken under "/Vantoril/"; with one it is the whole path.
    void SetReply(const std::string& path, Reply reply);
    // For paths without a reply of their own; starts as {"code":"200","success":"true"}.
    void SetDefaultReply(Reply reply);

    std::vector<Request> Received() const;
    size_t RequestCount() const;
    // The last request to `path` (same path rule as SetReply).
    std::optional<Request> Last(const std::string& path) const;

private:
    static std::string FullPath(const std::string& path);
    void Handle(const std::string& method, const std::string& path, const std::string& contentType,
                const std::string& body, int remotePort, int& status, std::string& responseBody, bool& drop,
                Reply& chosen);

    std::string key_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, Reply> replies_;
    Reply default_;
    std::vector<Request> received_;
};
