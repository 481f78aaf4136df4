// A clip lamp the user can put out: a click on a lit lamp darkens it; a dark lamp ignores clicks.
#pragma once

#include <cstdint>

#include "CMovieButton.h"

class CAPluginClipButton : public VSTGUI::CMovieButton {
public:
    CAPluginClipButton(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                       VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
                       const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    ~CAPluginClipButton() override;

    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, int32_t buttons = -1) override;

private:
    // Edges count as inside, so a release on the lamp's border still puts it out.
    bool touches(const VSTGUI::CPoint& where) const;
};
