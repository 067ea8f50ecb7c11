#pragma once

// Where the 2D view puts the tiles' sprites, and how large their faces may
// be for a layout to fit the canvas. No toolkit: plain arithmetic on the
// board's tiles.

#include "board/board_types.h"
#include "images/tile_images.h"

// Where a half-cell lands on screen before centring: each level moves the
// border size to the right and up, so stacked tiles show their sides.
struct SpriteProjection {
    int halfWidth;
    int halfHeight;
    int border;
    int X(int level, int column) const { return level * border + column * halfWidth; }
    int Y(int level, int row) const { return row * halfHeight - level * border; }
};

// The smallest and largest top-left corner of the sprites of all tiles,
// removed ones included.
struct SpriteBounds {
    int minX, maxX, minY, maxY;
};
SpriteBounds BoundsOf(const TileRecord (&tiles)[kTileCount], const SpriteProjection& at);

// The largest tile set, as TileImages::SizeForBox cuts it from a tile set
// picture of pictureWidth x pictureHeight, whose faces lay `tiles` out
// (every level and its offset, each sprite faces + border) within
// maxWidth x maxHeight. 0 x 0 when not even the smallest set fits or there
// is no picture.
TileImages::SetSize FitSetSize(int pictureWidth, int pictureHeight, const TileRecord (&tiles)[kTileCount], int border,
                               int maxWidth, int maxHeight);
