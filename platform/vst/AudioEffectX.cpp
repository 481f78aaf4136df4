#include "AudioEffectX.h"


#include "AEffEditor.h"
#include "SaturatedInt.h"

AudioEffectX::AudioEffectX(audioMasterCallback master, VstInt32 programs, VstInt32 params)
    : AudioEffect(master, programs, params) {}

AudioEffectX::~AudioEffectX() = default;

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
        case effGetProgramNameIndexed:
            return text && getProgramNameIndexed(static_cast<VstInt32>(value), index, text) ? 1 : 0;
        case effGetPlugCategory: return getPlugCategory();
        case effGetEffectName: return text && getEffectName(text) ? 1 : 0;
        case effGetVendorString: return text && getVendorString(text) ? 1 : 0;
        case effGetProductString: return text && getProductString(text) ? 1 : 0;
        case effGetVendorVersion: return getVendorVersion();
        case effCanDo: return text ? canDo(text) : 0;
        case effGetTailSize: return getGetTailSize();
        case effGetVstVersion: return getVstVersion();
        case effSetProcessPrecision: return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;
        case effSetBypass: return setBypass(value != 0) ? 1 : 0;
        case effStartProcess: return startProcess();
        case effStopProcess: return stopProcess();
        case effEditKeyDown:
            if (editor) return editor->onKeyDown(index, static_cast<VstInt32>(value), saturatedInt(opt)) ? 1 : 0;
            return 0;
        case effEditKeyUp:
            if (editor) return editor->onKeyUp(index, static_cast<VstInt32>(value), saturatedInt(opt)) ? 1 : 0;
            return 0;
        default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
