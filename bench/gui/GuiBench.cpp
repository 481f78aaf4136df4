// Toolkit costs on the headless backend, at the editor's sizes (157 x 645 window, 11 x 502 bars,
// 26 x 17 readouts).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "BitmapResources.h"
#include "CBitmap.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "CParamDisplay.h"

namespace VSTGUI {
// The benchmark draws blank pictures made in memory; it has no resource table.
const BitmapResource* findBitmapResource(int) { return nullptr; }
}  // namespace VSTGUI

using namespace VSTGUI;

namespace {

void formatLevel(float value, char* text) { std::snprintf(text, 256, "%.1f", static_cast<double>(value)); }

struct EditorLikeFrame {
    CFrame* frame = new CFrame(CRect(0, 0, 157, 645), nullptr, nullptr);
    std::vector<CParamDisplay*> readouts;

    EditorLikeFrame() {
        auto* background = new CBitmap(157, 645);
        frame->setBackground(background);
        background->forget();
        frame->useOffscreen(true);
        auto* face = new CBitmap(26, 17);
        for (int32_t i = 0; i < 6; ++i) {
            auto* readout = new CParamDisplay(
                CRect(5 + 26 * (i % 4), 38 + 20 * (i / 4), 31 + 26 * (i % 4), 55 + 20 * (i / 4)), face, kHorizontal);
            readout->setFont(kNormalFontSmall);
            readout->setStringConvert(formatLevel);
            frame->addView(readout);
            readouts.push_back(readout);
        }
        face->forget();
        frame->idle();
    }
    ~EditorLikeFrame() { frame->forget(); }
};

void BM_BarComposeAndCopyToWindow(benchmark::State& state) {
    EditorLikeFrame editor;
    auto* lit = new CBitmap(11, 502);
    auto* unlit = new CBitmap(11, 502);
    auto* bar = new COffscreenContext(editor.frame, 11, 502, kBlackCColor);
    int32_t split = 0;
    for (auto _ : state) {
        split = (split + 37) % 502;
        unlit->draw(bar, CRect(0, 0, 11, split));
        lit->draw(bar, CRect(0, split, 11, 502), CPoint(0, split));
        lit->draw(bar, CRect(0, split, 11, split + 3), CPoint(0, split));
        CDrawContext* window = editor.frame->createDrawContext();
        bar->copyFrom(window, CRect(38, 80, 49, 582));
        window->forget();
    }
    bar->forget();
    lit->forget();
    unlit->forget();
}
BENCHMARK(BM_BarComposeAndCopyToWindow);

void BM_TextCentredInReadout(benchmark::State& state) {
    auto* context = new COffscreenContext(nullptr, 26, 17, kBlackCColor);
    context->setFont(kNormalFontSmall);
    for (auto _ : state) context->drawString("-12.5", CRect(0, 0, 26, 17));
    context->forget();
}
BENCHMARK(BM_TextCentredInReadout);

void BM_OneReadoutRepaint(benchmark::State& state) {
    EditorLikeFrame editor;
    float value = 0.0f;
    for (auto _ : state) {
        value += 0.1f;
        editor.readouts[0]->setValue(value);
        editor.frame->idle();
    }
}
BENCHMARK(BM_OneReadoutRepaint);

void BM_SixReadoutsRepaint(benchmark::State& state) {
    EditorLikeFrame editor;
    float value = 0.0f;
    for (auto _ : state) {
        value += 0.1f;
        for (CParamDisplay* readout : editor.readouts) readout->setValue(value);
        editor.frame->idle();
    }
}
BENCHMARK(BM_SixReadoutsRepaint);

void BM_FullWindowRepaint(benchmark::State& state) {
    EditorLikeFrame editor;
    for (auto _ : state) {
        editor.frame->setDirty();
        editor.frame->idle();
    }
}
BENCHMARK(BM_FullWindowRepaint);

void BM_IdleWithNothingDirty(benchmark::State& state) {
    EditorLikeFrame editor;
    for (auto _ : state) editor.frame->idle();
}
BENCHMARK(BM_IdleWithNothingDirty);

}  // namespace
