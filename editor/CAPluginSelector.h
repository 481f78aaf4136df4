// A selector face: the left half opens the list of entries, the right half steps through them with
// its upper and lower arrow, and the wheel steps too. Its value is the current entry's index.
#pragma once

#include <cstdint>

#include "COptionMenu.h"

class CAPluginSelector : public VSTGUI::COptionMenu {
public:
    CAPluginSelector(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                     VSTGUI::CBitmap* background, VSTGUI::CBitmap* bgWhenClick, int32_t style);
    ~CAPluginSelector() override;

    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, int32_t buttons = -1) override;
    bool onWheel(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& where, float distance) override;
};
