#include <gtest/gtest.h>

#include <cmath>

#include "ScaleTables.h"

namespace {

struct Entry {
    int index;
    int plain, k20, k14, k12;
};

constexpr Entry kTelling[] = {
    {0, 839, 84, 167, 211},
    {1, 953, 91, 182, 229},
    {18, 8389, 389, 776, 927},
    {147, 242739, 52929, 29736, 27918},
    {250, 838861, 233045, 233045, 233045},
    {339, 1913881, 838861, 838861, 838861},
    {387, 2986172, 1673747, 1673747, 1673747},
    {403, 3463497, 2107123, 2107123, 2107123},
    {498, 8353911, 8268750, 8268750, 8268750},
    {499, 8388607, 8388607, 8388607, 8388607},
};

TEST(ScaleTables, TellingEntries) {
    for (const Entry& e : kTelling) {
        EXPECT_EQ(ScaleTables::table(3)[e.index], e.plain) << e.index;
        EXPECT_EQ(ScaleTables::table(2)[e.index], e.k20) << e.index;
        EXPECT_EQ(ScaleTables::table(1)[e.index], e.k14) << e.index;
        EXPECT_EQ(ScaleTables::table(0)[e.index], e.k12) << e.index;
    }
}

TEST(ScaleTables, StrictlyRisingAndOnlyFourModes) {
    for (int mode = 0; mode < 4; ++mode)
        for (int k = 1; k < ScaleTables::kLeds; ++k)
            EXPECT_LT(ScaleTables::table(mode)[k - 1], ScaleTables::table(mode)[k]) << mode << " " << k;
    EXPECT_EQ(ScaleTables::table(4), nullptr);
    EXPECT_EQ(ScaleTables::table(-1), nullptr);
    EXPECT_TRUE(std::isnan(ScaleTables::levelDb(4, 0)));
    EXPECT_TRUE(std::isnan(ScaleTables::levelDb(-1, 0)));
}

TEST(ScaleTables, ReferenceLevelsFallOnWholeLeds) {
    struct Ref {
        int mode, index;
        double db;
    };
    for (const Ref r : {Ref{2, 339, -20}, Ref{1, 387, -14}, Ref{0, 403, -12}, Ref{3, 250, -20}}) {
        EXPECT_NEAR(ScaleTables::levelDb(r.mode, r.index), r.db, 1e-9) << r.mode;
        EXPECT_EQ(ScaleTables::table(r.mode)[r.index], std::lround(8388607 * std::pow(10.0, r.db / 20.0)));
    }
    EXPECT_NEAR(ScaleTables::levelDb(0, 133), -52.224, 1e-9);  // a segment keeps its own start level
    EXPECT_NEAR(ScaleTables::levelDb(0, 134), -52.0, 1e-12);
}

TEST(ScaleTables, PositionAtThresholdAndOneBelow) {
    for (int mode = 0; mode < 4; ++mode) {
        const std::int32_t* t = ScaleTables::table(mode);
        for (int k = 0; k < ScaleTables::kLeds; ++k) {
            EXPECT_EQ(ScaleTables::position(t, t[k]), k + 1);
            EXPECT_LE(ScaleTables::position(t, t[k] - 1), k);
        }
        EXPECT_EQ(ScaleTables::position(t, 0), 0);
        EXPECT_EQ(ScaleTables::position(t, 83886070), 500);
        EXPECT_EQ(ScaleTables::position(t, -5), 0);
    }
}

// The first look at the last position is only a shortcut: right, wrong, out of range or from
// another scale, the answer is the search's.
TEST(ScaleTables, PositionNearGivesTheSearchesAnswerWhateverTheGuess) {
    const std::int32_t* t = ScaleTables::table(1);
    const std::int32_t* other = ScaleTables::table(2);
    for (const std::int32_t level : {-5, 0, t[0] - 1, t[0], t[249] - 1, t[249], other[300], t[499] - 1, t[499], 83886070})
        for (const int guess : {-1, 0, 1, 249, 250, 300, 499, 500, 501}) {
            const int right = ScaleTables::position(t, level);
            for (const int near : {guess, right - 3, right - 2, right - 1, right, right + 1, right + 2, right + 3})
                EXPECT_EQ(ScaleTables::positionNear(t, level, near), right) << "level " << level << ", near " << near;
        }
}

}  // namespace
