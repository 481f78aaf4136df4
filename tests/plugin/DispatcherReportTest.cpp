// The dispatcher never lets an exception reach the host; a debug build says on standard error
// what it swallowed. This executable compiles the interface layer as a debug build.
#include "AudioEffect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

VstIntPtr TVLM_VST_CALL host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

struct Thrown {};

class ThrowingEffect final : public AudioEffect {
public:
    ThrowingEffect() : AudioEffect(host, 1, 1) {}
    void processReplacing(float**, float**, VstInt32) noexcept override {}
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override {
        if (opcode == effGetVendorVersion) throw std::runtime_error("vendor version unknown");
        if (opcode == effGetPlugCategory) throw Thrown{};
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
};

TEST(DispatcherReport, SwallowedExceptionsAnswerZeroAndAreReported) {
    ThrowingEffect effect;
    AEffect* e = effect.getAeffect();
    const struct {
        VstInt32 opcode;
        const char* report;  // null: nothing on standard error
    } cases[] = {
        {effGetVendorVersion, "request 49 ended by an exception: vendor version unknown"},
        {effGetPlugCategory, "request 35 ended by an exception of unknown type"},
        {effGetProgram, nullptr},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(e->dispatcher(e, c.opcode, 0, 0, nullptr, 0.0f), 0) << c.opcode;
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.report)
            EXPECT_NE(err.find(c.report), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
}

}  // namespace
