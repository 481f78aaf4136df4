// Recording stand-in for the meter engine.
#pragma once

#include "CallLog.h"

#include <string>

class APluginEditor;

class APluginEngine {
public:
    explicit APluginEngine(APluginEditor*) { callLog().push_back("engine made"); }
    ~APluginEngine() { callLog().push_back("engine destroyed"); }
    void parameterChanged(int index, float value) {
        callLog().push_back("engine " + std::to_string(index) + "=" + valueText(value));
    }
    void reset() { callLog().push_back("engine reset"); }
    void clearReadings() { callLog().push_back("engine clearReadings"); }
    void process(float**, float**, int frames) { callLog().push_back("engine process " + std::to_string(frames)); }
};
