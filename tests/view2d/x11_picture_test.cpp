// The 2D canvas's picture sent straight to the X server, strip by strip,
// lands exactly where cairo itself would draw it (on an image of the same
// size and settings): through the context's translation and the target's
// scale and offset (a paint of part of a window may draw on a buffer the
// size of that part, offset to it).

#include <gtest/gtest.h>

#include <cairo-xlib.h>
#include <cairo.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

#include "view2d/x11_picture.h"

namespace {

struct Case {
    double scale;
    double offsetX, offsetY;        // the target's device offset, in pixels
    double translateX, translateY;  // the context's, in units
    PixelRect box;                  // of the picture, in pixels
};

PixelImage Pattern(int width, int height) {
    PixelImage picture(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, PixelRgba{static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5),
                                             static_cast<std::uint8_t>(x + 7 * y), 255});
    return picture;
}

class X11Target {
public:
    X11Target(Display* display, int width, int height, const Case& c) : display_(display) {
        const int screen = DefaultScreen(display);
        pixmap_ = XCreatePixmap(display, RootWindow(display, screen), width, height, DefaultDepth(display, screen));
        GC gc = XCreateGC(display, pixmap_, 0, nullptr);
        XSetForeground(display, gc, 0);
        XFillRectangle(display, pixmap_, gc, 0, 0, width, height);
        XFreeGC(display, gc);
        surface_ = cairo_xlib_surface_create(display, pixmap_, DefaultVisual(display, screen), width, height);
        cairo_surface_set_device_scale(surface_, c.scale, c.scale);
        cairo_surface_set_device_offset(surface_, c.offsetX, c.offsetY);
        cr_ = cairo_create(surface_);
        cairo_translate(cr_, c.translateX, c.translateY);
        width_ = width;
        height_ = height;
    }
    ~X11Target() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        XFreePixmap(display_, pixmap_);
    }
    cairo_t* Context() const { return cr_; }
    // The pixmap's pixels, once everything drawn has reached it.
    std::vector<unsigned long> Pixels() const {
        cairo_surface_flush(surface_);
        XImage* image = XGetImage(display_, pixmap_, 0, 0, width_, height_, AllPlanes, ZPixmap);
        std::vector<unsigned long> pixels;
        for (int y = 0; image && y < height_; ++y)
            for (int x = 0; x < width_; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
        if (image) XDestroyImage(image);
        return pixels;
    }

private:
    Display* display_;
    Pixmap pixmap_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int width_ = 0, height_ = 0;
};

// The box of the picture drawn by cairo from an image surface.
void DrawWithCairo(cairo_t* cr, const PixelImage& picture, const PixelRect& box, double scale) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height());
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const PixelRgba p = picture.GetPixel(x, y);
            const std::uint32_t word = std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b;
            std::memcpy(data + y * stride + 4 * x, &word, 4);
        }
    cairo_surface_mark_dirty(image);
    cairo_surface_set_device_scale(image, scale, scale);
    cairo_save(cr);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, box.x / scale, box.y / scale, box.width / scale, box.height / scale);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

// The RGB of every pixel of a cairo image, row by row.
std::vector<unsigned long> PixelsOf(cairo_surface_t* image) {
    cairo_surface_flush(image);
    std::vector<unsigned long> pixels;
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
            std::uint32_t word = 0;
            std::memcpy(&word, data + y * stride + 4 * x, 4);
            pixels.push_back(word & 0xffffff);
        }
    return pixels;
}

// What cairo draws of the box on a black image of the given size with the
// case's scale, offset and translation: the same placement as on a pixmap.
std::vector<unsigned long> DrawnByCairo(const PixelImage& picture, const Case& c, int width, int height) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_set_device_scale(target, c.scale, c.scale);
    cairo_surface_set_device_offset(target, c.offsetX, c.offsetY);
    cairo_t* cr = cairo_create(target);
    cairo_translate(cr, c.translateX, c.translateY);
    DrawWithCairo(cr, picture, c.box, c.scale);
    cairo_destroy(cr);
    const std::vector<unsigned long> pixels = PixelsOf(target);
    cairo_surface_destroy(target);
    return pixels;
}

// Fills strips from a whole picture, as the canvas fills them from its
// composition; counts the rows it was asked for.
struct FillFrom {
    const PixelImage& picture;
    int rows = 0;
    StripFill Fill() {
        return [this](const PixelRect& part, std::uint32_t* words, int stride) {
            for (int row = 0; row < part.height; ++row)
                ToRgbWords(picture.Row(part.y + row) + 3 * part.x, part.width, words + row * stride);
            rows += part.height;
        };
    }
};

}  // namespace

TEST(PutOnX11, ThePictureLandsWhereCairoWouldDrawIt) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display";
    const PixelImage picture = Pattern(640, 400);
    const Case cases[] = {
        {1, 0, 0, 0, 0, {0, 0, 640, 400}},        // a whole window, in many strips
        {1, -30, -12, 10, 4, {50, 70, 200, 120}},  // part of a window, on a buffer of that part
        {2, -40, -20, 6, 3, {4, 6, 300, 220}},     // the same on a screen of twice the density
        {1, 0, 0, 0, 0, {639, 399, 1, 1}},        // one pixel
    };
    // Through memory shared with the server (Xvfb has it), and over the
    // connection, one buffer kept for all the cases as the canvas keeps it.
    for (const bool share : {true, false}) {
        StripBuffer strip;
        strip.shareWithServer = share;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (share ? "shared" : "plain") << ", scale " << c.scale << ", offset "
                                            << c.offsetX << "," << c.offsetY << ", box " << c.box.x << ","
                                            << c.box.y << " " << c.box.width << "x" << c.box.height);
            const X11Target sent(display, 700, 480, c);
            FillFrom source{picture};
            ASSERT_TRUE(PutOnX11(sent.Context(), c.box, c.scale, source.Fill(), strip));
            EXPECT_EQ(strip.SentShared(), share);
            EXPECT_EQ(source.rows, c.box.height) << "each row is filled once";
            const std::vector<unsigned long> pixels = sent.Pixels();
            ASSERT_FALSE(pixels.empty());
            EXPECT_TRUE(pixels == DrawnByCairo(picture, c, 700, 480));
        }
    }
    XCloseDisplay(display);
}

// Through cairo (off X11), the strips land as they do on X11.
TEST(PutThroughCairo, ThePictureLandsWhereCairoWouldDrawIt) {
    const PixelImage picture = Pattern(640, 400);
    const Case cases[] = {
        {1, 0, 0, 0, 0, {0, 0, 640, 400}},
        {1, -30, -12, 10, 4, {50, 70, 200, 120}},
        {2, -40, -20, 6, 3, {4, 6, 300, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", box " << c.box.x << "," << c.box.y << " "
                                        << c.box.width << "x" << c.box.height);
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 700, 480);
        cairo_surface_set_device_scale(target, c.scale, c.scale);
        cairo_surface_set_device_offset(target, c.offsetX, c.offsetY);
        cairo_t* cr = cairo_create(target);
        cairo_translate(cr, c.translateX, c.translateY);
        FillFrom source{picture};
        EXPECT_TRUE(PutThroughCairo(cr, c.box, c.scale, source.Fill()));
        EXPECT_EQ(source.rows, c.box.height);
        cairo_destroy(cr);
        const std::vector<unsigned long> pixels = PixelsOf(target);
        cairo_surface_destroy(target);
        EXPECT_TRUE(pixels == DrawnByCairo(picture, c, 700, 480));
    }
}

// What it cannot place, it leaves to cairo, drawing nothing and filling no
// strip.
TEST(PutOnX11, RefusesWhatItCannotPlace) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display";
    const PixelImage picture = Pattern(64, 48);
    FillFrom source{picture};
    StripBuffer strip;
    {
        const X11Target target(display, 100, 80, Case{1, 0, 0, 0, 0, {}});
        cairo_rotate(target.Context(), 0.5);
        EXPECT_FALSE(PutOnX11(target.Context(), PixelRect{0, 0, 10, 10}, 1, source.Fill(), strip));
    }
    {
        const X11Target target(display, 100, 80, Case{1, 0, 0, 0, 0, {}});
        EXPECT_FALSE(PutOnX11(target.Context(), PixelRect{0, 0, 10, 10}, 2, source.Fill(), strip))
            << "another scale";
        EXPECT_FALSE(PutOnX11(target.Context(), PixelRect{5, 5, 0, 10}, 1, source.Fill(), strip)) << "no pixels";
        EXPECT_FALSE(PutOnX11(target.Context(), PixelRect{0, 0, 10, 10}, 1, StripFill(), strip)) << "no fill";
        EXPECT_TRUE(std::vector<unsigned long>(100 * 80, 0) == target.Pixels()) << "something was drawn";
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(image);
    EXPECT_FALSE(PutOnX11(cr, PixelRect{0, 0, 10, 10}, 1, source.Fill(), strip)) << "an image, not X11";
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    EXPECT_EQ(source.rows, 0);
    XCloseDisplay(display);
}
