#include "CControl.h"

#include "AEffGUIEditor.h"
#include "CBitmap.h"
#include "CFrame.h"

namespace VSTGUI {

CControl::CControl(const CRect& controlSize, CControlListener* controlListener, int32_t controlTag, CBitmap* background)
    : CView(controlSize), listener(controlListener), tag(controlTag) {
    setBackground(background);
    setDirty(true);
}

CControl::~CControl() = default;

void CControl::draw(CDrawContext* context) {
    if (pBackground) pBackground->draw(context, size);
    setDirty(false);
}

void CControl::beginEdit() {
    if (parentFrame)
        if (AEffGUIEditor* editor = parentFrame->getEditor()) editor->beginEdit(tag);
}

void CControl::endEdit() {
    if (parentFrame)
        if (AEffGUIEditor* editor = parentFrame->getEditor()) editor->endEdit(tag);
}

bool CControl::isDirty() const { return CView::isDirty() || value.load() != oldValue.load(); }

void CControl::setDirty(bool val) {
    if (!val) oldValue.store(value.load());
    CView::setDirty(val);
}

void CControl::doIdleStuff() {
    if (parentFrame) parentFrame->doIdleStuff();
}

}  // namespace VSTGUI
