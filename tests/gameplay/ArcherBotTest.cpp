// The archer bot of the test support library on the practice range, shooting through the shooter's own
// touch input: the aiming one puts the arrow in the X wherever the target stands and whatever the wind;
// the straight one shoots along the line of sight, so only a target straight ahead in still air gets its X.
#include <optional>
#include <string>

#include "ShotTestSupport.h"
#include "support/ArcherBot.h"

using engine::Vector3;

namespace {

class ArcherBotTest : public ShotTest {
protected:
    // One arrow by the bot: the grade the range booked, or none when the shot cycle did not end.
    static std::optional<int> ShootWith(ArcherBot& bot, ShotScene& s, const ArcherBot::Wind& wind) {
        const size_t before = s.rules().booked.size();
        for (int frame = 0; frame < 60 * 20; ++frame) {
            if (s.rules().booked.size() > before) return s.rules().booked.back();
            bot.Act(s.shooter(), s.target(), wind, ShotScene::kStep);
            ShotScene::Frame();
        }
        return std::nullopt;
    }
};

TEST_F(ArcherBotTest, TheAimingArcherHitsTheXWhereverTheTargetStandsTheStraightOneOnlyStraightAhead) {
    struct Case {
        const char* name;
        float distance;
        Vector3 move;  // of the target from its place straight ahead
        float wind;
        int side;
        int straightAtMost;  // the best grade the straight archer may get
    };
    const Case cases[] = {
        {"straight ahead, still air", 10, {0, 0, 0}, 0, 0, 11},
        {"half a metre aside", 10, {0.5f, 0, 0}, 0, 0, 5},
        {"aside and up, in wind", 25, {-1.5f, 0.8f, 0}, 3, 1, 0},
        {"far, aside and down, in full wind", 60, {2.5f, -0.5f, 0}, 5, 0, 0},
        {"straight ahead in full wind", 40, {0, 0, 0}, 5, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (ArcherBot::Style style : {ArcherBot::Style::Aiming, ArcherBot::Style::Straight}) {
            engine::Engine::Reset();
            ShotSceneOptions o;
            o.distance = c.distance;
            o.wind = c.wind;
            o.windDir = c.side;
            ShotScene& s = Scene(o);
            s.target()->transform()->SetPosition(s.target()->transform()->position() + c.move);
            ArcherBot bot(style);
            for (int arrow = 0; arrow < 2; ++arrow) {
                std::optional<int> grade = ShootWith(bot, s, {c.wind, c.side});
                ASSERT_TRUE(grade.has_value());
                if (style == ArcherBot::Style::Aiming)
                    EXPECT_EQ(*grade, 11) << "expected to land " << bot.shots().back().expectedMiss << " m out";
                else
                    EXPECT_LE(*grade, c.straightAtMost);
            }
            EXPECT_EQ(bot.shots().size(), 2u) << "one release per arrow";
        }
    }
}

}  // namespace
