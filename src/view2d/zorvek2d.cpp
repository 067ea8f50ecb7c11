#include "view2d/zorvek2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <wx/defs.h>

#include "images/resampler.h"
#include "view2d/board_fit.h"

namespace {

// With the board fitted to the window, each side keeps this share of the
// canvas free.
constexpr int kFitMarginShare = 40;

}  // namespace

Zorvek2D::Zorvek2D() { title += " 2D"; }

void Zorvek2D::ReleaseView() {
    backBuffer.Clear();
    scaledBackground.Clear();
    loadedBackground.Clear();
}

void Zorvek2D::RebuildScene() {
    RefitTileSet();
    PlaceSprites();
}

bool Zorvek2D::RefitTileSet() {
    // A layout of another extent, or the layout editor's whole grid, may
    // want other faces.
    if ((tileImages.LoadedImage() == nullptr && tileSetSource.Empty()) || WantedSetSize() == tileImages.ScaledSize())
        return false;
    ScaleTileSet();
    return true;
}

void Zorvek2D::PlaceSprites() {
    const int w = tileImages.FaceWidth();
    const int h = tileImages.FaceHeight();
    // The sprites were cut with the tile images' border; lay them out with
    // the same one even if the setting changed since.
    const int d = std::max(tileImages.borderSize, 0);
    const SpriteProjection at{w / 2, h / 2, d};

    // Removed tiles take part too, so that the board stays where it is
    // while it empties.
    const SpriteBounds b = BoundsOf(board.tiles, at);
    const int offsetX = (canvasWidth - w - d - (b.maxX - b.minX)) / 2;
    const int offsetY = (canvasHeight - h - d - (b.maxY - b.minY)) / 2;
    for (TileRecord& tile : board.tiles) {
        tile.view[0] = at.X(tile.level, tile.column) + offsetX - b.minX;
        tile.view[1] = at.Y(tile.level, tile.row) + offsetY - b.minY;
    }

    // The editor's half-cells are centred on the whole grid, not on its
    // tiles, so that placing a tile never shifts the others.
    const int gridX = (canvasWidth - at.halfWidth * kColumns - d * kLevels) / 2;
    const int gridY = (canvasHeight - d * kLevels - at.halfHeight * kRows) / 2;
    for (int l = 0; l < kLevels; ++l) {
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                editor.cellX[l][r][c] = gridX + at.X(l, c);
                editor.cellY[l][r][c] = gridY + at.Y(l, r);
            }
        }
    }
}

TileImages::SetSize Zorvek2D::WantedSetSize() const {
    // The layout editor places tiles anywhere on the grid, so it always
    // gets the faces that fit the whole grid.
    // Once the decoded tile set is let go, its file still tells its size.
    const PixelImage* picture = tileImages.LoadedImage();
    const int width = picture ? picture->Width() : tileSetSource.Width();
    const int height = picture ? picture->Height() : tileSetSource.Height();
    return WantedSetSize(width, height, tileImages.borderSize, board.tiles, preferences.fitBoard && !editorMode,
                         canvasWidth, canvasHeight);
}

TileImages::SetSize Zorvek2D::WantedSetSize(int pictureWidth, int pictureHeight, int border,
                                            const TileRecord (&tiles)[kTileCount], bool fit, int canvasWidth,
                                            int canvasHeight) {
    if (fit) {
        const int width = canvasWidth - 2 * (canvasWidth / kFitMarginShare);
        const int height = canvasHeight - 2 * (canvasHeight / kFitMarginShare);
        const TileImages::SetSize fitted =
            FitSetSize(pictureWidth, pictureHeight, tiles, std::max(border, 0), width, height);
        if (fitted.width > 0) return fitted;
    }
    return TileImages::SizeForWindow(pictureWidth, pictureHeight, canvasWidth, canvasHeight);
}

Zorvek2D::SpriteRequest Zorvek2D::CurrentSpriteRequest(int width, int height, double scale) const {
    SpriteRequest request;
    request.canvasWidth = width;
    request.canvasHeight = height;
    request.fit = preferences.fitBoard && !editorMode;
    request.border = static_cast<int>(std::lround(borderSize * scale));
    request.shadow = static_cast<int>(std::lround(shadowSize * scale));
    request.side = PixelRgba{sidesColor.r, sidesColor.g, sidesColor.b, 255};
    std::copy(std::begin(board.tiles), std::end(board.tiles), std::begin(request.tiles));
    return request;
}

bool Zorvek2D::MakeSprites(TileImages& images, PixelImage&& tileSet, const SpriteRequest& request) {
    images.borderSize = request.border;
    images.shadowSize = request.shadow;
    images.sideColour = request.side;
    const int width = tileSet.Width();
    const int height = tileSet.Height();
    images.SetLoadedImage(std::move(tileSet));
    return images.ScaleToSize(WantedSetSize(width, height, request.border, request.tiles, request.fit,
                                            request.canvasWidth, request.canvasHeight));
}

void Zorvek2D::TakeSprites(TileImages&& images, EncodedImage&& source) {
    tileImages = std::move(images);
    tileSetSource = std::move(source);
    const int border = tileImages.borderSize;
    const int shadow = tileImages.shadowSize;
    const PixelRgba side = tileImages.sideColour;
    CopySpriteSettings();
    if (border != tileImages.borderSize || shadow != tileImages.shadowSize || !(side == tileImages.sideColour) ||
        WantedSetSize() != tileImages.ScaledSize())
        ScaleTileSet();
    PlaceSprites();
}

bool Zorvek2D::ScaleTileSet() {
    // Sprites kept from an earlier start, or a tile set let go after the
    // first paint, come without the decoded picture.
    DecodeFullTileSet();
    return tileImages.ScaleToSize(WantedSetSize());
}

void Zorvek2D::Redraw() {
    // Entering or leaving the layout editor changes what to fit without
    // placing the tiles anew.
    if (RefitTileSet()) PlaceSprites();
    link.RefreshFrame(false);
    link.UpdateFrame();
}

void Zorvek2D::OnViewResized() {
    const wxSize size = link.FrameClientSize();
    ResizeCanvas(ToPhysical(size.x), ToPhysical(size.y));
}

void Zorvek2D::ResizeCanvas(int width, int height) {
    if (width == canvasWidth && height == canvasHeight) return;
    canvasWidth = width;
    canvasHeight = height;
    // A picture composed whole for the old size is of no use any more.
    backBuffer.Clear();
    ScaleBackground();
    RebuildSprites();
}

int Zorvek2D::ToPhysical(int units) const { return static_cast<int>(std::lround(units * contentScale)); }

bool Zorvek2D::ScaleBackground() {
    DecodeFullPictures();
    if (!loadedBackground.HasPixels() && !backgroundSource.Empty() && scaledBackground.HasPixels()) {
        // The file changed or went since it was read: what the window
        // showed is scaled to the new size instead.
        const PixelImage shown = std::move(scaledBackground);
        return ScaleBackgroundPicture(shown, canvasWidth, canvasHeight, scaledBackground);
    }
    return ScaleBackgroundPicture(loadedBackground, canvasWidth, canvasHeight, scaledBackground);
}

bool Zorvek2D::ScaleBackgroundPicture(const PixelImage& from, int width, int height, PixelImage& to) {
    if (!from.HasPixels()) return false;
    if (!to.Create(width, height, 3)) return false;
    const bool sameSize = from.Width() == width && from.Height() == height;
    // Rescale reports false for an equal size although it copied the
    // pixels; any other refusal (a canvas of a few pixels) leaves white.
    if (!Resampler(Resample::Lanczos3).Rescale(from, to) && !sameSize) {
        to.Clear();
        return false;
    }
    return true;
}

bool Zorvek2D::LoadBackground() {
    loadedBackground.Clear();
    // An unreadable picture shows the background colour rather than the
    // picture chosen before, which would no longer match the menu.
    scaledBackground.Clear();
    backgroundSource.Clear();
    if (backgroundFile.empty() || !backgroundSource.ReadFile(DataFile(backgroundsFolder, backgroundFile)) ||
        !backgroundSource.Decode(loadedBackground, canvasWidth, canvasHeight)) {
        backgroundSource.Clear();
        return false;
    }
    ScaleBackground();
    return true;
}

bool Zorvek2D::LoadTileSet() {
    tileImages.ReleaseLoadedImage();
    tileSetSource.Clear();
    EncodedImage source;
    PixelImage image;
    if (!source.ReadFile(DataFile(tileSetsFolder, tileSetFile)) || !source.Decode(image) ||
        !TileImages::HoldsAllFaces(image))
        return false;
    tileImages.SetLoadedImage(std::move(image));
    tileSetSource = std::move(source);
    // Before the first resize there is no canvas size yet; the resize scales.
    RebuildSprites();
    return true;
}

bool Zorvek2D::RebuildSprites() {
    DecodeFullPictures();
    CopySpriteSettings();
    const bool ok = ScaleTileSet();
    PlaceSprites();
    return ok;
}

// Pictures that came without a source (set directly) are never let go.
bool Zorvek2D::HoldsFullPictures() const {
    return (tileImages.LoadedImage() && !tileSetSource.Empty()) ||
           (loadedBackground.HasPixels() && !backgroundSource.Empty()) || tileSetSource.HoldsBytes() ||
           backgroundSource.HoldsBytes();
}

void Zorvek2D::ReleaseFullPictures() {
    if (!HoldsFullPictures()) return;
    if (!tileSetSource.Empty()) tileImages.ReleaseLoadedImage();
    if (!backgroundSource.Empty()) loadedBackground.Clear();
    // The files are read again for the next size, which is rare.
    tileSetSource.LetGoOfBytes();
    backgroundSource.LetGoOfBytes();
#if defined(__GLIBC__)
    // The pictures were decoded on reader threads, into their own heaps,
    // and the allocator keeps what they freed for later: hand it back.
    malloc_trim(0);
#endif
}

void Zorvek2D::DecodeFullTileSet() {
    if (!tileImages.LoadedImage() && !tileSetSource.Empty()) {
        PixelImage image;
        if (tileSetSource.Decode(image) && TileImages::HoldsAllFaces(image))
            tileImages.SetLoadedImage(std::move(image));
    }
}

void Zorvek2D::DecodeFullPictures() {
    DecodeFullTileSet();
    // A background decoded reduced for a smaller canvas is decoded again
    // when the canvas outgrows it.
    const bool tooSmall = loadedBackground.Width() < std::min(canvasWidth, backgroundSource.Width()) ||
                          loadedBackground.Height() < std::min(canvasHeight, backgroundSource.Height());
    if (!backgroundSource.Empty() && (!loadedBackground.HasPixels() || tooSmall))
        backgroundSource.Decode(loadedBackground, canvasWidth, canvasHeight);
}

void Zorvek2D::CopySpriteSettings() {
    // The settings count window units, so that a tile looks the same on
    // a screen of any density.
    tileImages.borderSize = ToPhysical(borderSize);
    tileImages.shadowSize = ToPhysical(shadowSize);
    tileImages.sideColour = PixelRgba{sidesColor.r, sidesColor.g, sidesColor.b, 255};
}

bool Zorvek2D::CanCompose() const { return canvasWidth > 0 && canvasHeight > 0 && !picturesPending; }

int Zorvek2D::FadeAlphaNow() {
    if (!effectRunning) return -1;
    const std::int64_t t = effectClock ? effectClock() : stopwatch.Time();
    const std::int64_t total = removeTileTime;
    if (t < total) return static_cast<int>(255 - (t * 255) / total);
    effectRunning = false;
    removedTile[0] = removedTile[1] = EmptyCell;
    return -1;
}

bool Zorvek2D::DrawBoard() {
    if (!CanCompose()) return false;
    if (backBuffer.Width() != canvasWidth || backBuffer.Height() != canvasHeight)
        backBuffer.CreateUnfilled(canvasWidth, canvasHeight, 3);
    if (!backBuffer.HasPixels()) return false;
    ComposePart(backBuffer, 0, 0, FadeAlphaNow());
    return true;
}

void Zorvek2D::ComposePart(PixelImage& target, int left, int top, int fadeAlpha) {
    if (!target.HasPixels() || target.BytesPerPixel() != 3) return;

    const bool picture = !backgroundFile.empty() && scaledBackground.BytesPerPixel() == 3 &&
                         scaledBackground.Width() == canvasWidth && scaledBackground.Height() == canvasHeight;
    // The columns and rows of the target that lie on the canvas.
    const int x0 = std::max(0, -left), x1 = std::min(target.Width(), canvasWidth - left);
    const int y0 = std::max(0, -top), y1 = std::min(target.Height(), canvasHeight - top);
    if (!picture || x0 > 0 || y0 > 0 || x1 < target.Width() || y1 < target.Height())
        target.Fill(PixelRgba{backgroundColor.r, backgroundColor.g, backgroundColor.b, 255});
    if (picture && x0 < x1) {
        for (int y = y0; y < y1; ++y)
            std::memcpy(target.Row(y) + 3 * x0, scaledBackground.Row(top + y) + 3 * (left + x0),
                        static_cast<std::size_t>(3) * (x1 - x0));
    }

    if (editorMode) {
        ComposeEditor(target, left, top);
        return;
    }

    // Tiles that draw nothing on the target's rows are passed over.
    const int reach = tileImages.DrawnHeight();
    const bool fade = effectRunning && fadeAlpha >= 0;
    for (int i = 0; i < kTileCount; ++i) {
        const TileRecord& tile = board.tiles[i];
        const int fading = !fade ? -1 : i == removedTile[0] ? 0 : i == removedTile[1] ? 1 : -1;
        if (tile.face == EmptyCell && fading < 0) continue;
        const int x = tile.view[0] - left, y = tile.view[1] - top;
        if (y >= target.Height() || y + reach <= 0) continue;
        const std::uint8_t* flags = board.shadows[i].flag;
        if (board.Paused) {
            tileImages.DrawTile(target, kBlankFace, x, y, flags, shadows, false, -1);
        } else if (fading >= 0) {
            tileImages.DrawTile(target, removedFace[fading], x, y, flags, shadows, false, fadeAlpha);
        } else {
            const bool highlight = i == board.SelectedTile || i == board.SecondTile || board.IsHinted(i);
            tileImages.DrawTile(target, tile.face, x, y, flags, shadows, highlight, -1);
        }
    }
}

void Zorvek2D::ComposeEditor(PixelImage& target, int left, int top) const {
    for (const TileRecord& tile : editor.tiles) {
        if (tile.face == EmptyCell) continue;
        tileImages.DrawTile(target, kBlankFace, editor.cellX[tile.level][tile.row][tile.column] - left,
                            editor.cellY[tile.level][tile.row][tile.column] - top, nullptr, false, false, -1);
    }
}

void Zorvek2D::ClickAt(int x, int y, bool remove) {
    if (editorMode) {
        ClickInEditor(x, y, remove);
        return;
    }
    const int w = tileImages.FaceWidth();
    const int h = tileImages.FaceHeight();
    const int d = std::max(tileImages.borderSize, 0);
    // Highest tile number first: the reverse of the drawing order finds the
    // face drawn on top. Only the face counts, not the sides or the shadow.
    for (int i = kTileCount - 1; i >= 0; --i) {
        const TileRecord& tile = board.tiles[i];
        if (tile.face == EmptyCell) continue;
        const int left = tile.view[0] + d;
        const int top = tile.view[1];
        if (x >= left && x < left + w && y >= top && y < top + h) {
            OnTileClicked(i);
            return;
        }
    }
    // Beside every tile: the selection is dropped.
    OnTileClicked(EmptyCell);
}

void Zorvek2D::ClickInEditor(int x, int y, bool remove) {
    const int halfWidth = tileImages.FaceWidth() / 2;
    const int halfHeight = tileImages.FaceHeight() / 2;
    const int d = std::max(tileImages.borderSize, 0);
    // Placing goes to the lowest level where the tile fits, removing takes
    // the topmost tile under the pointer.
    for (int step = 0; step < kLevels; ++step) {
        const int l = remove ? kLevels - 1 - step : step;
        // Half-cells of one level do not overlap: at most one is under the point.
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const int left = editor.cellX[l][r][c] + d;
                const int top = editor.cellY[l][r][c];
                if (x < left || x >= left + halfWidth || y < top || y >= top + halfHeight) continue;
                const bool changed = remove ? editor.RemoveAt(l, r, c) : editor.PlaceAt(l, r, c);
                if (!changed) continue;
                if (editorChanged) editorChanged();
                return;
            }
        }
    }
}
