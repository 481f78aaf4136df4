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

// A worker thread drawing the bar again and again in changing shades, until stopped; then once more
// in the final shade, if one is given.
class BarWorker {
public:
    BarWorker(CFrame* frame, COffscreenContext* bar, uint8_t finalShade = 0)
        : thread([this, frame, bar, finalShade] {
              uint8_t shade = 1;
              while (!stopping.load()) {
                  drawBar(frame, bar, shade);
                  shade = static_cast<uint8_t>(shade % 200 + 1);
                  frames.fetch_add(1);
              }
              if (finalShade) drawBar(frame, bar, finalShade);
          }) {}
    ~BarWorker() { stop(); }
    void stop() {
        stopping.store(true);
        if (thread.joinable()) thread.join();
    }
    int drawn() const { return frames.load(); }

private:
    std::atomic<bool> stopping{false};
    std::atomic<int> frames{0};
    std::thread thread;
};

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
    BarWorker worker(frame, bar, 250);
    for (int i = 0; i < 300 || worker.drawn() < 50; ++i) {
        readout->setValue(static_cast<float>(i));
        if (i % 50 == 0) frame->setDirty();  // a full repaint now and then
        frame->idle();
        // A whole copy never interleaves with the frame's: every row of the bar holds one shade.
        const PixelSurface picture = window->snapshot();
        const uint32_t top = picture.pixel(45, 0);
        if ((top & 0xFFu) == 2u) continue;  // the background shows (or shade 2)
        for (int32_t y = 1; y < kHeight; ++y) ASSERT_EQ(picture.pixel(45, y), top) << "torn at row " << y;
    }
    worker.stop();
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
    BarWorker worker(frame, bar);
    frame->idle();
    ASSERT_TRUE(frame->setModalView(modal));
    frame->idle();
    // Whenever the worker got in, the picture the frame showed on top stays whole.
    const int shownAt = worker.drawn();
    for (int i = 0; i < 300 || worker.drawn() < shownAt + 50; ++i) {
        const PixelSurface picture = window->snapshot();
        for (int32_t y = 0; y < kHeight / 2; ++y) ASSERT_EQ(picture.pixel(45, y), 0xFFFFFFFFu) << "row " << y;
    }
    worker.stop();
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
