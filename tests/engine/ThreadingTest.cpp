// The user-interface thread changes parameters and clears readouts while the audio thread
// processes. Run under ThreadSanitizer these must report nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineHarness.h"

namespace {

TEST(Threads, ParameterChangesWhileProcessing) {
    EngineHarness h;
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> l = sine(700.0, 0.9, 44100.0, 256), r(l);
        float* io[2] = {l.data(), r.data()};
        while (!stop.load()) h.engine().process(io, io, 256);
    });
    const float values[6][4] = {{0, 1, 2, 3}, {0, 3, 8, 9}, {0, 1, 2, 3}, {1, 2, 1, 2}, {0, 1, 0, 1}, {0, 1, 1, 0}};
    for (int round = 0; round < 400; ++round) {
        const int index = round % 6;
        h.setParameter(index, values[index][(round / 6) % 4]);
        h.engine().clearMeasurements();
        h.engine().clearOversCounters();
        (void)h.readings().maxLevel[0].load();
        (void)h.readings().takeBarPos(round % 4);
        std::this_thread::yield();
    }
    stop = true;
    audio.join();
    h.setParameter(kParamCalibration, 0.0f);
    h.processConstant(0.5f, 0.5f, 64);
    EXPECT_EQ(h.outLeft()[10], 0.5f);
}

// After a readout click (engine first, then the published fields) the published totals never
// show the old values again, even when the click lands inside a block.
TEST(Threads, ReadoutClickIsNeverUndoneByABlockUnderWay) {
    EngineHarness h;
    h.setParameter(kParamOvers, 0);
    h.engine().reset();
    for (int trial = 0; trial < 20; ++trial) {
        h.engine().clearMeasurements();
        h.engine().clearOversCounters();
        h.processConstant(0.0f, 0.0f, 1);  // ends any full-scale run of the last trial
        h.processConstant(1.0f, 1.0f, 8);  // one over per channel, a full-scale maximum
        const int oldMax = h.readings().maxLevel[0].load();
        ASSERT_GT(oldMax, 8000000);
        ASSERT_EQ(h.readings().oversCount[0].load(), 1) << "trial " << trial;

        std::atomic<bool> stop{false};
        std::thread audio([&] {
            std::vector<float> l(128, 0.0f), r(128, 0.0f);
            float* io[2] = {l.data(), r.data()};
            while (!stop.load()) {
                for (float& v : l) v = 0.0f;
                for (float& v : r) v = 0.0f;
                h.engine().process(io, io, 128);
            }
        });
        std::this_thread::sleep_for(std::chrono::microseconds(50 * trial));
        // The readouts' click.
        h.engine().clearOversCounters();
        for (auto& v : h.readings().oversCount) v.store(0);
        h.engine().clearMeasurements();
        for (auto& v : h.readings().maxLevel) v.store(0);
        int staleMax = 0, staleOvers = 0;
        for (int i = 0; i < 2000; ++i) {
            if (h.readings().maxLevel[0].load() >= oldMax) ++staleMax;
            if (h.readings().oversCount[0].load() != 0) ++staleOvers;
        }
        stop = true;
        audio.join();
        EXPECT_EQ(staleMax, 0) << "trial " << trial;
        EXPECT_EQ(staleOvers, 0) << "trial " << trial;
    }
}

// A host that resumes while its audio thread is inside a block: the reset waits for the start of
// the audio thread's next block, and nobody waits for anybody.
TEST(Threads, ResumeDuringABlockResetsAtTheNextBlock) {
    EngineHarness h;
    h.setParameter(kParamOvers, 0);
    h.engine().reset();
    h.processConstant(1.0f, 1.0f, 16);  // an over on each channel, a full-scale maximum
    ASSERT_EQ(h.inspect().oversCounter()[0], 1);
    const int resets = h.inspect().resetCount();

    h.inspect().holdAsIfProcessing();
    h.engine().reset();
    EXPECT_EQ(h.inspect().resetCount(), resets) << "reset ran beside a block";
    EXPECT_EQ(h.inspect().oversCounter()[0], 1);
    h.inspect().release();

    h.processConstant(0.25f, 0.25f, 64);
    EXPECT_EQ(h.inspect().resetCount(), resets + 1);
    EXPECT_EQ(h.readings().oversCount[0].load(), 0);
    EXPECT_LT(h.readings().maxLevel[0].load(), 2200000) << "the maximum from before the reset survived";
    EXPECT_EQ(h.outLeft()[10], 0.25f);
    h.processConstant(0.25f, 0.25f, 64);
    EXPECT_EQ(h.inspect().resetCount(), resets + 1) << "one resume, one reset";
}

struct PassCase {
    const char* what;
    float calibration;
    float expected;  // output for an input of 0.5
};

class BlockDuringAReset : public ::testing::TestWithParam<PassCase> {};

// A block that meets a reset under way on another thread does not wait: the audio passes (silence
// instead of noise while calibration is on) and nothing is measured.
TEST_P(BlockDuringAReset, PassesWithoutTouchingTheState) {
    EngineHarness h;
    h.setParameter(kParamCalibration, GetParam().calibration);
    h.engine().reset();
    h.readings().ticksSincePublish.store(7);
    h.inspect().holdAsIfResetting();
    std::vector<float> l(256, 0.5f), r(256, 0.5f), outL(256, 9.0f), outR(256, 9.0f);
    float* ins[2] = {l.data(), r.data()};
    float* outs[2] = {outL.data(), outR.data()};
    h.engine().process(ins, outs, 256);
    h.inspect().release();
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(outL[static_cast<std::size_t>(i)], GetParam().expected) << i;
        ASSERT_EQ(outR[static_cast<std::size_t>(i)], GetParam().expected) << i;
    }
    EXPECT_EQ(h.inspect().peakEnvelope()[0], 0.0);
    EXPECT_EQ(h.inspect().noisePosition(), 0);
    EXPECT_EQ(h.readings().ticksSincePublish.load(), 7) << "published from a block that measured nothing";
}

INSTANTIATE_TEST_SUITE_P(Routing, BlockDuringAReset,
                         ::testing::Values(PassCase{"PassThrough", 0.0f, 0.5f}, PassCase{"CalibrationLeft", 1.0f, 0.0f},
                                           PassCase{"CalibrationBoth", 3.0f, 0.0f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

// The same race for real: resumes on this thread while another processes.
TEST(Threads, ResumesWhileProcessing) {
    EngineHarness h;
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> changed{false};
    std::thread audio([&] {
        const std::vector<float> source = sine(700.0, 0.9, 44100.0, 256);
        std::vector<float> l(source), r(source);
        float* io[2] = {l.data(), r.data()};
        while (!stop.load()) {
            l = source;
            r = source;
            h.engine().process(io, io, 256);
            if (l != source || r != source) changed = true;
            blocks.fetch_add(1);
        }
    });
    for (int round = 0; round < 300; ++round) {
        h.engine().reset();
        if (round % 3 == 0) h.suspend();
        while (blocks.load() < round / 4) std::this_thread::yield();
    }
    stop = true;
    audio.join();
    EXPECT_FALSE(changed.load());
    // A resume the last block met is taken up by the next one, and only once.
    h.processConstant(0.5f, 0.5f, 64);
    const int resets = h.inspect().resetCount();
    h.processConstant(0.5f, 0.5f, 64);
    EXPECT_EQ(h.inspect().resetCount(), resets);
    EXPECT_EQ(h.outLeft()[10], 0.5f);
}

}  // namespace
