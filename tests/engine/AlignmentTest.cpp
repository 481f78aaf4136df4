// The engine holds 16-byte-aligned transform buffers, more than 32-bit Windows' malloc guarantees
// (8 bytes): every engine, however it is allocated, must still sit on its type's alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "EngineHarness.h"

namespace {

bool aligned(const void* p, std::size_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

TEST(EngineAlignment, EveryEngineSitsOnItsTypesAlignment) {
    static_assert(alignof(APluginEngine) >= 16);
    std::vector<std::unique_ptr<EngineHarness>> harnesses;
    std::vector<void*> spacers;
    // Small blocks between the engines move each new one to a different place in the heap.
    for (int i = 0; i < 48; ++i) {
        spacers.push_back(std::malloc(static_cast<std::size_t>(8 + 8 * (i % 3))));
        harnesses.push_back(std::make_unique<EngineHarness>());
        ASSERT_TRUE(aligned(&harnesses.back()->engine(), alignof(APluginEngine))) << "engine " << i;
    }
    // And they work where they sit: a full-scale block is measured as such.
    harnesses.back()->processConstant(1.0f, 1.0f, 64);
    EXPECT_EQ(harnesses.back()->outLeft().back(), 1.0f);
    for (void* p : spacers) std::free(p);
}

}  // namespace
