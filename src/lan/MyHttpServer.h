#pragma once
// The LAN room's HTTP server on the host phone: a cpp-httplib listener on the local network's address
// (port 8088), the twelve routes answered by the referee (ServerHandler), and the reply writer. It runs from
// the room's creation until the host leaves; Setup and Stop come from the main thread, requests are served
// on a bounded pool of threads.
//
// Each request: the raw path must be a route and the method POST; the body is read as text, split at "=",
// its second part decoded (LanCodec) and handed to the route with the peer's address; the reply is status
// 200, content type JSON, the codec's text alone, and the connection is closed after it. Anything refused
// is not answered: the connection closes without a reply (no HTTP error status is ever sent).
//
// Limits that keep a hostile peer from exhausting the phone: at most `maxConnections` connections at once
// (more are closed at once), of which at most `maxUnseatedConnections` from addresses that hold no seat, so
// the two players are always served; a request must arrive whole within the read time-out and within the
// body cap; its value may inflate to at most the inflation cap. No cross-origin header is sent, so a web page
// in a browser on the network cannot read the host's answers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lan/ServerHandler.h"

class MyHttpServer {
public:
    struct Limits {
        size_t maxConnections = 8;
        size_t maxUnseatedConnections = 4;
        size_t maxBody = 16 * 1024;
        size_t maxInflated = 64 * 1024;
        // The whole request (line, headers and body) must arrive within this from the connection's start.
        int readTimeoutMs = 2000;
        int writeTimeoutMs = 2000;
    };

    struct Options {
        // The local network address to listen on (never every interface).
        std::string address;
        // 0: any free port.
        int port = 8088;
        Limits limits;
        WifiPvp::ServerHandler::Options handler;
        // The codec key both ways; empty: the codec's key setting, read when serving starts.
        std::string codecKey;
    };

    struct Stats {
        size_t activeConnections = 0;
        size_t peakConnections = 0;
        uint64_t refusedConnections = 0;
        uint64_t answered = 0;
    };

    // The process-wide server of the game.
    static MyHttpServer& Instance();

    MyHttpServer();
    ~MyHttpServer();
    MyHttpServer(const MyHttpServer&) = delete;
    MyHttpServer& operator=(const MyHttpServer&) = delete;

    // Starts serving with a fresh referee; false (and a log line) when already serving or the address and port
    // cannot be bound.
    bool Setup(Options options);
    // Ends serving: open connections are cut, the pool and the accept thread end, the referee's result is
    // reset and dropped. Harmless when nothing runs.
    void Stop();

    bool IsServing() const;
    int port() const;
    const std::string& address() const;
    // The routes' referee while serving, else null (main thread).
    WifiPvp::ServerHandler* serverHandler();
    // Counts the serving periods, so a late answer can tell whether it belongs to the current one.
    uint64_t serial() const;
    Stats stats() const;

    // A request value's JSON text, or "can not deCompress".
    static std::string GetData(std::string_view text, std::string_view key = {},
                               size_t maxInflated = 64 * 1024);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
