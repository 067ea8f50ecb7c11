#include "view2d/x11_picture.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cmath>

#include <cairo-xlib.h>
#include <cairo.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

// A strip of this many bytes, at most, goes in one request: far below the
// smallest request limit a server may have (256 KiB).
constexpr int kStripBytes = 128 << 10;

// A drawable whose pixels are 0xAARRGGBB words, as the RGB visuals of
// every current X server are.
bool TakesRgbWords(Visual* visual, int depth) {
    return visual && (depth == 24 || depth == 32) && visual->red_mask == 0xff0000 &&
           visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
}

// Set while the server is asked to attach a segment: its refusal comes as
// an error, which must not end the program.
bool attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

}  // namespace

void ToRgbWords(const std::uint8_t* from, int count, std::uint32_t* to) {
    for (int i = 0; i < count; ++i, from += 3)
        to[i] = 0xff000000u | std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 | from[2];
}

int RowsPerStrip(int width, int height) {
    return std::clamp(kStripBytes / (4 * std::max(width, 1)), 1, std::max(height, 1));
}

struct StripBuffer::Shared {
    Display* display = nullptr;
    XShmSegmentInfo segment{};
    // Two strips of kStripBytes, once attached here: one is filled while the
    // server reads the other.
    std::uint32_t* Words(int half) const {
        return reinterpret_cast<std::uint32_t*>(segment.shmaddr + static_cast<std::ptrdiff_t>(half) * kStripBytes);
    }
    ~Shared() {
        // The server lets the segment go when it is told or when the
        // connection closes; the segment itself goes with the last user.
        if (segment.shmaddr) shmdt(segment.shmaddr);
    }
};

StripBuffer::StripBuffer() = default;
StripBuffer::~StripBuffer() = default;

StripBuffer::Shared* StripBuffer::SharedFor(Display* display) {
    if (shared_ && shared_->display == display) return shared_.get();
    if (refusedBy_ == display) return nullptr;
    // Another display (the old one may be closed already): the old server
    // lets its attachment go when its connection closes.
    shared_.reset();
    auto shared = std::make_unique<Shared>();
    shared->display = display;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    bool ok = XShmQueryVersion(display, &major, &minor, &pixmaps);
    if (ok) {
        shared->segment.shmid = shmget(IPC_PRIVATE, 2 * kStripBytes, IPC_CREAT | 0600);
        ok = shared->segment.shmid >= 0;
    }
    if (ok) {
        void* at = shmat(shared->segment.shmid, nullptr, 0);
        ok = at != reinterpret_cast<void*>(-1);
        if (ok) {
            shared->segment.shmaddr = static_cast<char*>(at);
            shared->segment.readOnly = True;
            // A server on another machine, or in another IPC namespace,
            // refuses with an error.
            XSync(display, False);
            attachFailed = false;
            auto* previous = XSetErrorHandler(NoteAttachError);
            ok = XShmAttach(display, &shared->segment);
            XSync(display, False);
            XSetErrorHandler(previous);
            ok = ok && !attachFailed;
        }
        // Removed now, it lasts until the server and we let go of it.
        shmctl(shared->segment.shmid, IPC_RMID, nullptr);
    }
    if (!ok) {
        refusedBy_ = display;
        return nullptr;
    }
    shared_ = std::move(shared);
    return shared_.get();
}

bool PutOnX11(cairo_t* cr, const PixelRect& box, double scale, const StripFill& fill, StripBuffer& buffer) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_XLIB) return false;
    if (!fill || box.width <= 0 || box.height <= 0) return false;
    Display* display = cairo_xlib_surface_get_display(target);
    Visual* visual = cairo_xlib_surface_get_visual(target);
    const int depth = cairo_xlib_surface_get_depth(target);
    if (!display || !TakesRgbWords(visual, depth)) return false;

    // Where the rectangle's corner lands on the drawable: the context's
    // translation, then the surface's own scale and offset (a paint of part
    // of a window draws on a buffer the size of that part).
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0 || scaleX != scale || scaleY != scale)
        return false;
    double x = box.x / scale, y = box.y / scale;
    cairo_user_to_device(cr, &x, &y);
    const int left = static_cast<int>(std::lround(x * scaleX + offsetX));
    const int top = static_cast<int>(std::lround(y * scaleY + offsetY));

    const int rowsPerStrip = RowsPerStrip(box.width, box.height);
    // Whatever cairo still holds for the drawable goes first.
    cairo_surface_flush(target);
    const Drawable drawable = cairo_xlib_surface_get_drawable(target);
    GC gc = XCreateGC(display, drawable, 0, nullptr);
    if (!gc) return false;
    // The words are in this machine's order; Xlib turns them round for a
    // server of the other order.
    const std::uint32_t one = 1;
    const int wordOrder = *reinterpret_cast<const std::uint8_t*>(&one) == 1 ? LSBFirst : MSBFirst;
    // The server reads shared strips as they are, in its own order.
    StripBuffer::Shared* shared =
        buffer.shareWithServer && ImageByteOrder(display) == wordOrder ? buffer.SharedFor(display) : nullptr;
    if (!shared) {
        buffer.plain_.resize(static_cast<std::size_t>(rowsPerStrip) * box.width);
    }
    bool shown = true;
    for (int done = 0, k = 0; done < box.height && shown; done += rowsPerStrip, ++k) {
        const int rows = std::min(rowsPerStrip, box.height - done);
        // The image only points at the strip. Xlib copies plain memory into
        // the request before XPutImage returns; shared memory the server
        // reads when it gets to the request. The two shared strips take
        // turns: the server reads one while the other is filled, and has read
        // it by the time the filled one goes (the XSync below), so that it is
        // free to be filled next.
        std::uint32_t* words = shared ? shared->Words(k % 2) : buffer.plain_.data();
        XImage* image =
            shared ? XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap,
                                     reinterpret_cast<char*>(words), &shared->segment,
                                     static_cast<unsigned>(box.width), static_cast<unsigned>(rows))
                   : XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                  reinterpret_cast<char*>(words), static_cast<unsigned>(box.width),
                                  static_cast<unsigned>(rows), 32, 4 * box.width);
        // Only the first strip can fail: the others are the same shape.
        shown = image && image->bits_per_pixel == 32 && image->bytes_per_line == 4 * box.width;
        if (shown) {
            image->byte_order = wordOrder;
            fill(PixelRect{box.x, box.y + done, box.width, rows}, words, box.width);
            if (shared && k > 0) XSync(display, False);
            if (shared) {
                XShmPutImage(display, drawable, gc, image, 0, 0, left, top + done, static_cast<unsigned>(box.width),
                             static_cast<unsigned>(rows), False);
                // Sent now, for the server to read it while the next strip
                // is being filled.
                XFlush(display);
            } else {
                XPutImage(display, drawable, gc, image, 0, 0, left, top + done, static_cast<unsigned>(box.width),
                          static_cast<unsigned>(rows));
            }
        }
        if (image) {
            image->data = nullptr;
            XDestroyImage(image);
        }
    }
   
    // The shared strips are only ours again once the server is done.
    if (shared) XSync(display, False);
    buffer.sentShared_ = shared != nullptr && shown;
    XFreeGC(display, gc);
    cairo_surface_mark_dirty(target);
    return shown;
}

bool PutThroughCairo(cairo_t* cr, const PixelRect& box, double scale, const StripFill& fill) {
    if (!fill || box.width <= 0 || box.height <= 0) return false;
    cairo_surface_t* surface = cairo_surface_create_similar_image(cairo_get_target(cr), CAIRO_FORMAT_RGB24,
                                                                  box.width, box.height);
    unsigned char* pixels = nullptr;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) {
        cairo_surface_flush(surface);
        pixels = cairo_image_surface_get_data(surface);
    }
    if (!pixels) {
        cairo_surface_destroy(surface);
        return false;
    }
    const int stride = cairo_image_surface_get_stride(surface);
    const int rowsPerStrip = RowsPerStrip(box.width, box.height);
    for (int done = 0; done < box.height; done += rowsPerStrip)
        fill(PixelRect{box.x, box.y + done, box.width, std::min(rowsPerStrip, box.height - done)},
             reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(done) * stride), stride / 4);
    cairo_surface_mark_dirty(surface);
    cairo_surface_set_device_scale(surface, scale, scale);

    cairo_save(cr);
    cairo_set_source_surface(cr, surface, box.x / scale, box.y / scale);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, box.x / scale, box.y / scale, box.width / scale, box.height / scale);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
    return true;
}
