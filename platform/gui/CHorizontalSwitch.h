// A switch of several positions drawn from a bitmap of sub-pictures stacked vertically; it shows
// sub-picture round((positions - 1) x value). Clicking across its width picks a position.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class CHorizontalSwitch : public CControl {
public:
    CHorizontalSwitch(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                      CCoord heightOfOneImage, int32_t maxPositions, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0));
    ~CHorizontalSwitch() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;

    // The sub-picture the current value shows, clamped to the pictures there are.
    int32_t getShownImage() const;

protected:
    CPoint offset;
    int32_t subPixmaps = 0;
    CCoord heightOfOneImage = 0;
    int32_t maxPositions = 0;
};

}  // namespace VSTGUI
