#include "view2d/image_preload.h"

#include <utility>

#include "view2d/zorvek2d.h"

namespace {

std::future<ImagePreload::Picture> ReadLater(const std::string& path, int coverWidth = 0, int coverHeight = 0) {
    // At the priority of the thread that builds the window: the board is
    // only complete with the pictures, and on a busy machine a reader put
    // below everything else would make the player wait for it.
    return std::async(std::launch::async, [path, coverWidth, coverHeight] {
        ImagePreload::Picture picture;
        if (!path.empty() &&
            !(picture.source.ReadFile(path) && picture.source.Decode(picture.image, coverWidth, coverHeight))) {
            picture.source.Clear();
            picture.image.Clear();
        }
        return picture;
    });
}

}  // namespace

ImagePreload::ImagePreload(const std::string& tileSetPath, const std::string& backgroundPath, int windowWidth,
                           int windowHeight)
    : tileSet_(ReadLater(tileSetPath)), background_(ReadLater(backgroundPath, windowWidth, windowHeight)) {}

// A frame closed before the pictures arrived still waits for its readers.
ImagePreload::~ImagePreload() = default;

bool ImagePreload::HandTo(Zorvek2D& view) {
    bool tilesUnreadable = false;
    if (tileSet_.valid()) {
        Picture tiles = tileSet_.get();
        if (TileImages::HoldsAllFaces(tiles.image)) {
            view.tileImages.SetLoadedImage(std::move(tiles.image));
            view.tileSetSource = std::move(tiles.source);
            view.RebuildSprites();
        } else {
            tilesUnreadable = true;
        }
    }
    if (background_.valid()) {
        view.scaledBackground.Clear();
        Picture background = background_.get();
        view.loadedBackground = std::move(background.image);
        view.backgroundSource = std::move(background.source);
        view.ScaleBackground();
    }
    view.Redraw();
    return !tilesUnreadable;
}
