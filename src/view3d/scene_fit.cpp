#include "view3d/scene_fit.h"

#include <algorithm>
#include <cmath>

#include "view3d/gl_math.h"
#include "view3d/scene_layout.h"

namespace scene {

float FitCameraDistance(const LayoutGrid& grid, float aspect, float share) {
    // Camera and tilt both scale by the aspect a: a board point w (box
    // corner minus stored position) reaches the view at
    //   x = f (w.x - a P.x) / (a (a P.z - w.z)),  y = f (w.y - a P.y) / (a P.z - w.z)
    // with f the projection's focal factor; solve |x|, |y| <= share for P.z.
    const float f = 1.0f / std::tan(gl_math::Pi() / 8.0f);
    float distance = 0.0f;
    for (const TileRecord& tile : grid.tiles) {
        const gl_math::Vec3 s = StoredPosition(tile);
        for (const float px : {0.0f, kTileWidth})
            for (const float py : {0.0f, kTileHeight}) {
                const float wx = std::fabs(px - s.x);
                const float wy = std::fabs(py - s.y);
                const float wz = kTileDepth - s.z;  // the upper face, nearest the camera
                const float reach = std::max(f * wx / (aspect * share), f * wy / share);
                distance = std::max(distance, (wz + reach) / aspect);
            }
    }
    return distance;
}

}  // namespace scene
