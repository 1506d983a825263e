#pragma once
// The referee of one LAN room, kept on the host phone: who sits where, who is ready, the room's target and
// set conditions, both seats' shots, set points, the 30-second shot clock, liveness, the emoji queues and
// the end of the match with its winner. The phones never decide a set or the end themselves: every shot
// is reported here, the waiting phone asks here for the opponent's shot, and a match is over when the
// referee says so. Set points and the end follow the duel rules every duel mode shares (DuelRules.h).
//
// Not locked: the server's one lock (ServerHandler) serialises every call. Times are whole seconds from
// the injected clock, so tests drive the shot clock and liveness without waiting.
//
// Besides the rules of the room, the referee refuses what a peer could use to stall or bend the match:
// the shot clock runs from the start of the match (not from the epoch), only a query that waits for the
// opponent's shot can time the opponent out, a seat's ready restarts the clock once per set and learning
// the opponent's shot restarts it once per shot, a shot is stored only from the seat whose shot it is and
// only with a grade, distance and angle a shot can have, and nothing changes once the match is over.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/ConfigRecords.h"
#include "duel/SinglePlayerData.h"
#include "lan/LanRecords.h"
#include "lan/Player.h"

namespace WifiPvp {

class GameController {
public:
    static constexpr int RoundNo = 4;
    static constexpr int ShootNo = 4;
    static constexpr int heartBeatTimeout = 5;
    static constexpr int shootTimeout = 30;
    // Emoji held for a seat that has not beaten yet; later ones are dropped.
    static constexpr size_t kEmojiQueueLimit = 16;
    // The stakes a room may have, in coins.
    static constexpr std::array<int32_t, 7> kBetSteps = {0, 500, 3000, 15000, 60000, 180000, 540000};

    struct Services {
        // Whole seconds on a continuous scale; unset: the engine's wall clock.
        std::function<int64_t()> clock;
        // The host's player was logged in when serving began (a settlement needs the game server).
        bool loggedIn = false;
        // The arena's four set conditions and its target, drawn once per room.
        std::function<std::array<OneRoundState, 4>(int entry)> rounds;
        std::function<TargetData(int entry)> target;
        // The match ended with a winner and a stake: the result waits for the settlement upload.
        std::function<void()> onShouldUpload;
    };

    // What the game server is asked to settle.
    struct Settlement {
        std::string winnerId;
        std::string loserId;
        int32_t bet = 0;
    };

    enum class JoinResult { Joined, NoRoom, Full };

    GameController();
    explicit GameController(Services services);

    // Seat n is players[n - 1]; index 0 the host.
    std::array<Player, 2> players;
    int32_t firstPlayer = 0;
    // The match result is settled (reported as finished).
    bool uploaded = false;
    int32_t playerCount = 0;
    int32_t currentRound = 1;
    int32_t currentShoot = 1;
    std::optional<std::array<OneRoundState, 4>> status;
    std::optional<TargetData> target;
    int32_t bet = 0;
    // Seats (1 or 2) once the match ended with different set points; 0 otherwise.
    int winner = 0;
    int loser = 0;
    // When the current shot clock started.
    int64_t startTime = 0;
    int32_t entry = 0;

    void Init();
    // The server stops: nothing settled, no winner, no loser.
    void Stop();

    static bool IsSeat(int seat) { return seat == 1 || seat == 2; }
    static bool IsBetStep(int64_t bet);
    Player& GetPlayer(int seat) { return players[static_cast<size_t>(seat - 1)]; }
    Player& GetOtherPlayer(int seat) { return players[static_cast<size_t>(2 - seat)]; }
    const Player& GetPlayer(int seat) const { return players[static_cast<size_t>(seat - 1)]; }
    const Player& GetOtherPlayer(int seat) const { return players[static_cast<size_t>(2 - seat)]; }

    // Room routes.
    void CreateRoom(SinglePlayerData card);
    JoinResult JoinRoom(SinglePlayerData card);
    RoomInfo GetRoomInfo(int seat) const;
    // Seat 2 leaves: one player again, nobody ready.
    RoomInfo QuitRoom();
    RoomStatus RoomReady(int seat);
    GameReadyRps GameReady(int seat);

    // Duel routes.
    PlayerDataWrapper SaveScore(const OneRoundShotDataPvP& report);
    PlayerDataWrapper GetScore(const OneRoundShotDataPvP& query);
    BattleHeartBeatWrapper UpdateHeartBeat(int seat);
    // Queues emoji 0 to 7 for the other seat; -1 is never queued. False for any other value.
    bool SendEmoji(int seat, int emoji);
    int GetOtherEmoji(int seat);
    // A new stake: only a bet step, and only before the match starts.
    bool ChangeBet(int seat, int64_t newBet);
    GameOverData CheckFinish(int seat) const;

    // Steps of the rules, public for the tests.
    bool CheckTimeout(int seat);
    void CalcBigScore();
    bool CheckGameOver();
    void SetGameOver();
    void SetShouldUpload();
    void RollToNextShoot();
    void StartTimer() { startTime = Now(); }

    // Settlement: what to upload while the result waits for it (none once settled or without a winner),
    // the game server's balances, or a settlement given up.
    std::optional<Settlement> PendingSettlement() const;
    void ApplySettlement(const ResultWapper& answer);
    void SettleWithoutBalances();

    int32_t GetBet() const { return bet; }
    int32_t GetEntry() const { return entry; }
    void SetEntry(int32_t e) { entry = e; }
    bool IsGameOver() const { return over_; }
    bool MatchStarted() const { return matchStarted_; }
    int64_t Now() const;

    // A shot a phone may report: a grade of -1 to 11 with a finite distance from 0 and a finite angle, or a
    // timed-out shot (not valid, grade -1 or 0, distance -1).
    static bool IsPlausibleShot(const OneShotData& shot);

private:
    PlayerDataWrapper Reply(int seat, int32_t round, int32_t shoot, const char* code, bool success) const;
    static int ShotKey(int round, int shoot) { return (round - 1) * ShootNo + shoot; }
    int CurrentKey() const { return ShotKey(currentRound, currentShoot); }
    bool IsSeatsShot(int seat, int shoot) const;

    Services services_;
    bool matchStarted_ = false;
    bool over_ = false;
    // The balances came from the game server, or nothing was at stake.
    bool settled_ = false;
    // The last set in which each seat's ready restarted the clock.
    std::array<int, 2> readyRound_{};
    // The shot whose clock learning the previous shot already restarted.
    int learnedKey_ = 0;
};

}  // namespace WifiPvp
