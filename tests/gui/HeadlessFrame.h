// A headless frame for the tests, with the views they use to watch what the toolkit does.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "CBitmap.h"
#include "CControl.h"
#include "CControlListener.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "backend/HeadlessWindow.h"

namespace tvlm_test {

// Fills itself with one colour and records what reaches it.
class ProbeView : public VSTGUI::CView {
public:
    ProbeView(const VSTGUI::CRect& viewSize, VSTGUI::CColor fill) : CView(viewSize), colour(fill) {}

    void draw(VSTGUI::CDrawContext* context) override {
        ++draws;
        context->setFillColor(colour);
        context->fillRect(size);
        setDirty(false);
    }
    void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, int32_t buttons) override {
        clicks.push_back(where);
        clickButtons.push_back(buttons);
        liveButtons = context ? context->getMouseButtons() : -1;
        getMouseLocation(context, located);
    }
    bool onWheel(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& where, float distance) override {
        wheelAt = where;
        wheel += distance;
        wheelButtons = context ? context->getMouseButtons() : -1;
        return takesWheel;
    }

    VSTGUI::CColor colour;
    int draws = 0;
    std::vector<VSTGUI::CPoint> clicks;
    std::vector<int32_t> clickButtons;
    int32_t liveButtons = 0;
    VSTGUI::CPoint located;
    VSTGUI::CPoint wheelAt;
    float wheel = 0.0f;
    int32_t wheelButtons = 0;
    bool takesWheel = true;
};

class RecordingListener : public VSTGUI::CControlListener {
public:
    void valueChanged(VSTGUI::CDrawContext*, VSTGUI::CControl* control) override {
        values.push_back(control->getValue());
        tags.push_back(control->getTag());
    }
    int32_t controlModifierClicked(VSTGUI::CDrawContext*, VSTGUI::CControl*, int32_t button) override {
        modifierClicks.push_back(button);
        return takeModifierClicks;
    }
    std::vector<float> values;
    std::vector<int32_t> tags;
    std::vector<int32_t> modifierClicks;
    int32_t takeModifierClicks = 0;
};

class HeadlessFrame : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 48;

    HeadlessFrame() {
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, kWidth, kHeight), nullptr, nullptr);
        window = dynamic_cast<VSTGUI::HeadlessWindow*>(frame->getPlatformWindow());
    }
    ~HeadlessFrame() override {
        if (frame) frame->forget();
    }
    uint32_t pixel(int32_t x, int32_t y) { return window->pixel(x, y); }

    VSTGUI::CFrame* frame = nullptr;
    VSTGUI::HeadlessWindow* window = nullptr;
};

}  // namespace tvlm_test
