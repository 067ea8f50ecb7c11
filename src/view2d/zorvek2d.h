#pragma once

// The view of the 2D edition: the board composed in software from tile
// sprites, a strip at a time as My2DCanvas shows it.
//
// For the frame and the command layer
// -----------------------------------
// After creating My2DCanvas the frame calls LoadBackground() and then
// LoadTileSet(). Nothing is drawn until the first size event of the canvas
// reaches OnResize()/OnViewResized(), which gives the canvas its size.
// The tile set and background commands set tileSetFile / backgroundFile and
// call LoadTileSet() / LoadBackground(), then Redraw(). The options and
// colours dialogs change borderSize, shadowSize or sidesColor of the core and
// call RebuildSprites(), then Redraw().
// Clicks go to ClickAt(x, y, remove) in canvas pixels.

#include <cstdint>
#include <functional>

#include "core/zorvek.h"
#include "images/encoded_image.h"
#include "images/pixel_image.h"
#include "images/tile_images.h"

class Zorvek2D : public Zorvek {
public:
    Zorvek2D();

    void ReleaseView() override;
    // Places every tile and the layout editor's half-cells, centred in the
    // canvas, after rescaling the tile set if the extent to fit changed.
    void RebuildScene() override;
    // Composes the picture and makes the frame repaint at once.
    void Redraw() override;
    // Takes the frame's client size, in physical pixels, as the canvas size
    // (ResizeCanvas).
    void OnViewResized() override;

    // Whether there is a picture to compose: the canvas has a size, and
    // the window's first pictures are there.
    bool CanCompose() const;
    // The opacity the fading pair has now, or -1 when no pair fades. Ends
    // the removal effect once its time is up.
    int FadeAlphaNow();
    // Composes the part of the picture whose top-left corner lies at
    // (left, top) of the canvas into `target` (RGB), as large as the target
    // is; what lies beyond the canvas shows the background colour.
    // `fadeAlpha`: what FadeAlphaNow gave for this picture. The window
    // composes only what a paint shows, a strip at a time, so that no copy
    // of the whole picture stays in memory.
    void ComposePart(PixelImage& target, int left, int top, int fadeAlpha);
    // Composes the whole picture into backBuffer, made the canvas size, for
    // whoever wants it in one piece; false when there is nothing to compose.
    // Like a paint, it ends the removal effect once its time is up.
    bool DrawBoard();
    // A release of a mouse button at (x, y) of the canvas: selects a tile in
    // play, places (remove false) or removes (remove true) a tile in the
    // layout editor.
    void ClickAt(int x, int y, bool remove);
    // Reads tileSetFile (see DataFile) and scales it to the canvas; false
    // when it cannot be read (the sprites made before stay in use).
    bool LoadTileSet();
    // Reads backgroundFile (see DataFile) and scales it to the canvas;
    // false when it cannot be read, and then the board is drawn on the
    // background colour.
    bool LoadBackground();
    // Rescales the loaded background to the canvas; false without one.
    bool ScaleBackground();
    // The background's scaling: `from` to width x height into `to`; false
    // (and `to` empty) when it cannot be done. Safe on any thread.
    static bool ScaleBackgroundPicture(const PixelImage& from, int width, int height, PixelImage& to);

    // What OnViewResized does once it knows the size in physical pixels,
    // for callers that know it already (and for tests, which have no
    // frame). Nothing happens when the size is the stored one.
    void ResizeCanvas(int width, int height);
    // Hands borderSize, shadowSize and sidesColor to the tile images and
    // rebuilds the sprites at the canvas size, then lays the board out again.
    bool RebuildSprites();

    // The sprite's top-left corner of a tile, as RebuildScene placed it.
    int TileX(int tile) const { return board.tiles[tile].view[0]; }
    int TileY(int tile) const { return board.tiles[tile].view[1]; }

    // Physical pixels per window unit of the canvas (2 under GDK_SCALE=2).
    // The canvas sets it; the picture, the tile sprites and the border
    // and shadow sizes are all in physical pixels, so the board is composed
    // at the screen's own resolution.
    double contentScale = 1.0;

    // Set while the window's first pictures are still being read: the board
    // is composed once, when they are there, and not before with the
    // background colour alone.
    bool picturesPending = false;

    PixelImage backBuffer;        // RGB, the canvas size; empty until DrawBoard is called
    PixelImage scaledBackground;  // RGB, the canvas size; empty when there is no background
    PixelImage loadedBackground;  // as read from its file; see ReleaseFullPictures
    TileImages tileImages;
    // The tile set and background files as read. Once scaled, the
    // full-size pictures and the files' bytes can go (ReleaseFullPictures):
    // the next resize or sprite rebuild reads and decodes them again from
    // here, if the files are still those that were read; else the sprites
    // stay as they are and the background shown is scaled anew.
    EncodedImage tileSetSource;
    EncodedImage backgroundSource;
    bool HoldsFullPictures() const;
    void ReleaseFullPictures();

    // Milliseconds since the removal effect started. Empty: the core's
    // stopwatch. Tests set it to run the fade on a clock of their own.
    std::function<std::int64_t()> effectClock;

    // The tile set's size for the canvas: fitted to the layout's own extent
    // when the player wants the board fitted to the window (not in the
    // layout editor), else large enough for the whole grid.
    TileImages::SetSize WantedSetSize() const;
    // The same for a tile set picture of pictureWidth x pictureHeight with
    // sprites of the given border, laying out `tiles` on a canvas of
    // canvasWidth x canvasHeight. Safe on any thread.
    static TileImages::SetSize WantedSetSize(int pictureWidth, int pictureHeight, int border,
                                             const TileRecord (&tiles)[kTileCount], bool fit, int canvasWidth,
                                             int canvasHeight);

    // Everything the sprites depend on besides the tile set, as it stands,
    // for a canvas of width x height physical pixels at `scale` physical
    // pixels per window unit: what a reader thread needs to make the
    // sprites while the window is being shown.
    struct SpriteRequest {
        int canvasWidth = 0;
        int canvasHeight = 0;
        bool fit = false;
        int border = 0;
        int shadow = 0;
        PixelRgba side;
        TileRecord tiles[kTileCount];
    };
    SpriteRequest CurrentSpriteRequest(int width, int height, double scale) const;
    // Makes `images` from a decoded tile set as the view would for the
    // request. False when the sprites could not be made. Safe on any thread.
    static bool MakeSprites(TileImages& images, PixelImage&& tileSet, const SpriteRequest& request);
    // Takes sprites made by MakeSprites for the tile set whose file is
    // `source`, rebuilding them if the settings or the canvas changed since
    // the request, and places the tiles.
    void TakeSprites(TileImages&& images, EncodedImage&& source);

private:
    // Scales the tile set to WantedSetSize, decoding it first if need be.
    bool ScaleTileSet();
    // ScaleTileSet when the size wanted changed; true when it did.
    bool RefitTileSet();
    // Puts every tile and the editor's half-cells on the canvas for the
    // sprites as they are.
    void PlaceSprites();
    void CopySpriteSettings();
    // Window units (the toolkit's sizes, the settings) to physical pixels.
    int ToPhysical(int units) const;
    void DecodeFullPictures();
    void DecodeFullTileSet();
    void ComposeEditor(PixelImage& target, int left, int top) const;
    void ClickInEditor(int x, int y, bool remove);
};
