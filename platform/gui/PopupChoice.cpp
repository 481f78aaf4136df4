#include "PopupChoice.h"

#include <cstdlib>

#include "CRect.h"

namespace VSTGUI {

namespace {

constexpr CCoord kDragDistance = 3;  // pixels the pointer must move for a release to choose

}  // namespace

bool PopupChoice::pointerMoved(const CPoint& at) {
    const int32_t over = list.entryAt(at);
    const int32_t highlight = list.isSelectable(over) ? over : -1;
    if (highlight == list.getHighlight()) return false;
    list.setHighlight(highlight);
    return true;
}

void PopupChoice::buttonPressed(const CPoint& at) {
    pressSeen = true;
    if (!inside(at)) done = true;
}

void PopupChoice::buttonReleased(const CPoint& at, const CPoint& screen) {
    const int32_t over = list.entryAt(at);
    if (!pressSeen) {
        // The release of the opening click: a choice only after a drag onto an entry.
        const bool moved =
            std::abs(screen.h - openedAt.h) > kDragDistance || std::abs(screen.v - openedAt.v) > kDragDistance;
        if (heldAtOpen && moved && list.isSelectable(over)) choose(over);
        return;
    }
    if (list.isSelectable(over))
        choose(over);
    else if (!inside(at))
        done = true;
}

void PopupChoice::chooseHighlight() {
    if (list.isSelectable(list.getHighlight())) choose(list.getHighlight());
}

bool PopupChoice::inside(const CPoint& at) const {
    return CRect(0, 0, list.getWidth(), list.getHeight()).pointInside(at);
}

void PopupChoice::choose(int32_t entry) {
    chosen = entry;
    done = true;
}

}  // namespace VSTGUI
