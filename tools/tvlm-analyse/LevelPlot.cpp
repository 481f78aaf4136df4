#include "LevelPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Levels.h"
#include "PngWriter.h"
#include "ScaleTables.h"
#include "TextRenderer.h"

using VSTGUI::CColor;
using VSTGUI::CRect;
using VSTGUI::PixelSurface;

namespace {

constexpr CColor kBackground{255, 255, 255, 255};
constexpr CColor kPanel{248, 248, 250, 255};
constexpr CColor kGrid{222, 222, 228, 255};
constexpr CColor kAxis{60, 60, 60, 255};
constexpr CColor kText{30, 30, 30, 255};
constexpr CColor kPeak{120, 170, 225, 255};
constexpr CColor kLoudness{20, 60, 140, 255};
constexpr CColor kReference{0, 150, 70, 255};
constexpr CColor kOver{220, 30, 30, 255};

constexpr double kTopDb = 0.0;
constexpr double kBottomDb = -60.0;
constexpr int kLeft = 78, kRight = 24, kTop = 48, kBottom = 56, kGap = 44;
constexpr int kFontSize = 13;

void text(PixelSurface& s, const std::string& t, int x, int baseline, CColor c, int align = -1, int size = kFontSize) {
    auto& renderer = VSTGUI::TextRenderer::instance();
    if (!renderer.isAvailable()) return;
    int w = renderer.stringWidth(t.c_str(), size);
    if (align == 0) x -= w / 2;
    if (align == 1) x -= w;
    renderer.drawString(s, t.c_str(), x, baseline, size, c, s.bounds());
}

void fill(PixelSurface& s, int x0, int y0, int x1, int y1, CColor c) {
    s.fillRect(CRect(x0, y0, x1, y1), c, s.bounds());
}

// Steps for axis labels: the smallest of 1, 2, 5 x 10^n giving at most `most` intervals.
double niceStep(double span, int most) {
    const double raw = span / most;
    const double base = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * base >= raw) return m * base;
    return 10.0 * base;
}

std::string label(double v, double step) {
    char t[32];
    const int decimals = step >= 1.0 ? 0 : step >= 0.1 ? 1 : step >= 0.01 ? 2 : 3;
    std::snprintf(t, sizeof t, "%.*f", decimals, v);
    return t;
}

// dBFS of a bar position: the level of the highest lit LED; the bottom for a dark bar.
double positionDb(int kMode, std::int32_t position) {
    if (position <= 0) return kBottomDb;
    const double db = ScaleTables::levelDb(kMode, std::min(position, ScaleTables::kLeds) - 1);
    return std::isfinite(db) ? std::clamp(db, kBottomDb, kTopDb) : kBottomDb;
}

}  // namespace

bool LevelPlot::write(const FileReport& report, const LevelHistory& history, const std::string& path) {
    PixelSurface s(kWidth, kHeight, kBackground.toArgb());
    const int plotW = kWidth - kLeft - kRight;
    const int panelH = (kHeight - kTop - kBottom - kGap) / 2;
    const double duration = std::max(report.seconds(), 1e-3);
    const int kMode = report.settings.kMode();
    const double blockSeconds =
        static_cast<double>(report.settings.blockFrames) / static_cast<double>(std::max(1, report.sampleRate));

    std::string title = report.path + "  -  scale " + report.settings.scaleName() + ", " +
                        (report.settings.leqA ? "Leq(A)" : "RMS") + ", overs of " +
                        std::to_string(report.settings.oversLength);
    text(s, title, kLeft, 22, kText, -1, 15);

    const auto yOf = [&](int top, double db) {
        return top + static_cast<int>(std::lround((kTopDb - db) / (kTopDb - kBottomDb) * (panelH - 1)));
    };
    const auto xOfTime = [&](double t) { return kLeft + static_cast<int>(std::lround(t / duration * (plotW - 1))); };
    const double timeStep = niceStep(duration, 12);

    const char* names[2] = {"left", "right"};
    for (int c = 0; c < 2; ++c) {
        const int top = kTop + c * (panelH + kGap);
        fill(s, kLeft, top, kLeft + plotW, top + panelH, kPanel);
        for (double db = kTopDb; db >= kBottomDb; db -= 10.0) {
            const int y = yOf(top, db);
            fill(s, kLeft, y, kLeft + plotW, y + 1, kGrid);
            text(s, label(db, 10.0), kLeft - 8, y + 5, kText, 1);
        }
        for (double t = 0.0; t <= duration + 1e-9; t += timeStep) {
            const int x = xOfTime(t);
            fill(s, x, top, x + 1, top + panelH, kGrid);
        }

        // Each pixel column shows the highest bar of the blocks it covers.
        std::int32_t prevLoud = -1;
        int prevY = 0;
        for (int x = 0; x < plotW; ++x) {
            const double t0 = duration * x / plotW, t1 = duration * (x + 1) / plotW;
            const std::int64_t perColumn = history.blocksPerColumn();
            const double columnSeconds = blockSeconds * static_cast<double>(perColumn);
            const int first = static_cast<int>(std::floor(t0 / columnSeconds));
            int last = std::max(first, static_cast<int>(std::ceil(t1 / columnSeconds)) - 1);
            if (last >= history.columns()) last = history.columns() - 1;
            if (first > last) continue;
            std::int32_t peak = 0, loud = 0;
            for (int k = first; k <= last; ++k) {
                peak = std::max(peak, history.at(k, c));
                loud = std::max(loud, history.at(k, 2 + c));
            }
            const int yPeak = yOf(top, positionDb(kMode, peak));
            fill(s, kLeft + x, yPeak, kLeft + x + 1, top + panelH, kPeak);
            const int yLoud = yOf(top, positionDb(kMode, loud));
            // Vertical joins keep the line unbroken where it jumps.
            const int from = prevLoud < 0 ? yLoud : std::min(prevY, yLoud);
            const int to = prevLoud < 0 ? yLoud : std::max(prevY, yLoud);
            fill(s, kLeft + x, from - 1, kLeft + x + 1, to + 1, kLoudness);
            prevLoud = loud;
            prevY = yLoud;
        }

        const double reference = Levels::referenceDbfs(report.settings.kxx);
        const int yRef = yOf(top, reference);
        for (int x = kLeft; x < kLeft + plotW; x += 10)
            fill(s, x, yRef - 1, std::min(x + 6, kLeft + plotW), yRef + 1, kReference);
        const std::string refText = std::string(report.settings.scaleName()) + " reference " +
                                    label(std::fabs(reference) < 0.005 ? 0.0 : reference, 1.0) + " dBFS";
        // On a patch of the panel's colour, so the traces never make it unreadable.
        auto& renderer = VSTGUI::TextRenderer::instance();
        const int refWidth = renderer.isAvailable() ? renderer.stringWidth(refText.c_str(), kFontSize) : 0;
        fill(s, kLeft + plotW - 10 - refWidth, yRef - 18, kLeft + plotW - 2, yRef - 2, kPanel);
        text(s, refText, kLeft + plotW - 6, yRef - 5, kReference, 1);

        // Overs: a red tick from the top for each, at the block where the meter counted it.
        for (double t : report.meter.overTimes[c]) {
            const int x = xOfTime(t + blockSeconds / 2.0);
            fill(s, x - 1, top, x + 2, top + 14, kOver);
        }

        fill(s, kLeft, top, kLeft + 1, top + panelH, kAxis);
        fill(s, kLeft, top + panelH - 1, kLeft + plotW, top + panelH, kAxis);
        std::string heading = std::string(names[c]) + ": peak (light), loudness (line), " +
                              std::to_string(report.meter.overs[c]) + " over" +
                              (report.meter.overs[c] == 1 ? "" : "s") + " (red)";
        text(s, heading, kLeft + 6, top - 8, kText);
        text(s, "dBFS", kLeft - 8, top - 8, kText, 1);
        for (double t = 0.0; t <= duration + 1e-9; t += timeStep) {
            const int x = xOfTime(t);
            fill(s, x, top + panelH, x + 1, top + panelH + 4, kAxis);
            text(s, label(t, timeStep), x, top + panelH + 17, kText, 0);
        }
    }
    text(s, "time (s)", kLeft + plotW / 2, kHeight - 12, kText, 0);
    return VSTGUI::PngWriter::write(s, path);
}
