// X11 backend: a child window of the host's parent on a Display connection of our own.
#include <memory>

#include "PlatformWindow.h"

namespace VSTGUI {

std::unique_ptr<PlatformWindow> createNativeWindow(void*, int32_t, int32_t, PlatformWindowClient*) { return nullptr; }

}  // namespace VSTGUI
