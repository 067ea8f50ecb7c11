#pragma once

// The game object as the options, colours and about dialogs see it: the
// edition's view class, from which the command layer's ZorvekUI derives.
//
// Everything these dialogs ask of a view goes through the few functions
// below, so that an edition's view can change its names without the
// dialogs being rewritten. Besides, the 3D dialogs read and write these
// settings of the 3D view directly: moveBoard, rotationAngle, bumpMapping,
// bumpTranslate, textureSize, multiSample, nbSamples and levelColors[5].

#if defined(ZORVEK_3D)
#include "view3d/zorvek_gl.h"
using DialogGame = ZorvekGL;
#else
#include "view2d/zorvek2d.h"
using DialogGame = Zorvek2D;
#endif

namespace DialogView {

#if defined(ZORVEK_3D)

// Tile set textures, then the side texture, at the current TextureSize.
inline void ReloadTextures(DialogGame& game) {
    game.LoadTileSet();
    game.LoadSideTexture();
}
inline void PlaceTiles(DialogGame& game) { game.RebuildScene(); }
// The clear colour is set with the drawing state; the level and side
// colours are read by every frame.
inline void ReinitDrawing(DialogGame& game) {
    game.ResetDrawingState();
    game.Redraw();
}
inline void RescaleSprites(DialogGame& game) { game.Redraw(); }
// The camera distance follows the preference "fit the board"; the drawing
// state loads the camera with the context current.
inline void FitBoard(DialogGame& game) { ReinitDrawing(game); }
inline bool HasMultisample(const DialogGame& game) { return game.hasMultisample; }
inline std::string GLVendor(const DialogGame& game) { return game.Vendor(); }
inline std::string GLRenderer(const DialogGame& game) { return game.Renderer(); }
inline std::string GLVersion(const DialogGame& game) { return game.Version(); }

#else

// New border, shadow or side colour: rebuild the sprites for the canvas and
// show the board with them while the dialog is still open.
inline void RescaleSprites(DialogGame& game) {
    game.RebuildSprites();
    game.Redraw();
}
// The faces follow the preference "fit the board".
inline void FitBoard(DialogGame& game) { RescaleSprites(game); }

#endif

}  // namespace DialogView
