// What a platform window reports to the frame it shows. Positions are frame coordinates; buttons
// are CButton sets (the button concerned plus the modifier keys held).
#pragma once

#include <cstdint>

#include "CPoint.h"

namespace VSTGUI {

class PlatformWindowClient {
public:
    virtual void platformMouseDown(const CPoint& where, int32_t buttons) = 0;
    virtual void platformMouseUp(const CPoint& where, int32_t buttons) = 0;
    virtual void platformMouseMoved(const CPoint& where, int32_t buttons) = 0;
    virtual void platformWheel(const CPoint& where, float distance, int32_t modifiers) = 0;
    // The window became visible before the frame ever painted it.
    virtual void platformFirstShow() = 0;
    // The window can now be seen, or no longer (see PlatformWindow::isShowing). On becoming
    // visible the client brings the surface up to date; the backend then shows all of it.
    virtual void platformShowingChanged(bool /*showing*/) {}

protected:
    ~PlatformWindowClient() = default;
};

}  // namespace VSTGUI
