#include <string>
#include <vector>

#include "CAPluginClipButton.h"
#include "CAPluginOptionMenu.h"
#include "CAPluginParamDisplay.h"
#include "CAPluginSelector.h"
#include "CAPluginVuMeter.h"
#include "BitmapId.h"
#include "CRadioGroup.h"
#include "ControlTag.h"
#include "EditorFixture.h"
#include "PanelLayout.h"
#include "ScaleOrder.h"

using namespace VSTGUI;

namespace {

CRect rectOf(const Rect& r) { return CRect(r.left, r.top, r.right, r.bottom); }

TEST_F(EditorFixture, RectangleIsTheBackgroundsSizeBeforeAnyOpen) {
    ERect* r = nullptr;
    ASSERT_TRUE(editor->getRect(&r));
    EXPECT_EQ(r->top, 0);
    EXPECT_EQ(r->left, 0);
    EXPECT_EQ(r->bottom, 645);
    EXPECT_EQ(r->right, 157);
    EXPECT_EQ(editor->getFrame(), nullptr);
}

struct ViewCase {
    const char* name;
    std::function<CView*(APluginEditor*)> view;
    CRect rect;
    int32_t tag;     // -1: not a control of the listener
    int32_t bitmap;  // background picture id, -1 none
    float value;
    bool inStrip;
};

TEST_F(EditorFixture, EveryViewAfterOpen) {
    // Non-default values so each initial value is seen to come from the effect.
    plugin->applyParameter(kParamCalibration, 2.0f);
    plugin->applyParameter(kParamOvers, 9.0f);
    plugin->applyParameter(kParamMethod, 1.0f);
    plugin->applyParameter(kParamPeakhold, 1.0f);
    openWindow();
    using namespace PanelLayout;
    auto at = [](int left, int top, int width, int height) { return CRect(left, top, left + width, top + height); };
    auto bar = [&](int m) { return at(kBarLefts[m], kBarTop, kBarWidth, kBarRows); };
    const std::vector<ViewCase> cases = {
        {"calibration selector", [](APluginEditor* e) { return e->getCalibrationSelector(); },
         at(kSelectorLeft, kCalibrationTop, kSelectorWidth, kSelectorHeight), kTagCalibration, kBitmapSelectorFace,
         2.0f, false},
        {"overs selector", [](APluginEditor* e) { return e->getOversSelector(); },
         at(kSelectorLeft, kOversTop, kSelectorWidth, kSelectorHeight), kTagOvers, kBitmapSelectorFace, 9.0f, false},
        {"options menu", [](APluginEditor* e) { return e->getOptionMenu(); }, rectOf(kOptionsMenu), kTagOptionsMenu, -1,
         0.0f, false},
        {"K-mode group", [](APluginEditor* e) { return e->getKModeGroup(); },
         at(kButtonColumn, kKModeTops[0], kButtonWidth, kKModeGroupHeight), kTagKMode, -1, 0.0f, false},
        {"method group", [](APluginEditor* e) { return e->getMethodGroup(); },
         CRect(kButtonColumn, kMethodTops[0], kButtonColumn + kButtonWidth, kMethodGroupBottom), kTagMethod, -1, 1.0f,
         false},
        {"peak-hold button", [](APluginEditor* e) { return e->getPeakHoldButton(); },
         at(kButtonColumn, kPeakHoldTop, kButtonWidth, kButtonHeight), kTagPeakHold, kBitmapPeakHold, 1.0f, false},
        {"clip lamp left", [](APluginEditor* e) { return e->getClipLamp(0); }, rectOf(kClipLamps[0]), kTagClipLampLeft,
         kBitmapClipLamp, 0.0f, false},
        {"clip lamp right", [](APluginEditor* e) { return e->getClipLamp(1); }, rectOf(kClipLamps[1]),
         kTagClipLampRight, kBitmapClipLamp, 0.0f, false},
        {"peak bar left", [](APluginEditor* e) { return e->getBar(0); }, bar(0), -1, -1, 0.0f, false},
        {"peak bar right", [](APluginEditor* e) { return e->getBar(1); }, bar(1), -1, -1, 0.0f, false},
        {"loudness bar left", [](APluginEditor* e) { return e->getBar(2); }, bar(2), -1, -1, 0.0f, false},
        {"loudness bar right", [](APluginEditor* e) { return e->getBar(3); }, bar(3), -1, -1, 0.0f, false},
        {"correlation strip", [](APluginEditor* e) { return e->getCorrelationStrip(); }, rectOf(kCorrelationStrip), -1,
         kBitmapCorrelationDark, 0.0f, false},
        {"correlation LEDs", [](APluginEditor* e) { return e->getCorrelationLeds(); },
         at(0, 0, kCorrelationStrip.width(), kCorrelationFrameHeight), kTagCorrelationLeds, kBitmapCorrelationLeds,
         0.0f, true},
        {"hold peak left", [](APluginEditor* e) { return e->getReadout(0); }, rectOf(kHoldReadouts[0]), -1,
         kHoldReadoutBitmaps[0], 0.0f, false},
        {"hold peak right", [](APluginEditor* e) { return e->getReadout(1); }, rectOf(kHoldReadouts[1]), -1,
         kHoldReadoutBitmaps[1], 0.0f, false},
        {"hold loudness left", [](APluginEditor* e) { return e->getReadout(2); }, rectOf(kHoldReadouts[2]), -1,
         kHoldReadoutBitmaps[2], 0.0f, false},
        {"hold loudness right", [](APluginEditor* e) { return e->getReadout(3); }, rectOf(kHoldReadouts[3]), -1,
         kHoldReadoutBitmaps[3], 0.0f, false},
        {"overs left", [](APluginEditor* e) { return e->getReadout(4); }, rectOf(kOversReadouts[0]), -1,
         kOversReadoutBitmaps[0], 0.0f, false},
        {"overs right", [](APluginEditor* e) { return e->getReadout(5); }, rectOf(kOversReadouts[1]), -1,
         kOversReadoutBitmaps[1], 0.0f, false},
        {"about control", [](APluginEditor* e) { return e->getAboutControl(); }, rectOf(kAboutControl), kTagAbout,
         kBitmapAbout, 0.0f, false},
    };
    CFrame* frame = editor->getFrame();
    // 20 views on the frame, in creation order; the LEDs sit in the strip.
    ASSERT_EQ(frame->getNbViews(), 20);
    int32_t position = 0;
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        CView* view = c.view(editor);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getViewSize(), c.rect);
        EXPECT_EQ(idOf(view->getBackground()), c.bitmap);
        if (c.inStrip) {
            EXPECT_EQ(view->getParentView(), editor->getCorrelationStrip());
        } else {
            EXPECT_EQ(frame->getView(position++), view);
        }
        if (auto* control = dynamic_cast<CControl*>(view)) {
            EXPECT_FLOAT_EQ(control->getValue(), c.value);
            if (c.tag >= 0) {
                EXPECT_EQ(control->getTag(), c.tag);
                EXPECT_EQ(control->getListener(), editor);
            }
        }
    }
    EXPECT_EQ(idOf(frame->getBackground()), kBitmapBackgroundPlain);
    EXPECT_TRUE(frame->getUseOffscreen());
    EXPECT_TRUE(editor->getCorrelationStrip()->getUseOffscreen());
    EXPECT_TRUE(editor->getCorrelationStrip()->getTransparency());
    EXPECT_TRUE(editor->isRefreshRunning());
}

TEST_F(EditorFixture, ControlSettingsAfterOpen) {
    openWindow();
    const std::vector<std::string> calibration = {"Off", "L", "R", "L/R"};
    const std::vector<std::string> overs = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "OS"};
    const std::vector<std::string> menu = {"BP Noise", "-", "Load", "Save", "Help"};
    auto entries = [](COptionMenu* m) {
        std::vector<std::string> v;
        for (int32_t i = 0; i < m->getNbEntries(); ++i) v.emplace_back(m->getEntryText(i));
        return v;
    };
    EXPECT_EQ(entries(editor->getCalibrationSelector()), calibration);
    EXPECT_EQ(entries(editor->getOversSelector()), overs);
    EXPECT_EQ(entries(editor->getOptionMenu()), menu);
    for (CAPluginSelector* s : {editor->getCalibrationSelector(), editor->getOversSelector()}) {
        EXPECT_EQ(s->getStyle(), kCheckStyle);
        EXPECT_EQ(s->getFontColor(), (CColor{204, 204, 204, 255}));
        EXPECT_EQ(s->getBackColor(), kWhiteCColor);
        EXPECT_EQ(s->getFont(), kNormalFontVerySmall);
    }
    EXPECT_EQ(editor->getOptionMenu()->getStyle(), 5633);
    EXPECT_EQ(editor->getOptionMenu()->getFontColor(), kBlackCColor);
    EXPECT_EQ(editor->getKModeGroup()->getCount(), 3);
    EXPECT_EQ(editor->getKModeGroup()->getAdded(), 3);
    EXPECT_EQ(editor->getMethodGroup()->getCount(), 2);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(editor->getBar(k)->getNbLed(), 502);
        EXPECT_EQ(idOf(editor->getBar(k)->getOnBitmap()), kBitmapLitPlain);
        EXPECT_EQ(idOf(editor->getBar(k)->getOffBitmap()), k < 2 ? kBitmapUnlitPeakPlain : kBitmapUnlitLoudnessPlain);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(editor->getReadout(i)->getSplitY(), PanelLayout::kReadoutSplitY);
        EXPECT_EQ(editor->getReadout(i)->getFont(), kNormalFontSmall);
    }
}

struct ScaleCase {
    float kxx;
    ScaleOrder::Scale scale;
};

class ScaleImageTest : public EditorFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleImageTest, OpenInstallsTheScalesImageSet) {
    const ScaleCase& p = GetParam();
    const ScaleBitmaps& c = kScaleBitmaps[p.scale];
    plugin->applyParameter(kParamKxx, p.kxx);
    openWindow();
    EXPECT_EQ(idOf(editor->getFrame()->getBackground()), c.background);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(idOf(editor->getBar(k)->getOnBitmap()), c.lit);
        EXPECT_EQ(idOf(editor->getBar(k)->getOffBitmap()), k < 2 ? c.unlitPeak : c.unlitLoudness);
    }
    EXPECT_FLOAT_EQ(editor->getKModeGroup()->getValue(), p.kxx);
    // A change while open swaps to the plain set and back.
    plugin->applyParameter(kParamKxx, 0.0f);
    EXPECT_EQ(idOf(editor->getFrame()->getBackground()), kBitmapBackgroundPlain);
    plugin->applyParameter(kParamKxx, p.kxx);
    EXPECT_EQ(idOf(editor->getBar(0)->getOnBitmap()), c.lit);
    EXPECT_TRUE(editor->getFrame()->isDirty());
    EXPECT_TRUE(editor->isRefreshRunning());
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleImageTest,
                         ::testing::Values(ScaleCase{1.0f, ScaleOrder::kK20}, ScaleCase{2.0f, ScaleOrder::kK14},
                                           ScaleCase{3.0f, ScaleOrder::kK12}));

TEST_F(EditorFixture, BpNoiseCheckFollowsNoiseType) {
    for (float noise : {1.0f, 0.0f}) {
        plugin->applyParameter(kParamNoiseType, noise);
        openWindow();
        EXPECT_EQ(editor->getOptionMenu()->isCheckEntry(0), noise > 0.5f);
        plugin->applyParameter(kParamNoiseType, 1.0f - noise);
        EXPECT_EQ(editor->getOptionMenu()->isCheckEntry(0), noise < 0.5f);
        editor->close();
    }
}

TEST_F(EditorFixture, NotificationsSetTheirControlOnly) {
    openWindow();
    plugin->applyParameter(kParamCalibration, 3.0f);
    plugin->applyParameter(kParamOvers, 4.0f);
    plugin->applyParameter(kParamMethod, 1.0f);
    plugin->applyParameter(kParamPeakhold, 1.0f);
    EXPECT_FLOAT_EQ(editor->getCalibrationSelector()->getValue(), 3.0f);
    EXPECT_FLOAT_EQ(editor->getOversSelector()->getValue(), 4.0f);
    EXPECT_FLOAT_EQ(editor->getMethodGroup()->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(editor->getPeakHoldButton()->getValue(), 1.0f);
    editor->setParameter(6, 1.0f);  // no such parameter: nothing happens
    editor->setParameter(-1, 1.0f);
    EXPECT_FLOAT_EQ(editor->getCalibrationSelector()->getValue(), 3.0f);
}

TEST_F(EditorFixture, CloseThenOpenRebuildsFromTheEffect) {
    openWindow();
    editor->close();
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_FALSE(editor->isRefreshRunning());
    // Changes while closed reach the effect only; the next open shows them.
    plugin->applyParameter(kParamOvers, 6.0f);
    plugin->applyParameter(kParamKxx, 3.0f);
    plugin->applyParameter(kParamNoiseType, 0.0f);
    EXPECT_FALSE(editor->isRefreshRunning());
    editor->close();  // closing a closed editor only stops the stopped thread
    openWindow();
    EXPECT_FLOAT_EQ(editor->getOversSelector()->getValue(), 6.0f);
    EXPECT_FLOAT_EQ(editor->getKModeGroup()->getValue(), 3.0f);
    EXPECT_FALSE(editor->getOptionMenu()->isCheckEntry(0));
    EXPECT_EQ(idOf(editor->getFrame()->getBackground()), kBitmapBackgroundK12);
}

TEST_F(EditorFixture, SecondOpenReplacesTheWindowAndDestroyingClosesIt) {
    openWindow();
    ASSERT_TRUE(editor->open(nullptr));  // no close in between: one window, nothing leaked
    EXPECT_EQ(editor->getFrame()->getNbViews(), 20);
    EXPECT_TRUE(editor->isRefreshRunning());
    plugin.reset();  // the host destroys the effect with the window still open
}

TEST_F(EditorFixture, ReadoutsStartEmpty) {
    openWindow();
    char text[256];
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(editor->getReadout(i)->getValue(), 0.0f);
    CAPluginParamDisplay::formatLevel(editor->getReadout(0)->getValue(), text);
    EXPECT_STREQ(text, "--");
    CAPluginParamDisplay::formatCount(editor->getReadout(4)->getValue(), text);
    EXPECT_STREQ(text, "");
}

}  // namespace
