// The user-interface thread changes parameters and clears readouts while the audio thread
// processes. Run under ThreadSanitizer these must report nothing.
#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
