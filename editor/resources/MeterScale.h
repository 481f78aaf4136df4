// One of the four meter scales as the artwork needs it: where a level lands on a 502-row bar
// picture (from the engine's scale tables), its colour zones and its labelled marks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScaleOrder.h"

class MeterScale {
public:
    // Scales in the order of the "Kxx" parameter: plain dBFS, K20, K14, K12.
    enum class Kind {
        Plain = ScaleOrder::kPlain,
        K20 = ScaleOrder::kK20,
        K14 = ScaleOrder::kK14,
        K12 = ScaleOrder::kK12
    };

    struct Mark {
        double value;  // in the scale's own units (dB relative to its reference)
        bool major;    // labelled and drawn long
    };

    explicit MeterScale(Kind kind);

    Kind kind() const { return kind_; }
    bool isK() const { return kind_ != Kind::Plain; }
    const char* name() const;      // "dBFS", "K-20", ...
    double referenceDbfs() const;  // 0 on this scale, in dBFS
    const std::int32_t* table() const;

    // Bar row (0 = top) that a steady signal at `value` lights as its top row.
    int markRow(double value) const;
    // Text of a mark's label: "+4", "0", "-12".
    static std::string label(double value);
    const std::vector<Mark>& marks() const { return marks_; }

    // Colour zones of the bar pictures, in bar rows: red above amber (none on the plain scale),
    // amber from amberTop to amberBottom inclusive, green below.
    int amberTop() const;
    int amberBottom() const;

private:
    int position(double dbfs) const;

    Kind kind_;
    std::vector<Mark> marks_;
};
