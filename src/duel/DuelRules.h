#pragma once
// The duel rules both duel modes share, as pure functions over grades and set points: the duels on this
// phone (recorded opponent, friend challenge) and the LAN referee on the host phone count sets, award set
// points, settle the shoot-off and end a match the same way.
//
// A match is up to three sets; in each set both archers shoot two arrows, alternately, so a set has four
// shots and the seat that opens shoots the odd-numbered ones. The higher set total wins a set point, a
// drawn set gives each archer one. After set 2 a lead of two set points ends the match, after set 3 any
// lead does; level set points after set 3 lead to a one-arrow shoot-off (set 4) decided by distance.
namespace DuelRules {

constexpr int kSets = 3;
constexpr int kShootOffSet = 4;
constexpr int kArrowsPerSet = 2;
constexpr int kShotsPerSet = 4;
constexpr int kShotsInShootOff = 2;
// Grades: 11 is the X, 10 to 1 the rings, 0 and -1 misses.
constexpr int kMinGrade = -1;
constexpr int kMaxGrade = 11;

enum class Award { First, Second, Both };

// What a grade adds to a set total: a miss of -1 adds nothing.
int CountedGrade(int grade);
// A set total from the grades of one archer's two arrows.
int SetTotal(int firstGrade, int secondGrade);
// The set point of a set from the two archers' totals.
Award CompareTotals(int firstTotal, int secondTotal);

// A shoot-off arrow's standing: nearer the centre is higher, and an arrow that was never shot stands below
// every arrow shot within 99 units of the centre.
double ShootOffValue(bool valid, float distance);
// The shoot-off point: the higher standing wins; equal standings give each archer a point.
Award CompareShootOff(bool firstValid, float firstDistance, bool secondValid, float secondDistance);
// The shoot-off point as a duel on this phone settles it, the local player first: a shot arrow beats one
// that was never shot whatever its distance, two shot arrows go by distance with an exact tie to the local
// player, and two arrows never shot give each archer a point.
Award CompareShootOffLocal(bool ownValid, float ownDistance, bool oppValid, float oppDistance);

// Whether the match is decided once `completedSets` sets are over (4 counts the shoot-off).
bool MatchDecided(int completedSets, int firstPoints, int secondPoints);

// The seat (1 or 2) of shot `shot` (1-based) of a set when seat 1 opens every set: odd shots are seat 1's.
int SeatOfShot(int shot);
// Which of a seat's two arrows of the set shot `shot` is (0 or 1); the shoot-off uses arrow 0 only.
int ArrowOfShot(int shot, int set);
// Shots in set `set`.
int ShotsInSet(int set);

}  // namespace DuelRules
