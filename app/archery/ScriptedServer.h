#pragma once
// The game server of a script run: the game-server stand-in (gameserver/FakeGameServer.h) on 127.0.0.1,
// answering as the script's `server` commands say (listed in ScriptRunner.h). It runs only when the script
// uses one of them; the game is then pointed at it through its address settings alone ("server_base_url",
// the address lookup's "ip_lookup_url", and "dev_allow_plain_http", since the stand-in speaks plain http).
//
// Its delays and the game's request time-outs run on the engine's real-time clock, and before every frame
// the runner lets it settle: an answer on its way arrives before the next frame, so each exchange takes one
// frame and a run replays exactly. Every request becomes the trace line "server got PATH FIELDS" (PATH as
// the scripts write it, FIELDS as name=value in the order sent; the values of secret fields, such as
// receipts, signatures, verification codes and tokens, as their length only).
//
// A path the script gave no answer is answered with the shipped resource answer that the game itself reads
// in place of that endpoint's answer, where it has one (DefaultAnswers), else the connection is dropped: a
// network error.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameserver/FakeGameServer.h"

class ScriptRunner;

class ScriptedServer {
public:
    // An endpoint answered by default with a resource answer; `field` and `value`, when set, narrow it to
    // requests carrying that field value.
    struct DefaultAnswer {
        const char* path;
        const char* field;
        const char* value;
        const char* document;  // under "json/"
    };
    static const std::vector<DefaultAnswer>& DefaultAnswers();
    // Request fields shown by their length only.
    static bool IsSecretField(std::string_view name);
    // "PATH FIELDS" of the trace line.
    static std::string Describe(const FakeGameServer::Request& request);
    // The path as scripts write it: relative to the base address when it lies under it.
    static std::string ScriptPath(const std::string& fullPath);

    ScriptedServer() = default;
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // The server commands; a loaded line using one of them marks the server as used.
    void AddCommands(ScriptRunner& runner);
    bool Used() const { return used_; }
    // Starts the server, points the game at it and settles it before the runner's frames.
    void Start(ScriptRunner& runner);
    FakeGameServer* server() const { return server_.get(); }

private:
    void Sync();

    std::unique_ptr<FakeGameServer> server_;
    bool used_ = false;
};
