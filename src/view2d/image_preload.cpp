#include "view2d/image_preload.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "base/paths.h"
#include "core/data_folders.h"
#include "images/picture_cache.h"
#include "view2d/zorvek2d.h"
#include "zorvek_config.h"

namespace {

using CanvasRequest = std::shared_future<std::optional<Zorvek2D::SpriteRequest>>;
using CanvasSize = std::shared_future<std::pair<int, int>>;

// What the pictures kept between starts were made with. Raise it whenever
// the view would make other sprites or another scaled background from the
// same file and sizes (the cutting of sprites, their edges, the resampler),
// so that pictures kept by an older build are made again.
constexpr int kPictureRecipe = 1;

const char kKeptTiles[] = "tiles-2d.pictures";
const char kKeptBackground[] = "background-2d.pictures";

// The part of a key naming the file and the build.
std::string SourceKey(const char* what, const EncodedImage& source) {
    char text[160];
    std::snprintf(text, sizeof text, "%s\nrecipe %d, version %s\nfile %016" PRIx64 ", %zu bytes, %d x %d\n", what,
                  kPictureRecipe, ZORVEK_VERSION, source.Digest(), source.ByteCount(), source.Width(),
                  source.Height());
    return text;
}

std::string TilesKey(const EncodedImage& source, const TileImages::SetSize& size,
                     const Zorvek2D::SpriteRequest& request) {
    char text[160];
    std::snprintf(text, sizeof text, "set %d x %d, border %d, shadow %d, sides %d %d %d %d\n", size.width,
                  size.height, request.border, request.shadow, request.side.r, request.side.g, request.side.b,
                  request.side.a);
    return SourceKey("tiles", source) + text;
}

std::string BackgroundKey(const EncodedImage& source, int canvasWidth, int canvasHeight) {
    return SourceKey("background", source) + "canvas " + std::to_string(canvasWidth) + " x " +
           std::to_string(canvasHeight) + "\n";
}

// The file keeping the pictures `name` in `folder`, the folder made if need
// be; empty when there is none.
std::string KeptFile(const std::string& folder, const char* name) {
    return !folder.empty() && DataFolders::MakeFolder(folder) ? JoinPath(folder, name) : std::string();
}

// The sprites for the request from a record kept by an earlier start.
std::unique_ptr<TileImages> KeptSprites(PictureRecord record, const Zorvek2D::SpriteRequest& request) {
    if (record.numbers.size() != 2) return nullptr;
    auto sprites = std::make_unique<TileImages>();
    sprites->borderSize = request.border;
    sprites->shadowSize = request.shadow;
    sprites->sideColour = request.side;
    if (!sprites->TakeFaceSprites(std::move(record.pictures), record.numbers[0], record.numbers[1])) return nullptr;
    return sprites;
}

// The readers run at the priority of the thread that builds the window: the
// board is only complete with the pictures, and on a busy machine a reader
// put below everything else would make the player wait for it.
//
// Each reader reads its file, and what an earlier start kept from that file,
// before it knows the sizes the window wants: the window's bars are still
// being made. Once told, it takes the kept pictures if they were made for
// those sizes, and otherwise decodes the file and makes them.

// The tile set's reader then waits for the request to make the sprites.
std::future<ImagePreload::Picture> ReadTilesLater(const std::string& path, CanvasRequest request,
                                                  const std::string& keepIn) {
    return std::async(std::launch::async, [path, request = std::move(request), keepIn] {
        ImagePreload::Picture picture;
        if (path.empty() || !picture.source.ReadFile(path)) return ImagePreload::Picture{};
        const std::string file = KeptFile(keepIn, kKeptTiles);
        PictureRecord kept;
        if (!file.empty()) ReadPictureRecordStartingWith(file, SourceKey("tiles", picture.source), kept);
        const std::optional<Zorvek2D::SpriteRequest> wanted = request.get();
        std::string key;
        if (wanted && !file.empty()) {
            const TileImages::SetSize size =
                Zorvek2D::WantedSetSize(picture.source.Width(), picture.source.Height(), wanted->border,
                                        wanted->tiles, wanted->fit, wanted->canvasWidth, wanted->canvasHeight);
            key = TilesKey(picture.source, size, *wanted);
            if (kept.key == key && (picture.sprites = KeptSprites(std::move(kept), *wanted))) return picture;
        }
        kept = PictureRecord{};
        if (!picture.source.Decode(picture.image)) return ImagePreload::Picture{};
        if (wanted && TileImages::HoldsAllFaces(picture.image)) {
            auto sprites = std::make_unique<TileImages>();
            if (Zorvek2D::MakeSprites(*sprites, std::move(picture.image), *wanted)) {
                if (!key.empty())
                    WritePictureRecord(file, key, {sprites->FaceWidth(), sprites->FaceHeight()},
                                       sprites->FaceSprites());
                picture.sprites = std::move(sprites);
            }
        }
        return picture;
    });
}

// The background's reader waits for the canvas size; without one (0 x 0)
// it decodes the whole picture.
std::future<ImagePreload::Picture> ReadBackgroundLater(const std::string& path, CanvasSize canvas,
                                                       const std::string& keepIn) {
    return std::async(std::launch::async, [path, canvas = std::move(canvas), keepIn] {
        ImagePreload::Picture picture;
        if (path.empty() || !picture.source.ReadFile(path)) return ImagePreload::Picture{};
        const std::string file = KeptFile(keepIn, kKeptBackground);
        PictureRecord kept;
        if (!file.empty()) ReadPictureRecordStartingWith(file, SourceKey("background", picture.source), kept);
        const auto [canvasWidth, canvasHeight] = canvas.get();
        if (canvasWidth <= 0 || canvasHeight <= 0) {
            if (!picture.source.Decode(picture.image)) return ImagePreload::Picture{};
            return picture;
        }
        const std::string key = BackgroundKey(picture.source, canvasWidth, canvasHeight);
        if (kept.key == key && kept.pictures.size() == 1 && kept.pictures[0].Width() == canvasWidth &&
            kept.pictures[0].Height() == canvasHeight && kept.pictures[0].BytesPerPixel() == 3) {
            picture.scaled = std::move(kept.pictures[0]);
            return picture;
        }
        kept = PictureRecord{};
        if (!picture.source.Decode(picture.image, canvasWidth, canvasHeight)) return ImagePreload::Picture{};
        if (Zorvek2D::ScaleBackgroundPicture(picture.image, canvasWidth, canvasHeight, picture.scaled) &&
            !file.empty())
            WritePictureRecord(file, key, {}, {&picture.scaled});
        return picture;
    });
}

}  // namespace

ImagePreload::ImagePreload() = default;

ImagePreload::ImagePreload(const std::string& tileSetPath, const std::string& backgroundPath) : ImagePreload() {
    ReadTileSet(tileSetPath);
    ReadBackground(backgroundPath);
}

// A frame closed before the pictures arrived still waits for its readers.
ImagePreload::~ImagePreload() { AnswerReaders(); }

void ImagePreload::ReadTileSet(const std::string& path) {
    tileSet_ = ReadTilesLater(path, request_.future, keepIn_);
}

void ImagePreload::ReadBackground(const std::string& path) {
    background_ = ReadBackgroundLater(path, canvasSize_.future, keepIn_);
}

void ImagePreload::ForCanvasOf(int canvasWidth, int canvasHeight) { canvasSize_.Give({canvasWidth, canvasHeight}); }

void ImagePreload::PrepareForCanvas(std::optional<Zorvek2D::SpriteRequest> request) {
    request_.Give(std::move(request));
}

void ImagePreload::AnswerReaders() {
    ForCanvasOf(0, 0);
    PrepareForCanvas(std::nullopt);
}

bool ImagePreload::HandTo(Zorvek2D& view) {
    bool tilesUnreadable = false;
    // Without an answer the readers would wait for one forever.
    AnswerReaders();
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
