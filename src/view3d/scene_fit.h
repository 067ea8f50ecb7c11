#pragma once

// How far the camera stands for the layout itself, not the whole grid, to
// fill the view: the 3D side of "fit the board to the window". Plain
// arithmetic on the placed tiles, like scene_layout.h.

#include "board/layout_grid.h"

namespace scene {

// The share of the view's width and height a fitted board may take.
constexpr float kFitShare = 0.95f;

// The camera distance P.z at which every box of `grid`, as PlaceTiles left
// it, lies within `share` of the perspective view's width and height, seen
// from (0, 0, P.z) without turns or tilt, for a canvas of `aspect`.
float FitCameraDistance(const LayoutGrid& grid, float aspect, float share);

}  // namespace scene
