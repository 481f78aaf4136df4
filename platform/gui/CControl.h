// A view with a float value, a tag and a listener. A control is dirty until its value is drawn.
#pragma once

#include <atomic>
#include <cstdint>

#include "CView.h"

namespace VSTGUI {

class CControlListener;

// Style bits of the controls.
enum CControlStyle : int32_t {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kShadowText = 1 << 2,
    kPopupStyle = 1 << 9,
    kCheckStyle = 1 << 10,
    kMultipleCheckStyle = kCheckStyle + 1,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kNoFrame = 1 << 14
};

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0, CBitmap* background = nullptr);
    ~CControl() override;

    // The default draws the background bitmap from its top-left corner.
    void draw(CDrawContext* context) override;

    virtual void setValue(float val) { value = val; }
    virtual float getValue() const { return value; }

    virtual void setTag(int32_t val) { tag = val; }
    int32_t getTag() const { return tag; }
    virtual void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }

    // Tell the host an edit of this control's parameter begins or ends (through the editor).
    virtual void beginEdit();
    virtual void endEdit();

    bool isDirty() const override;
    void setDirty(bool val = true) override;

    // Lets the frame pump events and paint while a control tracks the mouse.
    void doIdleStuff();

protected:
    CControlListener* listener = nullptr;
    int32_t tag = 0;
    std::atomic<float> value{0.0f};
    std::atomic<float> oldValue{-1.0f};  // the value last drawn
};

}  // namespace VSTGUI
