// The effect object the host talks to: identity, audio entry, parameters and the one program.
// Owns the program slots, the editor (through the base) and the meter engine.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "APluginProgram.h"
#include "AudioEffectX.h"
#include "EngineHost.h"
#include "EngineSettings.h"
#include "ParameterIndex.h"

class APluginEngine;
class APluginEditor;

class APlugin : public AudioEffectX, public EngineHost {
public:
    explicit APlugin(audioMasterCallback audioMaster);
    ~APlugin() override;

    void suspend() override;
    void resume() override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) noexcept override;
    float getParameter(VstInt32 index) override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 getPlugCategory() override;

    // Answers for requests a meter that ignores host parameter changes must still handle.
    bool canParameterBeAutomated(VstInt32 index) override;
    VstInt32 canDo(char* text) override;
    VstInt32 getGetTailSize() override;
    bool setProcessPrecision(VstInt32 precision) override;

    // Session state: the current program as the bytes of a program file (.fxp), so hosts keep what
    // the user set without the parameters ever being driven by the host. A chunk that is not a valid
    // program of this effect changes nothing and answers 0.
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    // Bytes written at most into a host's buffer, terminator included. The interface documents 8
    // for parameter names and labels, too few for "Calibration" and "Noise Type"; hosts give at
    // least 16 in practice, as the common plug-in frameworks assume, so names are kept whole up to
    // that bound and never written beyond it. Display texts keep the interface's 8.
    static constexpr std::size_t kParamNameBytes = 16;
    static constexpr std::size_t kParamDisplayBytes = kVstMaxParamStrLen;
    static constexpr std::size_t kProgramNameBytes = kVstMaxProgNameLen;
    static constexpr std::size_t kEffectNameBytes = kVstMaxEffectNameLen;
    static constexpr std::size_t kVendorBytes = kVstMaxVendorStrLen;
    static constexpr std::size_t kProductBytes = kVstMaxProductStrLen;

    // Every change of a parameter value goes through here.
    virtual void applyParameter(VstInt32 index, float value);

    APluginEngine* getEngine() { return engine.get(); }
    APluginEditor* getPluginEditor();
    EngineSettings& getSettings() { return settings; }

    // What the engine reads (EngineHost).
    EngineSettings& engineSettings() override { return settings; }
    float engineSampleRate() override { return getSampleRate(); }

private:
    std::unique_ptr<APluginEngine> engine;
    EngineSettings settings;
    std::unique_ptr<APluginProgram[]> programs;
    // Hosts read values from whichever thread they like (some from the audio thread) while the
    // editor applies changes on the user-interface thread.
    std::atomic<float> parameterValues[kNumParams] = {};
    // What the last getChunk handed out; the host reads it until its next request.
    std::vector<unsigned char> chunk;
};

// The host's factory: one effect per call, null when creation fails.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
