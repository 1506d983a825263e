#pragma once
// One row of the challenge career: the other player's card, the date, both set-point totals placed by the
// result (the player's total is the larger on a win, the smaller on a loss, as given on a draw), the result
// marks, per set 1 to 3 the set totals with a cup for each side that won or drew the set, and the shoot-off
// distances in centimetres whenever a side holds a shoot-off arrow. A set total counts a miss as 0, as the
// duel rules do; a set neither side shot keeps its marks hidden and the template's texts.
#include <array>

#include "duel/ChallengeRecords.h"
#include "duel/WifiPlayerInfoComponent.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

class ChallengeCareerCell : public engine::MonoBehaviour {
public:
    using Shots = std::vector<std::vector<std::shared_ptr<OneShotData>>>;

    ChallengeRecord record;
    WifiPlayerInfoComponent* opp = nullptr;
    engine::GameObject* oppObj = nullptr;
    engine::Text* create_at = nullptr;
    engine::Text* selfScore = nullptr;
    engine::Text* oppScore = nullptr;
    engine::GameObject* selfWin = nullptr;
    engine::GameObject* oppWin = nullptr;
    engine::GameObject* selfDraw = nullptr;
    engine::GameObject* oppDraw = nullptr;
    std::array<engine::GameObject*, 3> selfCups{};
    std::array<engine::GameObject*, 3> oppCups{};
    std::array<engine::GameObject*, 3> selfNoCups{};
    std::array<engine::GameObject*, 3> oppNoCups{};
    std::array<engine::Text*, 4> selfScores{};
    std::array<engine::Text*, 4> oppScores{};

    // A side's total of set 1..3: -1 when neither of its slots was shot, else its valid arrows with a miss
    // counting 0.
    static int SetTotal(const Shots& shots, int set);
    // A side's shoot-off arrow as the row writes it ("{0:F2}cm" of the distance x 100); empty when it has
    // no valid one.
    static std::string ShootOffText(const Shots& shots);

    void Start() override;
    void Init();
};
