#include "MeterScale.h"

#include "ScaleOrder.h"
#include "ScaleTables.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kBarRows = 502;

std::vector<MeterScale::Mark> marksFor(MeterScale::Kind kind) {
    std::vector<double> major, minor;
    auto every = [](std::vector<double>& out, double from, double to, double step) {
        for (double x = from; x >= to - 1e-9; x -= step) out.push_back(x);
    };
    if (kind == MeterScale::Kind::Plain) {
        major = {0, -2, -4, -6, -8, -10, -12, -14, -16, -18, -20, -25, -30, -35, -40, -45, -50, -60, -80};
        every(minor, -1, -30, 1);
        every(minor, -32, -44, 1);
        minor.insert(minor.end(), {-55, -70});
    } else {
        const double top = kind == MeterScale::Kind::K20 ? 20 : kind == MeterScale::Kind::K14 ? 14 : 12;
        major.push_back(top);
        for (double x = 16; x >= -24; x -= 4)
            if (x < top - 1) major.push_back(x);
        major.insert(major.end(), {-30, -40, -50, -60, -80});
        every(minor, top - 1, -24, 1);
        every(minor, -26, -28, 2);
    }
    std::vector<MeterScale::Mark> marks;
    for (double v : major) marks.push_back({v, true});
    for (double v : minor) {
        bool taken = false;
        for (double w : major) taken = taken || w == v;
        if (!taken) marks.push_back({v, false});
    }
    return marks;
}

}  // namespace

MeterScale::MeterScale(Kind kind) : kind_(kind), marks_(marksFor(kind)) {}

const char* MeterScale::name() const {
    switch (kind_) {
        case Kind::Plain: return "dBFS";
        case Kind::K20: return "K-20";
        case Kind::K14: return "K-14";
        case Kind::K12: return "K-12";
    }
    return "";
}

double MeterScale::referenceDbfs() const {
    switch (kind_) {
        case Kind::Plain: return 0;
        case Kind::K20: return -20;
        case Kind::K14: return -14;
        case Kind::K12: return -12;
    }
    return 0;
}

const std::int32_t* MeterScale::table() const {
    return ScaleTables::table(ScaleOrder::kModeOf(static_cast<int>(kind_)));
}

int MeterScale::position(double dbfs) const {
    const double level = std::nearbyint(ScaleTables::kFullScale * std::pow(10.0, dbfs / 20.0));
    const auto v = level >= ScaleTables::kFullScale ? ScaleTables::kFullScale : static_cast<std::int32_t>(level);
    return ScaleTables::position(table(), v);
}

int MeterScale::markRow(double value) const { return kBarRows - position(referenceDbfs() + value); }

std::string MeterScale::label(double value) {
    char text[16];
    std::snprintf(text, sizeof text, value > 0 ? "+%g" : "%g", value);
    return text;
}

// Amber covers the LEDs lit above the lower zone level up to and including the upper one: LED k
// (lit by threshold k) sits on row 500 - k.
int MeterScale::amberTop() const { return isK() ? 501 - position(referenceDbfs() + 4) : 0; }

int MeterScale::amberBottom() const { return 500 - position(isK() ? referenceDbfs() : -3); }
