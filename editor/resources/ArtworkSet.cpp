#include "ArtworkSet.h"

#include "AboutPainter.h"
#include "BarPainter.h"
#include "ControlPainter.h"
#include "MeterScale.h"
#include "Palette.h"
#include "PanelPainter.h"

#include <stdexcept>

ArtworkSet::ArtworkSet(const std::string& fontDir)
    : regular_(fontDir + "/LiberationSans-Regular.ttf"), bold_(fontDir + "/LiberationSans-Bold.ttf") {}

std::map<int, Canvas> ArtworkSet::paint() const {
    using Kind = MeterScale::Kind;
    const MeterScale plain(Kind::Plain), k20(Kind::K20), k14(Kind::K14), k12(Kind::K12);
    const PanelPainter panel(regular_, bold_);
    const ControlPainter controls(bold_);

    std::map<int, Canvas> p;
    p[128] = panel.background(plain);
    p[129] = ControlPainter::selectorFace();
    p[130] = ControlPainter::twoStateKey(Palette::kLedYellow);
    p[131] = ControlPainter::twoStateKey(Palette::kLedGreen);
    p[132] = ControlPainter::twoStateKey(Palette::kLedRed);
    p[133] = controls.clipLamp();
    p[134] = p[128];
    p[135] = panel.background(k20);
    p[136] = panel.background(k14);
    p[137] = panel.background(k12);
    p[138] = BarPainter::lit(plain);
    p[139] = BarPainter::lit(k12);
    p[140] = BarPainter::lit(k14);
    p[141] = BarPainter::lit(k20);
    p[142] = ControlPainter::pointer();
    p[143] = AboutPainter(regular_, bold_).about();
    const MeterScale* unlit[4] = {&plain, &k12, &k14, &k20};
    for (int i = 0; i < 4; ++i) {
        p[144 + 2 * i] = BarPainter::unlit(*unlit[i], true);
        p[145 + 2 * i] = BarPainter::unlit(*unlit[i], false);
    }
    p[152] = ControlPainter::readoutWell(26, 17, Palette::kWell);
    p[153] = ControlPainter::readoutWell(26, 17, Palette::kWell);
    p[154] = ControlPainter::readoutWell(26, 18, Palette::kOversWell);
    p[155] = ControlPainter::readoutWell(26, 18, Palette::kOversWell);
    std::vector<Canvas> leds;
    for (int k = 0; k < 13; ++k) leds.push_back(ControlPainter::correlationRow(k));
    p[156] = Canvas::stack(leds);
    p[157] = ControlPainter::correlationRow(-1);
    p[158] = ControlPainter::key(true, Palette::kLedRed);
    p[159] = ControlPainter::key(false, Palette::kLedRed);
    if (p.size() != kLastId - kFirstId + 1) throw std::logic_error("artwork set incomplete");
    return p;
}
