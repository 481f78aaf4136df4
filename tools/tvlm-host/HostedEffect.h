// One effect instance as a host drives it: every request goes through the AEffect record only.
// The destructor takes the instance down the way a host does (suspend, then close).
#pragma once

#include <optional>
#include <string>

#include "VstAbi.h"

class HostedEffect {
public:
    explicit HostedEffect(AEffect* effect);
    ~HostedEffect();

    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    AEffect* record() const { return effect; }
    bool isValid() const { return effect && effect->magic == kEffectMagic; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    // A text request answered into a host-sized, zeroed buffer; nullopt when the effect answered 0
    // to a request that reports success.
    std::optional<std::string> text(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0);
    std::string parameterText(VstInt32 opcode, VstInt32 index);

    void open();
    void setSampleRate(float rate);
    void setBlockSize(VstInt32 frames);
    void resume();
    void suspend();
    // Suspends if needed and closes; the record is gone afterwards.
    void close();
    bool isResumed() const { return resumed; }

    float getParameter(VstInt32 index);
    void setParameter(VstInt32 index, float value);
    void processReplacing(float** inputs, float** outputs, VstInt32 frames);

    // The editor's rectangle, when the effect reports one.
    std::optional<ERect> editorRect();

    // Large enough for any answer a well-behaved effect gives, with room to spot overruns.
    static constexpr int kTextBufferSize = 256;

private:
    AEffect* effect;
    bool opened = false;
    bool resumed = false;
};
