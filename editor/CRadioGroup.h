// A column (or row) of exclusive buttons drawn from bitmaps. Its value is the number of the
// lit button, 1 for the first, or 0 when none is lit.
#pragma once

#include <cstdint>
#include <memory>

#include "CControl.h"

class CRadioGroup : public VSTGUI::CControl {
public:
    // allowNone: a click on the lit button puts it out (value 0) instead of doing nothing.
    CRadioGroup(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag, int32_t count,
                int32_t xStep, int32_t yStep, bool allowNone);
    ~CRadioGroup() override;

    void draw(VSTGUI::CDrawContext* context) override;
    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, int32_t buttons = -1) override;

    // The next button's pictures; calls beyond count are ignored. The group does not hold them.
    virtual void addButton(VSTGUI::CBitmap* unlit, VSTGUI::CBitmap* lit);

    int32_t getCount() const { return count; }
    int32_t getAdded() const { return added; }
    // Frame rectangle of button number (1 to count), sized by its unlit picture.
    VSTGUI::CRect buttonRect(int32_t number) const;
    // The button number under where (parent coordinates), 0 for none.
    int32_t buttonAt(const VSTGUI::CPoint& where) const;

private:
    std::unique_ptr<VSTGUI::CBitmap*[]> unlitBitmaps;
    std::unique_ptr<VSTGUI::CBitmap*[]> litBitmaps;
    VSTGUI::CRect origin;
    int32_t count;
    int32_t added = 0;
    bool allowNone;
    int32_t xStep;
    int32_t yStep;
    int32_t current = 0;
};
