// Fills a drawable from a 0xAARRGGBB surface. The pixels are converted into an image in the
// visual's own layout (TrueColor or DirectColor, 16 or 32 bits per pixel: depths 15, 16, 24, 30,
// 32), which is also the record of what was last sent: put() converts each row, compares it with
// the image and sends only the rows and columns that changed. The image lives in memory shared with the X server (MIT-SHM) when the server offers it
// and can reach our segment; otherwise it travels in the request (a remote display, say).
//
// Shared puts go out on a connection of the pipe's own, written straight to its socket: one
// system call per flush. XCB's flush polls the socket before every write and XFlush also reads it
// twice for events. Nothing ever waits for a reply on that connection, so its requests need no
// sequence numbers on our side; they name the main connection's window, GC and segment (X
// resources serve every client). Without that connection (the server refuses one, or it breaks),
// shared puts go through the main connection's XCB side. An XCB flush there may read what the
// server sent meanwhile into XCB's own queue, out of sight of a poll on the socket; X11Window looks
// at the bytes read for that.
//
// A shared image is not waited on: the server may read a row after we changed it again, but every
// change is followed by a put of its own, so the window always ends on the latest picture.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "CRect.h"
#include "PixelSurface.h"

namespace VSTGUI {

class X11ImagePipe {
public:
    X11ImagePipe() = default;
    ~X11ImagePipe();
    X11ImagePipe(const X11ImagePipe&) = delete;
    X11ImagePipe& operator=(const X11ImagePipe&) = delete;

    // False when the visual's pixel layout is not one we write. useSharedMemory false keeps the
    // image in our own memory.
    bool init(Display* display, Visual* visual, int depth, int32_t width, int32_t height, bool useSharedMemory = true);
    // Sends what changed inside rect since the last put; everything inside rect when whole.
    // Answers the number of requests it queued (none when nothing changed); flush() sends them.
    int32_t put(Drawable target, GC gc, const PixelSurface& source, CRect rect, bool whole = false);
    // Sends the queued requests without waiting for the server.
    void flush();
    // Frees the image and the server's side of a shared segment (the connection must be alive).
    void release();
    // Frees only what is ours, for a connection that is gone (no call reaches Xlib's wire).
    void abandon();

    bool sharesMemory() const { return shared; }
    // Whether shared puts travel on the pipe's own connection.
    bool ownConnection() const { return own != nullptr; }
    // Requests sent and pixels they carried since init, for tests and measurements.
    uint64_t requestsSent() const { return requests; }
    uint64_t pixelsSent() const { return pixels; }

private:
    bool attachShared(Visual* visual, int depth);
    void setLayout(const Visual* visual, int depth, bool swap);
    // Converts count pixels into the image's row at line, writing those that differ from it (all
    // when whole). Answers the first one written, -1 for none, and the last in last.
    int32_t updateRow(const uint32_t* in, unsigned char* line, int32_t count, bool whole, int32_t& last) const;
    template <typename Pixel, typename Convert>
    static int32_t updateRow(const uint32_t* in, unsigned char* line, int32_t count, bool whole, int32_t& last,
                             Convert convert);
    void send(Drawable target, GC gc, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void putThroughMain(const xcb_shm_put_image_request_t& put);
    void openOwnConnection();
    // Writes the queued requests to the own connection; on failure it is given up and they go
    // through the main connection instead.
    void writeQueued();
    void closeOwnConnection();

    Display* display = nullptr;
    xcb_connection_t* xcb = nullptr;  // the display's XCB side, for shared puts
    xcb_connection_t* own = nullptr;  // the pipe's own connection, written to directly
    uint8_t shmOpcode = 0;
    static constexpr int32_t kQueueLength = 64;
    xcb_shm_put_image_request_t queue[kQueueLength] = {};
    int32_t queued = 0;
    uint32_t flushes = 0;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool shared = false;
    std::vector<uint32_t> ownPixels;  // the image's data when not shared
    // Each 8-bit channel's bits in the visual's layout, byte order applied.
    uint32_t redBits[256] = {}, greenBits[256] = {}, blueBits[256] = {};
    uint32_t alphaBits = 0;
    bool plainLayout = false;  // 0x00RRGGBB in host order: the surface's own words, alpha replaced
    int bytesPerPixel = 4;
    int32_t w = 0;
    int32_t h = 0;
    uint64_t requests = 0;
    uint64_t pixels = 0;
};

}  // namespace VSTGUI
