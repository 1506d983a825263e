#pragma once
// Counts one duel result towards the attribution events: every tenth counted result sends the duels-played
// event, and the first block of ten also the first-block event (preferences "totalPvp", "totalPvpCounted").
// A result is counted once, where it is handled: at the end of the duel, or by the login when it re-sends a
// result the server had not accepted.
class DuelResultCounter {
public:
    static void Count();
};
