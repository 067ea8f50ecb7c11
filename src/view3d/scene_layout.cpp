/*
 * Turns tile records, camera state and canvas size into the matrices a frame is drawn with, and
 * turns pixels back into points and rays for picking. PlaceTiles writes a negated position into
 * each tile; TileModelMatrix undoes the negation by inverting, so the two must change together.
 * Picking inverts the same projection and camera matrices, which keeps it in step with the
 * picture. No state is kept here: results go to the caller, the tile records or the camera passed
 * in.
 */
#include "view3d/scene_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace scene {

using namespace gl_math;

Vec3 StoredPosition(const TileRecord& tile) {
    float v[3];
    // Copies the bits of the three words unchanged; a cast of the pointer would break the aliasing
    // rules, and a conversion would change the values.
    std::memcpy(v, &tile.view[2], sizeof v);
    return Vec3{v[0], v[1], v[2]};
}

void SetStoredPosition(TileRecord& tile, const Vec3& s) {
    const float v[3] = {s.x, s.y, s.z};
    std::memcpy(&tile.view[2], v, sizeof v);
}

Centre PlaceTiles(LayoutGrid& grid, bool editor, bool flatView) {
    int cmin = 0, cmax = kColumns, rmin = 0, rmax = kRows;
    if (!editor) {
        // The extremes are seeded the wrong way round so that the first tile replaces all four.
        cmin = rmin = INT_MAX;
        cmax = rmax = INT_MIN;
        for (const TileRecord& tile : grid.tiles) {
            cmin = std::min<int>(cmin, tile.column);
            cmax = std::max<int>(cmax, tile.column);
            rmin = std::min<int>(rmin, tile.row);
            rmax = std::max<int>(rmax, tile.row);
        }
    }
    // The integer division comes first: the centre is a whole tile, or a
    // tile and a half horizontally.
    Centre centre;
    // Columns and rows count half tiles. Columns 4 to 24 give 28 / 4 = 7, so cx = 7.5: column 4
    // then starts at world x -82.5 and column 24 ends at 82.5.
    centre.cx = static_cast<float>((cmin + cmax) / 4) + 0.5f;
    centre.cy = static_cast<float>((rmin + rmax) / 4);

    for (TileRecord& tile : grid.tiles) {
        Vec3 s{-7.5f * tile.column + 15.0f * centre.cx, 10.0f * tile.row - 20.0f * centre.cy, -10.0f * tile.level};
        if (flatView) {
            // Subtracting from a negated position moves the tile by +d in the world: level 0 goes
            // 6.25 left and down, level 3 goes 1.25 right and up.
            const float d = 2.5f * tile.level - 6.25f;
            s.x -= d;
            s.y -= d;
        }
        if (editor) s.y += 20.0f;
        SetStoredPosition(tile, s);
    }
    return centre;
}

float Aspect(int width, int height) {
    if (height <= 0) return 4.0f / 3.0f;
    return static_cast<float>(width) / static_cast<float>(height);
}

Mat4 Projection(float aspect, bool flatView) {
    Mat4 p = Zero();
    if (flatView) {
        const float width = kFlatViewHeight * aspect;
        p.at(0, 0) = 2.0f / width;
        p.at(1, 1) = 2.0f / kFlatViewHeight;
        // Maps z = -kNear to depth 0 and z = -kFar to depth 1.
        p.at(2, 2) = 1.0f / (kNear - kFar);
        p.at(3, 3) = 1.0f;
        p.at(2, 3) = kNear / (kNear - kFar);
        return p;
    }
    const float half = Pi() / 8.0f;
    const float f = std::cos(half) / std::sin(half);
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = kFar / (kNear - kFar);
    // Makes w equal to -z, so the division by w shrinks what lies further down the negative z
    // axis.
    p.at(3, 2) = -1.0f;
    p.at(2, 3) = kNear * kFar / (kNear - kFar);
    return p;
}

Mat4 CameraMatrix(const CameraState& camera, float aspect, bool flatView) {
    if (flatView) return Identity();
    // Rotation takes the angle about y first and the one about x second, hence a2 before a1: Left
    // and Right turn about y, Up and Down about x.
    return Inverse(Multiply(Multiply(Translation(camera.position), Rotation(camera.a2, camera.a1, camera.a3)),
                            Scale(aspect)));
}

Mat4 TiltMatrix(const Tilt& tilt, float aspect, bool flatView) {
    if (flatView) return Identity();
    return Multiply(Rotation(tilt.t1, tilt.t2, tilt.t3), Scale(aspect));
}

Mat4 TileModelMatrix(const Vec3& s, const Mat4& tilt) { return Inverse(Multiply(Translation(s), tilt)); }

bool ApplyCameraKey(CameraState& camera, CameraKey key, int frameRate) {
    const float f = static_cast<float>(std::max(frameRate, 1));
    const float angle = 1.0f / f;
    // At 50 frames per second one press moves 4 units or turns 0.02 radians. The diagonal pad keys
    // take the full step on both axes.
    const float move = 200.0f / f;
    Vec3& p = camera.position;
    switch (key) {
        case CameraKey::Up: camera.a1 += angle; break;
        case CameraKey::Down: camera.a1 -= angle; break;
        case CameraKey::Left: camera.a2 += angle; break;
        case CameraKey::Right: camera.a2 -= angle; break;
        case CameraKey::Home: camera.a3 += angle; break;
        case CameraKey::End: camera.a3 -= angle; break;
        case CameraKey::Pad4: p.x -= move; break;
        case CameraKey::Pad6: p.x += move; break;
        case CameraKey::Pad2: p.y -= move; break;
        case CameraKey::Pad8: p.y += move; break;
        case CameraKey::Pad1: p.x -= move; p.y -= move; break;
        case CameraKey::Pad3: p.x += move; p.y -= move; break;
        case CameraKey::Pad7: p.x -= move; p.y += move; break;
        case CameraKey::Pad9: p.x += move; p.y += move; break;
        case CameraKey::PageUp: p.z += move; break;
        case CameraKey::PageDown: p.z -= move; break;
        case CameraKey::None: return false;
    }
    return true;
}

Ray PerspectiveRay(float x, float y, float width, float height, const Mat4& projection, const Mat4& camera) {
    // Maps the pixel to -1..1 with y turned upwards; z = 1 is the far plane. On an 800 x 600
    // canvas (400, 300) becomes (0, 0) and (800, 0) becomes (1, 1).
    const Vec3 n{2.0f * x / width - 1.0f, 1.0f - 2.0f * y / height, 1.0f};
    const Mat4 k = Inverse(camera);
    Ray ray;
    ray.to = TransformPoint(k, TransformPoint(Inverse(projection), n));
    // Undoing the camera's inverse gives back T(P) . R . S, whose last column is the camera
    // position.
    ray.from = Vec3{k.at(0, 3), k.at(1, 3), k.at(2, 3)};
    return ray;
}

Vec3 UnprojectWindow(float x, float y, float z, float width, float height, const Mat4& modelViewProjection) {
    // The viewport maps x' to W/2 x' + W/2 and y' to -H/2 y' + H/2.
    const Vec3 n{(x - width / 2.0f) / (width / 2.0f), (y - height / 2.0f) / (-height / 2.0f), z};
    return TransformPoint(Inverse(modelViewProjection), n);
}

std::array<Vec3, 4> UpperFace(bool flatView) {
    // Must equal the shift of the upper corners in SceneGeometry's sheared box, or clicks would
    // miss the drawn face.
    const float shift = flatView ? 2.5f : 0.0f;
    return {Vec3{0.0f + shift, 0.0f + shift, kTileDepth}, Vec3{kTileWidth + shift, 0.0f + shift, kTileDepth},
            Vec3{kTileWidth + shift, kTileHeight + shift, kTileDepth}, Vec3{0.0f + shift, kTileHeight + shift, kTileDepth}};
}

bool LineHitsUpperFace(const Vec3& m, const Vec3& o, bool flatView) {
    const std::array<Vec3, 4> c = UpperFace(flatView);
    // Both triangles run counter-clockwise and share the diagonal from c[1] to c[3], so together
    // they cover the face as seen from the front.
    return LineHitsTriangle(m, o, c[0], c[1], c[3]) || LineHitsTriangle(m, o, c[1], c[2], c[3]);
}

}  // namespace scene
