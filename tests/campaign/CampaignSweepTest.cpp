// The whole campaign played by the bots of the test support library, one level after another as one
// player: the aiming archer must win every level, with three stars as every level promises a good archer
// (and its stars must cover what the map's star boxes and the levels' unlock fields ask), and the archer
// who never aims must not get three stars on any level after the first few, so the levels really ask for
// aiming.
#include <iostream>
#include <string>
#include <vector>

#include "CampaignLevelSupport.h"
#include "engine/Random.h"
#include "support/CampaignBot.h"

namespace {

constexpr int kLevels = 240;
// Levels an archer who never aims may still finish with three stars: the first lesson after the tutorial.
constexpr int kFirstFew = 1;

// The levels draw their wind from the engine's generator; seeded here, the sweep plays the same levels
// whatever ran before it in the program.
class CampaignSweepTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        engine::Random::InitState(kSeed);
    }
    static constexpr int kSeed = 20240611;
};

TEST_F(CampaignSweepTest, TheAimingArcherWinsEveryLevelWithThreeStarsAndItsStarsOpenEverything) {
    GameData* game = GameData::GetInstance();
    CampaignBot bot(ArcherBot::Style::Aiming);
    int earned = 0;
    std::vector<std::string> belowThree;
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE(n);
        const CampaignBot::Outcome o = bot.Play(n);
        ASSERT_TRUE(o.ended) << o.Describe();
        EXPECT_TRUE(o.won) << o.Describe();
        EXPECT_GE(o.stars, 1) << o.Describe();
        EXPECT_EQ(o.stars, 3) << o.Describe();
        EXPECT_LE(game->LevelDic[n]->unlockStar, earned) << "level " << n << " asks for more stars than the "
                                                          << "levels before it gave";
        if (o.stars < 3) belowThree.push_back(o.Describe());
        earned += o.stars;
    }
    std::cout << "The aiming archer earned " << earned << " stars; below three stars: " << belowThree.size()
              << " levels\n";
    for (const std::string& line : belowThree) std::cout << "  " << line << "\n";

    // Every win was saved: the last level is the newest and the saved stars add up.
    EXPECT_EQ(GameData::GetNewstLevel(), kLevels);
    int saved = 0;
    for (int n = 1; n <= kLevels; ++n) saved += game->GetLevelData(n).Star;
    EXPECT_EQ(saved, earned);
    // The map's last star box can be reached.
    int lastBox = 0;
    for (const auto& [id, box] : game->StarDataDic) lastBox = std::max(lastBox, box.star);
    EXPECT_LE(lastBox, earned);
}

TEST_F(CampaignSweepTest, TheArcherWhoNeverAimsGetsThreeStarsOnlyOnTheFirstFewLevels) {
    CampaignBot bot(ArcherBot::Style::Straight);
    std::vector<int> threeStars;
    int won = 0;
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE(n);
        const CampaignBot::Outcome o = bot.Play(n);
        ASSERT_TRUE(o.ended) << o.Describe();
        won += o.won;
        if (o.stars == 3) {
            threeStars.push_back(n);
            EXPECT_LE(n, kFirstFew) << o.Describe();
        }
    }
    std::cout << "The archer who never aims won " << won << " levels, three stars on levels:";
    for (int n : threeStars) std::cout << " " << n;
    std::cout << "\n";
}

}  // namespace
