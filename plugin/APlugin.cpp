#include "APlugin.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "APluginEditor.h"
#include "APluginEngine.h"
#include "ProgramFile.h"
#include "SaturatedInt.h"

namespace {

constexpr const char* kEffectName = "Tarvelo Meter";
constexpr const char* kVendorName = "Tarvelo Audio Engineering";
constexpr VstInt32 kVendorVersion = 2000;
constexpr const char* kParameterNames[kNumParams] = {"Calibration", "Overs", "Kxx", "Method", "Peakhold", "Noise Type"};

bool validIndex(VstInt32 index) { return index >= 0 && index < kNumParams; }

// The text, cut to fit `bytes` with its terminator.
void copyText(char* dest, const char* text, std::size_t bytes) {
    const void* end = std::memchr(text, 0, bytes - 1);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : bytes - 1;
    std::memcpy(dest, text, length);
    dest[length] = 0;
}

static_assert(kProgramNameSize <= kVstMaxProgNameLen, "a program name must fit the host's buffer");

}  // namespace

APlugin::APlugin(audioMasterCallback master) : AudioEffectX(master, 1, kNumParams) {
    canProcessReplacing(true);
    canDoubleReplacing(false);
    programsAreChunks(true);
    programs = std::make_unique<APluginProgram[]>(1);
    setEditor(new APluginEditor(this));
    engine = std::make_unique<APluginEngine>(static_cast<APluginEditor*>(editor));
    if (programs) setProgram(0);
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(vstFourCC('T', 'V', 'L', 'M'));
    if (engine) engine->reset();
    AudioEffectX::resume();
}

APlugin::~APlugin() {
    programs.reset();
    engine.reset();
}

APluginEditor* APlugin::getPluginEditor() { return static_cast<APluginEditor*>(editor); }

void APlugin::suspend() {
    if (engine) engine->clearReadings();
}

void APlugin::resume() {
    if (engine) engine->reset();
    AudioEffectX::resume();
}

void APlugin::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) noexcept {
    engine->process(inputs, outputs, sampleFrames);
}

void APlugin::applyParameter(VstInt32 index, float value) {
    engine->parameterChanged(index, value);
    if (!validIndex(index)) return;
    programs[curProgram].values[index] = value;
    parameterValues[index].store(value);
    if (editor) static_cast<APluginEditor*>(editor)->setParameter(index, value);
}

float APlugin::getParameter(VstInt32 index) { return validIndex(index) ? parameterValues[index].load() : 0.0f; }

void APlugin::setProgram(VstInt32 program) {
    // Hosts recall from any thread; with the one program the index never changes, so it is never
    // written under a reader.
    if (curProgram != program) curProgram = program;
    for (VstInt32 i = 0; i < kNumParams; ++i) applyParameter(i, programs[curProgram].values[i]);
}

void APlugin::setProgramName(char* name) {
    // Hosts may hand longer texts than the slot holds, not always terminated: read no further than
    // what fits, keep that, always terminated.
    const void* end = std::memchr(name, 0, kProgramNameSize - 1);
    const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - name)
                                   : static_cast<std::size_t>(kProgramNameSize - 1);
    programs[curProgram].storeName(name, length);
}

void APlugin::getProgramName(char* name) {
    char current[kProgramNameSize];
    programs[curProgram].copyName(current);
    if (std::strcmp(current, "Default") == 0)
        std::snprintf(name, kProgramNameBytes, "%.7s %d", current, curProgram + 1);
    else
        copyText(name, current, kProgramNameBytes);
}

bool APlugin::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text) {
    if (index != 0) return false;
    // Within kProgramNameSize, which fits the host's kProgramNameBytes (checked above).
    programs[0].copyName(text);
    return true;
}

void APlugin::getParameterLabel(VstInt32 index, char* label) { getParameterName(index, label); }

void APlugin::getParameterName(VstInt32 index, char* text) {
    if (validIndex(index)) copyText(text, kParameterNames[index], kParamNameBytes);
}

void APlugin::getParameterDisplay(VstInt32 index, char* text) {
    if (!validIndex(index)) return;
    const float value = parameterValues[index].load();
    const int whole = saturatedInt(value);
    switch (index) {
        case kParamCalibration: {
            static constexpr const char* kRouting[] = {"Off", "L", "R", "L/R"};
            if (whole >= 0 && whole <= 3) copyText(text, kRouting[whole], kParamDisplayBytes);
            break;
        }
        case kParamOvers:
            if (whole >= 0 && whole <= 8)
                std::snprintf(text, kParamDisplayBytes, "%d", whole + 1);
            else if (whole == 9)
                copyText(text, "OS", kParamDisplayBytes);
            break;
        default:
            // Host buffers are small; an absurd value must not overrun them.
            std::snprintf(text, kParamDisplayBytes, "%.1f", static_cast<double>(value));
            break;
    }
}

bool APlugin::getEffectName(char* name) {
    copyText(name, kEffectName, kEffectNameBytes);
    return true;
}

bool APlugin::getVendorString(char* text) {
    copyText(text, kVendorName, kVendorBytes);
    return true;
}

bool APlugin::getProductString(char* text) {
    copyText(text, kEffectName, kProductBytes);
    return true;
}

VstInt32 APlugin::getVendorVersion() { return kVendorVersion; }

VstInt32 APlugin::getPlugCategory() { return kPlugCategMastering; }

bool APlugin::canParameterBeAutomated(VstInt32 /*index*/) { return false; }

VstInt32 APlugin::canDo(char* text) {
    // Only the stereo layout: the effect cannot switch to mono, so claiming it would invite a host
    // to hand it fewer channels than it processes.
    static constexpr const char* kYes[] = {"plugAsChannelInsert", "plugAsSend", "2in2out"};
    static constexpr const char* kNo[] = {
        "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
        "offline",       "midiProgramNames", "bypass",           "noRealTime"};
    for (const char* s : kYes)
        if (std::strcmp(text, s) == 0) return 1;
    for (const char* s : kNo)
        if (std::strcmp(text, s) == 0) return -1;
    return 0;
}

// A meter has no tail: 1 tells hosts "none" (0 would mean "unknown").
VstInt32 APlugin::getGetTailSize() { return 1; }

bool APlugin::setProcessPrecision(VstInt32 precision) { return precision == kVstProcessPrecision32; }

VstInt32 APlugin::getChunk(void** data, bool /*isPreset*/) {
    // One program: the bank and the program are the same bytes.
    chunk = ProgramFile::fromEffect(*this).toBytes();
    *data = chunk.data();
    return static_cast<VstInt32>(chunk.size());
}

VstInt32 APlugin::setChunk(void* data, VstInt32 byteSize, bool /*isPreset*/) {
    if (!data || byteSize <= 0) return 0;
    auto program =
        ProgramFile::fromBytes(static_cast<const unsigned char*>(data), static_cast<std::size_t>(byteSize), nullptr);
    if (!program) return 0;
    // A session must never open with calibration noise on the monitors.
    program->values[kParamCalibration] = 0.0f;
    program->applyTo(*this);
    // A program file's empty name keeps the current one; a session restores exactly what it stored.
    if (program->name.empty()) {
        char none[kProgramNameSize] = {};
        setProgramName(none);
    }
    return 1;
}

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    try {
        return new APlugin(audioMaster);
    } catch (...) {
        return nullptr;
    }
}
