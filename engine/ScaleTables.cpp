#include "ScaleTables.h"

#include <array>
#include <cmath>
#include <limits>

namespace ScaleTables {
namespace {

struct Segment {
    int first;
    double startDb;
    double stepDb;
};

struct Scale {
    const Segment* segments;
    int count;
};

constexpr Segment kK12[] = {{0, -92, 0.715},   {28, -72, 0.188}, {81, -62, 0.188},
                            {134, -52, 0.188}, {187, -42, 0.25}, {211, -36, 0.125}};
constexpr Segment kK14[] = {{0, -94, 0.74},    {27, -74, 0.208}, {75, -64, 0.208},
                            {123, -54, 0.208}, {171, -44, 0.25}, {195, -38, 0.125}};
constexpr Segment kK20[] = {{0, -100, 0.74}, {27, -80, 0.311}, {59, -70, 0.311}, {123, -50, 0.25}, {147, -44, 0.125}};
constexpr Segment kPlain[] = {
    {0, -80, 1.111}, {18, -60, 0.424}, {54, -45, 0.153}, {152, -30, 0.102}, {250, -20, 0.0805}};

constexpr Scale kScales[4] = {{kK12, 6}, {kK14, 6}, {kK20, 5}, {kPlain, 5}};

using Table = std::array<std::int32_t, kLeds>;

Table build(int kMode) {
    Table t{};
    for (int k = 0; k < kLeds; ++k) {
        const double level = std::nearbyint(kFullScale * std::pow(10.0, levelDb(kMode, k) / 20.0));
        t[static_cast<std::size_t>(k)] = level > kFullScale ? kFullScale : static_cast<std::int32_t>(level);
    }
    return t;
}

const std::array<Table, 4>& tables() {
    static const std::array<Table, 4> all = {build(0), build(1), build(2), build(3)};
    return all;
}

}  // namespace

double levelDb(int kMode, int k) {
    if (kMode < 0 || kMode > 3) return std::numeric_limits<double>::quiet_NaN();
    const Scale& scale = kScales[kMode];
    const Segment* segment = &scale.segments[0];
    for (int s = 0; s < scale.count; ++s)
        if (scale.segments[s].first <= k) segment = &scale.segments[s];
    return segment->startDb + segment->stepDb * (k - segment->first);
}

const std::int32_t* table(int kMode) {
    if (kMode < 0 || kMode > 3) return nullptr;
    return tables()[static_cast<std::size_t>(kMode)].data();
}

int position(const std::int32_t* t, std::int32_t level) {
    // The count of thresholds <= level (the tables rise strictly), by halving without a branch on
    // the comparison: a level is as likely on either side, and every mispredicted branch cost more
    // than the whole search takes now (it runs for each bar every block on the audio thread).
    int lo = 0, len = kLeds;
    while (len > 1) {
        const int half = len / 2;
        lo += t[lo + half - 1] <= level ? half : 0;
        len -= half;
    }
    return lo + (t[lo] <= level ? 1 : 0);
}

int positionNear(const std::int32_t* t, std::int32_t level, int near) {
    if (near < 0 || near > kLeds) return position(t, level);
    // Entries beyond the ends as if the scale went on: below it everything is at most a level, above
    // it nothing is.
    const auto atMost = [&](int k) { return k < 0 || (k < kLeds && t[k] <= level); };
    // Counted within two LEDs either way (where nine bars in ten are found), then checked.
    const int p = near + atMost(near) + atMost(near + 1) - !atMost(near - 1) - !atMost(near - 2);
    if (p >= 0 && p <= kLeds && atMost(p - 1) && !atMost(p)) return p;
    return position(t, level);
}

}  // namespace ScaleTables
