#include "RealTimeFeeder.h"

#include <chrono>
#include <vector>

#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

RealTimeFeeder::RealTimeFeeder(AEffect* effect, Signal signal) {
    thread = std::thread([this, effect, signal = std::move(signal)] {
#if defined(__linux__)
        threadId.store(static_cast<long>(syscall(SYS_gettid)));
#endif
        constexpr int kBlock = 512;
        std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
        float* ins[2] = {l.data(), r.data()};
        float* outs[2] = {outL.data(), outR.data()};
        long frame = 0;
        auto next = std::chrono::steady_clock::now();
        while (running.load()) {
            for (std::size_t i = 0; i < kBlock; ++i, ++frame) signal(frame, l[i], r[i]);
            effect->processReplacing(effect, ins, outs, kBlock);
            next += std::chrono::microseconds(11610);  // 512 frames at 44.1 kHz
            std::this_thread::sleep_until(next);
        }
    });
}

RealTimeFeeder::~RealTimeFeeder() { stop(); }

void RealTimeFeeder::stop() {
    running.store(false);
    if (thread.joinable()) thread.join();
}
