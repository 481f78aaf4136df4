// Feeds an effect 512-frame blocks from a thread of its own at the pace of 44.1 kHz, as a host's
// audio engine does, until stopped or destroyed.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "VstAbi.h"

class RealTimeFeeder {
public:
    // Fills one stereo frame of the input from its running frame index.
    using Signal = std::function<void(long frame, float& left, float& right)>;

    RealTimeFeeder(AEffect* effect, Signal signal);
    ~RealTimeFeeder();

    RealTimeFeeder(const RealTimeFeeder&) = delete;
    RealTimeFeeder& operator=(const RealTimeFeeder&) = delete;

    void stop();
    // The system's id of the feeding thread (Linux), 0 until it runs or elsewhere.
    long systemThreadId() const { return threadId.load(); }

private:
    std::atomic<bool> running{true};
    std::atomic<long> threadId{0};
    std::thread thread;
};
