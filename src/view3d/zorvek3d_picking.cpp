// Picking: which tile lies under a clicked pixel, through the matrices the
// frame was drawn with.

#include <algorithm>
#include <array>

#include "view3d/zorvek3d.h"

using gl_math::Mat4;
using gl_math::Vec3;

bool Zorvek3D::TileUnderPointer(int x, int y, const Mat4& model, const scene::Ray& ray) const {
    Vec3 m, o;
    if (view2D) {
        const Mat4 mvp = gl_math::Multiply(projection, model);
        const float w = static_cast<float>(canvasWidth), h = static_cast<float>(canvasHeight);
        m = scene::UnprojectWindow(static_cast<float>(x), static_cast<float>(y), 0.0f, w, h, mvp);
        o = scene::UnprojectWindow(static_cast<float>(x), static_cast<float>(y), 1.0f, w, h, mvp);
    } else {
        const Mat4 toTile = gl_math::Inverse(model);
        m = gl_math::TransformPoint(toTile, ray.from);
        o = gl_math::TransformPoint(toTile, ray.to);
    }
    return scene::LineHitsUpperFace(m, o, view2D);
}

void Zorvek3D::ClickAt(int x, int y, bool remove) {
    if (canvasWidth <= 0 || canvasHeight <= 0) {
        if (!editorMode) OnTileClicked(EmptyCell);
        return;
    }
    // The ray runs through the inverse of the camera that drew the frame,
    // so it follows a turned camera too.
    scene::Ray ray;
    if (!view2D)
        ray = scene::PerspectiveRay(static_cast<float>(x), static_cast<float>(y), static_cast<float>(canvasWidth),
                                    static_cast<float>(canvasHeight), projection, cameraMatrix);
    if (editorMode) {
        ClickInEditor(x, y, remove, ray);
        return;
    }
    // Upper levels are drawn last and tried first; a tile that is not free
    // lets the click through.
    for (int i = kTileCount - 1; i >= 0; --i) {
        const TileRecord& tile = board.tiles[i];
        if (tile.face == EmptyCell || tile.free != 1) continue;
        if (TileUnderPointer(x, y, tileMatrices[i], ray) && OnTileClicked(i)) return;
    }
    OnTileClicked(EmptyCell);
}

void Zorvek3D::ClickInEditor(int x, int y, bool remove, const scene::Ray& ray) {
    auto block = [this](int l, int r, int c) {
        return std::array<std::uint8_t*, 4>{&editor.mask[CellIndex(l, r, c)], &editor.mask[CellIndex(l, r, c + 1)],
                                            &editor.mask[CellIndex(l, r + 1, c)],
                                            &editor.mask[CellIndex(l, r + 1, c + 1)]};
    };
    // Whatever changed, the editor's tiles are numbered and placed again.
    auto changed = [this] {
        editor.Renumber();
        PlaceTiles(editor);
        if (editorChanged) editorChanged();
    };
    if (remove) {
        for (int i = kTileCount - 1; i >= 0; --i) {
            const TileRecord& tile = editor.tiles[i];
            if (tile.face == EmptyCell || !TileUnderPointer(x, y, tileMatrices[i], ray)) continue;
            for (std::uint8_t* m : block(tile.level, tile.row, tile.column)) *m = 0;
            changed();
            return;
        }
        return;
    }
    // A candidate's model matrix is inverse(T(s) . B), so the pointer's line
    // in its own coordinates is the line taken through B, moved by s: found
    // once for all 3135 candidates instead of two inverses for each.
    const Mat4 tiltMatrix = TiltMatrix();
    Vec3 m0, o0;
    if (view2D) {
        const float w = static_cast<float>(canvasWidth), h = static_cast<float>(canvasHeight);
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        m0 = gl_math::TransformPoint(tiltMatrix, scene::UnprojectWindow(fx, fy, 0.0f, w, h, projection));
        o0 = gl_math::TransformPoint(tiltMatrix, scene::UnprojectWindow(fx, fy, 1.0f, w, h, projection));
    } else {
        m0 = gl_math::TransformPoint(tiltMatrix, ray.from);
        o0 = gl_math::TransformPoint(tiltMatrix, ray.to);
    }
    auto moved = [](const Vec3& p, const Vec3& s) { return Vec3{p.x + s.x, p.y + s.y, p.z + s.z}; };
    for (int l = 0; l < kLevels; ++l) {
        for (int r = 0; r <= kRows - 2; ++r) {
            for (int c = 0; c <= kColumns - 2; ++c) {
                const Vec3 s{15.0f * centre.cx - 7.5f * (c - 1), 10.0f * (r + 2) - 20.0f * centre.cy, -10.0f * l};
                if (!scene::LineHitsUpperFace(moved(m0, s), moved(o0, s), view2D)) continue;
                auto cells = block(l, r, c);
                if (editor.count >= kTileCount ||
                    !std::all_of(cells.begin(), cells.end(), [](std::uint8_t* m) { return *m == 0; }))
                    continue;
                *cells[0] = 1;
                *cells[1] = *cells[2] = *cells[3] = 2;
                changed();
                return;
            }
        }
    }
}

gl_math::Vec3 Zorvek3D::TilePointOnCanvas(int tile, const gl_math::Vec3& local) const {
    const Mat4 camera = view2D ? gl_math::Identity() : cameraMatrix;
    const Mat4 toClip = gl_math::Multiply(projection, gl_math::Multiply(camera, tileMatrices[tile]));
    const Vec3 n = gl_math::TransformPoint(toClip, local);
    return Vec3{(n.x + 1.0f) * canvasWidth / 2.0f, (1.0f - n.y) * canvasHeight / 2.0f, n.z};
}

gl_math::Vec3 Zorvek3D::FaceCentreOnCanvas(int tile) const {
    const std::array<Vec3, 4> c = scene::UpperFace(view2D);
    return TilePointOnCanvas(tile, Vec3{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, c[0].z});
}
