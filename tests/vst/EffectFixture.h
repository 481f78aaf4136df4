// One effect instance made through the module's entry and brought up the way a host does:
// open, sample rate, block size, resume. Torn down with suspend and close.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "HostedEffect.h"

class EffectFixture : public ::testing::Test {
public:
    static std::unique_ptr<HostedEffect> createEffect();
    // Opened, configured and resumed.
    static std::unique_ptr<HostedEffect> createRunningEffect(float sampleRate, VstInt32 blockSize);

protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<HostedEffect> fx;
};
