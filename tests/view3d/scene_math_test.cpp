// The 3D view's arithmetic, headless: matrices and their inverses, the
// quaternion, tile placement, projection, camera keys, the picking ray and
// the static geometry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "board/layout_grid.h"
#include "view3d/gl_math.h"
#include "view3d/scene_fit.h"
#include "view3d/scene_geometry.h"
#include "view3d/scene_layout.h"

using namespace gl_math;

namespace {

// Compares the scene's matrices, stored tile positions, picking and vertex tables with values
// worked out by hand or rebuilt step by step. The layout tests share one path: FillGrid lays out
// 144 tiles, PlaceTiles centres them and writes a position into each, StoredPosition reads it
// back, and TileModelMatrix joins it with the tilt. PlaceTiles therefore has to run before any
// position is read. The picking tests project a point of a tile to a pixel and send that pixel
// back as a line, so both directions must agree. Each test builds its own grid and camera, so
// their order does not matter.
void ExpectNear(const Mat4& a, const Mat4& b, float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A grid whose 144 tiles lie side by side on one level: `perRow` tiles
// from firstColumn on, in `rows` rows from firstRow on, then over again.
void FillGrid(LayoutGrid& grid, int level, int firstColumn, int perRow, int firstRow, int rows) {
    std::memset(grid.tiles, 0, sizeof grid.tiles);
    for (int i = 0; i < kTileCount; ++i) {
        TileRecord& tile = grid.tiles[i];
        tile.level = static_cast<std::uint8_t>(level);
        // Tiles are two columns wide and two rows high, hence the steps of 2: 17 per row from
        // column 0 on fill columns 0 to 32.
        tile.column = static_cast<std::uint8_t>(firstColumn + 2 * (i % perRow));
        // The row wraps after `rows` rows. With 17 per row and 9 rows, tile 143 gets 143 / 17 = 8
        // and so row 2 + 16 = 18; with 8 per row and 10 rows, tile 80 falls on the place of tile 0
        // again.
        tile.row = static_cast<std::uint8_t>(firstRow + 2 * ((i / perRow) % rows));
    }
}

TEST(GlMath, InverseTimesMatrixIsIdentity) {
    // The perspective projection has a last row other than 0 0 0 1, so an inverse made only for
    // rotations, scales and shifts would fail here.
    const Mat4 cases[] = {
        Identity(),
        Translation(3, -7, 225),
        Multiply(Rotation(0.3f, -1.1f, 2.0f), Scale(1.25f)),
        Multiply(Translation(-120, 40, -30), Multiply(Rotation(0.5f, 0.2f, 0.0f), Scale(4.0f / 3.0f))),
        scene::Projection(1.25f, false),
        scene::Projection(1.25f, true),
    };
    for (const Mat4& m : cases) {
        ExpectNear(Multiply(Inverse(m), m), Identity(), 1e-4f);
        ExpectNear(Multiply(m, Inverse(m)), Identity(), 1e-4f);
    }
}

TEST(GlMath, SingularMatrixInvertsToZero) {
    // det(Scale(k)) = k^3: 1e-4 gives 1e-12, below the limit of 1e-9.
    const Mat4 cases[] = {Scale(0.0f), Scale(1e-4f), Zero()};
    // The zero tolerance asks for exact zeros, not merely small numbers. The scale tried next,
    // 2e-3, has the determinant 8e-9 and so passes the limit.
    for (const Mat4& m : cases) ExpectNear(Inverse(m), Zero(), 0.0f);
    // Just above the limit it still inverts.
    ExpectNear(Multiply(Inverse(Scale(2e-3f)), Scale(2e-3f)), Identity(), 1e-3f);
}

TEST(GlMath, QuaternionAnglesTurnAboutTheirAxes) {
    const float quarter = Pi() / 2;
    struct Case {
        float a, b, c;
        Vec3 in, out;
    } cases[] = {
        {0, 0, 0, {1, 2, 3}, {1, 2, 3}},
        {quarter, 0, 0, {1, 0, 0}, {0, 0, -1}},  // a: about y
        {0, quarter, 0, {0, 1, 0}, {0, 0, 1}},   // b: about x
        {0, 0, quarter, {1, 0, 0}, {0, 1, 0}},   // c: about z
    };
    // Positive angles turn counter-clockwise when the axis points at the viewer: a quarter turn
    // about z takes x to y, about x takes y to z, and about y takes x to -z.
    for (const Case& c : cases) ExpectNear(TransformPoint(Rotation(c.a, c.b, c.c), c.in), c.out, 1e-5f);
    // None of the three angles is zero, so every factor of the combined quaternion takes part in
    // the check of its unit length.
    const Quaternion q = QuaternionFromAngles(0.4f, -0.9f, 1.3f);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
}

TEST(GlMath, TransformedPointsAreDividedByW) {
    Mat4 m = Identity();
    // The point enters with w = 1 and leaves with w = 2, so (2, 4, 6) becomes (1, 2, 3).
    m.at(3, 3) = 2.0f;
    ExpectNear(TransformPoint(m, Vec3{2, 4, 6}), Vec3{1, 2, 3}, 0.0f);
}

TEST(ScenePlacement, ColumnsZeroToThirtyTwoCentreAtEightAndAHalf) {
    LayoutGrid grid;
    FillGrid(grid, 0, 0, 17, 2, 9);
    // Tile 7 moves to a place inside the board's outline, so the least and greatest columns and
    // rows, and with them the centre, stay as they were.
    grid.tiles[7].column = 16;
    grid.tiles[7].row = 4;
    grid.tiles[7].level = 2;
    const scene::Centre centre = scene::PlaceTiles(grid, false, false);
    EXPECT_FLOAT_EQ(centre.cx, 8.5f);
    // rows 2..18: (2 + 18) / 4 = 5; rows 2..17 would give 4 (integer division first)
    EXPECT_FLOAT_EQ(centre.cy, 5.0f);
    // The stored position is the negated corner, because the model matrix is the inverse of a
    // matrix that holds it.
    const Vec3 s = scene::StoredPosition(grid.tiles[7]);
    // The box corner lies at -s: x = 7.5 * 16 - 127.5 = -7.5.
    EXPECT_FLOAT_EQ(-s.x, -7.5f);
    // Rows count downwards while y points up: each row lowers the corner by 10, so row 4 gives 100
    // - 40 = 60. Each level raises it by 10, so level 2 gives z = 20.
    EXPECT_FLOAT_EQ(-s.y, 20 * 5.0f - 10 * 4);
    EXPECT_FLOAT_EQ(-s.z, 20.0f);
}

TEST(ScenePlacement, EditorUsesTheWholeGridAndFlatViewShiftsLevels) {
    LayoutGrid grid;
    FillGrid(grid, 0, 4, 4, 6, 2);
    // Tile 0 keeps its row and column and only rises to level 3, so the outline stays at columns 4
    // to 10 and rows 6 to 8. The expected centre fits integer division, with a half added for
    // columns only: 14 / 4 = 3 gives 3.5 and 3.
    grid.tiles[0] = TileRecord{};
    grid.tiles[0].level = 3;
    grid.tiles[0].row = 6;
    grid.tiles[0].column = 4;
    struct Case {
        bool editor, flat;
        float cx, cy;
        Vec3 s;
    } cases[] = {
        // editor: centre of 0..34 x 0..20 = (8.5, 5), and 20 more in y
        {true, false, 8.5f, 5.0f, {-30 + 127.5f, 60 - 100 + 20, -30}},
        // flat: d = 2.5 * 3 - 6.25 = 1.25 off both x and y
        {false, true, 3.5f, 3.0f, {-30 + 52.5f - 1.25f, 60 - 60 - 1.25f, -30}},
        {true, true, 8.5f, 5.0f, {-30 + 127.5f - 1.25f, 60 - 100 - 1.25f + 20, -30}},
    };
    // The same grid is placed again for each case, so PlaceTiles must write positions afresh;
    // adding to the old ones would fail from the second case on.
    for (const Case& c : cases) {
        const scene::Centre centre = scene::PlaceTiles(grid, c.editor, c.flat);
        EXPECT_FLOAT_EQ(centre.cx, c.cx);
        EXPECT_FLOAT_EQ(centre.cy, c.cy);
        ExpectNear(scene::StoredPosition(grid.tiles[0]), c.s, 1e-4f);
    }
}

TEST(SceneProjection, DepthRunsFromNearToFar) {
    const Mat4 p = scene::Projection(1.25f, false);
    // Depth runs from 0 at distance 1 to 1 at distance 5000, not from -1 to 1 as in OpenGL's usual
    // projection. UnprojectWindow is given the same two ends, 0 and 1, in the flat view.
    EXPECT_NEAR(TransformPoint(p, Vec3{0, 0, -1}).z, 0.0f, 1e-5f);
    EXPECT_NEAR(TransformPoint(p, Vec3{0, 0, -5000}).z, 1.0f, 1e-5f);
    // The vertical field of view is pi/4: tan(pi/8) up at distance 1 is the top.
    EXPECT_NEAR(TransformPoint(p, Vec3{0, std::tan(Pi() / 8), -1}).y, 1.0f, 1e-5f);

    const Mat4 flat = scene::Projection(2.0f, true);
    ExpectNear(TransformPoint(flat, Vec3{228.571434f, 228.571434f / 2, -1}), Vec3{1, 1, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(scene::Aspect(1280, 1024), 1.25f);
    // A window of height 0 yields 4:3 instead of a division by zero.
    EXPECT_FLOAT_EQ(scene::Aspect(100, 0), 4.0f / 3.0f);
}

TEST(SceneCamera, AtRestTheCameraLooksFromTwoHundredTwentyFiveAway) {
    const scene::CameraState camera;
    const Mat4 c = scene::CameraMatrix(camera, 1.25f, false);
    ExpectNear(TransformPoint(c, Vec3{0, 0, 225}), Vec3{0, 0, 0}, 1e-4f);
    // The flat view ignores camera and tilt altogether, even the nonzero angles given below, so
    // the result has to be the exact identity.
    ExpectNear(scene::CameraMatrix(camera, 1.25f, true), Identity(), 0.0f);
    ExpectNear(scene::TiltMatrix(scene::Tilt{0.3f, 0.2f, 0.1f}, 1.25f, true), Identity(), 0.0f);
    // The tilt matrix also carries a uniform scale by the aspect, which remains when all angles
    // are zero.
    ExpectNear(scene::TiltMatrix(scene::Tilt{}, 1.25f, false), Scale(1.25f), 1e-6f);
}

TEST(SceneCamera, KeysStepByTheFrameRate) {
    using scene::CameraKey;
    const float move = 200.0f / 60.0f;  // 3.33
    const float angle = 1.0f / 60.0f;
    struct Case {
        CameraKey key;
        Vec3 dp;
        float da1, da2, da3;
    } cases[] = {
        {CameraKey::PageUp, {0, 0, move}, 0, 0, 0},   {CameraKey::PageDown, {0, 0, -move}, 0, 0, 0},
        {CameraKey::Pad4, {-move, 0, 0}, 0, 0, 0},    {CameraKey::Pad6, {move, 0, 0}, 0, 0, 0},
        {CameraKey::Pad2, {0, -move, 0}, 0, 0, 0},    {CameraKey::Pad8, {0, move, 0}, 0, 0, 0},
        {CameraKey::Pad1, {-move, -move, 0}, 0, 0, 0}, {CameraKey::Pad3, {move, -move, 0}, 0, 0, 0},
        {CameraKey::Pad7, {-move, move, 0}, 0, 0, 0}, {CameraKey::Pad9, {move, move, 0}, 0, 0, 0},
        {CameraKey::Up, {}, angle, 0, 0},             {CameraKey::Down, {}, -angle, 0, 0},
        {CameraKey::Left, {}, 0, angle, 0},           {CameraKey::Right, {}, 0, -angle, 0},
        {CameraKey::Home, {}, 0, 0, angle},           {CameraKey::End, {}, 0, 0, -angle},
    };
    for (const Case& c : cases) {
        // A fresh camera for each key keeps the steps from adding up. The diagonal keys make the
        // full step on both axes, so they move by about 4.71 rather than 3.33.
        scene::CameraState camera;
        EXPECT_TRUE(scene::ApplyCameraKey(camera, c.key, 60));
        ExpectNear(camera.position, Vec3{c.dp.x, c.dp.y, 225 + c.dp.z}, 1e-4f);
        EXPECT_NEAR(camera.a1, c.da1, 1e-7f);
        EXPECT_NEAR(camera.a2, c.da2, 1e-7f);
        EXPECT_NEAR(camera.a3, c.da3, 1e-7f);
    }
    scene::CameraState camera;
    scene::ApplyCameraKey(camera, CameraKey::PageUp, 60);
    EXPECT_NEAR(camera.position.z, 228.33f, 0.01f);
    // The return value tells whether the key was one that moves the camera.
    EXPECT_FALSE(scene::ApplyCameraKey(camera, CameraKey::None, 60));
}

TEST(SceneCamera, AFrameSlowerThanASecondStillStepsFinitely) {
    // A frame of over 1000 ms measures 0 frames per second.
    for (int rate : {0, -5}) {
        scene::CameraState camera;
        scene::ApplyCameraKey(camera, scene::CameraKey::PageDown, rate);
        scene::ApplyCameraKey(camera, scene::CameraKey::Up, rate);
        // Rates of 0 and below count as 1: the camera moves by 200 / 1, from 225 to 25, and turns
        // by 1 / 1 radian.
        EXPECT_FLOAT_EQ(camera.position.z, 25.0f);
        EXPECT_FLOAT_EQ(camera.a1, 1.0f);
    }
}

// The pixel where a point of tile `tile` is drawn, through the same
// projection, camera and model matrices as the frame.
Vec3 PixelOf(const Vec3& local, const Mat4& projection, const Mat4& camera, const Mat4& model, float w, float h) {
    const Vec3 n = TransformPoint(Multiply(projection, Multiply(camera, model)), local);
    // Window rows count from the top, so y is flipped: n.y = 1 gives pixel 0 and n.y = -1 gives h.
    // The depth is passed on unscaled.
    return Vec3{(n.x + 1) * w / 2, (1 - n.y) * h / 2, n.z};
}

TEST(ScenePicking, RayThroughAFaceCentreHitsThatTileOnly) {
    LayoutGrid grid;
    // The 17 by 9 places are more than the 144 tiles, so no two tiles coincide. With shared
    // places, more than one tile would answer to the same ray.
    FillGrid(grid, 0, 0, 17, 2, 9);
    scene::PlaceTiles(grid, false, false);
    const float w = 640, h = 480;
    const float aspect = scene::Aspect(640, 480);
    struct Case {
        scene::CameraState camera;
        scene::Tilt tilt;
    } cases[] = {
        {scene::CameraState{}, scene::Tilt{}},
        {scene::CameraState{}, scene::Tilt{0.3f, -0.2f, 0}},
        {scene::CameraState{{20, -10, 260}, 0.2f, -0.15f, 0.1f}, scene::Tilt{-0.1f, 0.25f, 0}},
    };
    int aimed = 0;
    for (const Case& c : cases) {
        const Mat4 projection = scene::Projection(aspect, false);
        const Mat4 camera = scene::CameraMatrix(c.camera, aspect, false);
        const Mat4 tilt = scene::TiltMatrix(c.tilt, aspect, false);
        for (int target : {0, 5, 17, 60, 100, 143}) {
            const Mat4 model = scene::TileModelMatrix(scene::StoredPosition(grid.tiles[target]), tilt);
            // (7.5, 10, 10) is the middle of the upper face of a box 15 wide, 20 high and 10 deep.
            const Vec3 pixel = PixelOf(Vec3{7.5f, 10, 10}, projection, camera, model, w, h);
            // Only what is on the canvas can be clicked.
            if (pixel.x < 0 || pixel.x >= w || pixel.y < 0 || pixel.y >= h) continue;
            ++aimed;
            // The ray already has projection and camera undone, so each tile below needs only the
            // inverse of its own model matrix to see it in local coordinates.
            const scene::Ray ray = scene::PerspectiveRay(pixel.x, pixel.y, w, h, projection, camera);
            for (int i = 0; i < kTileCount; ++i) {
                const Mat4 m = scene::TileModelMatrix(scene::StoredPosition(grid.tiles[i]), tilt);
                const bool hit = scene::LineHitsUpperFace(TransformPoint(Inverse(m), ray.from),
                                                          TransformPoint(Inverse(m), ray.to), false);
                EXPECT_EQ(hit, i == target) << "tile " << i << " aiming at " << target << " case " << (&c - cases);
            }
        }
    }
    // Targets off the canvas are skipped, so this keeps the test from passing with little checked:
    // at least 15 of the 3 * 6 = 18 aims must count.
    EXPECT_GE(aimed, 15);
}

TEST(ScenePicking, FlatViewUnprojectsThroughTheViewport) {
    LayoutGrid grid;
    FillGrid(grid, 1, 0, 17, 2, 9);
    scene::PlaceTiles(grid, false, true);
    const float w = 800, h = 600;
    const Mat4 projection = scene::Projection(scene::Aspect(800, 600), true);
    const Mat4 model = scene::TileModelMatrix(scene::StoredPosition(grid.tiles[3]), Identity());
    // The sheared box's upper face is moved by (2.5, 2.5).
    const Vec3 pixel = PixelOf(Vec3{10, 12.5f, 10}, projection, Identity(), model, w, h);
    // There is no camera in the flat view. Unprojecting through projection and model together
    // leads straight to the tile's own coordinates, at depth 0 for one end of the line and 1 for
    // the other.
    const Mat4 mvp = Multiply(projection, model);
    const Vec3 m = scene::UnprojectWindow(pixel.x, pixel.y, 0, w, h, mvp);
    const Vec3 o = scene::UnprojectWindow(pixel.x, pixel.y, 1, w, h, mvp);
    EXPECT_TRUE(scene::LineHitsUpperFace(m, o, true));
    // Tile 4 lies two columns to the right, 15 units. In its own coordinates the line passes at x
    // = 10 - 15 = -5, outside its upper face, which spans 2.5 to 17.5.
    const Mat4 neighbour = Multiply(projection, scene::TileModelMatrix(scene::StoredPosition(grid.tiles[4]), Identity()));
    EXPECT_FALSE(scene::LineHitsUpperFace(scene::UnprojectWindow(pixel.x, pixel.y, 0, w, h, neighbour),
                                          scene::UnprojectWindow(pixel.x, pixel.y, 1, w, h, neighbour), true));
}

TEST(ScenePicking, OnlyFrontFacesAreHit) {
    // Seen from positive z the corners run counter-clockwise, so only a line going towards
    // negative z meets the front. The point (0.8, 0.8) fails because 0.8 + 0.8 exceeds 1, beyond
    // the slanted edge.
    const Vec3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    EXPECT_TRUE(LineHitsTriangle(Vec3{0.2f, 0.2f, 5}, Vec3{0.2f, 0.2f, -5}, a, b, c));
    EXPECT_FALSE(LineHitsTriangle(Vec3{0.2f, 0.2f, -5}, Vec3{0.2f, 0.2f, 5}, a, b, c));
    EXPECT_FALSE(LineHitsTriangle(Vec3{0.8f, 0.8f, 5}, Vec3{0.8f, 0.8f, -5}, a, b, c));
    // Behind the ray's origin still counts: only the line matters.
    EXPECT_TRUE(LineHitsTriangle(Vec3{0.2f, 0.2f, -5}, Vec3{0.2f, 0.2f, -6}, a, b, c));
}

TEST(SceneGeometry, TablesAsTheRendererUploadsThem) {
    const scene::SceneGeometry g;
    // Byte sizes of the seven vertex buffers.
    EXPECT_EQ(sizeof g.box, 432u);
    EXPECT_EQ(sizeof g.shearedBox, 432u);
    EXPECT_EQ(sizeof g.boxTexCoords, 288u);
    EXPECT_EQ(sizeof g.quad, 72u);
    EXPECT_EQ(sizeof g.quadTexCoords, 48u);
    EXPECT_EQ(sizeof g.shell, 432u);
    EXPECT_EQ(sizeof g.shadow, 504u);

    for (int t = 0; t < scene::kBoxVertices / 3; ++t) {
        Vec3 v[3], centroid;
        for (int k = 0; k < 3; ++k) {
            v[k] = Vec3{g.box[(t * 3 + k) * 3], g.box[(t * 3 + k) * 3 + 1], g.box[(t * 3 + k) * 3 + 2]};
            centroid = Vec3{centroid.x + v[k].x / 3, centroid.y + v[k].y / 3, centroid.z + v[k].z / 3};
        }
        // Counter-clockwise from outside: the normal points away from the box's middle.
        const Vec3 normal = Cross(Sub(v[1], v[0]), Sub(v[2], v[0]));
        EXPECT_GT(Dot(normal, Sub(centroid, Vec3{7.5f, 10, 5})), 0.0f) << "triangle " << t;
    }
    for (int v = 0; v < scene::kBoxVertices; ++v) {
        for (int k = 0; k < 3; ++k) {
            const float box = g.box[v * 3 + k];
            // The shell is the box grown by 0.25 on all sides: 0 becomes -0.25 and 15 becomes
            // 15.25. One corner of the box lies at the origin, so testing for 0 is enough to tell
            // the two sides apart.
            EXPECT_FLOAT_EQ(g.shell[v * 3 + k], box == 0 ? -0.25f : box + 0.25f);
            // Only vertices of the upper face, at z = 10, are shifted, and only in x and y; the
            // lower face and all depths stay.
            const bool shifted = g.box[v * 3 + 2] == 10 && k < 2;
            EXPECT_FLOAT_EQ(g.shearedBox[v * 3 + k], box + (shifted ? 2.5f : 0.0f));
        }
    }
    for (int v = 0; v < 12; ++v) EXPECT_EQ(g.box[v * 3 + 2], v < 6 ? 10.0f : 0.0f) << "upper face first, then lower";
    // Upper face: corner 4 (0.01, 0.99) ... corner 6 (0.01, 0.01); lower face starts at (0.99, 0.99).
    const float upper[12] = {0.01f, 0.99f, 0.99f, 0.99f, 0.99f, 0.01f, 0.99f, 0.01f, 0.01f, 0.01f, 0.01f, 0.99f};
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(g.boxTexCoords[i], upper[i]);
    EXPECT_FLOAT_EQ(g.boxTexCoords[12], 0.99f);
    // With two floats per vertex, elements 14 and 15 are vertex 7, the second of the lower face,
    // at (0.99, 0.01).
    EXPECT_FLOAT_EQ(g.boxTexCoords[14], 0.99f);
    EXPECT_FLOAT_EQ(g.boxTexCoords[15], 0.01f);

    // Shadow groups cover the 42 vertices in order.
    int next = 0;
    // Each group must start where the one before it ended, so a gap or an overlap fails at the
    // group that causes it.
    for (const scene::ShadowGroup& group : scene::kShadowGroups) {
        EXPECT_EQ(group.first, next);
        next += group.count;
    }
    EXPECT_EQ(next, scene::kShadowVertices);
    for (int v = 0; v < scene::kShadowVertices; ++v) EXPECT_EQ(g.shadow[v * 3 + 2], 0.0f);
}

// At the fitted distance the layout's boxes, drawn through the very
// matrices the renderer loads, reach the share of the view on the side that
// binds and stay within it on the other.
TEST(SceneFit, TheFittedDistanceFramesTheLayout) {
    struct Case {
        const char* what;
        int level, firstColumn, perRow, firstRow, rows;
        float aspect;
    } const cases[] = {
        {"wide board, 4:3", 0, 0, 17, 2, 9, 4.0f / 3.0f},
        {"narrow board, 4:3", 0, 10, 8, 0, 10, 4.0f / 3.0f},
        {"small board two levels up, 16:9", 2, 12, 6, 6, 4, 16.0f / 9.0f},
        {"wide board, tall window", 0, 0, 17, 2, 9, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutGrid grid;
        // Boards with fewer than 144 places hold tiles on top of each other. That does no harm
        // here, since only the outline decides the fit.
        FillGrid(grid, c.level, c.firstColumn, c.perRow, c.firstRow, c.rows);
        scene::PlaceTiles(grid, false, false);
        scene::CameraState camera;
        // Only the distance is replaced; the camera's x, y and angles stay at rest.
        camera.position.z = scene::FitCameraDistance(grid, c.aspect, scene::kFitShare);
        const Mat4 view = Multiply(scene::Projection(c.aspect, false), scene::CameraMatrix(camera, c.aspect, false));
        const Mat4 tilt = scene::TiltMatrix(scene::Tilt{}, c.aspect, false);
        float reachX = 0.0f, reachY = 0.0f;
        for (const TileRecord& tile : grid.tiles) {
            const Mat4 m = Multiply(view, scene::TileModelMatrix(scene::StoredPosition(tile), tilt));
            for (float x : {0.0f, scene::kTileWidth})
                for (float y : {0.0f, scene::kTileHeight})
                    for (float z : {0.0f, scene::kTileDepth}) {
                        const Vec3 p = TransformPoint(m, Vec3{x, y, z});
                        // Projected coordinates run from -1 to 1, so the absolute value is the
                        // share of the half view reached. Both sides must count, as a board need
                        // not be centred exactly: rows 2 to 18 span y from -80 to 100 before the
                        // tilt's scale.
                        reachX = std::max(reachX, std::fabs(p.x));
                        reachY = std::max(reachY, std::fabs(p.y));
                    }
        }
        EXPECT_LE(reachX, scene::kFitShare + 1e-4f);
        EXPECT_LE(reachY, scene::kFitShare + 1e-4f);
        // The two limits above would also hold for a camera much too far away; this one requires
        // the side that binds to reach the share.
        EXPECT_NEAR(std::max(reachX, reachY), scene::kFitShare, 1e-3f);
    }
}

}  // namespace
