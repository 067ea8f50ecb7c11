// The 3D game on a screen of twice the usual density (GDK_SCALE=2): the
// picture covers the whole drawable, which has the screen's own pixels,
// while sizes and the pointer count window units; a click still finds the
// tile drawn under the pointer.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include "game_window.h"
#include "view3d/my_gl_canvas.h"

TEST(HiDpi3D, ThePictureCoversTheDrawableAndClicksFindTheirTile) {
    GameWindow window;
    window.WriteSettings(600, 420);
    ASSERT_TRUE(window.Start());
    auto* canvas = dynamic_cast<MyGLCanvas*>(window.Canvas());
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->GetContentScaleFactor(), 2.0) << "GDK_SCALE=2 did not reach the toolkit";
    GameWindow::Pump(100);
    ASSERT_TRUE(canvas->RenderFrame());

    const wxSize units = canvas->GetClientSize();
    EXPECT_EQ(zorvek.canvasWidth, units.x) << "the view counts window units";
    EXPECT_EQ(zorvek.canvasHeight, units.y);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 2 * units.x) << "the picture must cover the drawable's physical pixels";
    EXPECT_EQ(viewport[3], 2 * units.y);

    // Free tiles on either side of the board, clicked where they are drawn.
    int clicked = 0;
    for (int t = 0; t < kTileCount && clicked < 4; t += 17) {
        if (zorvek.board.tiles[t].face == EmptyCell || zorvek.board.tiles[t].free != 1) continue;
        zorvek.board.SelectedTile = zorvek.board.SecondTile = EmptyCell;
        window.ClickTile(t);
        EXPECT_EQ(zorvek.board.SelectedTile, t) << "tile " << t;
        ++clicked;
    }
    EXPECT_GT(clicked, 0);
    GameWindow::Screenshot("hidpi3d");
}
