#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/SpriteLook.h"
#include "engine/render/Icons.h"
#include "engine/render/PixelBuffer.h"

using namespace engine;
using namespace engine::render;

namespace {

bool SameBits(const Color& a, const Color& b) {
    return std::memcmp(&a, &b, sizeof(Color)) == 0;
}

}  // namespace

// The icon store leaves the room around an icon's shape undrawn; what it keeps must be exactly what drawing
// every pixel gives, whatever the icon, its size (odd sizes leave part blocks) and grey or not.
TEST(IconCacheTest, KeptIconsAreEveryPixelAsTheShapeDrawsIt) {
    IconCache cache;
    for (int i = static_cast<int>(Icon::Coin); i <= static_cast<int>(Icon::Exit); ++i) {
        const Icon icon = static_cast<Icon>(i);
        for (int side : {5, 17, 64, 90, 131})
            for (bool gray : {false, true}) {
                SCOPED_TRACE("icon " + std::to_string(i) + " side " + std::to_string(side) + (gray ? " grey" : ""));
                const PixelBuffer& kept = cache.Get(icon, side, gray);
                PixelBuffer want(side, side, Color32(0, 0, 0, 0));
                const ShapeFn shape = IconShape(icon, static_cast<float>(side), Color::white());
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        Color c = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 1.0f);
                        if (gray) c = Painter::Gray(c);
                        want.SetPixel(x, y, Color32(c));
                    }
                ASSERT_TRUE(kept.bytes() == want.bytes());
            }
    }
}

namespace {

const char* const kDraws[] = {
    // Stripes across with shapes in the middle and at the sides.
    R"([{"stripes": ["#A8D8E8", "#2F6B3A", "#4E8F45"]},
        {"polygon": [[-1.4, -0.2], [-1.2, 0.45], [-1.0, -0.2]], "colour": "#1E5A2E"},
        {"circle": {"at": [0, 0.05], "r": 0.42}, "colour": "#F7F7F2"},
        {"box": {"at": [0, -0.35], "half": [0.03, 0.3], "round": 0}, "colour": "#6B4A2B"}])",
    // Stripes down: their colour follows x.
    R"([{"stripes": ["#D11F26", "#F7F7F7", "#D11F26"], "direction": "vertical"},
        {"star": {"at": [0, 0], "r": 0.45}, "colour": "#D11F26"}])",
    // See-through stripes under a frame drawn over the whole rect.
    R"([{"stripes": ["#74ACDF80", "#F7F7F7", "#74ACDF"]},
        {"box": {"rect": [0, 0, 1, 1], "width": 0.06}, "colour": "#33334080"}])",
    // Shapes alone: a disc with a hole, a ring clipped to a box, a segment.
    R"([{"circle": {"at": [0, 0], "r": 0.9}, "colour": "#4CB84C90", "cut": [{"circle": {"at": [0.3, 0], "r": 0.3}}]},
        {"ring": {"at": [-0.25, 0], "r": 0.75, "width": 0.13}, "colour": "#F26DEF",
         "clip": {"box": {"at": [0.35, 0], "half": [0.6, 1]}}},
        {"segment": {"from": [-0.7, -0.7], "to": [0.55, 0.55], "width": 0.07}, "colour": "#6DD4F2"}])",
};

std::vector<const LookLayer*> LayersOf(const SpriteLook& look) {
    std::vector<const LookLayer*> layers;
    for (const LookLayer& l : look.layers) layers.push_back(&l);
    return layers;
}

}  // namespace

// Where a look says it is flat, every point within the reach it was asked about has the colour of the
// centre, to the bit; and it does say so over most of a picture.
TEST(LookShapesTest, WhereALookIsFlatEveryPointNearHasTheSameColour) {
    for (const char* draw : kDraws) {
        SCOPED_TRACE(draw);
        std::string error;
        auto look = SpriteLook::Parse(nlohmann::ordered_json::parse(draw), error);
        ASSERT_NE(look, nullptr) << error;
        const float w = 190, h = 120;
        const Color tint(1.0f, 0.9f, 0.8f, 0.9f);
        const ShapeFn colour = LookShapes(LayersOf(*look), w, h, tint);
        const ShapeFlatFn flat = LookShapesFlat(LayersOf(*look), w, h);
        ASSERT_TRUE(colour && flat);
        int flatAt = 0, asked = 0;
        for (float pixel : {1.0f, 0.5f})
            for (float reach : {1.5f, 8.5f})
                for (float y = 3.25f; y < h - 3; y += 2.5f)
                    for (float x = 3.25f; x < w - 3; x += 2.5f) {
                        ++asked;
                        if (!flat(x, y, pixel, reach)) continue;
                        ++flatAt;
                        const Color want = colour(x, y, pixel);
                        for (float dy : {-0.7f, -0.3f, 0.0f, 0.3f, 0.7f})
                            for (float dx : {-0.7f, -0.3f, 0.0f, 0.3f, 0.7f}) {
                                const float px = x + dx * reach, py = y + dy * reach;
                                if (px < 0 || py < 0 || px > w || py > h) continue;
                                ASSERT_TRUE(SameBits(colour(px, py, pixel), want))
                                    << "near " << x << ", " << y << " reach " << reach << " pixel " << pixel;
                            }
                    }
        EXPECT_GT(flatAt, asked / 4);
    }
}

// A look's shape gives the plain pixels of a row once and reuses them along it; each pixel must still be
// what a shape made for that pixel alone gives, across the stripes' edges, next to the shapes and on rows
// visited again after others.
TEST(LookShapesTest, PixelsVisitedInAnyOrderAreThoseOfAShapeMadeForEachAlone) {
    for (const char* draw : kDraws) {
        SCOPED_TRACE(draw);
        std::string error;
        auto look = SpriteLook::Parse(nlohmann::ordered_json::parse(draw), error);
        ASSERT_NE(look, nullptr) << error;
        const std::vector<const LookLayer*> layers = LayersOf(*look);
        const float w = 97, h = 61;
        const Color tint(0.9f, 0.8f, 1.0f, 0.75f);
        ShapeFn reused = LookShapes(layers, w, h, tint);
        ASSERT_TRUE(reused);
        // Rows in order, then a few again in another order and at another pixel size.
        std::vector<std::pair<float, float>> rows;
        for (int y = 0; y < 61; ++y) rows.push_back({static_cast<float>(y) + 0.5f, 1.0f});
        for (int y : {40, 3, 40, 22}) rows.push_back({static_cast<float>(y) + 0.5f, 0.5f});
        for (auto [y, pixel] : rows)
            for (int x = 0; x < 97; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const Color got = reused(px, y, pixel);
                const Color want = LookShapes(layers, w, h, tint)(px, y, pixel);
                ASSERT_TRUE(SameBits(got, want)) << "at " << x << ", " << y << " pixel " << pixel;
            }
    }
}

// A kept shape is blended run by run; over any target (see-through pixels included) it must leave exactly
// what blending it pixel by pixel leaves, flat or not.
TEST(PainterTest, AKeptShapeBlendsAsThePixelByPixelShapeDoes) {
    std::string error;
    auto look = SpriteLook::Parse(nlohmann::ordered_json::parse(kDraws[3]), error);
    ASSERT_NE(look, nullptr) << error;
    const std::vector<const LookLayer*> layers = LayersOf(*look);
    for (float alpha : {1.0f, 0.6f}) {
        SCOPED_TRACE(alpha);
        PixelBuffer once(90, 70), kept(90, 70);
        uint32_t seed = 12345;
        for (size_t i = 0; i < once.bytes().size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            once.bytes()[i] = kept.bytes()[i] = static_cast<uint8_t>(seed >> 16);
        }
        const Quad q{{5.5f, 66.0f}, {5.5f, 3.0f}, {84.25f, 3.0f}, {84.25f, 66.0f}, {78.75f, 63.0f}};
        const ShapeFn shape = LookShapes(layers, q.size.x, q.size.y, Color(1, 1, 1, alpha));
        Painter(once).DrawShape(q, shape);
        Painter painter(kept);
        ShapePixels keep;
        painter.KeepShape(q, keep);
        painter.DrawShape(q, shape, keep, LookShapesFlat(layers, q.size.x, q.size.y));
        EXPECT_TRUE(once.bytes() == kept.bytes());
    }
}

// A fill's run of pixels is blended many at a time; at every alpha, over any target, each pixel must come out
// as the rounded blend of that one pixel: colour channels from the fill, the target's alpha as an opaque
// source over it.
TEST(PainterTest, AFillsRunBlendsEveryAlphaAsOnePixelDoes) {
    const int w = 45, h = 3;  // runs of eight, of four, and one left over
    uint32_t seed = 777;
    for (int a = 1; a <= 255; ++a) {
        SCOPED_TRACE(a);
        PixelBuffer target(w, h);
        for (uint8_t& b : target.bytes()) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        const PixelBuffer before = target;
        const int c[3] = {a * 7 % 256, 255 - a, a * 131 % 256};
        const Color colour(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, a / 255.0f);
        const Quad q{{0, h}, {0, 0}, {w, 0}, {w, h}, {w, h}};
        Painter(target).FillRoundedQuad(q, 0, colour, 0);
        for (size_t i = 0; i < target.bytes().size(); i += 4)
            for (int k = 0; k < 4; ++k) {
                const int source = k < 3 ? c[k] : 255, under = before.bytes()[i + k];
                ASSERT_EQ(target.bytes()[i + k], (source * a + under * (255 - a) + 127) / 255)
                    << "pixel " << i / 4 << " channel " << k;
            }
    }
}
