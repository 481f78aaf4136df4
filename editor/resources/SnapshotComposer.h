// Composes what the editor window shows for one scale: background, bars lit to sample levels with
// their hold markers, lamps, keys, selectors, readouts with sample texts and a correlation LED.
// The texts the toolkit draws are imitated with the panel's own font.
#pragma once

#include "Canvas.h"
#include "FontFace.h"
#include "MeterScale.h"

#include <map>

class SnapshotComposer {
public:
    SnapshotComposer(const std::map<int, Canvas>& art, const FontFace& regular) : art_(art), regular_(regular) {}

    Canvas window(MeterScale::Kind kind) const;
    // The small parts side by side, each enlarged `zoom` times and captioned with its id.
    Canvas partsSheet(int zoom) const;
    // All twelve bar pictures side by side, enlarged `zoom` times.
    Canvas barSheet(int zoom) const;
    static Canvas enlarge(const Canvas& picture, int zoom);

private:
    void bar(Canvas& c, int x, int litId, int unlitId, int level, int hold) const;

    const std::map<int, Canvas>& art_;
    const FontFace& regular_;
};
