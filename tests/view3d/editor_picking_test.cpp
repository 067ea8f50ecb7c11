// The layout editor's placement, headless: the candidate a click places is
// the first one, level by level, row by row, column by column, whose upper
// face the pointer's line crosses when each candidate is taken through its
// own model matrix inverse(T(s) . B), as the view draws it. The view finds
// that line once for all candidates; this test does it the long way.

#include <gtest/gtest.h>

#include "view3d/zorvek3d.h"

namespace {

using gl_math::Mat4;
using gl_math::Vec3;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Anchor {
    int level = -1, row = -1, column = -1;
    bool operator==(const Anchor& o) const { return level == o.level && row == o.row && column == o.column; }
};
std::ostream& operator<<(std::ostream& os, const Anchor& a) {
    return os << "(" << a.level << ", " << a.row << ", " << a.column << ")";
}

// The first candidate hit, each through its own matrix, on an empty grid.
Anchor Expected(const Zorvek3D& view, int x, int y) {
    const Mat4 tilt = view.TiltMatrix();
    const scene::Ray ray = scene::PerspectiveRay(x, y, kWidth, kHeight, view.projection, view.cameraMatrix);
    for (int l = 0; l < kLevels; ++l)
        for (int r = 0; r <= kRows - 2; ++r)
            for (int c = 0; c <= kColumns - 2; ++c) {
                const Vec3 s{15.0f * view.centre.cx - 7.5f * (c - 1), 10.0f * (r + 2) - 20.0f * view.centre.cy,
                             -10.0f * l};
                const Mat4 model = scene::TileModelMatrix(s, tilt);
                Vec3 m, o;
                if (view.view2D) {
                    const Mat4 mvp = gl_math::Multiply(view.projection, model);
                    m = scene::UnprojectWindow(x, y, 0.0f, kWidth, kHeight, mvp);
                    o = scene::UnprojectWindow(x, y, 1.0f, kWidth, kHeight, mvp);
                } else {
                    const Mat4 toTile = gl_math::Inverse(model);
                    m = gl_math::TransformPoint(toTile, ray.from);
                    o = gl_math::TransformPoint(toTile, ray.to);
                }
                if (scene::LineHitsUpperFace(m, o, view.view2D)) return Anchor{l, r, c};
            }
    return Anchor{};
}

Anchor Placed(const EditorGrid& grid) {
    for (int l = 0; l < kLevels; ++l)
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (grid.mask[CellIndex(l, r, c)] == 1) return Anchor{l, r, c};
    return Anchor{};
}

TEST(EditorPicking, AClickPlacesTheFirstCandidateUnderThePointerInBothViewsAtAnyTilt) {
    struct Case {
        const char* name;
        bool flat;
        scene::Tilt tilt;
    };
    const Case cases[] = {
        {"at rest", false, {}},
        {"leaning", false, {0.35f, -0.25f, 0.0f}},
        {"turned far", false, {-0.6f, 0.5f, 0.1f}},
        {"flat view", true, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Zorvek3D view;
        view.editorMode = true;
        view.view2D = k.flat;
        view.canvasWidth = kWidth;
        view.canvasHeight = kHeight;
        view.SetProjection();
        view.ApplyCamera();
        view.tilt = k.tilt;
        int placed = 0;
        for (int x = 13; x < kWidth; x += 61) {
            for (int y = 11; y < kHeight; y += 47) {
                view.editor.Clear();
                view.editor.Renumber();
                view.PlaceTiles(view.editor);
                const Anchor expected = Expected(view, x, y);
                view.ClickAt(x, y, false);
                EXPECT_EQ(Placed(view.editor), expected) << "at " << x << "," << y;
                placed += expected.level >= 0;
            }
        }
        EXPECT_GT(placed, 20);
    }
}

}  // namespace
