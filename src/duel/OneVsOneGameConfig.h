#pragma once
// The rules and the state of the one duel being played, shared by the duel against a recorded opponent
// (GameShare::CurMode 3), the LAN duel (4) and the friend challenge (5). The seats are RealPVPGameData's;
// whatever the seat, Player1Grades and Player1WonSet are the local player's and Player2... the opponent's.
//
// A match is up to three sets of four shots (two arrows a seat, alternating, the seat first_index opening)
// and a one-arrow shoot-off (set 4, slot 0 of each list). Every arrow is booked here when it is released;
// the set points are recomputed as soon as the last arrow of a set is booked. The scene controller of the
// mode drives the turns (NextTurn-style steps over turn, turnCount and round) and asks DecideAfterSet
// whenever a set is over; round 5 means the shoot-off is over.
//
// The state is static and outlives the scene: the result screens read it after the duel is gone. Init
// resets it at the start of every match. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EntryData.h"
#include "duel/ChallengeRecords.h"
#include "duel/PvpCondom.h"
#include "engine/Handle.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "gameplay/OneShotData.h"
#include "shop/ShopRecords.h"

class Breath;
class Target;
struct PlayerData;

class OneVsOneGameConfig {
public:
    // Sets 1 to 3 and the shoot-off, two slots each; an empty slot was not shot.
    using Grades = std::vector<std::vector<std::shared_ptr<OneShotData>>>;

    static constexpr int kShootOff = 4;
    static constexpr int kShootOffOver = 5;
    static constexpr float kShotClock = 15.0f;

    // 1-based number of the arena chosen on the home duel page, and its row.
    static inline int pvpEntry = 1;
    static inline EntryData curEntry;
    // The seat whose arrow is next (1 or 2), the set (1 to 3, 4 the shoot-off, 5 over) and the shots
    // completed in it.
    static inline int turn = 1;
    static inline int round = 1;
    static inline int turnCount = 0;
    // Arrows seat 1 and seat 2 have shot in the current set.
    static inline int palyer1ShotIndex = 0;
    static inline int palyer2ShotIndex = 0;
    // Seconds left on the shot clock, and its length.
    static inline float counter = kShotClock;
    static inline float limite = 20.0f;
    // Grade of the arrow in flight; 0 when a turn starts.
    static inline int CurGrade = 0;
    // The turn step has just moved to the next set.
    static inline bool roundIncreaed = false;
    // The match is decided; no further turn starts.
    static inline bool pvpover = false;
    // Set points are level after set 3 and the shoot-off follows.
    static inline bool willShootOff = false;
    // The local player's arrow of this turn stuck in the opponent's face (it is graded from the own face).
    static inline bool ownArrowOnOtherFace = false;
    static inline Grades Player1Grades;
    static inline Grades Player2Grades;
    static inline int Player1WonSet = 0;
    static inline int Player2WonSet = 0;
    // Seat 1's target (left, x = -7) and seat 2's (right, x = +7); the archers' hand rigs and animators.
    static inline engine::Handle<Target> CurTarget1;
    static inline engine::Handle<Target> CurTarget2;
    static inline engine::Handle<engine::Transform> Hand1;
    static inline engine::Handle<engine::Transform> Hand2;
    static inline engine::Handle<Breath> HandBreath1;
    static inline engine::Handle<Breath> HandBreath2;
    // The opponent's head picture.
    static inline std::shared_ptr<engine::Texture2D> player2Tex;
    // The recording replayed against the local player (mode 3).
    static inline std::optional<PvpCondom> resData;
    // The friend challenge being played and the challenger's record it replays (mode 5).
    static inline std::string challenge_id;
    static inline DataPvpData oppRecordData;
    // The local player's own record of the match just played, built when it is shared.
    static inline std::optional<DataPvpData> selfRecordData;
    // What the finished duel paid, and the offer after a lost one.
    static inline std::optional<PvpRewardData> rewardData;
    static inline std::optional<LoseGiftData> loseGift;
    // LAN: the referee's set and shot counters as last reported, the sets counted from its replies, its
    // last reply (dropped whenever the login state is reset) and whether the final result has arrived.
    static inline int LogicRound = 1;
    static inline int LogicTurnCount = 0;
    static inline int totalRounds = 1;
    static inline std::shared_ptr<PlayerData> battleData;
    static inline bool hasGetWifiResult = false;

    // The one instance; it carries the wind of the current set.
    static OneVsOneGameConfig* GetInstance();
    // Wind strength of the current set (0 or more), and 1 when the set's signed wind pushes toward +x.
    float Wind = 0.0f;
    int WindDir = 0;

    // A new match: the turn, set and shot counters, the clock, the flags, both lists (4 sets of 2 empty
    // slots), the set points and the offer. The seats must be set before.
    static void Init();
    // The local player's arrow is next.
    static bool IsMyTurn();
    static bool IsMeFirst();
    // The slot (0 or 1) of shot number `shotCount` (1-based) of the current set.
    static int TurnIndex(int shotCount, int playerIndex = 0);
    // Books the local player's arrow, or the opponent's, in the slot of the current shot; the set points
    // are recomputed when it closes the set.
    static void SetCurrentGrade(std::shared_ptr<OneShotData> shot);
    static void SetCurrentGradeOpp(std::shared_ptr<OneShotData> shot);
    // The arrow of set 1..4, shot 1..2; null when not shot.
    static std::shared_ptr<OneShotData> GetSelfGrade(int set, int shot);
    static std::shared_ptr<OneShotData> GetOppGrade(int set, int shot);
    // The arrow in the slot of the current shot.
    static std::shared_ptr<OneShotData> GetSelfCurrentGrade();
    static std::shared_ptr<OneShotData> GetOppCurrentGradeLocal();
    // The challenger's recorded arrow of the current shot (mode 5).
    static std::shared_ptr<OneShotData> GetOppCurrentGrade();
    // The opponent's arrow one shot before the current one in `shots` (the same set's previous slot, or at
    // the start of a set the last slot of the set before); with none given, the LAN duel's received arrows
    // (a shot that has not come through) or the challenger's record.
    static std::shared_ptr<OneShotData> GetOppPreGrade(const Grades& shots);
    static std::shared_ptr<OneShotData> GetOppPreGrade();
    // A set's total: -1 when neither of its slots was shot, else the grades of the shot ones with a miss
    // counting 0.
    static int GetRoundTotalScoreSelf(int set);
    static int GetRoundTotalScoreOpp(int set);
    // Both set points from every booked arrow.
    static void CalcBigScore();
    // The counters' part of the turn step after a shot: the shot is counted, the turn passes to the other
    // seat, and a full set (two shots in the shoot-off) moves on to the next set, clearing the seats' shot
    // indexes after a normal set. True when the set moved on (roundIncreaed).
    static bool AdvanceTurn();
    // The end checks after a set is over (round just advanced): sets pvpover when the match is decided.
    static bool DecideAfterSet();
    // The local player won: strictly more set points.
    static bool IsWin();
    // Target distance of the current set in metres, from the mode's conditions.
    static float GetTargetDistance();
    // The mode's conditions of set 1..4 (distance and signed wind); none when the mode has none.
    static std::optional<OneRoundState> RoundState(int set);
    // Sets the local player has shot (shoot-off included), and sets in the challenger's record.
    static int GetTotalRoundsNormal();
    static int GetTotalRoundsChallenge();
    // Completes a recording and stores it as resData: a set without its distances (not marked valid, or
    // short of arrows) gets random ones inside the rings, two for a set and one for the shoot-off; missing
    // sets and conditions are added so that every set of the match can be replayed.
    static void CheckData(PvpCondom recording);
    // Makes a challenger's record from the server playable, or refuses it (false) when it holds no set:
    // grades padded to 4 sets of 2 slots and the conditions to 4 sets; the played sets are the leading run
    // of sets with a first arrow (later ones are dropped), and a missing or unreadable arrow inside them reads
    // as a time-out; grades outside -1..11 are clamped; unknown gear becomes the first item of its kind and
    // a target without a template the basic one.
    static bool CheckChallengeData(DataPvpData& record);

    // The local player's card as a challenge record carries it (name, nation, social id, head, gear).
    static PlayerInfoData SelfInfo();
    // The local player's record of this match for sharing, on the source's target and conditions (the
    // recording in mode 3, the challenger's record in mode 5), kept in selfRecordData.
    static const DataPvpData& ConvertToDataPvpData(const PvpCondom& source);
    static const DataPvpData& ConvertToDataPvpData(const DataPvpData& source);
    // The local player's challenge result: card, arrows, 1 won / 2 drawn / 0 lost, "own:opponent's".
    static ChallengeUploadData GetSelfUploadData();

    // Every field back to its start value (an engine reset hook).
    static void ResetForTests();

private:
    static Grades EmptyGrades();
    static void Book(Grades& grades, std::shared_ptr<OneShotData> shot, bool closesWhenIAmFirst);
    static int RoundTotal(const Grades& grades, int set);
};
