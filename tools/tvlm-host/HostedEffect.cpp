#include "HostedEffect.h"

HostedEffect::HostedEffect(AEffect* e) : effect(e) {}

HostedEffect::~HostedEffect() { close(); }

VstIntPtr HostedEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return effect ? effect->dispatcher(effect, opcode, index, value, ptr, opt) : 0;
}

std::optional<std::string> HostedEffect::text(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
    char buffer[kTextBufferSize] = {};
    const VstIntPtr answer = dispatch(opcode, index, value, buffer);
    buffer[kTextBufferSize - 1] = '\0';
    const bool reportsSuccess = opcode == effGetEffectName || opcode == effGetVendorString ||
                                opcode == effGetProductString || opcode == effGetProgramNameIndexed;
    if (reportsSuccess && answer == 0) return std::nullopt;
    return std::string(buffer);
}

std::string HostedEffect::parameterText(VstInt32 opcode, VstInt32 index) { return text(opcode, index).value_or(""); }

void HostedEffect::open() {
    if (opened || !effect) return;
    dispatch(effOpen);
    opened = true;
}

void HostedEffect::setSampleRate(float rate) { dispatch(effSetSampleRate, 0, 0, nullptr, rate); }

void HostedEffect::setBlockSize(VstInt32 frames) { dispatch(effSetBlockSize, 0, frames); }

void HostedEffect::resume() {
    dispatch(effMainsChanged, 0, 1);
    resumed = true;
}

void HostedEffect::suspend() {
    dispatch(effMainsChanged, 0, 0);
    resumed = false;
}

void HostedEffect::close() {
    if (!effect) return;
    if (resumed) suspend();
    // Closing deletes the instance behind the record, whether or not effOpen was sent.
    dispatch(effClose);
    effect = nullptr;
    opened = false;
}

float HostedEffect::getParameter(VstInt32 index) {
    return effect && effect->getParameter ? effect->getParameter(effect, index) : 0.0f;
}

void HostedEffect::setParameter(VstInt32 index, float value) {
    if (effect && effect->setParameter) effect->setParameter(effect, index, value);
}

void HostedEffect::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
    if (effect && effect->processReplacing) effect->processReplacing(effect, inputs, outputs, frames);
}

std::optional<ERect> HostedEffect::editorRect() {
    ERect* rect = nullptr;
    if (dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect) return std::nullopt;
    return *rect;
}
