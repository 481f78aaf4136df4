#include "X11ImagePipe.h"

#include <X11/Xlib-xcb.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "X11ErrorTrap.h"

namespace VSTGUI {

namespace {

// Rows that changed less than this far apart go in one request: a request costs more than a few
// unchanged rows.
constexpr int32_t kJoinGap = 8;

// The own connection's socket is read (and what the server sent thrown away: only errors, about a
// window that went) once every so many flushes.
constexpr uint32_t kFlushesPerDrain = 128;

bool hostIsLsbFirst() {
    const uint32_t probe = 1;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

uint32_t swapped(uint32_t v, int bytes) {
    if (bytes == 2) return ((v & 0xFFu) << 8) | ((v >> 8) & 0xFFu);
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

}  // namespace

void X11ImagePipe::setLayout(const Visual* visual, int depth, bool swap) {
    // Where a mask puts bit 7 of an 8-bit value: its top bit.
    auto table = [&](unsigned long channelMask, uint32_t* bits) {
        const auto mask = static_cast<uint32_t>(channelMask);
        int high = 31;
        while (high > 0 && !((mask >> high) & 1u)) --high;
        const int shift = high - 7;
        for (uint32_t v = 0; v < 256; ++v) {
            uint32_t placed = (shift >= 0 ? v << shift : v >> -shift) & mask;
            if (swap) placed = swapped(placed, bytesPerPixel);
            bits[v] = placed;
        }
    };
    table(visual->red_mask, redBits);
    table(visual->green_mask, greenBits);
    table(visual->blue_mask, blueBits);
    // Bits beyond the colour channels (an alpha channel at depth 32) are set: opaque.
    const unsigned long used = visual->red_mask | visual->green_mask | visual->blue_mask;
    const uint32_t depthBits = depth >= 32 ? 0xFFFFFFFFu : ((1u << depth) - 1u);
    alphaBits = depthBits & static_cast<uint32_t>(~used);
    if (swap) alphaBits = swapped(alphaBits, bytesPerPixel);
    plainLayout = !swap && bytesPerPixel == 4 && visual->red_mask == 0xFF0000u && visual->green_mask == 0xFF00u &&
                  visual->blue_mask == 0xFFu;
}

template <typename Pixel, typename Convert>
int32_t X11ImagePipe::updateRow(const uint32_t* in, unsigned char* line, int32_t count, bool whole, int32_t& last,
                                Convert convert) {
    // One pass: each pixel converted and compared with the image, and written only where it differs.
    auto* held = reinterpret_cast<Pixel*>(line);
    int32_t first = -1;
    for (int32_t i = 0; i < count; ++i) {
        const auto pixel = static_cast<Pixel>(convert(in[i]));
        if (!whole && held[i] == pixel) continue;
        held[i] = pixel;
        if (first < 0) first = i;
        last = i;
    }
    return first;
}

int32_t X11ImagePipe::updateRow(const uint32_t* in, unsigned char* line, int32_t count, bool whole,
                                int32_t& last) const {
    if (plainLayout)
        return updateRow<uint32_t>(in, line, count, whole, last,
                                   [alpha = alphaBits](uint32_t p) { return (p & 0xFFFFFFu) | alpha; });
    auto mapped = [this](uint32_t p) {
        return redBits[(p >> 16) & 0xFFu] | greenBits[(p >> 8) & 0xFFu] | blueBits[p & 0xFFu] | alphaBits;
    };
    if (bytesPerPixel == 4) return updateRow<uint32_t>(in, line, count, whole, last, mapped);
    return updateRow<uint16_t>(in, line, count, whole, last, mapped);
}

X11ImagePipe::~X11ImagePipe() { release(); }

bool X11ImagePipe::init(Display* connection, Visual* visual, int depth, int32_t width, int32_t height,
                        bool useSharedMemory) {
    release();
    if (!connection || !visual || width <= 0 || height <= 0) return false;
    if (visual->c_class != TrueColor && visual->c_class != DirectColor) return false;
    display = connection;
    w = width;
    h = height;
    if (useSharedMemory && attachShared(visual, depth)) {
        shared = true;
        xcb = XGetXCBConnection(display);
        openOwnConnection();
    } else {
        // Sized for the widest layout; Xlib reads only what the image's format says.
        ownPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        image = XCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, 0,
                             reinterpret_cast<char*>(ownPixels.data()), static_cast<unsigned int>(width),
                             static_cast<unsigned int>(height), 32, 0);
        if (!image) {
            release();
            return false;
        }
        // Our words are in host order; Xlib swaps on the way if the server wants the other one.
        image->byte_order = hostIsLsbFirst() ? LSBFirst : MSBFirst;
        image->bitmap_bit_order = image->byte_order;
    }
    if (image->bits_per_pixel != 16 && image->bits_per_pixel != 32) {
        release();
        return false;
    }
    bytesPerPixel = image->bits_per_pixel / 8;
    setLayout(visual, depth, (image->byte_order == LSBFirst) != hostIsLsbFirst());
    requests = 0;
    pixels = 0;
    return true;
}

bool X11ImagePipe::attachShared(Visual* visual, int depth) {
    if (!XShmQueryExtension(display)) return false;
    image = XShmCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, nullptr, &segment,
                            static_cast<unsigned int>(w), static_cast<unsigned int>(h));
    if (!image) return false;
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(h);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        image->obdata = nullptr;
        XDestroyImage(image);
        image = nullptr;
        return false;
    }
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        image->obdata = nullptr;
        XDestroyImage(image);
        image = nullptr;
        return false;
    }
    std::memset(segment.shmaddr, 0, bytes);
    image->data = segment.shmaddr;
    segment.readOnly = True;
    // A server on another machine, or in another IPC namespace, offers the extension but cannot
    // reach the segment: the attach fails and the plain path takes over.
    X11ErrorTrap::instance().takeError(display);
    const bool attached = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    const bool failed = X11ErrorTrap::instance().takeError(display);
    // Marked for removal now: it goes once both sides have detached, even if we end abruptly.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached || failed) {
        shmdt(segment.shmaddr);
        image->data = nullptr;
        image->obdata = nullptr;
        XDestroyImage(image);
        image = nullptr;
        segment = XShmSegmentInfo{};
        return false;
    }
    return true;
}

int32_t X11ImagePipe::put(Drawable target, GC gc, const PixelSurface& source, CRect rect, bool whole) {
    if (!image) return 0;
    rect.bound(CRect(0, 0, w, h)).bound(source.bounds());
    if (rect.isEmpty()) return 0;
    const uint64_t requestsBefore = requests;
    auto* base = reinterpret_cast<unsigned char*>(image->data);
    const int32_t span = rect.width();
    // Changed rows are gathered into bands, each sent as one rectangle spanning its changed columns.
    int32_t bandTop = -1, bandBottom = -1, bandLeft = 0, bandRight = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        // The row in the visual's layout, against what the image (the server's copy) holds.
        unsigned char* held = base + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line +
                              static_cast<std::ptrdiff_t>(rect.left) * bytesPerPixel;
        int32_t last = -1;
        const int32_t first = updateRow(source.row(y) + rect.left, held, span, whole, last);
        if (first < 0) continue;
        const int32_t left = rect.left + first;
        const int32_t right = rect.left + last + 1;
        if (bandTop >= 0 && y - bandBottom > kJoinGap) {
            send(target, gc, bandLeft, bandTop, bandRight, bandBottom);
            bandTop = -1;
        }
        if (bandTop < 0) {
            bandTop = y;
            bandLeft = left;
            bandRight = right;
        } else {
            if (left < bandLeft) bandLeft = left;
            if (right > bandRight) bandRight = right;
        }
        bandBottom = y + 1;
    }
    if (bandTop >= 0) send(target, gc, bandLeft, bandTop, bandRight, bandBottom);
    return static_cast<int32_t>(requests - requestsBefore);
}

void X11ImagePipe::flush() {
    if (!display) return;
    if (own) {
        if (queued > 0) writeQueued();
        if (own && ++flushes % kFlushesPerDrain == 0) {
            char discarded[256];
            ssize_t got = 0;
            while ((got = recv(xcb_get_file_descriptor(own), discarded, sizeof discarded, MSG_DONTWAIT)) > 0) {
            }
            if (got == 0) closeOwnConnection();  // the server closed it; the main connection carries on
        }
        if (own) return;
    }
    if (xcb)
        xcb_flush(xcb);
    else
        XFlush(display);
}

void X11ImagePipe::send(Drawable target, GC gc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const auto width = static_cast<unsigned int>(right - left);
    const auto height = static_cast<unsigned int>(bottom - top);
    if (shared) {
        xcb_shm_put_image_request_t put{};
        put.drawable = static_cast<xcb_drawable_t>(target);
        put.gc = static_cast<xcb_gcontext_t>(XGContextFromGC(gc));
        put.total_width = static_cast<uint16_t>(w);
        put.total_height = static_cast<uint16_t>(h);
        put.src_x = static_cast<uint16_t>(left);
        put.src_y = static_cast<uint16_t>(top);
        put.src_width = static_cast<uint16_t>(width);
        put.src_height = static_cast<uint16_t>(height);
        put.dst_x = static_cast<int16_t>(left);
        put.dst_y = static_cast<int16_t>(top);
        put.depth = static_cast<uint8_t>(image->depth);
        put.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
        put.shmseg = static_cast<xcb_shm_seg_t>(segment.shmseg);
        if (own) {
            put.major_opcode = shmOpcode;
            put.minor_opcode = XCB_SHM_PUT_IMAGE;
            put.length = sizeof put / 4;
            queue[queued++] = put;
            if (queued == kQueueLength) writeQueued();
        } else {
            putThroughMain(put);
        }
    } else {
        XPutImage(display, target, gc, image, left, top, left, top, width, height);
    }
    ++requests;
    pixels += static_cast<uint64_t>(width) * height;
}

void X11ImagePipe::putThroughMain(const xcb_shm_put_image_request_t& put) {
    xcb_shm_put_image(xcb, put.drawable, put.gc, put.total_width, put.total_height, put.src_x, put.src_y,
                      put.src_width, put.src_height, put.dst_x, put.dst_y, put.depth, put.format, 0, put.shmseg, 0);
}

void X11ImagePipe::openOwnConnection() {
    own = xcb_connect(DisplayString(display), nullptr);
    if (xcb_connection_has_error(own) == 0) {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(own, &xcb_shm_id);
        if (extension && extension->present && xcb_connection_has_error(own) == 0) {
            shmOpcode = extension->major_opcode;
            queued = 0;
            flushes = 0;
            return;
        }
    }
    closeOwnConnection();
}

void X11ImagePipe::writeQueued() {
    const int fd = xcb_get_file_descriptor(own);
    const auto* from = reinterpret_cast<const char*>(queue);
    std::size_t left = static_cast<std::size_t>(queued) * sizeof queue[0];
    while (left > 0) {
        const ssize_t written = ::send(fd, from, left, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (written > 0) {
            from += written;
            left -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The server is behind with our requests: wait for room, as a blocking write would,
            // but not for ever.
            pollfd room{fd, POLLOUT, 0};
            if (poll(&room, 1, 1000) > 0 && (room.revents & POLLOUT)) continue;
        }
        break;
    }
    if (left == 0) {
        queued = 0;
        return;
    }
    // Whatever reached the server is drawn again: a put only copies the image.
    const int32_t pending = queued;
    queued = 0;
    closeOwnConnection();
    for (int32_t i = 0; i < pending; ++i) putThroughMain(queue[i]);
    xcb_flush(xcb);
}

void X11ImagePipe::closeOwnConnection() {
    if (own) xcb_disconnect(own);
    own = nullptr;
    queued = 0;
}

void X11ImagePipe::release() {
    if (!image) {
        display = nullptr;
        return;
    }
    closeOwnConnection();
    if (shared) {
        XShmDetach(display, &segment);
        shmdt(segment.shmaddr);
        segment = XShmSegmentInfo{};
        shared = false;
    }
    // The pixels and the segment record are ours, not Xlib's to free.
    image->data = nullptr;
    image->obdata = nullptr;
    XDestroyImage(image);
    image = nullptr;
    ownPixels.clear();
    display = nullptr;
    xcb = nullptr;
}

void X11ImagePipe::abandon() {
    closeOwnConnection();
    if (shared) shmdt(segment.shmaddr);
    segment = XShmSegmentInfo{};
    shared = false;
    // XDestroyImage only frees client memory; the image's own data pointer is cleared first.
    if (image) {
        image->data = nullptr;
        image->obdata = nullptr;
        XDestroyImage(image);
        image = nullptr;
    }
    ownPixels.clear();
    display = nullptr;
    xcb = nullptr;
}

}  // namespace VSTGUI
