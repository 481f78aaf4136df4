// Every variant of the noise filter's overlap-add against the step written out in the test, for
// segment lengths around the vector widths, the first block and later ones, with and without output.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "EngineKernels.h"

namespace {

constexpr int kBlock = EngineKernelConstants::kNoiseBlock;

class OverlapAdd : public ::testing::TestWithParam<InstructionSet> {};

TEST_P(OverlapAdd, MatchesTheStepWrittenOut) {
    if (!processorHas(GetParam())) GTEST_SKIP() << "this processor has no " << instructionSetName(GetParam());
    const OverlapAddKernel kernel = overlapAddKernel(GetParam());
    ASSERT_NE(kernel, nullptr);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-8388607.0, 8388607.0);
    for (int count : {0, 1, 3, 4, 5, 8, 13, 37, kBlock}) {
        for (bool first : {true, false}) {
            for (bool withOutput : {true, false}) {
                std::vector<double> filtered(2 * kBlock), tail(kBlock);
                for (double& v : filtered) v = value(rng);
                for (double& v : tail) v = value(rng);
                std::vector<double> expectFiltered(filtered), expectTail(tail);
                std::vector<float> out(static_cast<std::size_t>(kBlock) + 1, 7.0f), expectOut(out);
                for (int j = 0; j < count; ++j) {
                    expectFiltered[j] = first ? 0.0 : expectFiltered[j] + expectTail[j];
                    expectTail[j] = expectFiltered[j + kBlock];
                    if (withOutput) expectOut[j] = static_cast<float>(expectFiltered[j] / 8388607.0);
                }
                // The band-passed source is the filtered ring itself.
                kernel(filtered.data(), tail.data(), withOutput ? out.data() : nullptr, filtered.data(), count, first);
                const std::string where = "count " + std::to_string(count) + (first ? " first" : " later");
                EXPECT_EQ(std::memcmp(filtered.data(), expectFiltered.data(), filtered.size() * sizeof(double)), 0)
                    << where;
                EXPECT_EQ(std::memcmp(tail.data(), expectTail.data(), tail.size() * sizeof(double)), 0) << where;
                EXPECT_EQ(std::memcmp(out.data(), expectOut.data(), out.size() * sizeof(float)), 0) << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, OverlapAdd,
                         ::testing::Values(InstructionSet::portable, InstructionSet::sse2, InstructionSet::avx2),
                         [](const auto& param) { return std::string(instructionSetName(param.param)); });

}  // namespace
