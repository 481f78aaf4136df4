// The module's only exported entries: VSTPluginMain, and the same function under the name main
// for hosts of the 2.3 era.
#include "APlugin.h"

#if defined(_WIN32)
#define TVLM_EXPORT extern "C" __declspec(dllexport)
#else
#define TVLM_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// cdecl on Windows whatever the compiler's default, as hosts call it.
TVLM_EXPORT AEffect* TVLM_VST_CALL VSTPluginMain(audioMasterCallback audioMaster);

AEffect* TVLM_VST_CALL VSTPluginMain(audioMasterCallback audioMaster) {
    if (!audioMaster) return nullptr;
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    AudioEffect* effect = createEffectInstance(audioMaster);
    return effect ? effect->getAeffect() : nullptr;
}

// A function cannot be called main in C++; on ELF the assembler name gives the same entry that
// name, on Windows the module definition file exports VSTPluginMain a second time as main.
#if !defined(_WIN32)
TVLM_EXPORT AEffect* mainEntry(audioMasterCallback audioMaster) __asm__("main");
AEffect* mainEntry(audioMasterCallback audioMaster) { return VSTPluginMain(audioMaster); }
#endif
