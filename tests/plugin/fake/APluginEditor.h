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
};
