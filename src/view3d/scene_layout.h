#pragma once

// Where the 3D scene puts things, free of OpenGL and the toolkit: tile
// placement, projection, camera, board tilt, the camera keys and the
// picking ray. Zorvek3D keeps the state; these functions compute from it.

#include <array>
#include <cstdint>

#include "board/layout_grid.h"
#include "view3d/gl_math.h"

namespace scene {

using gl_math::Mat4;
using gl_math::Vec3;

// A tile box is 15 wide, 20 high and 10 deep; see scene_geometry.h.
constexpr float kTileWidth = 15.0f;
constexpr float kTileHeight = 20.0f;
constexpr float kTileDepth = 10.0f;
constexpr float kNear = 1.0f;
constexpr float kFar = 5000.0f;
// Height of the flat view in world units (20 x 11.4285717).
constexpr float kFlatViewHeight = 228.571434f;
constexpr float kCameraDistance = 225.0f;

// The board centring of the last placement, in tile units.
struct Centre {
    float cx = 0.0f;
    float cy = 0.0f;
};

// The stored position s of a tile: words 2-4 of its view data hold three
// floats, the negated world position of the box's corner (0, 0, 0).
Vec3 StoredPosition(const TileRecord& tile);
void SetStoredPosition(TileRecord& tile, const Vec3& s);

// Places all 144 tiles of `grid` (removed ones too) and returns the centre.
// In the layout editor the centre is that of the whole grid, so placing a
// tile never moves the others; the flat view shifts each level 2.5 units
// right and up.
Centre PlaceTiles(LayoutGrid& grid, bool editor, bool flatView);

// Canvas width / height, or 4/3 while the height is 0 or less.
float Aspect(int width, int height);
// Orthographic in the flat view, otherwise a perspective of pi/4 vertically;
// depth 0 at the near plane, 1 at the far one.
Mat4 Projection(float aspect, bool flatView);

struct CameraState {
    Vec3 position{0.0f, 0.0f, kCameraDistance};  // P
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;       // orientation
};
// Identity in the flat view, else inverse(T(P) . R(a2, a1, a3) . S(aspect)).
Mat4 CameraMatrix(const CameraState& camera, float aspect, bool flatView);

struct Tilt {
    float t1 = 0.0f, t2 = 0.0f, t3 = 0.0f;
};
// Identity in the flat view, else R(t1, t2, t3) . S(aspect).
Mat4 TiltMatrix(const Tilt& tilt, float aspect, bool flatView);
// inverse(T(s) . tilt): what a tile at stored position s is drawn with.
Mat4 TileModelMatrix(const Vec3& s, const Mat4& tilt);

// The keys that move the camera (the toolkit's codes are mapped by the view).
enum class CameraKey {
    None,
    Up, Down, Left, Right, Home, End,
    Pad1, Pad2, Pad3, Pad4, Pad6, Pad7, Pad8, Pad9,
    PageUp, PageDown,
};
// One key press at `frameRate` frames per second: angles step by 1/f,
// positions by 200/f. A rate below 1 counts as 1, so a slow frame never
// turns a key press into an infinite step. False for CameraKey::None.
bool ApplyCameraKey(CameraState& camera, CameraKey key, int frameRate);

// The ray through a canvas pixel (origin top left, y down) of a W x H
// canvas in the perspective view, in world coordinates: from the camera
// position g toward the far point d, through the inverse of the very
// projection and camera that drew the frame, so it follows a turned camera.
struct Ray {
    Vec3 from;
    Vec3 to;
};
Ray PerspectiveRay(float x, float y, float width, float height, const Mat4& projection, const Mat4& camera);
// A window point (x, y, z) taken back through the viewport and `modelViewProjection`.
Vec3 UnprojectWindow(float x, float y, float z, float width, float height, const Mat4& modelViewProjection);

// The corners 1 to 4 of the upper face of a tile box in its own
// coordinates; the flat view uses the sheared box.
std::array<Vec3, 4> UpperFace(bool flatView);
// That face as the two triangles picking tests: (1, 2, 4) and (2, 3, 4).
bool LineHitsUpperFace(const Vec3& m, const Vec3& o, bool flatView);

}  // namespace scene
