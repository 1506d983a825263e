// A release whose aiming ray hits nothing sends the end of the ray, 13 m behind the target. That point can
// line up with a centre (a target standing to the side, passed on its inner edge): it must not be graded
// as a ring.
#include <memory>
#include <vector>

#include "gameplay/ShotTestSupport.h"
#include "duel/DuelShotRules.h"
#include "duel/OneVsOneGameConfig.h"
#include "gameplay/GameShare.h"

using engine::Vector3;

namespace {

constexpr float kYaw = 8.0f;

}  // namespace

class ShotMissTest : public ShotTest {
protected:
    // Draws, turns the aim `kYaw` degrees right once the view is locked, and moves the target sideways so
    // that its centre lines up with the end of the coming ray (the ray itself passes left of the target).
    // Returns that predicted end point.
    Vector3 DrawAndLineUpTheTargetBehindTheRay(ShotScene& s, float rayLength) {
        s.Press();
        EXPECT_TRUE(ShotScene::StepUntil([&] { return s.shooter()->cameraFollowPos; }));
        s.shooter()->transform()->SetLocalEulerAngles(Vector3(0, kYaw, 0));
        ShotScene::Frame();
        Vector3 camera = s.camera()->transform()->position();
        Vector3 end = camera + (s.breath()->GetZhunxing()->position() - camera).normalized() * rayLength;
        Vector3 centre = s.target()->GetTargetCenter(0)->position();
        engine::Transform* t = s.target()->transform();
        t->SetPosition(t->position() + Vector3(end.x - centre.x, end.y - centre.y, 0));
        return end;
    }

    void ExpectTheEndLinedUpWithTheCentre(ShotScene& s, const Vector3& end) {
        ASSERT_FALSE(GameShare::HitCollider) << "the ray was meant to pass beside the target";
        Vector3 centre = s.target()->GetTargetCenter(0)->position();
        EXPECT_NEAR(s.lastHitPos().x, end.x, 1e-3f);
        EXPECT_NEAR(s.lastHitPos().y, end.y, 1e-3f);
        EXPECT_NEAR(s.lastHitPos().x, centre.x, 0.01f);
        EXPECT_NEAR(s.lastHitPos().y, centre.y, 0.01f);
        EXPECT_GT(s.lastHitPos().z, centre.z + 12.0f);
    }
};

TEST_F(ShotMissTest, ACampaignRayThatHitsNothingIsBookedAsAMissUnlessTheAimItemIsArmed) {
    struct Case {
        const char* what;
        bool aimItem;
        int arrowGrade;
        int booked;
    };
    const Case cases[] = {
        {"no aim item", false, -1, 0},
        {"aim item armed: the arrow goes to the centre", true, 11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::Reset();
        ShotScene& s = Scene();
        s.rules().haveAim = c.aimItem;
        ShotScene::Frame();
        Vector3 end = DrawAndLineUpTheTargetBehindTheRay(s, s.options().distance + 13.0f);
        ArrowCotrl* arrow = s.arrow();
        s.Release();
        ShotScene::Frame();
        ExpectTheEndLinedUpWithTheCentre(s, end);
        EXPECT_EQ(arrow->result, c.arrowGrade);
        EXPECT_EQ(s.rules().curBull, c.arrowGrade);

        ASSERT_TRUE(ShotScene::StepUntil([&] { return s.readyCount() == 1; }));
        EXPECT_EQ(s.rules().booked, std::vector<int>{c.booked});
        EXPECT_FALSE(s.rules().haveAim);
        // Only an arrow that was graded sticks into the face.
        bool stuck = arrow->transform()->parent() == s.target()->HitSurface;
        EXPECT_EQ(stuck, c.aimItem);
    }
}

TEST_F(ShotMissTest, ADuelRayThatHitsNothingStoresAMiss) {
    ShotScene& s = Scene();
    OneVsOneGameConfig::Init();
    OneVsOneGameConfig::CurTarget1 = s.target();
    const float distance = s.options().distance;
    PvpCondom recording;
    recording.data.status.assign(4, OneRoundState{distance, 0.0f});
    OneVsOneGameConfig::resData = recording;
    ShotRules::Use(std::make_shared<DuelShotRules>());
    GameShare::CurMode = 3;
    // The local player's seat of the duel range.
    s.shooter()->transform()->SetLocalPosition(s.shotCamera()->ReadyPos1);
    s.camera()->transform()->SetPosition(s.shotCamera()->ReadyPos1);
    ShotScene::Frame();
    Vector3 end = DrawAndLineUpTheTargetBehindTheRay(s, distance + 13.0f);
    s.Release();
    ShotScene::Frame();
    ExpectTheEndLinedUpWithTheCentre(s, end);
    auto stored = OneVsOneGameConfig::GetSelfCurrentGrade();
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->valid);
    EXPECT_EQ(stored->result, -1);
    // The record still says where the point lay, and the arrow flies as a miss.
    EXPECT_LT(stored->distance, 0.01f);
    EXPECT_EQ(s.arrow()->result, -1);
}
