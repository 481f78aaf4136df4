#include "CParamDisplay.h"

#include <cstdio>

#include "CBitmap.h"

namespace VSTGUI {

CParamDisplay::CParamDisplay(const CRect& displaySize, CBitmap* background, int32_t displayStyle)
    : CControl(displaySize, nullptr, 0, background), style(displayStyle) {
    if (style & kNoDrawStyle) setDirty(false);
}

CParamDisplay::~CParamDisplay() = default;

void CParamDisplay::convertValue(char* string) const {
    string[0] = 0;
    if (stringConvert2)
        stringConvert2(value, string, userData);
    else if (stringConvert)
        stringConvert(value, string);
    else
        std::snprintf(string, kTextSize, "%2.2f", static_cast<double>(value.load()));
    string[kTextSize - 1] = 0;
}

void CParamDisplay::draw(CDrawContext* context) {
    char string[kTextSize];
    convertValue(string);
    drawText(context, string);
    setDirty(false);
}

void CParamDisplay::drawText(CDrawContext* context, const char* string, CBitmap* newBack) {
    if (!context || (style & kNoDrawStyle)) return;
    CBitmap* back = newBack ? newBack : pBackground;
    if (back) {
        back->draw(context, size, CPoint(0, 0));
    } else if (!transparencyEnabled) {
        context->setFillColor(backColor);
        context->fillRect(size);
        if (!(style & kNoFrame)) {
            context->setFrameColor(frameColor);
            context->drawRect(size);
        }
    }
    if ((style & kNoTextStyle) || !string || !string[0]) return;
    context->setFont(fontID, 0, txtFace);
    if (!textTransparent) {
        context->setFillColor(backColor);
        context->fillRect(size);
    }
    if (style & kShadowText) {
        CRect shadow = size;
        shadow.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawString(string, shadow, false, horiTxtAlign);
    }
    context->setFontColor(fontColor);
    context->drawString(string, size, false, horiTxtAlign);
}

void CParamDisplay::setFont(CFont font) {
    fontID = font;
    setDirty();
}

void CParamDisplay::setFontColor(CColor color) {
    fontColor = color;
    setDirty();
}

void CParamDisplay::setBackColor(CColor color) {
    backColor = color;
    setDirty();
}

void CParamDisplay::setFrameColor(CColor color) {
    frameColor = color;
    setDirty();
}

void CParamDisplay::setShadowColor(CColor color) {
    shadowColor = color;
    setDirty();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align) {
    horiTxtAlign = align;
    setDirty();
}

void CParamDisplay::setTextTransparency(bool transparent) {
    textTransparent = transparent;
    setDirty();
}

void CParamDisplay::setStringConvert(void (*convert)(float, char*)) {
    stringConvert = convert;
    stringConvert2 = nullptr;
    setDirty();
}

void CParamDisplay::setStringConvert(void (*convert)(float, char*, void*), void* data) {
    stringConvert2 = convert;
    userData = data;
    stringConvert = nullptr;
    setDirty();
}

void CParamDisplay::setStyle(int32_t val) {
    style = val;
    setDirty();
}

}  // namespace VSTGUI
