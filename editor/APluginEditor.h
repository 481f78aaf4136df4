// Stand-in editor: holds the meter readings the engine publishes into and answers the calls the
// effect and the engine make. The windowed editor replaces it.
#pragma once

#include "AEffEditor.h"
#include "AudioEffect.h"
#include "MeterReadings.h"

class APlugin;

class APluginEditor : public AEffEditor {
public:
    explicit APluginEditor(AudioEffect* effect);
    ~APluginEditor() override;

    bool getRect(ERect** rect) override;
    virtual void setParameter(VstInt32 index, float value);

    void setClipLampLeft(float value);
    void setClipLampRight(float value);
    void refreshMeters() {}

    MeterReadings meterReadings;

private:
    ERect rect{0, 0, 645, 157};
};
