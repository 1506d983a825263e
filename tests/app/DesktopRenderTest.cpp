// The game's own frames drawn without a display: a returning player's Home, then campaign level 1 before
// and after one arrow, written as PNGs by the driver's `screenshot` and read back. They must show
// something, the two screens must differ, and the arrow must change the HUD and the target only.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/render/PixelBuffer.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const char* const kPrefs =
    R"({"firstinstall": {"int": 0}, "CompleteGuide": {"int": 1}, "nation": {"string": "DE"}})";

const char* const kScript = R"(until window Home 5
wait 1
screenshot home.png
wait 0.5
click btnPagePrev
click btnPagePrev
wait 1.5
click btnSingle
until window Map 5
wait 2
click level_1
until window LevelInfo 5
wait 0.5
click btnPlay
until window SingleGame 15
wait 1
screenshot level_before.png
touch down 540 960
wait 2
touch up
until window SingleGame 1
wait 5
screenshot level_after_one_shot.png
expect text SingleGameWindow/top/bullNum ^11/25$
expect text SingleGameWindow/top/arrowNum ^4$
quit
)";

struct Box {
    int x0, y0, x1, y1;  // screen pixels, origin bottom-left, ends excluded
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Visibly the same: shading may move by a unit or two when a pose is restored to the last bit.
bool Same(engine::Color32 p, engine::Color32 q) {
    return std::abs(p.r - q.r) <= 24 && std::abs(p.g - q.g) <= 24 && std::abs(p.b - q.b) <= 24;
}

int Differing(const engine::PixelBuffer& a, const engine::PixelBuffer& b, const Box& in,
              const Box* except = nullptr, int exceptCount = 0) {
    int n = 0;
    for (int y = in.y0; y < in.y1; ++y)
        for (int x = in.x0; x < in.x1; ++x) {
            bool skipped = false;
            for (int i = 0; i < exceptCount; ++i) skipped = skipped || except[i].Contains(x, y);
            if (!skipped && !Same(a.GetPixel(x, y), b.GetPixel(x, y))) ++n;
        }
    return n;
}

// Not blank: many colours, none covering nearly everything.
void ExpectAPicture(const engine::PixelBuffer& p, const std::string& name) {
    std::map<unsigned, int> counts;
    int samples = 0;
    for (int y = 0; y < p.height(); y += 8)
        for (int x = 0; x < p.width(); x += 8, ++samples) {
            engine::Color32 c = p.GetPixel(x, y);
            ++counts[c.r << 16 | c.g << 8 | c.b];
        }
    int most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    EXPECT_GT(counts.size(), 20u) << name;
    EXPECT_LT(most, samples * 9 / 10) << name;
}

}  // namespace

TEST(DesktopRenderTest, HomeAndALevelBeforeAndAfterOneArrowAreDrawnToPngsThatDifferWhereTheyShould) {
    const test_support::TempDir folder("desktop_render");
    ASSERT_FALSE(folder.path().empty());
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << kPrefs;
    std::ofstream(dir / "render.txt") << kScript;
    std::string command = "cd " + dir.string() +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY " ARCHERY_TEST_BINARY_DIR
                          "/app/archery --headless --data-dir data --script render.txt 2>&1";
    const CommandResult run = RunCommand(command);
    ASSERT_EQ(run.ExitCode(), 0) << run.output;

    engine::PixelBuffer home, before, after;
    ASSERT_TRUE(engine::PixelBuffer::LoadPNG((dir / "home.png").string(), home));
    ASSERT_TRUE(engine::PixelBuffer::LoadPNG((dir / "level_before.png").string(), before));
    ASSERT_TRUE(engine::PixelBuffer::LoadPNG((dir / "level_after_one_shot.png").string(), after));
    for (const engine::PixelBuffer* p : {&home, &before, &after}) {
        ASSERT_EQ(p->width(), 1080);
        ASSERT_EQ(p->height(), 1920);
    }
    ExpectAPicture(home, "home");
    ExpectAPicture(before, "level");

    const Box all{0, 0, 1080, 1920};
    // The lobby and the range share next to nothing.
    EXPECT_GT(Differing(home, before, all), 1080 * 1920 * 3 / 4);

    // The arrow changes the HUD's top bar (arrows left, score, stars) and the target's middle, where it
    // stuck and shows its end, a few pixels across from 10 m; the camera is back where it was, so the range,
    // the bow and the hand stay, but for the odd edge pixel. The aim item's button, bottom right, lights
    // up its frame once play has begun.
    const Box hud{0, 1920 - 190, 1080, 1920};
    const Box hit{540 - 20, 960 - 20, 540 + 20, 960 + 20};
    const Box aimButton{860, 150, 1080, 380};
    EXPECT_GT(Differing(before, after, hud), 500);
    EXPECT_GE(Differing(before, after, hit), 2);
    const Box changes[] = {hud, hit, aimButton};
    EXPECT_LE(Differing(before, after, all, changes, 3), 20);
}
