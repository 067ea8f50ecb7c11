#include "view2d/board_fit.h"

#include <algorithm>
#include <climits>

SpriteBounds BoundsOf(const TileRecord (&tiles)[kTileCount], const SpriteProjection& at) {
    SpriteBounds b{INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    for (const TileRecord& tile : tiles) {
        const int x = at.X(tile.level, tile.column);
        const int y = at.Y(tile.level, tile.row);
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
    }
    return b;
}

TileImages::SetSize FitSetSize(int pictureWidth, int pictureHeight, const TileRecord (&tiles)[kTileCount], int border,
                               int maxWidth, int maxHeight) {
    if (maxWidth <= 0 || maxHeight <= 0) return {};
    // A box without a height limit: its width alone picks the set.
    const auto setFor = [=](int boxWidth) {
        return TileImages::SizeForBox(pictureWidth, pictureHeight, boxWidth, INT_MAX);
    };
    const auto fits = [&](const TileImages::SetSize& set) {
        const int w = set.width / 9;
        const int h = set.height / 5;
        if (w <= 0 || h <= 0) return false;
        const SpriteBounds b = BoundsOf(tiles, SpriteProjection{w / 2, h / 2, border});
        return b.maxX - b.minX + w + border <= maxWidth && b.maxY - b.minY + h + border <= maxHeight;
    };
    // The set grows with the box; `low` is always a box found to fit, or 0.
    // No set wider than nine canvases can fit, since one face already would not.
    int low = 0;
    int high = maxWidth > INT_MAX / 18 ? INT_MAX / 2 : 9 * maxWidth;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (fits(setFor(middle))) low = middle;
        else high = middle - 1;
    }
    return low > 0 ? setFor(low) : TileImages::SetSize{};
}
