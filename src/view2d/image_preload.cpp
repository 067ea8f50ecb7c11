#include "view2d/image_preload.h"

#include <utility>

#include "view2d/zorvek2d.h"

namespace {

std::future<ImagePreload::Picture> ReadLater(const std::string& path, int canvasWidth = 0, int canvasHeight = 0) {
    // At the priority of the thread that builds the window: the board is
    // only complete with the pictures, and on a busy machine a reader put
    // below everything else would make the player wait for it.
    return std::async(std::launch::async, [path, canvasWidth, canvasHeight] {
        ImagePreload::Picture picture;
        if (!path.empty() &&
            !(picture.source.ReadFile(path) && picture.source.Decode(picture.image, canvasWidth, canvasHeight))) {
            picture.source.Clear();
            picture.image.Clear();
        }
        if (canvasWidth > 0 && canvasHeight > 0)
            Zorvek2D::ScaleBackgroundPicture(picture.image, canvasWidth, canvasHeight, picture.scaled);
        return picture;
    });
}

}  // namespace

ImagePreload::ImagePreload(const std::string& tileSetPath, const std::string& backgroundPath, int canvasWidth,
                           int canvasHeight) {
    ReadTileSet(tileSetPath);
    ReadBackground(backgroundPath, canvasWidth, canvasHeight);
}

// A frame closed before the pictures arrived still waits for its readers.
ImagePreload::~ImagePreload() = default;

void ImagePreload::ReadTileSet(const std::string& path) { tileSet_ = ReadLater(path); }

void ImagePreload::ReadBackground(const std::string& path, int canvasWidth, int canvasHeight) {
    background_ = ReadLater(path, canvasWidth, canvasHeight);
}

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
        if (background.scaled.HasPixels() && background.scaled.Width() == view.canvasWidth &&
            background.scaled.Height() == view.canvasHeight)
            view.scaledBackground = std::move(background.scaled);
        else
            view.ScaleBackground();
    }
    return !tilesUnreadable;
}
