// Hosts that call from the "wrong" thread: a resume while the audio thread is inside process, a
// program recall or chunk restore from the audio thread itself. Nothing may race (the
// ThreadSanitizer build checks), nothing waits, and the audio passes bit for bit.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "EffectFixture.h"
#include "HostCallback.h"
#include "TestSignal.h"

namespace {

constexpr std::size_t kBlock = 256;

// The host's audio thread: blocks of the test signal, each checked sample for sample; between
// blocks, what the host also does on that thread.
class AudioThread {
public:
    template <typename BetweenBlocks>
    AudioThread(HostedEffect& fx, BetweenBlocks between)
        : signal(HostCallback::kSampleRate, 1 << 15), worker([this, &fx, between] {
              std::vector<float> l(kBlock), r(kBlock);
              float* io[2] = {l.data(), r.data()};
              std::size_t pos = 0;
              for (int block = 0; running.load(); ++block) {
                  std::memcpy(l.data(), signal.channel(0) + pos, kBlock * sizeof(float));
                  std::memcpy(r.data(), signal.channel(1) + pos, kBlock * sizeof(float));
                  fx.processReplacing(io, io, kBlock);
                  if (std::memcmp(l.data(), signal.channel(0) + pos, kBlock * sizeof(float)) != 0 ||
                      std::memcmp(r.data(), signal.channel(1) + pos, kBlock * sizeof(float)) != 0)
                      changed = true;
                  pos = pos + 2 * kBlock <= signal.frames() ? pos + kBlock : 0;
                  between(block);
                  blocks.fetch_add(1);
              }
          }) {}
    ~AudioThread() { stop(); }

    void stop() {
        running = false;
        if (worker.joinable()) worker.join();
    }
    void waitForBlocks(int count) const {
        while (blocks.load() < count) std::this_thread::yield();
    }

    const TestSignal signal;
    std::atomic<bool> running{true};
    std::atomic<bool> changed{false};
    std::atomic<int> blocks{0};

private:
    std::thread worker;
};

class HostThreads : public EffectFixture {};

// A host bug, but a cheap one to survive: the reset goes to the audio thread's next block.
TEST_F(HostThreads, ResumeWhileAnotherThreadIsInsideProcess) {
    AudioThread audio(*fx, [](int) {});
    for (int round = 0; round < 400; ++round) {
        fx->dispatch(effMainsChanged, 0, 1);
        if (round % 4 == 0) {
            fx->dispatch(effMainsChanged, 0, 0);
            fx->dispatch(effMainsChanged, 0, 1);
        }
        audio.waitForBlocks(round / 8);
    }
    audio.stop();
    EXPECT_FALSE(audio.changed.load());
    EXPECT_GT(audio.blocks.load(), 0);
    EXPECT_EQ(fx->getParameter(1), 2.0f);
}

// MIDI program changes and chunk restores arrive on the audio thread; the host's user-interface
// thread reads what it shows meanwhile.
TEST_F(HostThreads, ProgramRecallAndChunkRestoreFromTheAudioThread) {
    void* data = nullptr;
    const VstIntPtr size = fx->dispatch(effGetChunk, 0, 0, &data);
    ASSERT_EQ(size, 80);
    ASSERT_NE(data, nullptr);
    std::vector<unsigned char> chunk(80);
    std::memcpy(chunk.data(), data, chunk.size());
    // Calibration on, K12: calibration must come back off, or the audio would change.
    chunk[56] = 0x40;  // 2.0f (right channel)
    chunk[56 + 8] = 0x40;
    chunk[56 + 9] = 0x40;  // 3.0f
    std::vector<unsigned char> copy = chunk;
    AudioThread audio(*fx, [&](int block) {
        if (block % 2)
            fx->dispatch(effSetProgram, 0, 0);
        else
            ASSERT_EQ(fx->dispatch(effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data()), 1);
    });
    for (int i = 0; i < 300; ++i) {
        (void)fx->getParameter(i % 6);
        (void)fx->parameterText(effGetParamDisplay, i % 6);
        if (i % 30 == 0) audio.waitForBlocks(i / 30);
    }
    audio.stop();
    EXPECT_FALSE(audio.changed.load());
    EXPECT_EQ(fx->getParameter(2), 3.0f);
    EXPECT_EQ(fx->getParameter(0), 0.0f);
}

}  // namespace
