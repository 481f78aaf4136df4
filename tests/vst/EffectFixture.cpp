#include "EffectFixture.h"

#include "HostCallback.h"
#include "ModuleUnderTest.h"

void EffectFixture::SetUp() {
    fx = createRunningEffect(HostCallback::kSampleRate, HostCallback::kBlockSize);
    ASSERT_TRUE(fx->isValid());
}

void EffectFixture::TearDown() { fx.reset(); }

std::unique_ptr<HostedEffect> EffectFixture::createEffect() {
    return std::make_unique<HostedEffect>(ModuleUnderTest::module().instantiate(HostCallback::answer));
}

std::unique_ptr<HostedEffect> EffectFixture::createRunningEffect(float sampleRate, VstInt32 blockSize) {
    auto effect = createEffect();
    if (!effect->isValid()) return effect;
    effect->open();
    effect->setSampleRate(sampleRate);
    effect->setBlockSize(blockSize);
    effect->resume();
    return effect;
}
