#include "COptionMenu.h"

#include <cmath>
#include <cstring>

#include "CBitmap.h"
#include "CControlListener.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "PopupList.h"

namespace VSTGUI {

COptionMenu::COptionMenu(const CRect& menuSize, CControlListener* menuListener, int32_t menuTag, CBitmap* background,
                         CBitmap* backgroundWhenClicked, int32_t menuStyle)
    : CParamDisplay(menuSize, background, menuStyle), bgWhenClick(backgroundWhenClicked) {
    setListener(menuListener);
    setTag(menuTag);
    if (bgWhenClick) bgWhenClick->remember();
    value = 0.0f;
    if (style & kNoDrawStyle) setDirty(false);
}

COptionMenu::~COptionMenu() {
    if (bgWhenClick) bgWhenClick->forget();
}

bool COptionMenu::addEntry(const char* text, int32_t index) {
    if (!text) return false;
    const int32_t count = getNbEntries();
    if (index < 0 || index >= count) {
        if (index >= 0 && index != count) return false;
        entries.emplace_back(text);
        checked.push_back(false);
    } else {
        entries.insert(entries.begin() + index, text);
        checked.insert(checked.begin() + index, false);
        if (currentIndex >= index) ++currentIndex;
    }
    if (currentIndex < 0) currentIndex = 0;
    setDirty();
    return true;
}

bool COptionMenu::getEntry(int32_t index, char* text) const {
    if (!text) return false;
    text[0] = 0;
    if (index < 0 || index >= getNbEntries()) return false;
    std::strncpy(text, entries[static_cast<std::size_t>(index)].c_str(), kTextSize - 1);
    text[kTextSize - 1] = 0;
    return true;
}

const char* COptionMenu::getEntryText(int32_t index) const {
    if (index < 0 || index >= getNbEntries()) return nullptr;
    return entries[static_cast<std::size_t>(index)].c_str();
}

bool COptionMenu::checkEntry(int32_t index, bool state) {
    if (index < 0 || index >= getNbEntries()) return false;
    checked[static_cast<std::size_t>(index)] = state;
    return true;
}

bool COptionMenu::isCheckEntry(int32_t index) const {
    if (index < 0 || index >= getNbEntries()) return false;
    return checked[static_cast<std::size_t>(index)];
}

bool COptionMenu::isSeparator(int32_t index) const {
    const char* text = getEntryText(index);
    return text && std::strcmp(text, "-") == 0;
}

void COptionMenu::setValue(float val) {
    // Range test before the conversion: casting a huge or NaN float to an integer is undefined.
    if (!std::isfinite(val) || val <= -1.0f || val >= static_cast<float>(getNbEntries())) return;
    const auto index = static_cast<int32_t>(val);
    if (index < 0 || index >= getNbEntries()) return;
    currentIndex = index;
    if ((style & kMultipleCheckStyle) == kMultipleCheckStyle)
        checked[static_cast<std::size_t>(index)] = !checked[static_cast<std::size_t>(index)];
    CParamDisplay::setValue(val);
}

void COptionMenu::draw(CDrawContext* context) {
    const char* text = getEntryText(currentIndex);
    drawText(context, text ? text : "", popupOpen && bgWhenClick ? bgWhenClick : nullptr);
    setDirty(false);
}

void COptionMenu::mouse(CDrawContext* context, CPoint&, int32_t buttons) {
    if (!mouseEnabled || !context) return;
    if (buttons == -1) buttons = context->getMouseButtons();
    if (!(buttons & (kLButton | kRButton))) return;
    const CPoint topLeft = (style & kPopupStyle) ? CPoint(size.left, size.top) : CPoint(size.left, size.bottom);
    popup(context, topLeft);
}

int32_t COptionMenu::popup(CDrawContext* context, const CPoint& topLeft) {
    lastResult = -1;
    if (!parentFrame || entries.empty()) return -1;

    PopupList list;
    const bool checkCurrent = (style & kCheckStyle) && (style & kMultipleCheckStyle) != kMultipleCheckStyle;
    for (int32_t i = 0; i < getNbEntries(); ++i)
        list.addEntry(entries[static_cast<std::size_t>(i)],
                      checked[static_cast<std::size_t>(i)] || (checkCurrent && i == currentIndex));
    CPoint anchor = topLeft;
    localToFrame(anchor);
    list.setAnchor(anchor);

    if (bgWhenClick) {
        popupOpen = true;
        redraw();
    }
    const int32_t chosen = parentFrame->runPopup(list);
    if (bgWhenClick) {
        popupOpen = false;
        setDirty();
    }
    if (chosen < 0 || chosen >= getNbEntries() || isSeparator(chosen)) return -1;

    lastResult = chosen;
    beginEdit();
    setValue(static_cast<float>(chosen));
    if (listener) listener->valueChanged(context, this);
    endEdit();
    return chosen;
}

}  // namespace VSTGUI
