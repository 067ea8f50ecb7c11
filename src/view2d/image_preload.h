#pragma once

// Decoding the tile set and the background picture takes longer than
// building the whole window, so the frame has them read on worker threads
// while it builds itself, and hands them to the view once the window is on
// screen. Only the reading happens off the user-interface thread: the
// pictures reach the game on that thread, in HandTo.

#include <future>
#include <string>

#include "images/encoded_image.h"
#include "images/pixel_image.h"

class Zorvek2D;

class ImagePreload {
public:
    // Starts reading both files; an empty path reads nothing. A JPEG
    // background is decoded just large enough to cover a canvas of
    // windowWidth x windowHeight (0: at its full size), for the window
    // cannot show more; a larger canvas has the view decode it again.
    ImagePreload(const std::string& tileSetPath, const std::string& backgroundPath, int windowWidth = 0,
                 int windowHeight = 0);
    ~ImagePreload();

    // Waits for both and gives them to the view as LoadTileSet and
    // LoadBackground would have, then redraws. A file that could not be
    // read leaves what those leave: no sprites, the background colour.
    // False when the tile set could not be read.
    bool HandTo(Zorvek2D& view);

    // A file as read and as decoded.
    struct Picture {
        EncodedImage source;
        PixelImage image;
    };

private:
    std::future<Picture> tileSet_;
    std::future<Picture> background_;
};
