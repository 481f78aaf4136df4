// What the pointer does to an open option list, the same whichever backend shows it: moving
// highlights the selectable entry under it, a click on one chooses it, a click beside the list
// closes it. The press that opened the list may still be held: letting go over an entry after
// moving chooses it, as in a drag through a menu; letting go where it was pressed keeps it open.
#pragma once

#include <cstdint>

#include "CPoint.h"
#include "PopupList.h"

namespace VSTGUI {

class PopupChoice {
public:
    // pointerAtOpen: the pointer on the screen as the list opened; buttonHeldAtOpen: a button was
    // down then.
    PopupChoice(PopupList& shownList, const CPoint& pointerAtOpen, bool buttonHeldAtOpen)
        : list(shownList), openedAt(pointerAtOpen), heldAtOpen(buttonHeldAtOpen) {}

    // Points in list coordinates (0, 0 at its top-left; they may lie outside it). Answers whether
    // the highlight changed, so the caller knows to redraw.
    bool pointerMoved(const CPoint& at);
    void buttonPressed(const CPoint& at);
    // screen: where the release happened on the screen, to tell a drag from the opening click.
    void buttonReleased(const CPoint& at, const CPoint& screen);
    // Return: the highlighted entry, if any.
    void chooseHighlight();
    void cancel() { done = true; }

    bool isDone() const { return done; }
    // The entry chosen, -1 for none.
    int32_t getChosen() const { return chosen; }

private:
    bool inside(const CPoint& at) const;
    void choose(int32_t entry);

    PopupList& list;
    CPoint openedAt;
    bool heldAtOpen;
    bool pressSeen = false;
    bool done = false;
    int32_t chosen = -1;
};

}  // namespace VSTGUI
