#include <gtest/gtest.h>

#include <vector>

#include "AEffGUIEditor.h"
#include "CHorizontalSwitch.h"
#include "CMovieButton.h"
#include "COffscreenContext.h"
#include "CParamDisplay.h"
#include "CVuMeter.h"
#include "HeadlessFrame.h"
#include "TestBitmaps.h"

using namespace VSTGUI;
using tvlm_test::gradient;

namespace {

CBitmap* bitmapOf(const PixelSurface& picture) {
    const auto file = tvlm_test::makeBmp(picture);
    return new CBitmap(file.data(), file.size());
}

// Two stacked pictures of h rows: the first all colour a, the second all colour b.
PixelSurface stacked(int32_t w, int32_t h, const std::vector<uint32_t>& colours) {
    PixelSurface s(w, h * static_cast<int32_t>(colours.size()));
    for (std::size_t k = 0; k < colours.size(); ++k)
        s.fillRect(CRect(0, h * static_cast<int32_t>(k), w, h * static_cast<int32_t>(k + 1)),
                   CColor::fromArgb(colours[k]), s.bounds());
    return s;
}

class Controls : public tvlm_test::HeadlessFrame {
protected:
    tvlm_test::RecordingListener listener;
};

}  // namespace

TEST_F(Controls, MovieButtonShowsFirstPictureAtZeroElseTheSecond) {
    CBitmap* bitmap = bitmapOf(stacked(6, 4, {0xFF111111u, 0xFF222222u}));
    auto* button = new CMovieButton(CRect(2, 2, 8, 6), &listener, 4, 4, bitmap, CPoint(0, 0));
    bitmap->forget();
    frame->addView(button);
    const float values[] = {0.0f, 1.0f, 0.5f, -1.0f, 0.0f};
    for (float v : values) {
        button->setValue(v);
        frame->idle();
        EXPECT_EQ(pixel(4, 4), v == 0.0f ? 0xFF111111u : 0xFF222222u) << v;
    }
}

TEST_F(Controls, MovieButtonLeftClickTogglesAndReports) {
    CBitmap* bitmap = bitmapOf(stacked(6, 4, {0xFF111111u, 0xFF222222u}));
    auto* button = new CMovieButton(CRect(2, 2, 8, 6), &listener, 4, 4, bitmap);
    bitmap->forget();
    frame->addView(button);
    window->click(CPoint(4, 4));
    EXPECT_FLOAT_EQ(button->getValue(), 1.0f);
    window->click(CPoint(4, 4));
    EXPECT_FLOAT_EQ(button->getValue(), 0.0f);
    EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f}));

    window->click(CPoint(4, 4), kRButton);
    EXPECT_FLOAT_EQ(button->getValue(), 0.0f) << "right click does nothing";

    // Dragged off before the release: back to where it was. The loop applies a position one pass
    // after reading it, so the pointer rests outside for two passes.
    window->scriptPointer(CPoint(30, 30), kLButton);
    window->scriptPointer(CPoint(30, 30), kLButton);
    window->pressMouse(CPoint(4, 4), kLButton);
    window->releaseMouse(CPoint(30, 30), kLButton);
    EXPECT_FLOAT_EQ(button->getValue(), 0.0f);

    // Released before the press was handled: toggles at once.
    window->pressMouse(CPoint(4, 4), kLButton, false);
    EXPECT_FLOAT_EQ(button->getValue(), 1.0f);

    listener.takeModifierClicks = 1;
    window->click(CPoint(4, 4), kLButton | kShift);
    EXPECT_FLOAT_EQ(button->getValue(), 1.0f) << "the listener took the modifier click";
    EXPECT_EQ(listener.modifierClicks, std::vector<int32_t>{kLButton | kShift});
}

namespace {

struct SwitchCase {
    float value;
    int32_t image;
};

class SwitchImages : public tvlm_test::HeadlessFrame, public ::testing::WithParamInterface<SwitchCase> {};

}  // namespace

TEST_P(SwitchImages, ShowsRoundedPositionOfTheValue) {
    std::vector<uint32_t> colours;
    for (uint32_t k = 0; k < 13; ++k) colours.push_back(0xFF000000u | (k * 16u + 8u));
    CBitmap* bitmap = bitmapOf(stacked(14, 3, colours));
    auto* leds = new CHorizontalSwitch(CRect(0, 0, 14, 3), nullptr, 11, 13, 3, 13, bitmap);
    bitmap->forget();
    frame->addView(leds);
    leds->setValue(GetParam().value);
    EXPECT_EQ(leds->getShownImage(), GetParam().image);
    frame->idle();
    EXPECT_EQ(pixel(7, 1), colours[static_cast<std::size_t>(GetParam().image)]);
}

INSTANTIATE_TEST_SUITE_P(Positions, SwitchImages,
                         ::testing::Values(SwitchCase{0.0f, 0}, SwitchCase{6.0f / 12.0f, 6}, SwitchCase{1.0f, 12},
                                           SwitchCase{0.54f, 6}, SwitchCase{0.55f, 7}, SwitchCase{11.0f / 12.0f, 11},
                                           SwitchCase{2.0f, 12}, SwitchCase{-1.0f, 0}));

TEST_F(Controls, HorizontalSwitchClickPicksThePositionAcrossItsWidth) {
    CBitmap* bitmap = bitmapOf(stacked(40, 2, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u, 0xFF000005u}));
    auto* sw = new CHorizontalSwitch(CRect(10, 10, 50, 12), &listener, 1, 5, 2, 5, bitmap);
    bitmap->forget();
    frame->addView(sw);
    window->click(CPoint(10, 11));
    EXPECT_FLOAT_EQ(sw->getValue(), 0.0f);
    window->click(CPoint(49, 11));
    EXPECT_FLOAT_EQ(sw->getValue(), 1.0f);
    window->click(CPoint(30, 11));  // x 20 of 40: position 2 of 0..4
    EXPECT_FLOAT_EQ(sw->getValue(), 0.5f);
    EXPECT_EQ(listener.values.back(), 0.5f);
}

namespace {

class ProbeMeter : public CVuMeter {
public:
    using CVuMeter::CVuMeter;
    COffscreenContext* offscreen() const { return pOScreen; }
    CRect on() const { return rectOn; }
    CRect off() const { return rectOff; }
};

}  // namespace

TEST_F(Controls, VuMeterOffscreenLivesFromAttachedToRemovedAndBitmapsAreHeld) {
    CBitmap* on = bitmapOf(stacked(3, 10, {0xFF00FF00u}));
    CBitmap* off = bitmapOf(stacked(3, 10, {0xFF003300u}));
    auto* meter = new ProbeMeter(CRect(20, 5, 23, 15), on, off, 10, kVertical);
    EXPECT_EQ(on->getNbReference(), 2);
    EXPECT_EQ(off->getNbReference(), 2);
    meter->setUseOffscreen(true);
    EXPECT_EQ(meter->offscreen(), nullptr);
    meter->remember();
    frame->addView(meter);
    ASSERT_NE(meter->offscreen(), nullptr);
    EXPECT_EQ(meter->offscreen()->getWidth(), 3);
    EXPECT_EQ(meter->offscreen()->getHeight(), 10);
    EXPECT_EQ(meter->offscreen()->getPixels().pixel(1, 1), 0xFF000000u) << "starts black";
    EXPECT_EQ(meter->on(), CRect(0, 0, 3, 10));
    EXPECT_EQ(meter->off(), CRect(0, 0, 3, 10));

    meter->setValue(0.3f);
    frame->idle();
    EXPECT_EQ(pixel(21, 12), 0xFF00FF00u) << "bottom three of ten lit";
    EXPECT_EQ(pixel(21, 11), 0xFF003300u);

    frame->removeView(meter, false);  // the frame's reference passes to us
    EXPECT_EQ(meter->offscreen(), nullptr);
    meter->forget();
    meter->forget();
    EXPECT_EQ(on->getNbReference(), 1);
    on->forget();
    off->forget();
}

TEST_F(Controls, ParamDisplayDefaultsAndDrawing) {
    auto* display = new CParamDisplay(CRect(0, 0, 40, 16));
    EXPECT_EQ(display->getFontColor(), kWhiteCColor);
    EXPECT_EQ(display->getBackColor(), kBlackCColor);
    EXPECT_EQ(display->getFrameColor(), kBlackCColor);
    EXPECT_EQ(display->getShadowColor(), kRedCColor);
    EXPECT_EQ(display->getHoriAlign(), kCenterText);
    EXPECT_EQ(display->getFont(), kNormalFont);
    frame->addView(display);
    display->setStringConvert([](float, char* text) { text[0] = 0; });
    frame->idle();
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(pixel(x, y), 0xFF000000u) << "nothing but the black back";

    display->setStringConvert([](float value, char* text) { std::snprintf(text, 8, "%d", static_cast<int>(value)); });
    display->setValue(88.0f);
    frame->idle();
    uint32_t brightest = 0;
    CRect ink;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 40; ++x)
            if (pixel(x, y) != 0xFF000000u) {
                ink.unite(CRect(x, y, x + 1, y + 1));
                brightest = std::max(brightest, pixel(x, y) & 0xFFu);
            }
    EXPECT_GE(brightest, 0xF0u) << "white text";
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 20.0, 1.5);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 8.0, 1.5);
}

TEST_F(Controls, ParamDisplayCopiesItsBackgroundFromTheTopLeft) {
    CBitmap* back = bitmapOf(gradient(26, 17, 90));
    auto* display = new CParamDisplay(CRect(5, 5, 30, 21), back, kHorizontal);
    back->forget();
    display->setStringConvert([](float, char* text) { text[0] = 0; });
    frame->addView(display);
    frame->idle();
    EXPECT_EQ(pixel(5, 5), gradient(26, 17, 90).pixel(0, 0));
    EXPECT_EQ(pixel(29, 20), gradient(26, 17, 90).pixel(24, 15));
}

TEST_F(Controls, ParamDisplayWithNoDrawStyleStartsClean) {
    auto* display = new CParamDisplay(CRect(0, 0, 4, 4), nullptr, kNoDrawStyle);
    EXPECT_FALSE(display->isDirty());
    display->forget();
}

TEST(ReferenceCounter, ObjectsGoWithTheirLastReference) {
    static int alive = 0;
    class Counted : public CReferenceCounter {
    public:
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    auto* object = new Counted;
    EXPECT_EQ(object->getNbReference(), 1);
    object->remember();
    object->forget();
    EXPECT_EQ(alive, 1);
    object->forget();
    EXPECT_EQ(alive, 0);
}

TEST(ReferenceCounter, ViewsHoldTheirBitmapsAndFramesTheirViews) {
    CBitmap* bitmap = bitmapOf(gradient(4, 4));
    auto* frame = new CFrame(CRect(0, 0, 10, 10), nullptr, nullptr);
    auto* control = new CControl(CRect(0, 0, 4, 4), nullptr, 0, bitmap);
    frame->setBackground(bitmap);
    EXPECT_EQ(bitmap->getNbReference(), 3);
    frame->addView(control);
    control->remember();
    frame->forget();
    EXPECT_EQ(control->getNbReference(), 1) << "the frame released its reference";
    EXPECT_FALSE(control->isAttached());
    control->forget();
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->forget();
}

namespace {

std::vector<std::pair<VstInt32, VstInt32>> hostCalls;

VstIntPtr TVLM_VST_CALL recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float) {
    if (opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit) hostCalls.emplace_back(opcode, index);
    return opcode == audioMasterVersion ? 2400 : 1;
}

class SixParameters : public AudioEffect {
public:
    SixParameters() : AudioEffect(recordingHost, 1, 6) {}
    void processReplacing(float**, float**, VstInt32) noexcept override {}
};

class Editor : public AEffGUIEditor {
public:
    explicit Editor(AudioEffect* owner) : AEffGUIEditor(owner) { rect = ERect{0, 0, 645, 157}; }
    bool open(void* ptr) override {
        AEffGUIEditor::open(ptr);
        frame = new CFrame(CRect(0, 0, 157, 645), ptr, this);
        return true;
    }
    void close() override {
        if (frame) frame->forget();
        frame = nullptr;
        AEffGUIEditor::close();
    }
};

}  // namespace

TEST(EditorBase, RegistersWithTheEffectAndHandsOutItsRect) {
    auto* effect = new SixParameters;
    auto* editor = new Editor(effect);
    EXPECT_EQ(effect->getEditor(), editor);
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->right, 157);
    EXPECT_EQ(rect->bottom, 645);
    editor->idle();  // no frame: nothing happens
    delete effect;   // deletes the editor with it
}

TEST(EditorBase, ControlEditsReachTheHostOnlyForParameters) {
    hostCalls.clear();
    SixParameters effect;
    auto* editor = new Editor(&effect);
    editor->open(nullptr);
    CFrame* frame = editor->getFrame();
    for (int32_t tag : {-1, 0, 4, 5, 6, 7, 11}) {
        auto* control = new CControl(CRect(0, 0, 1, 1), nullptr, tag);
        frame->addView(control);
        control->beginEdit();
        control->endEdit();
    }
    const std::vector<std::pair<VstInt32, VstInt32>> expected{{audioMasterBeginEdit, 0}, {audioMasterEndEdit, 0},
                                                              {audioMasterBeginEdit, 4}, {audioMasterEndEdit, 4},
                                                              {audioMasterBeginEdit, 5}, {audioMasterEndEdit, 5}};
    EXPECT_EQ(hostCalls, expected);
    editor->close();
    hostCalls.clear();
}

namespace {

class CountingEditor : public Editor {
public:
    using Editor::Editor;
    void idle() override {
        ++idles;
        AEffGUIEditor::idle();
    }
    int idles = 0;
};

}  // namespace

TEST(EditorBase, TrackingLoopsRunTheEditorsIdleAndPaint) {
    SixParameters effect;
    auto* editor = new CountingEditor(&effect);
    editor->open(nullptr);
    CFrame* frame = editor->getFrame();
    auto* window = dynamic_cast<HeadlessWindow*>(frame->getPlatformWindow());
    CBitmap* bitmap = bitmapOf(stacked(6, 4, {0xFF111111u, 0xFF222222u}));
    auto* button = new CMovieButton(CRect(0, 0, 6, 4), nullptr, 4, 4, bitmap);
    bitmap->forget();
    frame->addView(button);
    editor->idle();
    const int before = editor->idles;
    // While the button is held over the control, its new picture is already on screen.
    window->scriptPointer(CPoint(2, 2), kLButton);
    window->scriptPointer(CPoint(2, 2), kLButton);
    window->pressMouse(CPoint(2, 2), kLButton);
    EXPECT_GE(editor->idles - before, 2);
    EXPECT_EQ(window->pixel(2, 2), 0xFF222222u);
    editor->close();
    hostCalls.clear();
}
