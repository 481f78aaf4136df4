#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "ScaleTables.h"

namespace {

using Stats = APluginEngine::BlockStatistics;

Stats levels(std::int32_t peak, std::int32_t loud, double correlation = 1.0) {
    return Stats{{peak, peak, loud, loud}, correlation};
}

class Publication : public ::testing::Test {
protected:
    void SetUp() override {
        EngineHarness::now = 1'000'000;
        h.setParameter(kParamKxx, 0);  // plain scale
        h.inspect().takeRequests();
    }
    void publish(const Stats& s) { h.inspect().publish(s); }
    int pos(std::int32_t level) { return ScaleTables::position(ScaleTables::table(3), level); }

    EngineHarness h;
};

TEST_F(Publication, LouderBlockRaisesTheHoldAtOnceWhateverPeakHold) {
    for (float hold : {0.0f, 1.0f}) {
        h.setParameter(kParamPeakhold, hold);
        h.setParameter(kParamKxx, 0);  // clears the holds
        h.inspect().takeRequests();
        publish(levels(100000, 50000));
        publish(levels(400000, 60000));
        EXPECT_EQ(h.inspect().holdValue()[0], 400000);
        EXPECT_EQ(h.readings().holdPos[0].load(), pos(400000));
        EXPECT_EQ(h.readings().holdPos[2].load(), pos(60000));
    }
}

TEST_F(Publication, HoldFallsBackAfterMoreThanTenSecondsToTheNextBlock) {
    publish(levels(400000, 400000));
    EngineHarness::now += 10;
    publish(levels(1000, 1000));
    EXPECT_EQ(h.inspect().holdValue()[0], 400000);  // ten seconds is not more than ten
    EngineHarness::now += 1;
    publish(levels(1000, 1000));
    EXPECT_EQ(h.inspect().holdValue()[0], 1000);  // the block's level, not zero
    EXPECT_EQ(h.readings().holdPos[0].load(), pos(1000));
    EXPECT_EQ(h.inspect().holdTime()[0], EngineHarness::now);
    EXPECT_EQ(h.inspect().maxValue()[0], 400000);  // the all-time maximum stays
    EngineHarness::now += 5;
    publish(levels(500, 500));
    EXPECT_EQ(h.inspect().holdValue()[0], 1000);  // timer restarted at the fall-back
}

TEST_F(Publication, PeakHoldKeepsTheHold) {
    h.setParameter(kParamPeakhold, 1.0f);
    publish(levels(400000, 400000));
    EngineHarness::now += 1000;
    publish(levels(1000, 1000));
    EXPECT_EQ(h.inspect().holdValue()[0], 400000);
    EXPECT_EQ(h.readings().holdPos[0].load(), pos(400000));
}

TEST_F(Publication, ClockSetBackDelaysTheFallBack) {
    publish(levels(400000, 400000));
    EngineHarness::now -= 100;
    publish(levels(1000, 1000));
    EXPECT_EQ(h.inspect().holdValue()[0], 400000);
}

TEST_F(Publication, BarPositionsMergeByMaximumUntilTaken) {
    const std::int32_t* t = ScaleTables::table(3);
    publish(levels(t[299], t[299]));
    publish(levels(t[199], t[199]));
    EXPECT_EQ(h.readings().barPos[0].load(), 300);
    EXPECT_EQ(h.readings().takeBarPos(0), 300);
    publish(levels(t[199], t[199]));
    EXPECT_EQ(h.readings().barPos[0].load(), 200);
}

TEST_F(Publication, LevelsBeyondTwentyDecibelsAreClampedExceptTheMaximum) {
    h.processConstant(20.0f, 20.0f, 64);
    EXPECT_EQ(h.readings().barPos[0].load(), 500);
    EXPECT_EQ(h.readings().holdPos[0].load(), 500);
    EXPECT_NEAR(h.readings().maxLevel[0].load(), 167772160, 2);
    EXPECT_EQ(h.inspect().holdValue()[0], 83886070);
}

TEST_F(Publication, CorrelationShownAboveMinusSixtyDecibels) {
    struct Case {
        std::int32_t left, right;
        int shown;
    };
    for (const Case c : {Case{8388, 8388, 0}, Case{8389, 0, 1}, Case{0, 8389, 1}, Case{0, 0, 0}}) {
        publish(Stats{{0, 0, c.left, c.right}, 0.0});
        EXPECT_EQ(h.readings().correlationShown.load(), c.shown) << c.left << " " << c.right;
        EXPECT_EQ(h.inspect().signalPresent(), c.shown);
    }
}

TEST_F(Publication, CorrelationIndex) {
    struct Case {
        double correlation;
        float index;
    };
    for (const Case c : {Case{-1.0, 0.0f}, Case{0.0, 6.0f}, Case{1.0, 12.0f}, Case{-0.0834, 5.0f}, Case{0.75, 11.0f}}) {
        publish(levels(0, 0, c.correlation));
        EXPECT_EQ(h.readings().correlationIndex.load(), c.index) << c.correlation;
    }
}

TEST_F(Publication, ClipFlagOncePerOver) {
    h.setParameter(kParamOvers, 0);
    h.processConstant(0.0f, 1.0f, 4);
    EXPECT_EQ(h.readings().clipPending[0].load(), 0);
    EXPECT_EQ(h.readings().clipPending[1].load(), 1);
    h.readings().clipPending[1] = 0;  // the editor lit the lamp
    h.processConstant(0.0f, 0.5f, 4);
    EXPECT_EQ(h.readings().clipPending[1].load(), 0);
    h.processConstant(1.0f, 0.5f, 4);
    EXPECT_EQ(h.readings().clipPending[0].load(), 1);
    EXPECT_EQ(h.readings().clipPending[1].load(), 0);
}

TEST_F(Publication, ClearReadingsEmptiesBarsHoldsAndCorrelationOnly) {
    h.setParameter(kParamOvers, 0);
    h.processConstant(1.0f, -1.0f, 512);
    MeterReadings& r = h.readings();
    const int maxLevel = r.maxLevel[0].load();
    ASSERT_GT(maxLevel, 0);
    ASSERT_EQ(r.correlationShown.load(), 1);
    h.suspend();
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(r.barPos[m].load(), 0);
        EXPECT_EQ(r.holdPos[m].load(), 0);
        EXPECT_EQ(r.maxLevel[m].load() > 0, true);
    }
    EXPECT_EQ(r.correlationShown.load(), 0);
    EXPECT_EQ(r.oversCount[0].load(), 1);
    EXPECT_EQ(r.clipPending[0].load(), 1);
    EXPECT_EQ(r.clipPending[1].load(), 1);
}

TEST_F(Publication, PendingReadoutClearsPublishZeros) {
    h.setParameter(kParamOvers, 0);
    h.processConstant(1.0f, 1.0f, 64);
    // The click lands while the next block is being measured: its publication must not bring the
    // old totals back.
    h.engine().clearMeasurements();
    h.engine().clearOversCounters();
    publish(levels(5000, 5000));
    for (int m = 0; m < 4; ++m) EXPECT_EQ(h.readings().maxLevel[m].load(), 0);
    EXPECT_EQ(h.readings().oversCount[0].load(), 0);
    // The following block takes the requests and starts from the cleared totals.
    h.processConstant(0.25f, 0.25f, 64);
    EXPECT_EQ(h.readings().oversCount[0].load(), 0);
    EXPECT_LT(h.readings().maxLevel[0].load(), 8388608);
    EXPECT_GT(h.readings().maxLevel[2].load(), 0);
}

TEST_F(Publication, KModeWithoutScaleReadsOnThePlainScale) {
    h.setParameter(kParamKxx, 9.0f);
    h.inspect().takeRequests();
    const std::int32_t* plain = ScaleTables::table(3);
    publish(levels(plain[250], plain[250]));
    EXPECT_EQ(h.readings().barPos[0].load(), 251);
}

TEST_F(Publication, EmptyBlocksPublishNothing) {
    h.processConstant(0.5f, 0.5f, 16);
    h.readings().ticksSincePublish = 7;
    float l[4] = {0.1f, 0.2f, 0.3f, 0.4f}, r[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    float* in[2] = {l, r};
    float out0[4] = {9, 9, 9, 9}, out1[4] = {9, 9, 9, 9};
    float* out[2] = {out0, out1};
    h.engine().process(in, out, 0);
    h.engine().process(in, out, -4);
    EXPECT_EQ(h.readings().ticksSincePublish.load(), 7);
    EXPECT_EQ(out0[0], 9.0f);
}

}  // namespace
