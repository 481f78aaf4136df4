#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "COffscreenContext.h"
#include "CParamDisplay.h"
#include "HeadlessFrame.h"
#include "TestBitmaps.h"

using namespace VSTGUI;

namespace {

// What the editor's worker does for a bar: compose in its own offscreen, copy it to the window.
void drawBar(CFrame* frame, COffscreenContext* bar, uint8_t shade) {
    bar->setFillColor(CColor{shade, shade, shade, 255});
    bar->fillRect(CRect(0, 0, bar->getWidth(), bar->getHeight()));
    CDrawContext* context = frame->createDrawContext();
    ASSERT_NE(context, nullptr);
    bar->copyFrom(context, CRect(40, 0, 40 + bar->getWidth(), bar->getHeight()));
    context->forget();
}

class Concurrency : public tvlm_test::HeadlessFrame {};

}  // namespace

TEST_F(Concurrency, WorkerDrawsThroughCreateDrawContextWhileTheFrameRepaints) {
    const auto file = tvlm_test::makeBmp(tvlm_test::gradient(kWidth, kHeight, 2));
    auto* background = new CBitmap(file.data(), file.size());
    frame->setBackground(background);
    background->forget();
    frame->useOffscreen(true);
    auto* readout = new CParamDisplay(CRect(0, 0, 30, 14));
    frame->addView(readout);

    auto* bar = new COffscreenContext(frame, 11, kHeight, kBlackCColor);
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread worker([&] {
        uint8_t shade = 1;
        while (!stop.load()) {
            drawBar(frame, bar, shade);
            shade = static_cast<uint8_t>(shade % 200 + 1);
            frames.fetch_add(1);
        }
        drawBar(frame, bar, 250);
    });
    for (int i = 0; i < 300 || frames.load() < 50; ++i) {
        readout->setValue(static_cast<float>(i));
        if (i % 50 == 0) frame->setDirty();  // a full repaint now and then
        frame->idle();
        // A whole copy never interleaves with the frame's: every row of the bar holds one shade.
        const PixelSurface picture = window->snapshot();
        const uint32_t top = picture.pixel(45, 0);
        if ((top & 0xFFu) == 2u) continue;  // the background shows (or shade 2)
        for (int32_t y = 1; y < kHeight; ++y) ASSERT_EQ(picture.pixel(45, y), top) << "torn at row " << y;
    }
    stop = true;
    worker.join();
    EXPECT_EQ(window->pixel(45, 20), 0xFFFAFAFAu);
    bar->forget();
}

TEST_F(Concurrency, ModalViewIsReadSafelyFromAnotherThread) {
    std::atomic<bool> stop{false};
    std::atomic<int> seen{0};
    // Drawing from another thread looks at the modal view while this one shows and releases it.
    std::thread worker([&] {
        while (!stop.load()) {
            if (frame->getModalView()) seen.fetch_add(1);
            CDrawContext* context = frame->createDrawContext();
            context->setFillColor(kBlackCColor);
            context->fillRect(CRect(0, 0, 4, 4));
            context->forget();
        }
    });
    for (int i = 0; i < 2000; ++i) {
        auto* modal = new tvlm_test::ProbeView(CRect(0, 0, 10, 10), kWhiteCColor);
        frame->setModalView(modal);
        modal->forget();  // the frame's reference is the last one
        frame->idle();
        frame->setModalView(nullptr);
    }
    stop = true;
    worker.join();
    SUCCEED() << seen.load();
}

TEST_F(Concurrency, WorkerDrawingGivesWayToAShownModalView) {
    auto* bar = new COffscreenContext(frame, 11, kHeight, kBlackCColor);
    auto* modal = new tvlm_test::ProbeView(CRect(0, 0, kWidth, kHeight / 2), kWhiteCColor);
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread worker([&] {
        uint8_t shade = 1;
        while (!stop.load()) {
            drawBar(frame, bar, shade);
            shade = static_cast<uint8_t>(shade % 200 + 1);
            frames.fetch_add(1);
        }
    });
    frame->idle();
    ASSERT_TRUE(frame->setModalView(modal));
    frame->idle();
    // Whenever the worker got in, the picture the frame showed on top stays whole.
    const int shownAt = frames.load();
    for (int i = 0; i < 300 || frames.load() < shownAt + 50; ++i) {
        const PixelSurface picture = window->snapshot();
        for (int32_t y = 0; y < kHeight / 2; ++y) ASSERT_EQ(picture.pixel(45, y), 0xFFFFFFFFu) << "row " << y;
    }
    stop = true;
    worker.join();
    // Drawing wholly beside the modal view still gets through.
    CDrawContext* context = frame->createDrawContext();
    context->setFillColor(CColor{0, 0, 255, 255});
    context->fillRect(CRect(0, kHeight / 2, 8, kHeight));
    context->forget();
    EXPECT_EQ(window->pixel(4, kHeight - 1), 0xFF0000FFu);
    frame->setModalView(nullptr);
    modal->forget();
    drawBar(frame, bar, 250);
    EXPECT_EQ(window->pixel(45, 1), 0xFFFAFAFAu) << "once the modal view is gone the bar shows again";
    bar->forget();
}
