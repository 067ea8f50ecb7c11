#pragma once

// Decoding the tile set and the background picture takes longer than
// building the whole window, so the frame has them read on worker threads
// while it builds itself, and hands them to the view once the window is on
// screen. Only the reading (and the background's scaling to the canvas the
// window is expected to get) happens off the user-interface thread: the
// pictures reach the game on that thread, in HandTo.

#include <future>
#include <string>

#include "images/encoded_image.h"
#include "images/pixel_image.h"

class Zorvek2D;

class ImagePreload {
public:
    ImagePreload() = default;
    // ReadTileSet and ReadBackground in one.
    ImagePreload(const std::string& tileSetPath, const std::string& backgroundPath, int canvasWidth = 0,
                 int canvasHeight = 0);
    ~ImagePreload();

    // Start reading a file; an empty path reads nothing. The tile set needs
    // nothing but its path, so it can start before the window's bars are
    // made; the background waits for the canvas size they leave.
    void ReadTileSet(const std::string& path);
    // A JPEG background is decoded just large enough to cover a canvas of
    // canvasWidth x canvasHeight (0: at its full size), for the window
    // cannot show more; a larger canvas has the view decode it again. With
    // a canvas size it is also scaled to that size, as the view would.
    void ReadBackground(const std::string& path, int canvasWidth = 0, int canvasHeight = 0);

    // True until HandTo took what was started.
    bool Pending() const { return tileSet_.valid() || background_.valid(); }

    // Waits for both and gives them to the view as LoadTileSet and
    // LoadBackground would have; the background scaled already is used when
    // the canvas got the size it was scaled for. The caller draws. A file
    // that could not be read leaves what those leave: no sprites, the
    // background colour. False when the tile set could not be read.
    bool HandTo(Zorvek2D& view);

    // A file as read and as decoded, and the background as scaled.
    struct Picture {
        EncodedImage source;
        PixelImage image;
        PixelImage scaled;
    };

private:
    std::future<Picture> tileSet_;
    std::future<Picture> background_;
};
