// Placeholder: passes audio through until the measuring engine lands.
#include "APluginEngine.h"

#include <cstring>

APluginEngine::APluginEngine(APluginEditor*) {}
APluginEngine::~APluginEngine() = default;

void APluginEngine::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (sampleFrames <= 0 || !inputs || !outputs) return;
    for (int c = 0; c < 2; ++c)
        if (inputs[c] && outputs[c] && inputs[c] != outputs[c])
            std::memmove(outputs[c], inputs[c], sizeof(float) * static_cast<size_t>(sampleFrames));
}
void APluginEngine::parameterChanged(VstInt32, float) {}
void APluginEngine::reset() {}
void APluginEngine::clearMeasurements() {}
void APluginEngine::clearOversCounters() {}
void APluginEngine::clearReadings() {}
void APluginEngine::setClock(Clock) {}
