#include "view2d/image_preload.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>

#include "view2d/zorvek2d.h"

namespace {

std::future<PixelImage> ReadLater(const std::string& path) {
    return std::async(std::launch::async, [path] {
        // Below the thread that builds the window: on a busy machine the
        // window comes first, the pictures a moment later.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        PixelImage image;
        if (!path.empty() && !image.LoadFromFile(path)) image.Clear();
        return image;
    });
}

}  // namespace

ImagePreload::ImagePreload(const std::string& tileSetPath, const std::string& backgroundPath)
    : tileSet_(ReadLater(tileSetPath)), background_(ReadLater(backgroundPath)) {}

// A frame closed before the pictures arrived still waits for its readers.
ImagePreload::~ImagePreload() = default;

bool ImagePreload::HandTo(Zorvek2D& view) {
    bool tilesUnreadable = false;
    if (tileSet_.valid()) {
        PixelImage tiles = tileSet_.get();
        if (TileImages::HoldsAllFaces(tiles)) {
            view.tileImages.SetLoadedImage(std::move(tiles));
            view.RebuildSprites();
        } else {
            tilesUnreadable = true;
        }
    }
    if (background_.valid()) {
        view.scaledBackground.Clear();
        view.loadedBackground = background_.get();
        view.ScaleBackground();
    }
    view.Redraw();
    return !tilesUnreadable;
}
