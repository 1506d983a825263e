// The shooting ranges the campaign and the tutorial load: templates that build scenery only (no collider an
// arrow could meet), keep the line of fire and the archer's place clear, and bring their own sky and ground.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/render/Backdrop.h"
#include "engine/render/SoftwareRenderer.h"

using engine::Bounds;
using engine::Color32;
using engine::GameObject;
using engine::Vector3;

namespace {

struct Range {
    const char* path;
    // The farthest target of the levels played on it.
    float farthest;
};

const Range kRanges[] = {{"prefab/cj/scene-1", 18.5f}, {"prefab/cj/scene-1-old", 18.5f},
                         {"prefab/cj/scene-2", 28.0f}, {"prefab/cj/scene-3", 38.0f},
                         {"prefab/cj/scene-4", 48.5f}, {"prefab/cj/scene-5", 59.5f},
                         {"prefab/cj/scene-6", 70.0f}};

GameObject* Build(const char* path) {
    auto tmpl = engine::Resources::Load<engine::GameObjectTemplate>(path);
    return tmpl ? engine::Instantiate(*tmpl) : nullptr;
}

bool Overlaps(const Bounds& a, const Bounds& b) {
    Vector3 amin = a.min(), amax = a.max(), bmin = b.min(), bmax = b.max();
    return amin.x < bmax.x && bmin.x < amax.x && amin.y < bmax.y && bmin.y < amax.y && amin.z < bmax.z &&
           bmin.z < amax.z;
}

float Distance(const Bounds& b, const Vector3& p) {
    Vector3 mn = b.min(), mx = b.max();
    Vector3 d(std::max({mn.x - p.x, 0.0f, p.x - mx.x}), std::max({mn.y - p.y, 0.0f, p.y - mx.y}),
              std::max({mn.z - p.z, 0.0f, p.z - mx.z}));
    return d.magnitude();
}

Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

// The segment from a to b passes through the box (slab test).
bool SegmentMeets(const Bounds& box, const Vector3& a, const Vector3& b) {
    const Vector3 mn = box.min(), mx = box.max();
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z}, lo[3] = {mn.x, mn.y, mn.z},
                hi[3] = {mx.x, mx.y, mx.z};
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = to[i] - from[i];
        if (std::fabs(d) < 1e-9f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        float ta = (lo[i] - from[i]) / d, tb = (hi[i] - from[i]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

class RangeTemplatesTest : public ShotTest {};

TEST_F(RangeTemplatesTest, EveryRangeIsATemplateOfAModestSceneryWithABackdropAndNoCollider) {
    for (const Range& r : kRanges) {
        SCOPED_TRACE(r.path);
        GameObject* root = Build(r.path);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponent<engine::Backdrop>(), nullptr);
        EXPECT_TRUE(root->GetComponentsInChildren<engine::Collider>(true).empty());
        size_t parts = root->GetComponentsInChildren<engine::MeshRenderer>(true).size();
        EXPECT_GE(parts, 5u);
        EXPECT_LT(parts, 100u);
        engine::Object::DestroyImmediate(root);
    }
}

TEST_F(RangeTemplatesTest, NothingStandsInTheLineOfFireNearTheArcherOrAtTheFlyInStart) {
    // Flat paint and the shooting line itself may lie on the ground; anything taller must keep out of the
    // lane 3 m either side up to 6 m high, from just past the line to behind the farthest target.
    constexpr float kGround = 0.25f;
    const Vector3 archer(0.04f, 1.6917f, -0.3627f), flyInStart(6.95f, 1.25f, -1.01f);
    for (const Range& r : kRanges) {
        SCOPED_TRACE(r.path);
        GameObject* root = Build(r.path);
        ASSERT_NE(root, nullptr);
        const Bounds lane = FromMinMax(Vector3(-3, kGround, 1.0f), Vector3(3, 6, r.farthest + 1.0f));
        for (engine::MeshRenderer* part : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            SCOPED_TRACE(part->name());
            Bounds b = part->bounds();
            EXPECT_FALSE(Overlaps(b, lane));
            EXPECT_GT(Distance(b, archer), 1.5f);
            EXPECT_GT(Distance(b, flyInStart), 2.0f);
        }
        engine::Object::DestroyImmediate(root);
    }
}

// The duels play on the same ranges with the two faces 7 m to either side, 18 to 65 m out. From behind
// either seat, the sight lines to every place its face can be (a slider's 5 m either way, a walker up to
// 4 m high) cross nothing, so no part of the range hides a face or stands where a face would cut it.
TEST_F(RangeTemplatesTest, NothingStandsBetweenEitherDuelSeatAndTheFacesItShootsAt) {
    const float distances[] = {18, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65};
    const float across[] = {-5.7f, -3.0f, -1.5f, 0.0f, 1.5f, 3.0f, 5.7f};
    const float heights[] = {0.9f, 1.7f, 2.6f, 3.8f};
    for (const Range& r : kRanges) {
        SCOPED_TRACE(r.path);
        GameObject* root = Build(r.path);
        ASSERT_NE(root, nullptr);
        for (engine::MeshRenderer* part : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const Bounds b = part->bounds();
            bool blocks = false;
            std::string where;
            for (float seat : {-7.0f, 7.0f})
                for (float d : distances)
                    for (float dx : across)
                        for (float h : heights) {
                            if (blocks) break;
                            const Vector3 eye(seat, 1.7f, -0.36f), face(seat + dx, h, d + 0.5f);
                            if (SegmentMeets(b, eye, face)) {
                                blocks = true;
                                where = face.ToString();
                            }
                        }
            EXPECT_FALSE(blocks) << part->name() << " hides the face at " << where;
        }
        engine::Object::DestroyImmediate(root);
    }
}

TEST_F(RangeTemplatesTest, AStraightShotGradesAndLandsTheSameWithTheRangeAround) {
    for (const Range& r : kRanges) {
        SCOPED_TRACE(r.path);
        ShotSceneOptions options;
        options.distance = r.farthest;
        std::optional<int> bare, ranged;
        Vector3 bareHit, rangedHit;
        {
            engine::Engine::Reset();
            ShotScene& s = Scene(options);
            ShotScene::Frame();
            bare = s.ShootOnce();
            bareHit = s.lastHitPos();
        }
        {
            engine::Engine::Reset();
            ASSERT_NE(Build(r.path), nullptr);
            ShotScene& s = Scene(options);
            ShotScene::Frame();
            ranged = s.ShootOnce();
            rangedHit = s.lastHitPos();
        }
        ASSERT_TRUE(bare.has_value());
        ASSERT_TRUE(ranged.has_value());
        EXPECT_EQ(*ranged, *bare);
        EXPECT_GT(*bare, 0) << "the straight shot was meant to hit the face";
        EXPECT_NEAR(rangedHit.x, bareHit.x, 1e-4f);
        EXPECT_NEAR(rangedHit.y, bareHit.y, 1e-4f);
        EXPECT_NEAR(rangedHit.z, bareHit.z, 1e-4f);
    }
}

// The renderer draws the sky and ground of the range instead of its own, follows the backdrop as it comes
// and goes while the view stays still, and no two ranges look alike.
TEST_F(RangeTemplatesTest, TheRendererDrawsEachRangesOwnSkyAndGround) {
    engine::Screen::SetSize(1080, 1920);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(Vector3(0, 1.7f, -0.4f));
    cam->AddComponent<engine::Camera>();
    engine::SoftwareRenderer renderer;
    renderer.SetOutputSize(54, 96);
    // The sky near the top and the ground near the bottom, in the middle column.
    auto sample = [&] {
        const engine::PixelBuffer& img = renderer.RenderToImage();
        return std::vector<Color32>{img.GetPixel(27, 90), img.GetPixel(27, 4)};
    };
    auto differ = [](const std::vector<Color32>& a, const std::vector<Color32>& b) {
        int d = 0;
        for (size_t i = 0; i < a.size(); ++i)
            d = std::max(
                {d, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        return d > 12;
    };
    const std::vector<Color32> plain = sample();

    std::vector<std::vector<Color32>> seen;
    for (const Range& r : kRanges) {
        SCOPED_TRACE(r.path);
        GameObject* root = Build(r.path);
        ASSERT_NE(root, nullptr);
        const engine::Backdrop* b = root->GetComponent<engine::Backdrop>();
        ASSERT_NE(b, nullptr);
        std::vector<Color32> now = sample();
        // The ground right under the view is hardly fogged: the backdrop's ground colour, at most a
        // stripe's shade lighter.
        const Color32 expected(b->ground);
        const int got[3] = {now[1].r, now[1].g, now[1].b}, wanted[3] = {expected.r, expected.g, expected.b};
        for (int ch = 0; ch < 3; ++ch) {
            int want = wanted[ch];
            EXPECT_GE(got[ch], want - 16) << "channel " << ch;
            EXPECT_LE(got[ch], want * 110 / 100 + 16) << "channel " << ch;
        }
        for (const auto& other : seen) EXPECT_TRUE(differ(now, other));
        seen.push_back(now);
        engine::Object::DestroyImmediate(root);
        EXPECT_FALSE(differ(sample(), plain)) << "the backdrop stayed after its range was gone";
    }
}
