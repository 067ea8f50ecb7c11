#include "view2d/image_preload.h"

#include <utility>

#include "view2d/zorvek2d.h"

namespace {

using CanvasRequest = std::shared_future<std::optional<Zorvek2D::SpriteRequest>>;

// A file as read and decoded, just large enough for a canvas of the size
// given (0: at its full size).
ImagePreload::Picture ReadPicture(const std::string& path, int canvasWidth, int canvasHeight) {
    ImagePreload::Picture picture;
    if (!path.empty() &&
        !(picture.source.ReadFile(path) && picture.source.Decode(picture.image, canvasWidth, canvasHeight))) {
        picture.source.Clear();
        picture.image.Clear();
    }
    return picture;
}

// The readers run at the priority of the thread that builds the window: the
// board is only complete with the pictures, and on a busy machine a reader
// put below everything else would make the player wait for it.

// Once decoded, the tile set waits for the request to make the sprites.
std::future<ImagePreload::Picture> ReadTilesLater(const std::string& path, CanvasRequest request) {
    return std::async(std::launch::async, [path, request = std::move(request)] {
        ImagePreload::Picture picture = ReadPicture(path, 0, 0);
        const std::optional<Zorvek2D::SpriteRequest> wanted = request.get();
        if (wanted && TileImages::HoldsAllFaces(picture.image)) {
            auto sprites = std::make_unique<TileImages>();
            if (Zorvek2D::MakeSprites(*sprites, std::move(picture.image), *wanted))
                picture.sprites = std::move(sprites);
        }
        return picture;
    });
}

std::future<ImagePreload::Picture> ReadBackgroundLater(const std::string& path, int canvasWidth, int canvasHeight) {
    return std::async(std::launch::async, [path, canvasWidth, canvasHeight] {
        ImagePreload::Picture picture = ReadPicture(path, canvasWidth, canvasHeight);
        if (canvasWidth > 0 && canvasHeight > 0)
            Zorvek2D::ScaleBackgroundPicture(picture.image, canvasWidth, canvasHeight, picture.scaled);
        return picture;
    });
}

}  // namespace

ImagePreload::ImagePreload() : canvasRequest_(request_.get_future().share()) {}

ImagePreload::ImagePreload(const std::string& tileSetPath, const std::string& backgroundPath) : ImagePreload() {
    ReadTileSet(tileSetPath);
    ReadBackground(backgroundPath);
}

// A frame closed before the pictures arrived still waits for its readers.
ImagePreload::~ImagePreload() { PrepareForCanvas(std::nullopt); }

void ImagePreload::ReadTileSet(const std::string& path) {
    tileSet_ = ReadTilesLater(path, canvasRequest_);
}

void ImagePreload::ReadBackground(const std::string& path, int canvasWidth, int canvasHeight) {
    background_ = ReadBackgroundLater(path, canvasWidth, canvasHeight);
}

void ImagePreload::PrepareForCanvas(std::optional<Zorvek2D::SpriteRequest> request) {
    if (answered_) return;
    request_.set_value(std::move(request));
    answered_ = true;
}

bool ImagePreload::HandTo(Zorvek2D& view) {
    bool tilesUnreadable = false;
    // Without an answer the readers would wait for one forever.
    PrepareForCanvas(std::nullopt);
    if (tileSet_.valid()) {
        Picture tiles = tileSet_.get();
        if (tiles.sprites) {
            view.TakeSprites(std::move(*tiles.sprites), std::move(tiles.source));
        } else if (TileImages::HoldsAllFaces(tiles.image)) {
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
