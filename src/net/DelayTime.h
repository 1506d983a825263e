#pragma once
// Latency probe: pings the "ping_host" setting once a second and keeps HttpNetWork::isConnect current.
// More than tryLimite failed probes in a row mark the network unavailable; one good probe marks it
// available again.
#include <memory>

#include "engine/Component.h"
#include "engine/Ping.h"

class DelayTime : public engine::MonoBehaviour {
public:
    int tryLimite = 5;
    // Last round trip in milliseconds, -1 for a failed probe.
    float Delay = 0.0f;
    int tryTime = 0;

    void Start() override;
    void Update() override;

private:
    void SendPing();

    std::unique_ptr<engine::Ping> ping;
};
