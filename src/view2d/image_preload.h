#pragma once

// Decoding the tile set and the background picture takes longer than
// building the whole window, so the frame has them read on worker threads
// while it builds itself, and hands them to the view once the window is on
// screen. The reading, the background's scaling to the canvas and the
// making of the tile sprites for it happen off the user-interface thread;
// the pictures reach the game on that thread, in HandTo.

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "images/encoded_image.h"
#include "images/pixel_image.h"
#include "images/tile_images.h"
#include "view2d/zorvek2d.h"

class ImagePreload {
public:
    ImagePreload();
    // ReadTileSet and ReadBackground in one.
    ImagePreload(const std::string& tileSetPath, const std::string& backgroundPath);
    ~ImagePreload();

    // Start reading a file; an empty path reads nothing. Both need nothing
    // but the settings, so they can start before the window's bars are
    // made. Once decoded, each reader waits for PrepareForCanvas (or HandTo)
    // to learn what the view will want.
    void ReadTileSet(const std::string& path);
    // A JPEG background is decoded just large enough to cover a window of
    // windowWidth x windowHeight (0: at its full size), for the canvas
    // cannot show more; a larger canvas has the view decode it again.
    void ReadBackground(const std::string& path, int windowWidth = 0, int windowHeight = 0);

    // What the view will want, once the window knows its canvas and the
    // game its layout: the readers scale the background to the canvas and
    // make the sprites for it. Only the first call counts; an empty request
    // lets the readers finish without.
    void PrepareForCanvas(std::optional<Zorvek2D::SpriteRequest> request);

    // True until HandTo took what was started.
    bool Pending() const { return tileSet_.valid() || background_.valid(); }

    // Waits for both and gives them to the view as LoadTileSet and
    // LoadBackground would have; the background scaled already and the
    // sprites are used when the canvas got the size they were made for. The
    // caller draws. A file that could not be read leaves what those leave:
    // no sprites, the background colour. False when the tile set could not
    // be read.
    bool HandTo(Zorvek2D& view);

    // A file as read and as decoded, the background as scaled, and the
    // sprites made from the tile set (which then hold the decoded picture).
    struct Picture {
        EncodedImage source;
        PixelImage image;
        PixelImage scaled;
        std::unique_ptr<TileImages> sprites;
    };

private:
    std::promise<std::optional<Zorvek2D::SpriteRequest>> request_;
    std::shared_future<std::optional<Zorvek2D::SpriteRequest>> canvasRequest_;
    bool answered_ = false;
    std::future<Picture> tileSet_;
    std::future<Picture> background_;
};
