// Placeholder until the Win32 window backend lands: no native window can be made yet, so the frame
// falls back to the headless backend and the editor draws into memory only. It is replaced whole by
// the real child-window backend (SetDIBitsToDevice, mouse capture, pop-up list).
#include "PlatformWindow.h"

namespace VSTGUI {

std::unique_ptr<PlatformWindow> createNativeWindow(void*, int32_t, int32_t, PlatformWindowClient*) {
    return nullptr;
}

}  // namespace VSTGUI
