// What the engine publishes at the end of every block and the editor shows. Shared without locks
// between the audio thread (writer), the editor's worker thread (bar positions) and the
// user-interface thread (lamps, readouts, correlation): every field is one atomic word or byte.
// Meter order for arrays of 4: peak left, peak right, loudness left, loudness right.
#pragma once

#include <atomic>
#include <cstdint>

struct MeterReadings {
    std::atomic<std::int32_t> ticksSincePublish{0};
    std::atomic<std::int32_t> barPos[4] = {};
    std::atomic<std::int32_t> holdPos[4] = {};
    std::atomic<std::int32_t> maxLevel[4] = {};
    std::atomic<std::int32_t> oversCount[2] = {};
    std::atomic<std::uint8_t> clipPending[2] = {};
    std::atomic<float> correlationIndex{0.0f};
    std::atomic<std::uint8_t> correlationShown{0};

    static_assert(std::atomic<std::int32_t>::is_always_lock_free && std::atomic<float>::is_always_lock_free &&
                      std::atomic<std::uint8_t>::is_always_lock_free,
                  "meter readings must be lock-free");

    // Every field to zero, as at the editor's construction.
    void clear() {
        ticksSincePublish.store(0, std::memory_order_relaxed);
        for (auto& v : barPos) v.store(0, std::memory_order_relaxed);
        for (auto& v : holdPos) v.store(0, std::memory_order_relaxed);
        for (auto& v : maxLevel) v.store(0, std::memory_order_relaxed);
        for (auto& v : oversCount) v.store(0, std::memory_order_relaxed);
        for (auto& v : clipPending) v.store(0, std::memory_order_relaxed);
        correlationIndex.store(0.0f, std::memory_order_relaxed);
        correlationShown.store(0, std::memory_order_release);
    }

    // Publish side of the merge-and-consume rule: a stored position only ever rises.
    void mergeBarPos(int meter, std::int32_t position) {
        std::int32_t current = barPos[meter].load(std::memory_order_relaxed);
        while (position > current && !barPos[meter].compare_exchange_weak(current, position, std::memory_order_release,
                                                                          std::memory_order_relaxed)) {
        }
    }

    // Consume side: the highest position published since the last take, or -1 when none.
    std::int32_t takeBarPos(int meter) { return barPos[meter].exchange(-1, std::memory_order_acq_rel); }
};
