// A numeric readout of the editor: a held level in dB or an overs count. A left click clears the
// statistics it shows: the overs counts above splitY, all maxima below it.
#pragma once

#include <cstdint>

#include "CParamDisplay.h"

class APluginEditor;

class CAPluginParamDisplay : public VSTGUI::CParamDisplay {
public:
    CAPluginParamDisplay(const VSTGUI::CRect& size, VSTGUI::CBitmap* background, int32_t style, int32_t splitY,
                         APluginEditor* editor);
    ~CAPluginParamDisplay() override;

    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, int32_t buttons = -1) override;

    // A level relative to the reference as dB with one decimal; "--" below -80 dB.
    static void formatLevel(float value, char* text);
    // A count as a whole number; empty for none.
    static void formatCount(float value, char* text);

    int32_t getSplitY() const { return splitY; }

private:
    APluginEditor* editor;
    int32_t splitY;
};
