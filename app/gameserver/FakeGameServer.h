#pragma once
// The game-server stand-in of tests and of the driver's scripts: a real HTTP server on 127.0.0.1 (an
// ephemeral port) that decodes each request with the message codec, answers it by script and records what
// it received.
//
// An answer to a path is, in this order: the next queued one (each used once), the standing one (every
// time until replaced), what the fallback offers, else the default reply. A Json reply is encoded with the
// codec when the request came in the codec's form (a POST of "data=..."), and sent as it is otherwise (the
// address lookup's GET); a Raw reply is always sent as it is. A reply can be delayed, dropped (the
// connection closes with no answer) or garbled (a body that does not decode).
//
// Delays run on the wall clock, or, after UseClock(), on a clock the caller moves with SetTime: a run that
// steps frames itself (the driver) then calls Settle() between frames, which brings in every answer already
// on its way, so each exchange takes a fixed number of frames. The destructor stops the server and releases
// any delayed reply at once.
//
//   FakeGameServer server;
//   engine::Settings::Set("server_base_url", server.baseUrl());
//   server.SetReply("feedback", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
#include <condition_variable>
#include <functional>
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
        // Json: encoded with the codec for codec requests; Raw: sent as it is.
        std::string body;
        // Milliseconds on the server's clock; 0: the path's delay (SetDelay), if any.
        int delayMs = 0;
        // Large: the number of bytes ("A" repeated, the Base64 alphabet), streamed as they are sent, and
        // whether the length is announced.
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

    // Offers an answer for a request that has neither a queued nor a standing one; nullopt leaves it to
    // the default reply. Called on a server thread under the server's lock: it may only look things up.
    using Fallback = std::function<std::optional<Reply>(const Request&)>;

    // The codec key used both ways; empty: the codec's key setting as it is now.
    explicit FakeGameServer(std::string codecKey = "");
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/Vantoril/": the game-server base address.
    std::string baseUrl() const;
    // "http://127.0.0.1:<port>": the LAN host address.
    std::string hostUrl() const;

    // `path` without a leading "/" is taken under "/Vantoril/"; with one it is the whole path.
    void SetReply(const std::string& path, Reply reply);
    // Answers used once each, in order, before the path's standing reply.
    void QueueReply(const std::string& path, Reply reply);
    // Every answer to the path waits `ms` on the server's clock unless it has a delay of its own; 0 removes.
    void SetDelay(const std::string& path, int ms);
    // For paths without a reply of their own; starts as {"code":"200","success":"true"}.
    void SetDefaultReply(Reply reply);
    void SetFallback(Fallback fallback);

    // Delays on the caller's clock from now on, which starts at 0 and moves only through SetTime (seconds).
    void UseClock();
    // Releases the delayed replies that are due.
    void SetTime(double seconds);
    // Advances the engine's transfers to this server (main thread) until every one still in flight is a
    // request whose reply is held back by a delay; a delay seen here for the first time starts now. Waits
    // on the sockets, at most `maxWaitMs` of wall time; false when that ran out.
    bool Settle(int maxWaitMs = 10000);
    // Requests whose reply is held back by a delay, with the client still waiting.
    size_t HeldCount() const;

    std::vector<Request> Received() const;
    size_t RequestCount() const;
    // The requests received since the last call, in order of arrival.
    std::vector<Request> TakeReceived();
    // The last request to `path` (same path rule as SetReply).
    std::optional<Request> Last(const std::string& path) const;
    // The path as SetReply takes it: "/Vantoril/x" for "x", a path with a leading "/" as it is.
    static std::string FullPath(const std::string& path);

private:
    struct Held;

    void Handle(const std::string& method, const std::string& path, const std::string& contentType,
                const std::string& body, int remotePort, int& status, std::string& responseBody, bool& drop,
                Reply& chosen);
    Reply Choose(const Request& request);
    // Waits for a held reply's release; false when the client went away first.
    bool Hold(std::unique_lock<std::mutex>& lock, int delayMs, int remotePort);
    size_t HeldCountLocked() const;

    std::string key_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::vector<Reply>> queued_;
    std::map<std::string, int> delays_;
    Reply default_;
    Fallback fallback_;
    bool ownClock_ = false;
    double now_ = 0;
    std::vector<std::shared_ptr<Held>> held_;
    std::vector<Request> received_;
    std::vector<Request> fresh_;
};
