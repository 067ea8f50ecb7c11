#pragma once

// Decoding the tile set and the background picture takes longer than
// building the whole window, so the frame has them read on worker threads
// while it builds itself, and hands them to the view once the window is on
// screen. The reading, the background's scaling to the canvas the window
// is expected to get and the making of the tile sprites for it happen off
// the user-interface thread; the pictures reach the game on that thread, in
// HandTo.

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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

    // Before reading: the folder where the sprites and the scaled
    // background made at one start are kept for the next (made when
    // missing). A start that finds them there for the same files and sizes
    // takes them instead of decoding and scaling again. Empty: nothing kept.
    void KeepPicturesIn(const std::string& folder) { keepIn_ = folder; }

    // Start reading a file; an empty path reads nothing. Both readers start
    // before the window's bars are made, and read what an earlier start
    // kept for the file meanwhile. The tile set's reader then waits for
    // PrepareForCanvas (or HandTo) to learn what sprites the view will want,
    // the background's for ForCanvasOf.
    void ReadTileSet(const std::string& path);
    // A JPEG background is decoded just large enough to cover the canvas
    // (without a canvas size: at its full size), for the window cannot show
    // more; a larger canvas has the view decode it again. It is also scaled
    // to the canvas, as the view would.
    void ReadBackground(const std::string& path);

    // The size the canvas is expected to get, in its own pixels, once the
    // window's bars are made. Only the first call counts.
    void ForCanvasOf(int canvasWidth, int canvasHeight);
    // What the view will want, once the window knows its canvas and the
    // game its layout: the tile set's reader makes the sprites for it.
    // Only the first call counts; an empty request lets the reader finish
    // without.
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
    // Whatever was not asked yet: the readers must not wait forever.
    void AnswerReaders();

    // What a reader waits for, given once: later answers are ignored.
    template <typename T>
    struct Answer {
        std::promise<T> promise;
        std::shared_future<T> future = promise.get_future().share();
        bool given = false;
        void Give(T value) {
            if (given) return;
            promise.set_value(std::move(value));
            given = true;
        }
    };

    Answer<std::optional<Zorvek2D::SpriteRequest>> request_;
    Answer<std::pair<int, int>> canvasSize_;
    std::string keepIn_;
    std::future<Picture> tileSet_;
    std::future<Picture> background_;
};
