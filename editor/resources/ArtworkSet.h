// Every picture of the editor, ids 128 to 159, painted from the fonts in one directory.
#pragma once

#include "Canvas.h"
#include "FontFace.h"

#include <map>
#include <string>

class ArtworkSet {
public:
    static constexpr int kFirstId = 128;
    static constexpr int kLastId = 159;

    explicit ArtworkSet(const std::string& fontDir);

    std::map<int, Canvas> paint() const;

private:
    FontFace regular_;
    FontFace bold_;
};
