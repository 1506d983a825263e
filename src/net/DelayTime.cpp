/*
 * Keeps one ping under way: Update polls it, turns its result into the connection flag and has
 * SendPing follow a second later.
 */
#include "net/DelayTime.h"

#include "engine/Settings.h"
#include "net/HttpNetWork.h"

void DelayTime::Start() {
    SendPing();
}

void DelayTime::SendPing() {
    ping = std::make_unique<engine::Ping>(engine::Settings::GetString("ping_host", "www.example.com"));
}

void DelayTime::Update() {
    if (!ping || !ping->isDone()) return;
    Delay = static_cast<float>(ping->time());
    if (Delay < 0) {
        ++tryTime;
    } else {
        tryTime = 0;
        HttpNetWork::isConnect = true;
    }
    ping.reset();
    Invoke("SendPing", 1.0f, [this] { SendPing(); });
    // With a limit of 5, the sixth failure in a row clears the flag.
    if (tryTime > tryLimite) HttpNetWork::isConnect = false;
}
