/*
 * Turns a picture of 9 x 5 tile faces into ready-to-draw sprites and composes single tiles from
 * them. The window and face-size routes meet in ScaleLoadedTo, which rescales the picture and
 * hands it to BuildSprites; that sets the face size, cuts the sprites and ends in BuildOverlays
 * for the shadow pieces and highlight. TakeFaceSprites joins at that last step with finished
 * sprites. Border, shadow and colour settings are read while building, and DrawTile reads the
 * border again, so set them first and rebuild after a change.
 */
#include "images/tile_images.h"

#include <algorithm>

#include "images/resampler.h"

namespace {

constexpr PixelRgba kTransparent{0, 0, 0, 0};
constexpr PixelRgba kBlack{0, 0, 0, 255};

// Rows 3 and 4 hold 8 faces each, so face 35 starts row 4 (not 36).
PixelRect FaceCell(int face, int width, int height) {
    int row = face / 9;
    int column = face - 9 * row;
    // Plain division would put face 35 at row 3, column 8 and face 42 at row 4, column 6; here
    // they land in row 4 at columns 0 and 7.
    if (face >= 35) {
        row = 4;
        column = face - 35;
    } else if (face >= 27) {
        row = 3;
        column = face - 27;
    }
    return PixelRect{column * width, row * height, width, height};
}

// Cuts the tile's two outer corners and outlines its left and bottom sides.
void DrawEdges(PixelImage& sprite, int d) {
    const int w = sprite.Width();
    const int h = sprite.Height();
    // With d below both sides, the outline columns d - y and w - d + k - 1 stay inside the sprite.
    if (d >= w || d >= h) {
        return;
    }
    // The cut shrinks by a pixel a row: with d = 3, row 0 clears columns 0 to 2 and row 3 clears
    // none, its black pixel starting the left outline. The black pixel at (d, 0) is covered later,
    // when BuildSprites lays the face over it.
    for (int y = 0; y <= d; ++y) {
        for (int x = 0; x < d - y; ++x) {
            sprite.SetPixel(x, y, kTransparent);
        }
        sprite.SetPixel(d - y, y, kBlack);
    }
    for (int y = d + 1; y < h; ++y) {
        sprite.SetPixel(0, y, kBlack);
    }
    for (int x = 0; x < w; ++x) {
        sprite.SetPixel(x, h - 1, kBlack);
    }
    // Works up from the bottom row: in a 10 x 10 sprite with d = 3, row 9 clears columns 7 to 9
    // and row 7 only column 9. These d rows lie below the face, so the cut takes nothing from it.
    // The pixel at (k, y) draws the diagonal seam between the left and bottom sides.
    for (int k = 0; k < d; ++k) {
        const int y = h - 1 - k;
        for (int x = w - d + k; x < w; ++x) {
            sprite.SetPixel(x, y, kTransparent);
        }
        sprite.SetPixel(w - d + k - 1, y, kBlack);
        sprite.SetPixel(k, y, kBlack);
    }
}

// Which pixels of a piece are shaded. The diagonal belongs to UpperRight, so the two triangles
// fill a square without overlap: of 3 x 3 pixels, LowerLeft takes 3 and UpperRight 6.
enum class Shade { LowerLeft, UpperRight, All };

// A shadow piece: transparent, with `colour` where the shape says. Sizes of
// 0 or less give the empty image; false only when memory ran out.
bool MakePiece(PixelImage& piece, int width, int height, Shade shape, const PixelRgba& colour) {
    piece.Clear();
    if (width <= 0 || height <= 0) {
        return true;
    }
    if (!piece.Create(width, height, 4)) {
        return false;
    }
    piece.Fill(kTransparent);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const bool shaded = shape == Shade::All || (shape == Shade::LowerLeft ? i < j : i >= j);
            if (shaded) {
                piece.SetPixel(i, j, colour);
            }
        }
    }
    return true;
}

}  // namespace

// The divisions drop leftover pixels, so the smallest picture accepted is 72 x 40.
bool TileImages::HoldsAllFaces(const PixelImage& image) {
    return image.HasPixels() && image.Width() / 9 >= kMinFaceSide &&
           image.Height() / 5 >= kMinFaceSide;
}

// Replaces only the source picture; sprites and face size stay as they are until the next build.
void TileImages::SetLoadedImage(PixelImage&& image) {
    loaded_ = std::make_unique<PixelImage>(std::move(image));
}

TileImages::SetSize TileImages::SizeForBox(int boxWidth, int boxHeight) const {
    if (!loaded_ || !loaded_->HasPixels()) {
        return SetSize{};
    }
    return SizeForBox(loaded_->Width(), loaded_->Height(), boxWidth, boxHeight);
}

TileImages::SetSize TileImages::SizeForBox(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) {
        return SetSize{};
    }
    const float ratio = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    int w = boxWidth;
    int h = boxHeight;
    // A box wider in proportion than the picture is limited by its height, otherwise by its width.
    // A 1000 x 500 picture (ratio 2) in a 700 x 300 box gives w = 600, h = 300.
    if (static_cast<float>(boxWidth) / static_cast<float>(boxHeight) > ratio) {
        w = static_cast<int>(static_cast<float>(boxHeight) * ratio);
    } else {
        h = static_cast<int>(static_cast<float>(boxWidth) / ratio);
    }
    // Rounding down makes 600 x 300 into 594 x 300, faces of 66 x 60, whose halves are exact for
    // the shadow pieces. A side below 18 or 20 pixels comes out as 0.
    return SetSize{w - w % 18, h - h % 20};
}

bool TileImages::ScaleToSize(SetSize size) {
    if (!loaded_ || !loaded_->HasPixels()) {
        return false;
    }
    return ScaleLoadedTo(size.width, size.height);
}

TileImages::SetSize TileImages::SizeForWindow(int windowWidth, int windowHeight) const {
    // Multiplying before dividing keeps the fraction: a 1400 x 700 window gives a 700 x 300 box.
    return SizeForBox(windowWidth / 2, windowHeight * 3 / 7);
}

TileImages::SetSize TileImages::SizeForWindow(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    return SizeForBox(pictureWidth, pictureHeight, windowWidth / 2, windowHeight * 3 / 7);
}

bool TileImages::ScaleForWindow(int windowWidth, int windowHeight) {
    return ScaleToSize(SizeForWindow(windowWidth, windowHeight));
}

bool TileImages::ScaleToFaceSize(int faceSize) {
    // The upper bound, 3640, keeps the set's width at 32760 or less. The faces become square
    // whatever the picture's proportions.
    if (!loaded_ || !loaded_->HasPixels() || faceSize <= 0 || faceSize > 0x7fff / 9) {
        return false;
    }
    return ScaleLoadedTo(9 * faceSize, 5 * faceSize);
}

// Callers check first that loaded_ holds pixels; it is dereferenced here unchecked.
bool TileImages::ScaleLoadedTo(int width, int height) {
    PixelImage scaled;
    // The copy takes the source's pixel size because Rescale refuses images that differ in it.
    if (!scaled.Create(width, height, loaded_->BytesPerPixel())) {
        return false;
    }
    // An unscaled copy (equal sizes) reports false but is just as usable.
    Resampler(Resample::Lanczos3).Rescale(*loaded_, scaled);
    scaled.SetAlpha(255);
    return BuildSprites(scaled);
}

bool TileImages::BuildSprites(const PixelImage& scaled) {
    // Set before the loop, since the cells, the sprites and later the overlays are all measured
    // from these two.
    faceWidth_ = scaled.Width() / 9;
    faceHeight_ = scaled.Height() / 5;
    const int d = drawEdges ? std::max(borderSize, 0) : 0;
    for (int i = 0; i < kFaceCount; ++i) {
        // A failure leaves this face null, so FaceSprites then returns nothing rather than a mix
        // of new and older sprites.
        faces_[i].reset();
        auto sprite = std::make_unique<PixelImage>();
        if (!sprite->Create(faceWidth_ + d, faceHeight_ + d, 4)) {
            return false;
        }
        // The edges go in before the face, which then covers its own rectangle. For 66 x 60 faces
        // and d = 6 the sprite is 72 x 66 with the face at (6, 0). Without edges the face fills
        // the whole sprite, so no background is needed.
        if (drawEdges) {
            sprite->Fill(sideColour);
            DrawEdges(*sprite, d);
        }
        const PixelRect cell = FaceCell(i, faceWidth_, faceHeight_);
        if (!sprite->Blit(scaled, cell, PixelRect{d, 0, faceWidth_, faceHeight_})) {
            return false;
        }
        faces_[i] = std::move(sprite);
    }
    return BuildOverlays();
}

bool TileImages::BuildOverlays() {
    // A shadow piece that cannot be made does not fail the build: it stays null and DrawTile skips
    // it. With makeShadows off, the pieces are left as they were.
    if (makeShadows) {
        BuildShadowPieces();
    }
    highlight_.reset();
    auto highlight = std::make_unique<PixelImage>();
    if (!highlight->Create(faceWidth_, faceHeight_, 4)) {
        return false;
    }
    highlight->Fill(shadeColour);
    highlight_ = std::move(highlight);
    return true;
}

std::vector<const PixelImage*> TileImages::FaceSprites() const {
    std::vector<const PixelImage*> sprites;
    for (const auto& face : faces_) {
        // One gap empties the whole list. The pointers still belong to faces_ and last only until
        // a sprite is replaced.
        if (!face) return {};
        sprites.push_back(face.get());
    }
    return sprites;
}

bool TileImages::TakeFaceSprites(std::vector<PixelImage>&& sprites, int faceWidth, int faceHeight) {
    const int d = drawEdges ? std::max(borderSize, 0) : 0;
    if (sprites.size() != kFaceCount || faceWidth <= 0 || faceHeight <= 0) {
        return false;
    }
    // All sprites are checked before any is moved, so a refusal changes nothing. Only sizes are
    // compared; sprites made with another side colour pass.
    for (const PixelImage& sprite : sprites) {
        if (sprite.Width() != faceWidth + d || sprite.Height() != faceHeight + d || sprite.BytesPerPixel() != 4) {
            return false;
        }
    }
    faceWidth_ = faceWidth;
    faceHeight_ = faceHeight;
    for (int i = 0; i < kFaceCount; ++i) {
        faces_[i] = std::make_unique<PixelImage>(std::move(sprites[static_cast<std::size_t>(i)]));
    }
    return BuildOverlays();
}

void TileImages::BuildShadowPieces() {
    const int w = faceWidth_;
    const int h = faceHeight_;
    const int s = shadowSize;
    const int d = std::max(borderSize, 0);
    struct PieceShape {
        int width;
        int height;
        Shade shape;
    };
    // The position in this table is the piece number DrawTile uses. With 66 x 60 faces, s = 8 and
    // d = 6, piece 1 is 33 x 8, piece 3 is 8 x 30 and piece 4 is 8 x 24.
    const PieceShape shapes[kShadowPieces] = {
        {s, s, Shade::LowerLeft},          {w / 2, s, Shade::UpperRight},
        {s, s, Shade::All},                {s, h / 2, Shade::LowerLeft},
        {s, h / 2 - d, Shade::LowerLeft}, {s, s, Shade::UpperRight},
    };
    // All are dropped first, so stopping early leaves null pieces, not ones of an older size.
    for (auto& piece : shadows_) {
        piece.reset();
    }
    for (int i = 0; i < kShadowPieces; ++i) {
        auto piece = std::make_unique<PixelImage>();
        if (!MakePiece(*piece, shapes[i].width, shapes[i].height, shapes[i].shape, shadeColour)) {
            return;
        }
        shadows_[i] = std::move(piece);
    }
}

bool TileImages::BuildSideStrip(const PixelImage& strip, int faceSize) {
    if (!strip.HasPixels() || faceSize <= 0 || faceSize > 0x7fff / 3) {
        return false;
    }
    PixelImage scaled;
    // Keeps the strip's 3 or 4 bytes per pixel for Rescale; the squares cut below are always 4.
    if (!scaled.Create(3 * faceSize, faceSize, strip.BytesPerPixel() == 4 ? 4 : 3)) {
        return false;
    }
    Resampler(Resample::Lanczos3).Rescale(strip, scaled);
    scaled.SetAlpha(255);
    for (int i = 0; i < 3; ++i) {
        auto square = std::make_unique<PixelImage>();
        if (!square->Create(faceSize, faceSize, 4) ||
            !square->Blit(scaled, PixelRect{i * faceSize, 0, faceSize, faceSize},
                          PixelRect{0, 0, faceSize, faceSize})) {
            return false;
        }
        // Each square is stored once finished, so a later failure keeps the new ones before it.
        sideStrip_[i] = std::move(square);
    }
    return true;
}

bool TileImages::DrawTile(PixelImage& destination, int face, int x, int y,
                          const std::uint8_t* flags, bool shadows, bool highlight,
                          int alpha) const {
    const int w = faceWidth_;
    const int h = faceHeight_;
    // Must match the border the sprites were built with, or shadows and highlight land beside
    // their places.
    const int d = drawEdges ? std::max(borderSize, 0) : 0;
    if (shadows && flags != nullptr) {
        struct Placement {
            int flag;
            int piece;
            int x;
            int y;
        };
        // Drawing order of the flags; each lays one piece beside or below
        // the tile, onto the tiles of the level beneath.
        const Placement placements[kShadowFlags] = {
            {0, 0, x, y + d + h},          {1, 1, x, y + d + h},
            {2, 0, x + w / 2, y + d + h},  {3, 1, x + w / 2, y + d + h},
            {4, 2, x + w, y + d + h},      {5, 3, x + w, y + d + h / 2},
            {9, 4, x + w, y + d + h / 2},  {6, 5, x + w, y + d + h / 2},
            {7, 3, x + w, y + d},          {10, 4, x + w, y + d},
            {8, 5, x + w, y + d},
        };
        // Shadows come before the sprite, which is drawn over the d columns where the right-hand
        // pieces reach under it. For a 66 x 60 face with d = 6 at (100, 50), flag 0 draws at (100,
        // 116), flag 5 at (166, 86) and flag 7 at (166, 56).
        for (const Placement& p : placements) {
            const PixelImage* piece = shadows_[p.piece].get();
            if (flags[p.flag] != 1 || piece == nullptr || !piece->HasPixels()) {
                continue;
            }
            if (!destination.BlitClipped(*piece, p.x, p.y)) {
                return false;
            }
        }
    }
    const PixelImage* sprite = Face(face);
    if (sprite != nullptr && sprite->HasPixels()) {
        if (!destination.BlitClipped(*sprite, x, y, alpha)) {
            return false;
        }
    }
    // Shifted by d because the highlight has the size of the face alone, without the left side.
    if (highlight && highlight_ && !destination.BlitClipped(*highlight_, x + d, y)) {
        return false;
    }
    return true;
}

int TileImages::DrawnHeight() const {
    // The lowest pieces lie right below the sprite's face and side.
    int piece = 0;
    // Takes the tallest of all pieces, so the result is an upper bound: with h = 60, d = 6 and s =
    // 8 it is 96, though the bottom pieces end at 74.
    for (const auto& shadow : shadows_)
        if (shadow) piece = std::max(piece, shadow->Height());
    int height = (drawEdges ? std::max(borderSize, 0) : 0) + faceHeight_ + piece;
    // Sprites built with a larger border than the current one may reach lower, so their real
    // heights count too.
    for (const auto& face : faces_)
        if (face) height = std::max(height, face->Height());
    if (highlight_) height = std::max(height, highlight_->Height());
    return height;
}

const PixelImage* TileImages::Face(int index) const {
    return index >= 0 && index < kFaceCount ? faces_[index].get() : nullptr;
}

const PixelImage* TileImages::ShadowPiece(int index) const {
    return index >= 0 && index < kShadowPieces ? shadows_[index].get() : nullptr;
}

const PixelImage* TileImages::SideStrip(int index) const {
    return index >= 0 && index < 3 ? sideStrip_[index].get() : nullptr;
}
