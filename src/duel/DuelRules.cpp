/*
 * Turns grades and distances into set points and says when a match is over. The functions keep no
 * state, so equal input gives an equal result wherever they are called.
 */
#include "duel/DuelRules.h"

namespace DuelRules {

int CountedGrade(int grade) {
    return grade < 0 ? 0 : grade;
}

int SetTotal(int firstGrade, int secondGrade) {
    return CountedGrade(firstGrade) + CountedGrade(secondGrade);
}

Award CompareTotals(int firstTotal, int secondTotal) {
    if (firstTotal == secondTotal) return Award::Both;
    return firstTotal > secondTotal ? Award::First : Award::Second;
}

// The penalty for an arrow never shot equals 100 units of distance: a shot arrow at 2.5 stands at
// -2500, one never shot with distance 0 at -100000.
double ShootOffValue(bool valid, float distance) {
    return -1000.0 * static_cast<double>(distance) - (valid ? 0.0 : 100000.0);
}

Award CompareShootOff(bool firstValid, float firstDistance, bool secondValid, float secondDistance) {
    double a = ShootOffValue(firstValid, firstDistance);
    double b = ShootOffValue(secondValid, secondDistance);
    if (a == b) return Award::Both;
    return a > b ? Award::First : Award::Second;
}

Award CompareShootOffLocal(bool ownValid, float ownDistance, bool oppValid, float oppDistance) {
    if (ownValid && oppValid) return ownDistance <= oppDistance ? Award::First : Award::Second;
    if (ownValid) return Award::First;
    if (oppValid) return Award::Second;
    return Award::Both;
}

// Points of 2:0 after two sets end the match, while 2:1 (one set drawn) is a lead of 1 and goes on
// to set 3.
bool MatchDecided(int completedSets, int firstPoints, int secondPoints) {
    int lead = firstPoints > secondPoints ? firstPoints - secondPoints : secondPoints - firstPoints;
    if (completedSets <= 1) return false;
    if (completedSets == 2) return lead >= 2;
    if (completedSets == 3) return lead > 0;
    return true;
}

int SeatOfShot(int shot) {
    return shot % 2 == 1 ? 1 : 2;
}

int ArrowOfShot(int shot, int set) {
    // Shots 1 and 2 are the two seats' first arrows, shots 3 and 4 their second.
    if (set >= kShootOffSet || shot <= 2) return 0;
    return 1;
}

int ShotsInSet(int set) {
    return set >= kShootOffSet ? kShotsInShootOff : kShotsPerSet;
}

}  // namespace DuelRules
