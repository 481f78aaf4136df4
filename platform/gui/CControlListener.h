// What a control tells its owner.
#pragma once

#include <cstdint>

namespace VSTGUI {

class CControl;
class CDrawContext;

class CControlListener {
public:
    virtual ~CControlListener();
    // The user changed the control's value.
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
    // A click with shift, control or alt held; non-zero means the listener took it.
    virtual int32_t controlModifierClicked(CDrawContext* context, CControl* control, int32_t button);
};

}  // namespace VSTGUI
