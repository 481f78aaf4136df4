// A two-state button drawn from a bitmap of two pictures stacked vertically: value 0 shows the
// first, any other value the second. A left click toggles it and reports the new value.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class CMovieButton : public CControl {
public:
    CMovieButton(const CRect& size, CControlListener* listener, int32_t tag, CCoord heightOfOneImage,
                 CBitmap* background, const CPoint& offset = CPoint(0, 0));
    ~CMovieButton() override;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;

    virtual void setHeightOfOneImage(CCoord height) { heightOfOneImage = height; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }

protected:
    CPoint offset;
    CCoord heightOfOneImage = 0;
    float buttonState = 0.0f;
};

}  // namespace VSTGUI
