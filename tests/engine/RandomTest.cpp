/*
 * Pins down the two number generators: the static Random, which has one process-wide state set by
 * InitState, and SystemRandom, whose objects each carry their own. Fixed seeds make the runs
 * repeatable, so the exact sequences, the bounds and the coverage of small ranges can be checked
 * without flakiness. The two meet in one place: a SystemRandom built without a seed depends on the
 * state of Random at that moment.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/Random.h"

using namespace engine;

namespace {

class RandomTest : public ::testing::Test {
protected:
    // The generator state outlives a test, so it goes back to a known seed for whatever runs next.
    void TearDown() override { Random::InitState(0); }
};

TEST_F(RandomTest, SeedFixesTheSequenceOnEveryMachine) {
    // xorshift128 outputs for these seeds, computed independently of this code.
    const std::pair<int, std::vector<uint32_t>> expected[] = {
        {0, {1900725526u, 1900725046u, 559298752u, 107093222u, 556206921u}},
        {12345, {692788716u, 3673367756u, 558115199u, 1391799970u, 589364589u}},
        {-1, {110471304u, 1451848272u, 305508131u, 3111582328u, 302830646u}},
    };
    for (const auto& [seed, outputs] : expected) {
        Random::InitState(seed);
        // Compares raw 32-bit outputs, before any range mapping, so a mismatch points at the
        // seeding or the generator step.
        for (uint32_t v : outputs) EXPECT_EQ(Random::NextUInt(), v) << "seed " << seed;
    }
}

TEST_F(RandomTest, SameSeedRepeatsAllDrawKinds) {
    // Mixes the three draw kinds so that each must use up the state in the same way on both runs.
    // Ints and floats fit exactly in a double, which makes plain equality valid.
    auto draw = [](int seed) {
        Random::InitState(seed);
        std::vector<double> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(Random::Range(0, 1000));
            v.push_back(Random::Range(-2.0f, 2.0f));
            v.push_back(Random::value());
        }
        return v;
    };
    EXPECT_EQ(draw(777), draw(777));
    EXPECT_NE(draw(777), draw(778));
}

TEST_F(RandomTest, IntRangeExcludesMaxAndReachesBothEnds) {
    Random::InitState(42);
    struct Case {
        int min, max;
    };
    for (const Case& c : {Case{0, 3}, Case{-5, -2}, Case{10, 11}, Case{-1, 1}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            seen.insert(r);
        }
        // The set size proves full coverage: {-5, -2} must give exactly -5, -4 and -3, which is -2
        // - (-5) = 3 values, and {10, 11} only 10.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST_F(RandomTest, IntRangeGivesMinWhenMaxIsNotAbove) {
    Random::InitState(1);
    for (auto [min, max] : {std::pair{5, 5}, {5, 2}, {INT_MAX, INT_MIN}, {0, -1}}) {
        EXPECT_EQ(Random::Range(min, max), min);
    }
    for (int i = 0; i < 1000; ++i) {
        // The span here is 2^32 - 1, more than an int holds, so the width cannot be computed as a
        // plain int difference.
        int r = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(r, INT_MAX);
    }
}

TEST_F(RandomTest, FloatDrawsStayWithinInclusiveBounds) {
    Random::InitState(9);
    // Started at the opposite ends so the first draw replaces both. Of 20000 even draws about 20
    // fall below 0.001, enough to show that the ends are approached.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float r = Random::Range(-3.5f, 2.25f);
        ASSERT_GE(r, -3.5f);
        ASSERT_LE(r, 2.25f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(SystemRandom, SeedZeroGivesTheClassicSubtractiveSequence) {
    SystemRandom r(0);
    EXPECT_EQ(r.Next(), 1559595546);
    EXPECT_EQ(r.Next(), 1755192844);
    EXPECT_EQ(r.Next(), 1649316166);
}

TEST(SystemRandom, SameSeedSameSequence) {
    SystemRandom a(2024), b(2024), c(2025);
    std::vector<int> va, vb, vc;
    // The objects are drawn from in turn, so a and b match only if neither disturbs the other's
    // state.
    for (int i = 0; i < 20; ++i) {
        va.push_back(a.Next());
        vb.push_back(b.Next());
        vc.push_back(c.Next());
    }
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
}

TEST(SystemRandom, AnUnseededOneFollowsTheEngineSeed) {
    auto draws = [](int engineSeed) {
        Random::InitState(engineSeed);
        // Built after InitState on purpose, since the seed is taken from the engine's generator.
        SystemRandom r;
        std::vector<int> v;
        for (int i = 0; i < 10; ++i) v.push_back(r.Next(1000));
        return v;
    };
    EXPECT_EQ(draws(5), draws(5));
    EXPECT_NE(draws(5), draws(6));
}

TEST(SystemRandom, DrawsRespectTheirBounds) {
    // INT_MIN is included because its magnitude does not fit in an int, which a seed taken by
    // absolute value has to cope with.
    for (int seed : {0, 1, -17, INT_MIN, INT_MAX}) {
        SystemRandom r(seed);
        std::set<int> small;
        for (int i = 0; i < 2000; ++i) {
            int n = r.Next();
            ASSERT_GE(n, 0);
            ASSERT_LT(n, INT_MAX);
            int m = r.Next(6);
            ASSERT_GE(m, 0);
            ASSERT_LT(m, 6);
            small.insert(m);
            int k = r.Next(-3, 3);
            ASSERT_GE(k, -3);
            ASSERT_LT(k, 3);
            int wide = r.Next(INT_MIN, INT_MAX);
            ASSERT_LT(wide, INT_MAX);
            double d = r.NextDouble();
            ASSERT_GE(d, 0.0);
            ASSERT_LT(d, 1.0);
        }
        EXPECT_EQ(small.size(), 6u) << seed;
        // Empty and reversed ranges give the lower bound instead of failing: 0 for a maximum of 0
        // or -4, and 8 for both (8, 8) and (8, 3).
        EXPECT_EQ(r.Next(0), 0);
        EXPECT_EQ(r.Next(-4), 0);
        EXPECT_EQ(r.Next(8, 8), 8);
        EXPECT_EQ(r.Next(8, 3), 8);
    }
}

}  // namespace
