#pragma once
// The game-server client lands here later; for now only the network-available flag that the latency
// probe keeps current.

class HttpNetWork {
public:
    static inline bool isConnect = true;
};
