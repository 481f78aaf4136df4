#include "AEffGUIEditor.h"

#include "CFrame.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner) : AEffEditor(owner) {
    if (owner) owner->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
    if (frame) {
        frame->forget();
        frame = nullptr;
    }
}

bool AEffGUIEditor::getRect(ERect** ppRect) {
    if (!ppRect) return false;
    *ppRect = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    AEffEditor::open(ptr);
    return true;
}

void AEffGUIEditor::close() { AEffEditor::close(); }

void AEffGUIEditor::idle() {
    if (inIdle || !frame) return;
    inIdle = true;
    frame->idle();
    inIdle = false;
}

void AEffGUIEditor::setParameter(VstInt32, float) {}

void AEffGUIEditor::beginEdit(VstInt32 index) {
    if (effect && index >= 0 && index < effect->getAeffect()->numParams) effect->beginEdit(index);
}

void AEffGUIEditor::endEdit(VstInt32 index) {
    if (effect && index >= 0 && index < effect->getAeffect()->numParams) effect->endEdit(index);
}

void AEffGUIEditor::doIdleStuff() {
    if (inIdleStuff) return;
    inIdleStuff = true;
    idle();
    if (effect) effect->masterIdle();
    inIdleStuff = false;
}
