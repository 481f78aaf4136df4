// Every picture of the editor, ids 128 to 159, painted from the fonts in one directory.
#pragma once

#include "BitmapId.h"
#include "Canvas.h"
#include "FontFace.h"

#include <map>
#include <string>

class ArtworkSet {
public:
    static constexpr int kFirstId = kFirstBitmap;
    static constexpr int kLastId = kLastBitmap;

    explicit ArtworkSet(const std::string& fontDir);

    std::map<int, Canvas> paint() const;

private:
    FontFace regular_;
    FontFace bold_;
};
