#include "PlatformWindow.h"

#include "HeadlessWindow.h"

namespace VSTGUI {

PlatformWindow::PlatformWindow(int32_t width, int32_t height) : pixels(width, height) {}

PlatformWindow::~PlatformWindow() = default;

std::unique_ptr<PlatformWindow> PlatformWindow::create(void* parent, int32_t width, int32_t height,
                                                       PlatformWindowClient* client) {
    if (parent)
        if (auto native = createNativeWindow(parent, width, height, client)) return native;
    return std::make_unique<HeadlessWindow>(width, height, client);
}

}  // namespace VSTGUI
