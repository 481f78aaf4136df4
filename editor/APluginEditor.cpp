#include "APluginEditor.h"

APluginEditor::APluginEditor(AudioEffect* owner) : AEffEditor(owner) {
    if (owner) owner->setEditor(this);
    meterReadings.clear();
}

APluginEditor::~APluginEditor() = default;

bool APluginEditor::getRect(ERect** r) {
    *r = &rect;
    return true;
}

void APluginEditor::setParameter(VstInt32, float) {}
void APluginEditor::setClipLampLeft(float) {}
void APluginEditor::setClipLampRight(float) {}
