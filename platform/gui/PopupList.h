// The pop-up list of an option menu: its entries, their check marks, its geometry and its
// picture. Backends show it and map the user's clicks to an entry through entryAt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CFont.h"
#include "CRect.h"
#include "PixelSurface.h"

namespace VSTGUI {

class PopupList {
public:
    static constexpr int32_t kEntryHeight = 18;
    static constexpr int32_t kSeparatorHeight = 7;
    static constexpr int32_t kBorder = 1;

    PopupList() = default;

    void addEntry(const std::string& text, bool checked);
    int32_t getNbEntries() const { return static_cast<int32_t>(texts.size()); }
    const std::string& getEntryText(int32_t index) const { return texts[static_cast<std::size_t>(index)]; }
    bool isChecked(int32_t index) const;
    bool isSeparator(int32_t index) const;
    bool isSelectable(int32_t index) const;

    // Where the list's top-left corner goes, in frame coordinates.
    void setAnchor(const CPoint& frameTopLeft) { anchor = frameTopLeft; }
    const CPoint& getAnchor() const { return anchor; }
    // Size in pixels (computed from the entries).
    CCoord getWidth() const;
    CCoord getHeight() const;
    // Entry rectangle in list coordinates (0, 0 at the list's top-left).
    CRect getEntryRect(int32_t index) const;
    // The entry under a point in list coordinates, -1 outside every entry.
    int32_t entryAt(const CPoint& listPoint) const;

    void setHighlight(int32_t index) { highlight = index; }
    int32_t getHighlight() const { return highlight; }
    // Moves the highlight to the next selectable entry in direction step (+1 down, -1 up),
    // wrapping; with nothing highlighted it starts at the top (down) or the bottom (up).
    // Returns whether the highlight changed, so the caller knows to redraw.
    bool stepHighlight(int32_t step);
    // Draws the list into target with its top-left corner at target's origin.
    void draw(PixelSurface& target) const;

private:
    std::vector<std::string> texts;
    std::vector<bool> checks;
    CPoint anchor;
    int32_t highlight = -1;
};

}  // namespace VSTGUI
