#include "HeadlessWindow.h"

#include "CDrawContext.h"
#include "PlatformWindowClient.h"

namespace VSTGUI {

HeadlessWindow::HeadlessWindow(int32_t width, int32_t height, PlatformWindowClient* windowClient)
    : PlatformWindow(width, height) {
    client = windowClient;
}

HeadlessWindow::~HeadlessWindow() = default;

void HeadlessWindow::present(const CRect&) {}

void HeadlessWindow::pumpEvents() {
    if (!script.empty()) {
        pointer = script.front();
        script.pop_front();
    } else {
        // Nobody scripted more: the button the loop waits on has been let go.
        pointer.buttons &= ~(kLButton | kMButton | kRButton);
    }
}

void HeadlessWindow::waitForEvents(int32_t) {}

int32_t HeadlessWindow::mouseButtons() { return pointer.buttons; }

CPoint HeadlessWindow::mouseLocation() { return pointer.where; }

int32_t HeadlessWindow::runPopup(PopupList& list) {
    ++popupsShown;
    shownPopup = std::make_unique<PopupList>(list);
    if (popupAnswers.empty()) return -1;
    const PopupAnswer answer = popupAnswers.front();
    popupAnswers.pop_front();
    int32_t index = -1;
    switch (answer.kind) {
        case PopupAnswer::Choice: index = answer.index; break;
        case PopupAnswer::Click: index = list.entryAt(answer.where - list.getAnchor()); break;
        case PopupAnswer::Cancel: break;
    }
    return list.isSelectable(index) ? index : -1;
}

void HeadlessWindow::pressMouse(const CPoint& where, int32_t buttons, bool held) {
    pointer.where = where;
    pointer.buttons = held ? buttons : (buttons & (kShift | kControl | kAlt));
    if (client) client->platformMouseDown(where, buttons);
}

void HeadlessWindow::releaseMouse(const CPoint& where, int32_t buttons) {
    pointer.where = where;
    pointer.buttons &= ~(buttons & (kLButton | kMButton | kRButton));
    if (client) client->platformMouseUp(where, buttons);
}

void HeadlessWindow::moveMouse(const CPoint& where, int32_t buttons) {
    pointer.where = where;
    pointer.buttons = buttons;
    if (client) client->platformMouseMoved(where, buttons);
}

void HeadlessWindow::turnWheel(const CPoint& where, float distance, int32_t modifiers) {
    const int32_t saved = pointer.buttons;
    pointer.where = where;
    pointer.buttons = (saved & (kLButton | kMButton | kRButton)) | (modifiers & (kShift | kControl | kAlt));
    if (client) client->platformWheel(where, distance, modifiers);
    pointer.buttons = saved;
}

void HeadlessWindow::click(const CPoint& where, int32_t buttons) {
    pressMouse(where, buttons);
    releaseMouse(where, buttons);
}

void HeadlessWindow::scriptPointer(const CPoint& where, int32_t buttons) { script.push_back({where, buttons}); }

void HeadlessWindow::queuePopupChoice(int32_t index) { popupAnswers.push_back({PopupAnswer::Choice, index, CPoint()}); }

void HeadlessWindow::queuePopupClick(const CPoint& framePoint) {
    popupAnswers.push_back({PopupAnswer::Click, -1, framePoint});
}

void HeadlessWindow::queuePopupCancel() { popupAnswers.push_back({PopupAnswer::Cancel, -1, CPoint()}); }

PixelSurface HeadlessWindow::snapshot() {
    std::lock_guard<std::mutex> guard(lock());
    return surface();
}

uint32_t HeadlessWindow::pixel(int32_t x, int32_t y) {
    std::lock_guard<std::mutex> guard(lock());
    return surface().pixel(x, y);
}

}  // namespace VSTGUI
