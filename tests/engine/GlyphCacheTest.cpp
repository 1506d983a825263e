#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/render/GlyphCache.h"

using namespace engine;
using namespace engine::render;

namespace {

long AlphaSum(const GlyphImage& g) {
    long sum = 0;
    for (uint8_t v : g.alpha) sum += v;
    return sum;
}

bool HasCjkFont() {
    return std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
}

}  // namespace

// Every text on screen is laid out from these pictures and offsets, recorded from the glyphs the game has
// always drawn: a change in the size rule, the hinting, the slant, the face chosen or the line metrics the
// offsets come from shows up here (and would move or reshape every text).
TEST(GlyphCacheTest, GlyphsKeepTheirPicturesAndPlaces) {
    GlyphCache cache;
    ASSERT_TRUE(cache.available()) << "the DejaVu fonts are a build dependency";
    struct Case {
        char32_t cp;
        int cell;
        bool bold, italic;
        int width, height, left, top;
        long alphaSum;
        bool cjk = false;
    } cases[] = {
        {U'A', 24, false, false, 12, 14, -6, -7, 14320},
        {U'g', 31, true, false, 13, 21, -6, -5, 44513},   // the bold face, a descender
        {U'f', 40, false, true, 17, 26, -7, -14, 29307},  // slanted past its pen box
        {U'W', 17, true, true, 10, 10, -5, -5, 12500},
        {U'\xE9', 24, false, false, 10, 16, -5, -9, 14221},  // an accent above the capitals
        {U'\x416', 24, false, true, 15, 14, -8, -7, 21514},  // Cyrillic, slanted
        {U'j', 13, false, false, 4, 10, -2, -3, 3015},       // a small cell
        {U'\xFC', 64, true, false, 24, 42, -11, -22, 143549},
        {U'_', 9, false, false, 5, 1, -2, 4, 303},                     // below the baseline
        {U'|', 120, false, true, 31, 100, -10, -41, 214407},           // a large cell
        {U'\x5D0', 26, false, false, 11, 12, -5, -4, 14524},           // only in the sans face
        {U'\x4E2D', 30, false, false, 23, 25, -11, -13, 42523, true},  // the CJK face and its own size
        {U'\xD55C', 22, true, true, 19, 18, -9, -9, 26735, true},
        {U'\x3042', 18, false, true, 14, 14, -7, -7, 18041, true},
    };
    for (const Case& c : cases) {
        if (c.cjk && !HasCjkFont()) continue;
        SCOPED_TRACE(testing::Message()
                     << "U+" << std::hex << static_cast<unsigned>(c.cp) << std::dec << " cell " << c.cell
                     << (c.bold ? " bold" : "") << (c.italic ? " italic" : ""));
        const GlyphImage* g = cache.Get(c.cp, c.cell, c.bold, c.italic);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->width, c.width);
        EXPECT_EQ(g->height, c.height);
        EXPECT_EQ(g->left, c.left);
        EXPECT_EQ(g->top, c.top);
        EXPECT_EQ(g->alpha.size(), static_cast<size_t>(c.width) * c.height);
        EXPECT_EQ(AlphaSum(*g), c.alphaSum);
        EXPECT_EQ(cache.Get(c.cp, c.cell, c.bold, c.italic), g) << "kept, not drawn again";
    }
}

TEST(GlyphCacheTest, WhatNoFontDrawsAndWhatTakesNoRoomDrawNothing) {
    GlyphCache cache;
    ASSERT_TRUE(cache.available());
    for (char32_t cp : {U'\x10FFFD', U'\xAD', U'\x200B', U'\xFEFF', U'\xFE0F'})
        for (bool italic : {false, true}) {
            const GlyphImage* g = cache.Get(cp, 24, false, italic);
            EXPECT_TRUE(!g || g->alpha.empty()) << "U+" << std::hex << static_cast<unsigned>(cp);
        }
    const GlyphImage* space = cache.Get(U' ', 24, false, false);
    EXPECT_TRUE(!space || space->alpha.empty());
    EXPECT_EQ(cache.Get(U'A', 0, false, false), nullptr);
    EXPECT_EQ(cache.Get(U'A', 2000, false, false), nullptr);
}

TEST(GlyphCacheTest, WithoutFontsTheCacheSaysSoOnceAndDrawsNothing) {
    LogCapture cap;
    GlyphCache cache(testing::TempDir() + "no-fonts-here/");
    EXPECT_FALSE(cache.available());
    EXPECT_EQ(cache.Get(U'A', 24, false, false), nullptr);
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "texts are drawn as blocks"));
}

// The bands of a frame ask for glyphs at once: each glyph is drawn once and every band gets that one.
TEST(GlyphCacheTest, BandsAskingAtOnceShareOneDrawingOfEachGlyph) {
    GlyphCache cache;
    ASSERT_TRUE(cache.available());
    const std::u32string text = U"Archery \xE9\x416\x5D0 0123456789";
    constexpr int kThreads = 4;
    std::vector<std::vector<const GlyphImage*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int cell = 10; cell < 40; ++cell)
                for (char32_t cp : text) seen[t].push_back(cache.Get(cp, cell, (cell + t) % 2 == 0, false));
        });
    for (auto& th : threads) th.join();
    // The threads of even rank asked for the same styles.
    for (int t = 2; t < kThreads; t += 2) EXPECT_EQ(seen[t], seen[0]);
    for (size_t i = 0; i < seen[0].size(); ++i) EXPECT_NE(seen[1][i], seen[0][i]) << "plain and bold differ";
    std::set<const GlyphImage*> drawn;
    for (const auto* g : seen[0])
        if (g && !g->alpha.empty()) drawn.insert(g);
    EXPECT_GT(drawn.size(), text.size() * 20);
}
