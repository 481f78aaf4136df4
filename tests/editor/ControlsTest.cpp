// The editor's own controls on a bare headless frame, reporting to a recording listener.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "CAPluginClipButton.h"
#include "CAPluginParamDisplay.h"
#include "CAPluginSelector.h"
#include "CAPluginVuMeter.h"
#include "CRadioGroup.h"
#include "Toolkit.h"
#include "backend/HeadlessWindow.h"

using namespace VSTGUI;

namespace {

struct Recorder : CControlListener {
    void valueChanged(CDrawContext*, CControl* control) override {
        reports.emplace_back(control->getTag(), control->getValue());
    }
    int32_t controlModifierClicked(CDrawContext*, CControl*, int32_t) override { return modifierAnswer; }
    std::vector<std::pair<int32_t, float>> reports;
    int32_t modifierAnswer = 0;
};

class ControlFrame : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 200, 600), nullptr, nullptr);
        window = dynamic_cast<HeadlessWindow*>(frame->getPlatformWindow());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { frame->forget(); }

    CFrame* frame = nullptr;
    HeadlessWindow* window = nullptr;
    Recorder recorder;
};

// --- readout texts -------------------------------------------------------------------------

TEST(ReadoutText, LevelsAndCounts) {
    const struct {
        float value;
        const char* text;
    } levels[] = {{0.0f, "--"},   {1.0f, "0.0"},   {0.0001f, "-80.0"}, {0.00009f, "--"},
                  {0.5f, "-6.0"}, {10.0f, "20.0"}, {-1.0f, "--"},      {std::nanf(""), "--"}};
    char text[CParamDisplay::kTextSize];
    for (const auto& c : levels) {
        CAPluginParamDisplay::formatLevel(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    const struct {
        float value;
        const char* text;
    } counts[] = {{0.0f, ""}, {12.0f, "12"}, {12.9f, "12"}, {9999.0f, "9999"}, {0.9f, ""}, {-3.0f, ""}};
    for (const auto& c : counts) {
        CAPluginParamDisplay::formatCount(c.value, text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

// --- selector ------------------------------------------------------------------------------

class SelectorTest : public ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        face = new CBitmap(29, 23);
        selector = new CAPluginSelector(CRect(121, 507, 150, 530), &recorder, 1, face, nullptr, kCheckStyle);
        for (const char* e : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "OS"}) selector->addEntry(e);
        frame->addView(selector);
    }
    void TearDown() override {
        ControlFrame::TearDown();
        face->forget();
    }
    CBitmap* face = nullptr;
    CAPluginSelector* selector = nullptr;
};

TEST_F(SelectorTest, ArrowHalfStepsAndStopsAtBothEnds) {
    const CPoint up(121 + 20, 507 + 5), down(121 + 20, 507 + 15);
    const struct {
        float start;
        CPoint where;
        int32_t buttons;
        float expected;
    } cases[] = {{2, up, kLButton, 3},   {2, down, kLButton, 1}, {9, up, kLButton, 9},
                 {0, down, kLButton, 0}, {4, up, kRButton, 5},   {4, down, kRButton, 3}};
    for (const auto& c : cases) {
        selector->setValue(c.start);
        recorder.reports.clear();
        window->click(c.where, c.buttons);
        EXPECT_FLOAT_EQ(selector->getValue(), c.expected) << c.start;
        // Reported even when an end leaves the value as it was.
        ASSERT_EQ(recorder.reports.size(), 1u) << c.start;
        EXPECT_FLOAT_EQ(recorder.reports[0].second, c.expected);
        EXPECT_EQ(window->popupCount(), 0);
    }
}

TEST_F(SelectorTest, WheelStepsWithinTheEntriesOnly) {
    selector->setValue(9.0f);
    window->turnWheel(CPoint(130, 515), 1.0f);
    EXPECT_FLOAT_EQ(selector->getValue(), 9.0f);
    EXPECT_TRUE(recorder.reports.empty());
    window->turnWheel(CPoint(130, 515), -1.0f);
    EXPECT_FLOAT_EQ(selector->getValue(), 8.0f);
    ASSERT_EQ(recorder.reports.size(), 1u);
    selector->setMouseEnabled(false);
    window->turnWheel(CPoint(130, 515), -1.0f);
    EXPECT_FLOAT_EQ(selector->getValue(), 8.0f);
}

TEST_F(SelectorTest, ListHalfOpensTheEntriesBelowTheFace) {
    selector->setValue(2.0f);
    window->queuePopupChoice(9);
    window->click(CPoint(125, 515), kLButton);
    ASSERT_EQ(window->popupCount(), 1);
    EXPECT_EQ(window->lastPopup()->getAnchor(), CPoint(121, 530));
    EXPECT_TRUE(window->lastPopup()->isChecked(2));
    EXPECT_FLOAT_EQ(selector->getValue(), 9.0f);
    ASSERT_EQ(recorder.reports.size(), 1u);
    // Closing the list without a choice changes nothing.
    window->queuePopupCancel();
    window->click(CPoint(125, 515), kLButton);
    EXPECT_FLOAT_EQ(selector->getValue(), 9.0f);
    EXPECT_EQ(recorder.reports.size(), 1u);
}

// --- clip lamp -----------------------------------------------------------------------------

class ClipLampTest : public ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        picture = new CBitmap(27, 28);
        lamp = new CAPluginClipButton(CRect(6, 40, 33, 54), &recorder, 9, 14, picture);
        frame->addView(lamp);
        lamp->setValue(1.0f);
    }
    void TearDown() override {
        ControlFrame::TearDown();
        picture->forget();
    }
    CBitmap* picture = nullptr;
    CAPluginClipButton* lamp = nullptr;
};

TEST_F(ClipLampTest, PressAndReleaseInsidePutsItOutOnce) {
    window->scriptPointer(CPoint(12, 46), kLButton);
    window->scriptPointer(CPoint(33, 54), kLButton);  // the edge still counts as inside
    window->pressMouse(CPoint(10, 45), kLButton);
    window->releaseMouse(CPoint(33, 54), kLButton);
    EXPECT_FLOAT_EQ(lamp->getValue(), 0.0f);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.reports[0].second, 0.0f);
}

TEST_F(ClipLampTest, DraggingOffBeforeReleaseKeepsItLitAndTellsNobody) {
    window->scriptPointer(CPoint(15, 47), kLButton);
    window->scriptPointer(CPoint(60, 47), kLButton);
    window->scriptPointer(CPoint(70, 90), kLButton);
    window->pressMouse(CPoint(10, 45), kLButton);
    window->releaseMouse(CPoint(70, 90), kLButton);
    EXPECT_FLOAT_EQ(lamp->getValue(), 1.0f);
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(ClipLampTest, DragOffAndBackStillPutsItOut) {
    window->scriptPointer(CPoint(60, 47), kLButton);
    window->scriptPointer(CPoint(20, 47), kLButton);
    window->pressMouse(CPoint(10, 45), kLButton);
    window->releaseMouse(CPoint(20, 47), kLButton);
    EXPECT_FLOAT_EQ(lamp->getValue(), 0.0f);
    EXPECT_EQ(recorder.reports.size(), 1u);
}

TEST_F(ClipLampTest, OnlyALeftClickOnALitLampNotTakenByTheModifierHandlerPutsItOut) {
    const struct {
        const char* what;
        float start;
        int32_t buttons;
        int32_t modifierAnswer;
        float expected;
    } cases[] = {
        {"left", 1.0f, kLButton, 0, 0.0f},
        {"shift-left, handler declines", 1.0f, kLButton | kShift, 0, 0.0f},
        {"control-left, handler takes it", 1.0f, kLButton | kControl, 1, 1.0f},
        {"plain left, handler would take modifiers", 1.0f, kLButton, 1, 0.0f},
        {"right", 1.0f, kRButton, 0, 1.0f},
        {"middle", 1.0f, kMButton, 0, 1.0f},
        {"left on the dark lamp", 0.0f, kLButton, 0, 0.0f},
    };
    for (const auto& c : cases) {
        lamp->setValue(c.start);
        recorder.modifierAnswer = c.modifierAnswer;
        recorder.reports.clear();
        window->click(CPoint(10, 45), c.buttons);
        EXPECT_FLOAT_EQ(lamp->getValue(), c.expected) << c.what;
        EXPECT_EQ(recorder.reports.size(), c.expected != c.start ? 1u : 0u) << c.what;
    }
}

// --- radio group ---------------------------------------------------------------------------

class RadioGroupTest : public ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        unlit = new CBitmap(25, 16);
        lit = new CBitmap(25, 16);
        lit->getPixels().resize(25, 16, 0xFFFF0000u);  // red
        unlit->getPixels().resize(25, 16, 0xFF404040u);
        kGroup = new CRadioGroup(CRect(122, 168, 147, 288), &recorder, 2, 3, 0, 40, true);
        methodGroup = new CRadioGroup(CRect(122, 327, 147, 447), &recorder, 3, 2, 0, 40, false);
        for (int i = 0; i < 5; ++i) kGroup->addButton(unlit, lit);  // two too many: ignored
        for (int i = 0; i < 2; ++i) methodGroup->addButton(unlit, lit);
        frame->addView(kGroup);
        frame->addView(methodGroup);
    }
    void TearDown() override {
        ControlFrame::TearDown();
        unlit->forget();
        lit->forget();
    }
    std::vector<bool> litButtons() {
        frame->redrawDirty();
        std::vector<bool> v;
        for (int i = 0; i < 3; ++i) v.push_back(window->pixel(130, 168 + 40 * i + 8) == 0xFFFF0000u);
        return v;
    }
    CBitmap* unlit = nullptr;
    CBitmap* lit = nullptr;
    CRadioGroup* kGroup = nullptr;
    CRadioGroup* methodGroup = nullptr;
};

TEST_F(RadioGroupTest, ValueLightsItsButton) {
    EXPECT_EQ(kGroup->getAdded(), 3);
    const struct {
        float value;
        std::vector<bool> lit;
    } cases[] = {{2.9f, {false, true, false}},  {0.0f, {false, false, false}},  {3.0f, {false, false, true}},
                 {4.0f, {false, false, false}}, {-1.0f, {false, false, false}}, {1.0f, {true, false, false}}};
    for (const auto& c : cases) {
        kGroup->setValue(c.value);
        EXPECT_EQ(litButtons(), c.lit) << c.value;
    }
}

TEST_F(RadioGroupTest, ClicksSelectAndTheKGroupCanReturnToNone) {
    const struct {
        bool kModes;
        float start;
        CPoint where;
        int32_t buttons;
        float expected;
        bool reported;
    } cases[] = {
        {true, 0, {130, 215}, kLButton, 2, true},  // K14
        {true, 2, {130, 215}, kLButton, 0, true},  // lit K button: plain scale
        {true, 2, {130, 250}, kLButton, 3, true},   {true, 1, {130, 195}, kLButton, 1, false},  // gap between buttons
        {true, 1, {130, 215}, kRButton, 1, false},  {false, 2, {130, 335}, kLButton, 1, true},  // RMS
        {false, 1, {130, 335}, kLButton, 1, false},  // lit method button stays
    };
    for (const auto& c : cases) {
        CRadioGroup* group = c.kModes ? kGroup : methodGroup;
        group->setValue(c.start);
        recorder.reports.clear();
        window->click(c.where, c.buttons);
        EXPECT_FLOAT_EQ(group->getValue(), c.expected) << c.start << " at " << c.where.v;
        EXPECT_EQ(recorder.reports.size(), c.reported ? 1u : 0u) << c.start << " at " << c.where.v;
    }
}

// --- bar meter -----------------------------------------------------------------------------

class VuMeterTest : public ControlFrame {
protected:
    void SetUp() override {
        ControlFrame::SetUp();
        on = new CBitmap(11, 502);
        off = new CBitmap(11, 502);
        for (int y = 0; y < 502; ++y)
            for (int x = 0; x < 11; ++x) {
                on->getPixels().setPixel(x, y, 0xFF00FF00u | static_cast<uint32_t>(y & 0xFF));
                off->getPixels().setPixel(x, y, 0xFF000100u | static_cast<uint32_t>(y & 0xFF) << 16);
            }
        bar = new CAPluginVuMeter(CRect(38, 80, 49, 582), on, off, 502, kVertical);
        frame->addView(bar);
    }
    void TearDown() override {
        ControlFrame::TearDown();
        on->forget();
        off->forget();
    }
    void paint(int32_t level, int32_t hold) {
        bar->levelPosition = level;
        bar->holdPosition = hold;
        CDrawContext* context = frame->createDrawContext();
        bar->drawLevels(context);
        context->forget();
    }
    // 'L' lit row, 'U' unlit row, '?' other.
    char row(int32_t y) {
        const uint32_t p = window->pixel(40, 80 + y);
        if (p == on->getPixels().pixel(2, y)) return 'L';
        if (p == off->getPixels().pixel(2, y)) return 'U';
        return '?';
    }
    CBitmap* on = nullptr;
    CBitmap* off = nullptr;
    CAPluginVuMeter* bar = nullptr;
};

TEST_F(VuMeterTest, LevelAndHoldMarker) {
    paint(100, 300);
    EXPECT_EQ(row(401), 'U');
    EXPECT_EQ(row(402), 'L');
    EXPECT_EQ(row(501), 'L');
    // Marker: rows 200..202, lowest row 202 = the top row a bar of 300 would light (502 - 300).
    EXPECT_EQ(row(199), 'U');
    EXPECT_EQ(row(200), 'L');
    EXPECT_EQ(row(202), 'L');
    EXPECT_EQ(row(203), 'U');

    paint(0, 300);  // nothing lit, no marker
    EXPECT_EQ(row(501), 'U');
    EXPECT_EQ(row(201), 'U');

    paint(502, 0);  // all lit
    EXPECT_EQ(row(0), 'L');

    paint(10, 0);  // marker at the two bottom rows
    EXPECT_EQ(row(491), 'U');
    EXPECT_EQ(row(500), 'L');

    paint(10, 502);  // only the marker's bottom row is inside, at the top
    EXPECT_EQ(row(0), 'L');
    EXPECT_EQ(row(1), 'U');
    EXPECT_FALSE(bar->isDirty());

    paint(900, 0);  // positions beyond either end are held to the bar
    EXPECT_EQ(row(0), 'L');
    paint(-7, 300);
    EXPECT_EQ(row(501), 'U');
    EXPECT_EQ(row(201), 'U');
}

TEST_F(VuMeterTest, NothingPaintedWhileAModalViewShowsAndTheToolkitNeverPaintsIt) {
    paint(0, 0);
    auto* cover = new CView(CRect(0, 0, 200, 600));
    ASSERT_TRUE(frame->setModalView(cover));
    cover->forget();
    paint(400, 0);
    EXPECT_EQ(bar->levelPosition.load(), 400);
    frame->setModalView(nullptr);
    frame->redrawDirty();
    EXPECT_NE(row(300), 'L');  // the frame's own redraw leaves the bar alone
    paint(400, 0);
    EXPECT_EQ(row(300), 'L');
}

TEST_F(VuMeterTest, NewPicturesAreHeldAndUsedFromTheNextPaint) {
    auto* other = new CBitmap(11, 502);
    const int32_t before = other->getNbReference();
    bar->setOnOffBitmaps(other, off);
    EXPECT_EQ(other->getNbReference(), before + 1);
    EXPECT_EQ(bar->getOnBitmap(), other);
    bar->setOnOffBitmaps(on, off);
    EXPECT_EQ(other->getNbReference(), before);
    other->forget();
}

}  // namespace
