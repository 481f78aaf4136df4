// Drawing onto a pixel surface: the frame's window or an offscreen picture. Coordinates are the
// context's own, i.e. shifted by the offset a container sets while it draws its children. A
// window context takes the window's lock around each write and shows what it drew on release.
// Window contexts handed out by the frame draw beneath its modal view: while one is shown, their
// writes that would touch it are left out (tested under the lock, so a thread drawing bars cannot
// cover a picture the frame has just shown).
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CFont.h"
#include "CRect.h"
#include "CReferenceCounter.h"

namespace VSTGUI {

class CFrame;
class PixelSurface;
class PlatformWindow;

enum CDrawStyle : int32_t { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };

enum CHoriTxtAlign : int32_t { kLeftText = 0, kCenterText, kRightText };

// Mouse buttons and modifier keys as one set.
enum CButton : int32_t {
    kLButton = 1 << 0,
    kMButton = 1 << 1,
    kRButton = 1 << 2,
    kShift = 1 << 3,
    kControl = 1 << 4,
    kAlt = 1 << 5
};

class CDrawContext : public CReferenceCounter {
public:
    // A context on the frame's window (the frame's createDrawContext makes these).
    CDrawContext(CFrame* frame, PlatformWindow* window);
    ~CDrawContext() override;

    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    void drawLine(const CPoint& start, const CPoint& end);
    void getLoc(CPoint& where) const { where = penLocation; }

    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect);
    void drawPoint(const CPoint& point, CColor color);

    // One line in rect, vertically centred; opaque fills rect with the fill colour first.
    void drawString(const char* string, const CRect& rect, bool opaque = false, CHoriTxtAlign hAlign = kCenterText);
    int32_t getStringWidth(const char* string);

    void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return lineWidth; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setFillColor(const CColor& color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    void setFontColor(const CColor& color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }
    // size 0 takes the font's own size.
    void setFont(CFont fontID, int32_t size = 0, int32_t style = 0);
    CFont getFont() const { return font; }
    int32_t getFontSize() const { return fontSize; }

    // Clip rectangles are in the context's coordinates and never reach outside the surface.
    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();

    // Where context coordinate (0, 0) lies on the surface.
    void setOffset(const CPoint& offset);
    const CPoint& getOffset() const { return offset; }

    // Live state of the pointer: buttons and modifier keys, and position in context coordinates.
    int32_t getMouseButtons();
    void getMouseLocation(CPoint& point);

    CFrame* getFrame() const { return frame; }

    // Toolkit internals: the surface drawn into, and bulk operations on it.
    PixelSurface* getSurface() const { return surface; }
    PlatformWindow* getWindow() const { return window; }
    // Copies the rect-sized region of source at sourceOffset onto rect (context coordinates).
    void drawSurface(const PixelSurface& source, const CRect& rect, const CPoint& sourceOffset, bool blend = false,
                     const uint32_t* keyRgb = nullptr);
    // Reads the rect-sized region at rect (context coordinates) into target at its origin.
    void readSurface(PixelSurface& target, const CRect& rect);
    // Shows on screen what this context drew into a window since the last flush.
    void flush();

protected:
    // An offscreen context (COffscreenContext).
    CDrawContext(CFrame* frame, PixelSurface* surface);

    // Surface rectangle of a context rectangle, clipped to the clip rectangle.
    CRect toSurface(const CRect& rect) const;
    void lineSegment(const CPoint& from, const CPoint& to);
    void damage(const CRect& surfaceRect);
    // Whether a write to surfaceRect must give way to the frame's modal view. Call under the lock.
    bool coveredByModal(const CRect& surfaceRect) const;

    CFrame* frame = nullptr;
    PlatformWindow* window = nullptr;
    PixelSurface* surface = nullptr;

    CPoint offset;
    CRect clipRect;  // surface coordinates
    CPoint penLocation;
    CCoord lineWidth = 1;
    CColor frameColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor fontColor = kWhiteCColor;
    CFont font = kNormalFont;
    int32_t fontSize = 12;
    // What was drawn since the last flush, in surface coordinates (window contexts only): a few
    // separate areas, so that far-apart changes (the four bars) are not sent as the one rectangle
    // around them all.
    static constexpr int32_t kDamageAreas = 8;
    CRect damaged[kDamageAreas];
    int32_t damagedCount = 0;
    bool beneathModal = false;  // set by CFrame for the contexts it hands out

    friend class CFrame;
};

}  // namespace VSTGUI
