// The software renderer over the real shot scene: the range before a shot and after one arrow landed.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ShotTestSupport.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SoftwareRenderer.h"
#include "gameplay/Target.h"

namespace {

int Differing(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            engine::Color32 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++n;
        }
    return n;
}

}  // namespace

class ShotRenderTest : public ShotTest {};

TEST_F(ShotRenderTest, TheRangeDrawsItsTargetAndTheLandedArrowChangesOnlyTheTarget) {
    engine::Screen::SetSize(1080, 1920);
    ShotScene& s = Scene();
    ShotScene::Frames(3);
    engine::SoftwareRenderer renderer;
    const engine::PixelBuffer before = renderer.RenderToImage();
    std::string dir = std::filesystem::temp_directory_path().string();
    ASSERT_TRUE(before.SavePNG(dir + "/archery_range_before.png"));

    // The face shows its blue band left of the bow and the hand in front of the camera.
    engine::Vector3 centre =
        s.camera()->WorldToScreenPoint(s.target()->transform()->position() + engine::Vector3(0, 1.7f, 0));
    ASSERT_GT(centre.z, 0);
    engine::Vector3 edge = s.camera()->WorldToScreenPoint(s.target()->transform()->position() +
                                                          engine::Vector3(-0.42f, 1.7f, 0));
    engine::Color32 band = before.GetPixel(static_cast<int>(edge.x), static_cast<int>(edge.y));
    EXPECT_GT(band.b, band.r + 60) << "the blue band";

    // Aimed left of the middle, which the bow and the hand hide.
    ASSERT_TRUE(s.ShootOnce({-64, 0}, 40).has_value());
    ShotScene::Frames(2);
    const engine::PixelBuffer& after = renderer.RenderToImage();
    ASSERT_TRUE(after.SavePNG(dir + "/archery_range_after_one_shot.png"));

    // The camera is back where it was: the arrow where it hit is the change, the sky stays.
    engine::Vector3 hit = s.camera()->WorldToScreenPoint(s.lastHitPos());
    int hx = static_cast<int>(hit.x), hy = static_cast<int>(hit.y);
    EXPECT_GT(Differing(before, after, hx - 30, hy - 30, hx + 30, hy + 30), 0);
    EXPECT_EQ(Differing(before, after, 0, 1920 - 200, 1080, 1920), 0);
    std::filesystem::remove(dir + "/archery_range_before.png");
    std::filesystem::remove(dir + "/archery_range_after_one_shot.png");
}
