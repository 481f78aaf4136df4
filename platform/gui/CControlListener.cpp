#include "CControlListener.h"

namespace VSTGUI {

CControlListener::~CControlListener() = default;

int32_t CControlListener::controlModifierClicked(CDrawContext*, CControl*, int32_t) { return 0; }

}  // namespace VSTGUI
