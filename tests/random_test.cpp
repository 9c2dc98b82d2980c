// Random fractions and the conversions of reals that the game's picks, the mouse halving and the
// countdown rely on, and the time of day that seeds them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "console/console.h"
#include "tests/console_rig.h"

namespace {

constexpr double kTwoTo24 = 16'777'216.0;

TEST(RoundToIntTest, NearestWithHalvesToEven) {
    const struct {
        double value;
        int16_t rounded;
    } cases[] = {
        {0.5, 0},       {1.5, 2},       {2.5, 2},      {3.5, 4},      {218.5, 218},
        {435.0 / 2, 218}, {437.0 / 2, 218}, {2.4, 2},   {2.6, 3},      {-0.5, 0},
        {-1.5, -2},     {-2.5, -2},     {32767.4, 32767}, {40000, 32767}, {-40000, -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(Console::RoundToInt(c.value), c.rounded) << c.value;
}

TEST(FloorTest, TowardsMinusInfinity) {
    EXPECT_EQ(Console::Floor(2.9), 2.0);
    EXPECT_EQ(Console::Floor(5.0), 5.0);
    EXPECT_EQ(Console::Floor(-2.5), -3.0);
    EXPECT_EQ(Console::Floor((100.0 * 9 - 1) / 10), 89.0);
}

// floor(r * m) + a, as every pick of the game is made.
int Pick(double r, int m, int a) { return static_cast<int>(Console::Floor(r * m)) + a; }

TEST(RandomPickTest, ExtremeFractionsGiveTheLowestAndHighestPick) {
    const double highest = 1.0 - 1.0 / kTwoTo24;
    const struct {
        int m, a;
    } picks[] = {{4, 1}, {14, 1}, {193, 2}, {129, 2}, {9, 1}, {2, 1}, {50, 0}, {100, 0}, {150, 0}};
    for (const auto& p : picks) {
        EXPECT_EQ(Pick(0.0, p.m, p.a), p.a);
        EXPECT_EQ(Pick(highest, p.m, p.a), p.a + p.m - 1) << p.m;
    }
}

TEST(RandomFractionTest, MultiplesOfTwoToMinus24BelowOneCoveringEveryPick) {
    ConsoleRig rig;
    rig.console.SeedRandom(43200.0);
    std::set<int> directions;
    double sum = 0;
    constexpr int kDraws = 20'000;
    for (int i = 0; i < kDraws; ++i) {
        const double r = rig.console.RandomFraction();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ASSERT_EQ(r * kTwoTo24, std::floor(r * kTwoTo24));
        directions.insert(Pick(r, 4, 1));
        sum += r;
    }
    EXPECT_EQ(directions, (std::set<int>{1, 2, 3, 4}));
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

std::vector<double> Sequence(double seed) {
    ConsoleRig rig;
    rig.console.SeedRandom(seed);
    std::vector<double> values;
    for (int i = 0; i < 8; ++i) values.push_back(rig.console.RandomFraction());
    return values;
}

TEST(SeedRandomTest, SameSeedRepeatsAndDifferentSeedsDiffer) {
    EXPECT_EQ(Sequence(43200.0), Sequence(43200.0));
    EXPECT_NE(Sequence(43200.0), Sequence(43200.01));
    EXPECT_NE(Sequence(0.0), Sequence(86399.99f));
}

// The clock runs on from the start in whole hundredths, and wraps at midnight.
TEST(TimeOfDayTest, RunsOnInWholeHundredths) {
    const struct {
        int32_t start;
        int64_t nowUs;
        double seconds;
    } cases[] = {
        {4'320'000, 0, 43200.0},
        {4'320'000, 1'234'567, 43201.23},
        {4'320'000, 9'999, 43200.0},
        {8'639'950, 1'000'000, 0.5},
        {0, 86'399'999'999, 86399.99},
    };
    for (const auto& c : cases) {
        ConsoleRig rig({}, HeadlessHost::Options{.startHundredths = c.start});
        rig.console.SetNowUs(c.nowUs);
        EXPECT_EQ(rig.console.TimeOfDaySeconds(), c.seconds) << c.nowUs;
    }
}

// Every hundredth of the clock reaches the seed as itself: the seed the game takes (the time of day
// in single precision) is a different number for each, and reads back as that hundredth. A clock
// read as seconds + hundredths / 100 and taken back with a floor read 0.29 as 0.28, so two games
// set up a hundredth apart got the same shuffle.
TEST(TimeOfDayTest, EveryHundredthGivesItsOwnSeed) {
    for (const int32_t first : {0, 2'900, 4'320'000, 6'553'500, kHundredthsPerDay - 400}) {
        std::set<float> seeds;
        for (int32_t h = first; h < first + 400; ++h) {
            ConsoleRig rig({}, HeadlessHost::Options{.startHundredths = h});
            const double seconds = rig.console.TimeOfDaySeconds();
            const auto seed = static_cast<float>(seconds);
            ASSERT_EQ(std::lround(static_cast<double>(seed) * 100.0), h);
            ASSERT_LT(seconds, 86400.0);
            seeds.insert(seed);
        }
        EXPECT_EQ(seeds.size(), 400u) << "from " << first;
    }
}

}  // namespace
