// Editor base for toolkit-drawn editors: registers itself with the effect, keeps the editor
// rectangle and the frame, and drives the frame from the host's idle.
#pragma once

#include "AEffEditor.h"
#include "AudioEffect.h"
#include "VstAbi.h"

namespace VSTGUI {
class CFrame;
}

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    // Releases a frame the derived editor left open.
    ~AEffGUIEditor() override;

    bool getRect(ERect** ppRect) override;
    // Keeps the parent window; the derived editor builds the frame.
    bool open(void* ptr) override;
    void close() override;
    // Lets the frame redraw changed views and handle its events, unless already inside this idle.
    void idle() override;

    virtual void setParameter(VstInt32 index, float value);
    // Tell the host a control edit begins or ends; indices that are no parameter are ignored.
    virtual void beginEdit(VstInt32 index);
    virtual void endEdit(VstInt32 index);
    // Idle work while a control runs a modal loop.
    virtual void doIdleStuff();
    // The frame's window can no longer be seen (unmapped or fully covered), or can be again; on
    // showing, anything drawn outside the frame's own repaints must be brought up to date before
    // the window's picture goes out. UI thread.
    virtual void windowShowingChanged(bool /*showing*/) {}

    VSTGUI::CFrame* getFrame() const { return frame; }

protected:
    ERect rect{0, 0, 0, 0};
    VSTGUI::CFrame* frame = nullptr;

private:
    bool inIdle = false;
    bool inIdleStuff = false;
};
