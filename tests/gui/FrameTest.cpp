#include <gtest/gtest.h>

#include "CSplashScreen.h"
#include "CViewContainer.h"
#include "HeadlessFrame.h"
#include "TestBitmaps.h"

using namespace VSTGUI;
using tvlm_test::ProbeView;

namespace {

constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};
constexpr CColor kGreen{0, 255, 0, 255};

CBitmap* gradientBitmap(int32_t w, int32_t h, uint8_t seed) {
    const auto file = tvlm_test::makeBmp(tvlm_test::gradient(w, h, seed));
    return new CBitmap(file.data(), file.size());
}

uint32_t gradientPixel(int32_t x, int32_t y, uint8_t seed) {
    return 0xFF000000u | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | seed;
}

class Frame : public tvlm_test::HeadlessFrame {};

}  // namespace

TEST_F(Frame, ParentlessFrameIsHeadlessAndSizedLikeItsRect) {
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(frame->isHeadless());
    EXPECT_EQ(window->snapshot().width(), kWidth);
    EXPECT_EQ(window->snapshot().height(), kHeight);
}

TEST_F(Frame, IdleRedrawsOnlyDirtyViews) {
    auto* a = new ProbeView(CRect(0, 0, 10, 10), kRed);
    auto* b = new ProbeView(CRect(20, 0, 30, 10), kBlue);
    frame->addView(a);
    frame->addView(b);
    frame->idle();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);
    EXPECT_EQ(pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(pixel(25, 5), 0xFF0000FFu);

    frame->idle();
    EXPECT_EQ(a->draws, 1) << "nothing changed, nothing drawn";

    b->colour = kGreen;
    b->setDirty();
    frame->idle();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 2);
    EXPECT_EQ(pixel(25, 5), 0xFF00FF00u);

    frame->setDirty();
    frame->idle();
    EXPECT_EQ(a->draws, 2);
    EXPECT_EQ(b->draws, 3);
}

TEST_F(Frame, ControlIsDirtyUntilItsValueIsDrawn) {
    auto* control = new CControl(CRect(0, 0, 4, 4));
    frame->addView(control);
    EXPECT_TRUE(control->isDirty());
    frame->idle();
    EXPECT_FALSE(control->isDirty());
    control->setValue(control->getValue());
    EXPECT_FALSE(control->isDirty()) << "same value";
    control->setValue(0.25f);
    EXPECT_TRUE(control->isDirty());
    frame->idle();
    EXPECT_FALSE(control->isDirty());
}

TEST_F(Frame, BackgroundThroughTheOffscreenAndUnderRedrawnViews) {
    CBitmap* background = gradientBitmap(kWidth, kHeight, 3);
    frame->setBackground(background);
    background->forget();
    frame->useOffscreen(true);
    // A view that draws only its left half: its right half shows the background.
    class HalfView : public CView {
    public:
        using CView::CView;
        void draw(CDrawContext* context) override {
            context->setFillColor(kWhiteCColor);
            context->fillRect(CRect(size.left, size.top, size.left + size.width() / 2, size.bottom));
        }
    };
    auto* half = new HalfView(CRect(10, 10, 20, 20));
    frame->addView(half);
    frame->idle();
    EXPECT_EQ(pixel(0, 0), gradientPixel(0, 0, 3));
    EXPECT_EQ(pixel(63, 47), gradientPixel(63, 47, 3));
    EXPECT_EQ(pixel(12, 12), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(17, 12), gradientPixel(17, 12, 3));
}

TEST_F(Frame, TransparentOffscreenContainerShowsWhatLiesBeneath) {
    CBitmap* background = gradientBitmap(kWidth, kHeight, 5);
    frame->setBackground(background);
    background->forget();
    auto* container = new CViewContainer(CRect(20, 10, 40, 30), frame);
    container->setTransparency(true);
    container->useOffscreen(true);
    container->addView(new ProbeView(CRect(2, 3, 6, 7), kRed));  // container coordinates
    frame->addView(container);

    auto* opaque = new CViewContainer(CRect(44, 10, 54, 20), frame);
    opaque->setBackgroundColor(kBlue);
    opaque->useOffscreen(true);
    frame->addView(opaque);
    frame->idle();

    EXPECT_EQ(pixel(22, 13), 0xFFFF0000u) << "child at container (2, 3)";
    EXPECT_EQ(pixel(25, 16), 0xFFFF0000u);
    EXPECT_EQ(pixel(26, 16), gradientPixel(26, 16, 5)) << "transparent container lets the background through";
    EXPECT_EQ(pixel(39, 29), gradientPixel(39, 29, 5));
    EXPECT_EQ(pixel(45, 11), 0xFF0000FFu) << "opaque container fills its colour";
}

TEST_F(Frame, ContainerBackgroundAndChildRedrawInsideIt) {
    CBitmap* strip = gradientBitmap(16, 8, 7);
    auto* container = new CViewContainer(CRect(4, 30, 20, 38), frame);
    container->setTransparency(true);
    container->setBackground(strip);
    strip->forget();
    container->useOffscreen(true);
    auto* child = new ProbeView(CRect(0, 0, 4, 8), kRed);
    container->addView(child);
    frame->addView(container);
    frame->idle();
    EXPECT_EQ(pixel(10, 33), gradientPixel(6, 3, 7));

    // A detached child leaves the container's picture behind it.
    child->remember();
    container->removeView(child, false);
    EXPECT_FALSE(container->isChild(child));
    frame->idle();
    EXPECT_EQ(pixel(5, 31), gradientPixel(1, 1, 7));
    container->addView(child);
    EXPECT_TRUE(container->isChild(child));
    frame->idle();
    EXPECT_EQ(pixel(5, 31), 0xFFFF0000u);
    child->forget();
}

TEST_F(Frame, ClickReachesTheTopmostEnabledViewInItsParentsCoordinates) {
    auto* below = new ProbeView(CRect(0, 0, 30, 30), kRed);
    auto* above = new ProbeView(CRect(10, 10, 20, 20), kBlue);
    frame->addView(below);
    frame->addView(above);
    auto* container = new CViewContainer(CRect(32, 0, 64, 32), frame);
    auto* inner = new ProbeView(CRect(4, 4, 12, 12), kGreen);
    container->addView(inner);
    frame->addView(container);

    window->click(CPoint(15, 15), kLButton);
    ASSERT_EQ(above->clicks.size(), 1u);
    EXPECT_TRUE(below->clicks.empty());
    EXPECT_EQ(above->clicks[0], CPoint(15, 15));

    above->setMouseEnabled(false);
    window->click(CPoint(15, 15), kLButton);
    EXPECT_EQ(below->clicks.size(), 1u) << "a view with the mouse switched off lets clicks through";

    window->click(CPoint(38, 9), kRButton);
    ASSERT_EQ(inner->clicks.size(), 1u);
    EXPECT_EQ(inner->clicks[0], CPoint(6, 9)) << "container coordinates";
    EXPECT_EQ(inner->located, CPoint(6, 9)) << "getMouseLocation answers in the same coordinates";
}

TEST_F(Frame, ButtonsAndModifiersArriveAsGiven) {
    auto* view = new ProbeView(CRect(0, 0, kWidth, kHeight), kRed);
    frame->addView(view);
    const int32_t sets[] = {kLButton,
                            kRButton,
                            kMButton,
                            kLButton | kShift,
                            kRButton | kControl,
                            kLButton | kAlt,
                            kLButton | kShift | kControl | kAlt};
    for (int32_t buttons : sets) {
        window->pressMouse(CPoint(3, 4), buttons);
        window->releaseMouse(CPoint(3, 4), buttons);
        ASSERT_FALSE(view->clickButtons.empty());
        EXPECT_EQ(view->clickButtons.back(), buttons);
        EXPECT_EQ(view->liveButtons, buttons) << "held while the press is handled";
    }
    window->pressMouse(CPoint(3, 4), kLButton | kShift, false);
    EXPECT_EQ(view->liveButtons, kShift) << "released before the press was handled";
}

TEST_F(Frame, WheelGoesToTheViewUnderThePointerWithModifiers) {
    auto* below = new ProbeView(CRect(0, 0, 30, 30), kRed);
    auto* above = new ProbeView(CRect(0, 0, 10, 10), kBlue);
    frame->addView(below);
    frame->addView(above);
    window->turnWheel(CPoint(5, 5), 1.0f, kShift);
    EXPECT_FLOAT_EQ(above->wheel, 1.0f);
    EXPECT_EQ(above->wheelButtons, kShift);
    EXPECT_EQ(above->wheelAt, CPoint(5, 5));
    EXPECT_FLOAT_EQ(below->wheel, 0.0f);

    above->takesWheel = false;
    window->turnWheel(CPoint(5, 5), -2.0f);
    EXPECT_FLOAT_EQ(below->wheel, -2.0f) << "a view that declines the wheel passes it down";
    window->turnWheel(CPoint(50, 40), 1.0f);
    EXPECT_FLOAT_EQ(below->wheel, -2.0f);
}

TEST_F(Frame, ModalViewTakesEveryClickWhileShown) {
    auto* view = new ProbeView(CRect(0, 0, kWidth, kHeight), kRed);
    frame->addView(view);
    auto* modal = new ProbeView(CRect(10, 10, 30, 30), kBlue);
    ASSERT_TRUE(frame->setModalView(modal));
    modal->forget();  // the frame holds it
    EXPECT_EQ(frame->getModalView(), modal);
    auto* second = new ProbeView(CRect(0, 0, 5, 5), kGreen);
    EXPECT_FALSE(frame->setModalView(second)) << "one modal view at a time";
    second->forget();

    frame->idle();
    EXPECT_EQ(pixel(20, 20), 0xFF0000FFu) << "drawn above everything";
    window->click(CPoint(20, 20));
    window->click(CPoint(50, 40));
    window->turnWheel(CPoint(50, 40), 1.0f);
    EXPECT_EQ(modal->clicks.size(), 1u);
    EXPECT_TRUE(view->clicks.empty()) << "clicks beside the modal view go nowhere";
    EXPECT_FLOAT_EQ(view->wheel, 0.0f);

    frame->setModalView(nullptr);
    EXPECT_EQ(frame->getModalView(), nullptr);
    frame->idle();
    EXPECT_EQ(pixel(20, 20), 0xFFFF0000u) << "what lay beneath shows again";
    window->click(CPoint(50, 40));
    EXPECT_EQ(view->clicks.size(), 1u);
}

TEST_F(Frame, SplashScreenShowsItsPictureAndAClickOnItRemovesIt) {
    CBitmap* picture = gradientBitmap(kWidth, kHeight, 11);
    tvlm_test::RecordingListener listener;
    auto* under = new ProbeView(CRect(0, 0, kWidth, kHeight), kRed);
    frame->addView(under);
    // The click area reaches past the frame's right edge, as the editor's does.
    auto* splash = new CSplashScreen(CRect(0, 0, 90, 8), &listener, 8, picture, CRect(0, 0, 40, 30), CPoint(2, 1));
    frame->addView(splash);
    picture->forget();
    frame->idle();
    EXPECT_EQ(pixel(3, 3), 0xFFFF0000u) << "the click area itself draws nothing";

    window->click(CPoint(60, 4));
    ASSERT_NE(frame->getModalView(), nullptr);
    EXPECT_TRUE(splash->isSplashShown());
    frame->idle();
    EXPECT_EQ(pixel(3, 3), gradientPixel(5, 4, 11)) << "picture at its offset over the display rectangle";
    EXPECT_EQ(pixel(45, 3), 0xFFFF0000u);

    window->click(CPoint(50, 40));
    EXPECT_NE(frame->getModalView(), nullptr) << "a click beside the picture leaves it";
    window->click(CPoint(10, 20));
    EXPECT_EQ(frame->getModalView(), nullptr);
    frame->idle();
    EXPECT_EQ(pixel(3, 3), 0xFFFF0000u);
    EXPECT_TRUE(under->clicks.empty());
    EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(Frame, DestroyingTheFrameWithItsModalViewShownIsClean) {
    CBitmap* picture = gradientBitmap(8, 8, 1);
    auto* splash = new CSplashScreen(CRect(0, 0, 8, 8), nullptr, 8, picture, CRect(0, 0, 8, 8), CPoint());
    frame->addView(splash);
    picture->forget();
    window->click(CPoint(2, 2));
    ASSERT_NE(frame->getModalView(), nullptr);
    frame->forget();
    frame = nullptr;  // leaks or stale pointers show under the address sanitizer
}

TEST_F(Frame, RemovingTheSplashScreenTakesItsPictureAway) {
    CBitmap* picture = gradientBitmap(8, 8, 1);
    auto* under = new ProbeView(CRect(0, 0, kWidth, kHeight), kRed);
    frame->addView(under);
    auto* splash = new CSplashScreen(CRect(0, 0, 8, 8), nullptr, 8, picture, CRect(0, 0, 8, 8), CPoint());
    frame->addView(splash);
    picture->forget();
    window->click(CPoint(2, 2));
    ASSERT_NE(frame->getModalView(), nullptr);
    frame->removeView(splash);
    // The picture would otherwise outlive the control it hands its clicks to.
    EXPECT_EQ(frame->getModalView(), nullptr);
    window->click(CPoint(2, 2));
    EXPECT_EQ(under->clicks.size(), 1u);
    frame->idle();
    EXPECT_EQ(pixel(2, 2), 0xFFFF0000u);
}
