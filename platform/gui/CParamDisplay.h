// A control that shows its value as text: the background bitmap (or the back colour with a frame),
// then the converted text on one line. Defaults: kNormalFont, white text on black, centred.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CControl.h"
#include "CDrawContext.h"
#include "CFont.h"

namespace VSTGUI {

class CParamDisplay : public CControl {
public:
    static constexpr int32_t kTextSize = 256;

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    ~CParamDisplay() override;

    void draw(CDrawContext* context) override;

    virtual void setFont(CFont fontID);
    CFont getFont() const { return fontID; }
    virtual void setFontColor(CColor color);
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color);
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    virtual void setShadowColor(CColor color);
    CColor getShadowColor() const { return shadowColor; }
    virtual void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    virtual void setTxtFace(CTxtFace face) { txtFace = face; }
    // Draws the back colour behind the text (off by default).
    virtual void setTextTransparency(bool transparent);
    bool getTextTransparency() const { return textTransparent; }

    // The text shown for a value; the default prints it with two decimals. The buffer holds
    // kTextSize characters.
    virtual void setStringConvert(void (*convert)(float value, char* string));
    virtual void setStringConvert(void (*convert)(float value, char* string, void* userData), void* userData);

    virtual void setStyle(int32_t val);
    int32_t getStyle() const { return style; }

protected:
    // Background (newBack instead of the own one when given), then the text.
    void drawText(CDrawContext* context, const char* string, CBitmap* newBack = nullptr);
    void convertValue(char* string) const;

    void (*stringConvert)(float value, char* string) = nullptr;
    void (*stringConvert2)(float value, char* string, void* userData) = nullptr;
    void* userData = nullptr;

    CHoriTxtAlign horiTxtAlign = kCenterText;
    int32_t style = 0;
    CFont fontID = kNormalFont;
    CTxtFace txtFace = kNormalFace;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kRedCColor;
    bool textTransparent = true;
};

}  // namespace VSTGUI
