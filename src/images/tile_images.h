#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "images/pixel_image.h"

// The tile set turned into what the views draw with: 43 face sprites
// (0-41 tile faces, 42 the blank face), six shadow pieces, a highlight
// overlay and, for the 3D view, the three squares of the side texture.
//
// A tile set image is a grid of 9 x 5 equal faces; face i lies in column
// i % 9 of row i / 9, except that rows 3 and 4 hold faces 27-34 and 35-42
// in their first 8 cells.
//
// 2D view:
//   tiles.borderSize = ...; tiles.shadowSize = ...; tiles.sideColour = ...;
//   tiles.LoadForWindow(path, canvasWidth, canvasHeight);   // tile set chosen
//   tiles.ScaleForWindow(canvasWidth, canvasHeight);        // resize, options
//   tiles.DrawTile(backBuffer, face, x, y, flags, shadows, highlight, alpha);
// 3D view:
//   tiles.drawEdges = false; tiles.makeShadows = false;
//   tiles.LoadForFaceSize(path, textureSize);   // Face(i): textureSize^2 RGBA
//   tiles.LoadSideStrip(path, textureSize);     // SideStrip(0..2)
//
// A face sprite with edges measures (W + D) x (H + D) for faces W x H and
// border D: the face at (D, 0), the tile's left side in the strip x < D,
// its bottom side in the rows y >= H, both in sideColour with a black
// outline, and the upper-left and lower-right corners cut off transparent.
// Without edges a sprite is just the W x H face, opaque.
class TileImages {
public:
    static constexpr int kFaceCount = 43;
    static constexpr int kBlankFace = 42;
    static constexpr int kShadowPieces = 6;
    static constexpr int kShadowFlags = 11;

    TileImages() = default;
    TileImages(const TileImages&) = delete;
    TileImages& operator=(const TileImages&) = delete;
    // Sprites made on another thread move into the view whole.
    TileImages(TileImages&&) = default;
    TileImages& operator=(TileImages&&) = default;

    // Colour of the shadow pieces and of the highlight.
    PixelRgba shadeColour{0, 0, 0, 64};
    // Colour of the tile sides in sprites (the setting SidesColor).
    PixelRgba sideColour{184, 120, 24, 255};
    // S: how far shadows reach, in pixels (2D setting ShadowSize).
    int shadowSize = 0;
    // D: visible thickness of the tile sides (2D setting BorderSize).
    // Negative values count as 0.
    int borderSize = 0;
    // The 3D view turns both off: plain face-sized sprites, no shadows.
    bool makeShadows = true;
    bool drawEdges = true;

    // --- Reading (defined in zorvek_image_io: these read files) ---------
    // Drops the loaded image and reads `path` (PixelImage::LoadFromFile).
    // False when it cannot be read: the sprites built before stay.
    bool Load(const std::string& path);
    // Load, then ScaleForWindow / ScaleToFaceSize. False when either fails.
    bool LoadForWindow(const std::string& path, int windowWidth, int windowHeight);
    bool LoadForFaceSize(const std::string& path, int faceSize);
    // Reads a side texture (3 squares side by side) and cuts it into
    // SideStrip(0..2) of faceSize x faceSize (BuildSideStrip). False when
    // unreadable (the strip stays as it was) or not all squares were made.
    bool LoadSideStrip(const std::string& path, int faceSize);

    // --- Pixel work (zorvek_pixels, no toolkit) -------------------------
    // Takes `image` as the loaded tile set, as Load does after reading.
    void SetLoadedImage(PixelImage&& image);
    // Smallest face a tile set may have: below it every tile would show
    // blank (a 16 x 10 picture gives faces of 1 x 2 pixels).
    static constexpr int kMinFaceSide = 8;
    // True when the picture holds the 9 x 5 grid of faces at least
    // kMinFaceSide pixels a side. Load refuses any other picture.
    static bool HoldsAllFaces(const PixelImage& image);
    const PixelImage* LoadedImage() const { return loaded_.get(); }
    // Lets the loaded image go; the sprites stay. Scaling needs a new one.
    void ReleaseLoadedImage() { loaded_.reset(); }

    // Size of the whole scaled tile set.
    struct SetSize {
        int width = 0;
        int height = 0;
        bool operator==(const SetSize& other) const { return width == other.width && height == other.height; }
        bool operator!=(const SetSize& other) const { return !(*this == other); }
    };
    // The largest set that fits a box of boxWidth x boxHeight keeping the
    // loaded picture's aspect, cut down to a multiple of 18 x 20 (faces a
    // multiple of 2 x 4 pixels). 0 x 0 without a loaded image or for an
    // empty box.
    SetSize SizeForBox(int boxWidth, int boxHeight) const;
    // The same for a picture of pictureWidth x pictureHeight, loaded or not.
    static SetSize SizeForBox(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);
    // Scales the loaded tile set to `size`, then BuildSprites. False
    // without a loaded image or when the scaled image cannot be made.
    bool ScaleToSize(SetSize size);
    // The set at most half a window's width and 3/7 of its height
    // (SizeForBox): room for the whole grid of five levels.
    SetSize SizeForWindow(int windowWidth, int windowHeight) const;
    static SetSize SizeForWindow(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);
    // ScaleToSize(SizeForWindow(...)).
    bool ScaleForWindow(int windowWidth, int windowHeight);
    // The set size ScaleToSize gave the sprites last (faces x 9, x 5).
    SetSize ScaledSize() const { return SetSize{9 * faceWidth_, 5 * faceHeight_}; }
    // Scales the loaded tile set to 9a x 5a (faces a x a), then BuildSprites.
    bool ScaleToFaceSize(int faceSize);
    // Cuts a scaled tile set into the face sprites, then builds the shadow
    // pieces (when makeShadows) and the highlight. Stops at the first
    // sprite it cannot make (false).
    bool BuildSprites(const PixelImage& scaled);
    // The face sprites BuildSprites made (kFaceCount of them), to keep them
    // from one start to the next; empty when they are not all there.
    std::vector<const PixelImage*> FaceSprites() const;
    // Takes such sprites back, made for faces of faceWidth x faceHeight with
    // the border, side colour and edges set now, and builds the shadow
    // pieces and the highlight for them, as BuildSprites does. False, with
    // nothing changed, when the sprites do not have the count or the sizes
    // these settings give.
    bool TakeFaceSprites(std::vector<PixelImage>&& sprites, int faceWidth, int faceHeight);
    // Rescales `strip` to 3a x a and cuts it into three a x a RGBA squares.
    // Stops at the first square it cannot make (false).
    bool BuildSideStrip(const PixelImage& strip, int faceSize);

    // Draws one tile onto `destination` with its sprite's top-left corner at
    // (x, y): first the shadow pieces whose `flags` (11 bytes, 0 or 1, the
    // board's ShadowFlags) are set, when `shadows`; then the face sprite
    // (faces 0-42; others draw no face), opaque when alpha < 0, else with
    // every visible pixel at that alpha; then the highlight over the face
    // when `highlight`. Everything is clipped to the destination. False
    // when a blit fails (no pixels in the destination).
    bool DrawTile(PixelImage& destination, int face, int x, int y, const std::uint8_t* flags,
                  bool shadows, bool highlight, int alpha) const;
    // How far below its y DrawTile may draw, shadows included: a tile at y
    // leaves every row from y + DrawnHeight() on as it was.
    int DrawnHeight() const;

    // --- What was built (nullptr: not built yet) ------------------------
    int FaceWidth() const { return faceWidth_; }
    int FaceHeight() const { return faceHeight_; }
    const PixelImage* Face(int index) const;
    // Piece sizes for faces W x H, shadow S and border D (pixel (i, j) is
    // column i, row j; shaded in shadeColour where given, else transparent):
    //   0: S x S, i < j      1: W/2 x S, i >= j     2: S x S, all
    //   3: S x H/2, i < j    4: S x (H/2 - D), i < j    5: S x S, i >= j
    // A piece whose size comes out 0 or less is an empty image.
    const PixelImage* ShadowPiece(int index) const;
    const PixelImage* Highlight() const { return highlight_.get(); }
    const PixelImage* SideStrip(int index) const;

private:
    std::unique_ptr<PixelImage> loaded_;
    std::unique_ptr<PixelImage> faces_[kFaceCount];
    std::unique_ptr<PixelImage> shadows_[kShadowPieces];
    std::unique_ptr<PixelImage> highlight_;
    std::unique_ptr<PixelImage> sideStrip_[3];
    int faceWidth_ = 0;
    int faceHeight_ = 0;

    bool ScaleLoadedTo(int width, int height);
    // The shadow pieces (when makeShadows) and the highlight for the faces.
    bool BuildOverlays();
    void BuildShadowPieces();
};
