#include "AEffEditor.h"

AEffEditor::AEffEditor(AudioEffect* owner) : effect(owner) {}

AEffEditor::~AEffEditor() = default;

bool AEffEditor::getRect(ERect** rect) {
    if (rect) *rect = nullptr;
    return false;
}

bool AEffEditor::open(void* /*ptr*/) { return false; }

void AEffEditor::close() {}
