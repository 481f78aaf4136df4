#include "CAPluginParamDisplay.h"

#include <cmath>
#include <cstdio>

#include "APlugin.h"
#include "APluginEditor.h"
#include "APluginEngine.h"
#include "CDrawContext.h"

using namespace VSTGUI;

CAPluginParamDisplay::CAPluginParamDisplay(const CRect& rect, CBitmap* background, int32_t displayStyle, int32_t split,
                                           APluginEditor* owner)
    : CParamDisplay(rect, background, displayStyle), editor(owner), splitY(split) {}

CAPluginParamDisplay::~CAPluginParamDisplay() = default;

void CAPluginParamDisplay::formatLevel(float value, char* text) {
    float level = -144.0f;
    if (value != 0.0f) {
        const float logarithm = static_cast<float>(std::log10(static_cast<double>(value)));
        level = 20.0f * logarithm;
    }
    // NaN (a negative value) reads as no level, like one below the floor.
    if (!(level >= -80.0f))
        std::snprintf(text, kTextSize, "--");
    else
        std::snprintf(text, kTextSize, "%.1f", static_cast<double>(level));
}

void CAPluginParamDisplay::formatCount(float value, char* text) {
    // Below one, negative and NaN alike show no count: printed unsigned, a negative value would
    // read as a huge one.
    if (!(value >= 1.0f)) {
        text[0] = 0;
        return;
    }
    const unsigned count = value >= 4294967295.0f ? 4294967295u : static_cast<unsigned>(value);
    std::snprintf(text, kTextSize, "%u", count);
}

void CAPluginParamDisplay::mouse(CDrawContext* context, CPoint& /*where*/, int32_t buttons) {
    if (buttons == -1) buttons = context ? context->getMouseButtons() : 0;
    if (!(buttons & kLButton) || !editor) return;
    auto* effect = static_cast<APlugin*>(editor->getEffect());
    APluginEngine* engine = effect ? effect->getEngine() : nullptr;
    CPoint pointer;
    getMouseLocation(context, pointer);
    MeterReadings& readings = editor->meterReadings;
    if (pointer.v < splitY) {
        if (engine) engine->clearOversCounters();
        for (auto& count : readings.oversCount) count.store(0, std::memory_order_relaxed);
    } else {
        if (engine) engine->clearMeasurements();
        for (auto& level : readings.maxLevel) level.store(0, std::memory_order_relaxed);
    }
}
