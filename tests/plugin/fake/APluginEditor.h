// Recording stand-in for the editor.
#pragma once

#include "AEffEditor.h"
#include "CallLog.h"

#include <string>

class APluginEditor : public AEffEditor {
public:
    explicit APluginEditor(AudioEffect* owner) : AEffEditor(owner) { callLog().push_back("editor made"); }
    ~APluginEditor() override { callLog().push_back("editor destroyed"); }
    void setParameter(int index, float value) {
        callLog().push_back("editor " + std::to_string(index) + "=" + valueText(value));
    }
    bool onKeyDown(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) override {
        callLog().push_back("key down " + std::to_string(character) + "," + std::to_string(virtualKey) + "," +
                            std::to_string(modifiers));
        return false;
    }
    bool onKeyUp(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) override {
        callLog().push_back("key up " + std::to_string(character) + "," + std::to_string(virtualKey) + "," +
                            std::to_string(modifiers));
        return false;
    }
};
