// Zorvek3D as the player meets it: the real frame with its GL canvas under
// Xvfb, driven by the input simulator. Clicks go to the pixel where the last
// frame drew a tile's face, computed with the frame's own matrices, so
// picking is checked against what is on the screen at any tilt, camera turn
// and zoom, and in the flat view.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>

#include "colour_picking.h"
#include "core_fixture.h"
#include "dialogs/about_dlg.h"
#include "dialogs/config_dlg.h"
#include "game_window.h"
#include "link/command_ids.h"
#include "view3d/my_gl_canvas.h"

namespace {

namespace fs = std::filesystem;
using gl_math::Vec3;


// The sound player records what the board asks it to play.
class Game3D : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = MyFrame::makeSoundPlayer;
        MyFrame::makeSoundPlayer = [this](const std::string&) -> std::unique_ptr<Sound> {
            auto player = std::make_unique<RecordingSound>(true, false);
            sound = player.get();
            return player;
        };
        // The pictures of a first start.
        window.WriteSettings(windowSize.x, windowSize.y,
                             "\nEasyMode           = 1\nSoundEffects       = 1\nBackground         = \"Fujiyama.jpg\""
                             "\nSideTexture        = \"Side_Wood.png\"\n");
        // The game object outlives each window; the camera and the tilt of
        // a test before must not carry over, as no program starts with them.
        zorvek.ResetCamera();
        zorvek.camera.a1 = zorvek.camera.a2 = zorvek.camera.a3 = 0.0f;
        zorvek.ResetTilt();
        ASSERT_TRUE(window.Start());
        canvas = dynamic_cast<MyGLCanvas*>(window.Canvas());
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override {
        if (window.Frame()) window.Close();
        MyFrame::makeSoundPlayer = saved_;
    }

    // Draws a frame now, so that the tile matrices are those on the screen.
    void Draw() {
        GameWindow::Pump(30);
        ASSERT_TRUE(canvas->RenderFrame());
    }

    std::vector<int> FreeTiles() const {
        std::vector<int> tiles;
        for (int i = 0; i < kTileCount; ++i)
            if (zorvek.board.tiles[i].face != EmptyCell && zorvek.board.tiles[i].free == 1) tiles.push_back(i);
        return tiles;
    }

    // Whether canvas point p lies on the upper face of tile t as the last
    // frame drew it: the face's corners projected, p inside that quad.
    bool DrawnFaceContains(int t, const Vec3& p) const {
        const std::array<Vec3, 4> local = scene::UpperFace(zorvek.view2D);
        Vec3 c[4];
        for (int k = 0; k < 4; ++k) c[k] = zorvek.TilePointOnCanvas(t, local[k]);
        bool negative = false, positive = false;
        for (int k = 0; k < 4; ++k) {
            const Vec3& a = c[k];
            const Vec3& b = c[(k + 1) % 4];
            const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            negative |= cross < 0;
            positive |= cross > 0;
        }
        return !(negative && positive);
    }

    // Every free tile, clicked in the middle of its face, is selected, and
    // no other tile is, unless a free tile of a level above is drawn over
    // that point (the board leaning far): then that one is.
    void PickEveryFreeTile() {
        ASSERT_FALSE(zorvek.moveBoard) << "the tilt must stay as it is while the pointer moves";
        Draw();
        const wxSize size = canvas->GetClientSize();
        int clicked = 0, covered = 0;
        for (int t : FreeTiles()) {
            const Vec3 p = zorvek.FaceCentreOnCanvas(t);
            if (p.x < 2 || p.y < 2 || p.x > size.x - 2 || p.y > size.y - 2) continue;
            // Where a free tile of an upper level is drawn over the middle
            // of this one, that tile is under the pointer.
            int expected = t;
            for (int o : FreeTiles())
                if (o > t && DrawnFaceContains(o, p)) expected = o;
            zorvek.board.SelectedTile = zorvek.board.SecondTile = EmptyCell;
            window.Click(window.TileOnScreen(t));
            EXPECT_EQ(zorvek.board.SelectedTile, expected) << "tile " << t << " at " << p.x << "," << p.y;
            EXPECT_EQ(zorvek.board.SecondTile, EmptyCell);
            ++(expected == t ? clicked : covered);
        }
        zorvek.board.SelectedTile = EmptyCell;
        // Zoomed in on a board fitted to the window, part of it lies
        // beyond the canvas.
        EXPECT_GE(clicked, 10) << covered << " covered";
    }

    void SendWheel(int rotation) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(canvas);
        wheel.m_wheelRotation = rotation;
        wheel.m_wheelDelta = 120;
        wheel.m_x = canvas->GetClientSize().x / 2;
        wheel.m_y = canvas->GetClientSize().y / 2;
        canvas->GetEventHandler()->ProcessEvent(wheel);
    }

    // Keys pressed while the canvas has the keyboard.
    void PressKeys(std::initializer_list<int> keys) {
        canvas->SetFocus();
        ASSERT_TRUE(GameWindow::WaitFor([this] { return canvas->HasFocus(); }, 2000));
        for (int key : keys) {
            window.simulator.Char(key);
            GameWindow::Pump(20);
        }
    }

    void RightDrag(const wxPoint& from, const wxPoint& by) {
        window.simulator.MouseMove(canvas->ClientToScreen(from));
        GameWindow::Pump(30);
        window.simulator.MouseDown(wxMOUSE_BTN_RIGHT);
        for (int step = 1; step <= 4; ++step) {
            window.simulator.MouseMove(canvas->ClientToScreen(from + wxPoint(by.x * step / 4, by.y * step / 4)));
            GameWindow::Pump(20);
        }
        window.simulator.MouseUp(wxMOUSE_BTN_RIGHT);
        GameWindow::Pump(30);
    }

    wxSize windowSize{1000, 760};  // set before SetUp
    GameWindow window;
    MyGLCanvas* canvas = nullptr;
    RecordingSound* sound = nullptr;

private:
    MyFrame::SoundPlayerFactory saved_;
};

}  // namespace

// How the view is set before every free tile is clicked; each leaves the
// board held still (MoveBoard off) so that the pointer tilts nothing.
enum class View { AtRest, TiltedTowardACorner, AfterARightDrag, Flat, TurnedWithKeys, ZoomedWithTheWheel };

class Picking : public Game3D, public ::testing::WithParamInterface<View> {};

TEST_P(Picking, EveryFreeTileIsPickedWhereItIsDrawn) {
    zorvek.moveBoard = false;
    switch (GetParam()) {
        case View::AtRest:
            break;
        case View::TiltedTowardACorner:
            // Leaning toward the top left corner, then held there.
            zorvek.moveBoard = true;
            window.simulator.MouseMove(canvas->ClientToScreen(wxPoint(4, 4)));
            ASSERT_TRUE(GameWindow::WaitFor([] { return zorvek.tilt.t1 != 0 && zorvek.tilt.t2 != 0; }));
            zorvek.moveBoard = false;
            break;
        case View::AfterARightDrag:
            RightDrag(wxPoint(500, 350), wxPoint(80, -60));
            EXPECT_NE(zorvek.tilt.t1, 0.0f);
            EXPECT_NE(zorvek.tilt.t2, 0.0f);
            EXPECT_EQ(zorvek.board.undoCount, 0) << "releasing the right button takes nothing back";
            break;
        case View::Flat:
            zorvek.link.ProcessCommand(Cmd::VIEW2D);
            ASSERT_TRUE(zorvek.view2D);
            break;
        case View::TurnedWithKeys:
            PressKeys({WXK_LEFT, WXK_LEFT, WXK_UP, WXK_HOME, WXK_UP});
            EXPECT_NE(zorvek.camera.a1, 0.0f);
            EXPECT_NE(zorvek.camera.a2, 0.0f);
            EXPECT_NE(zorvek.camera.a3, 0.0f);
            break;
        case View::ZoomedWithTheWheel:
            for (int notch = 0; notch < 3; ++notch) SendWheel(-120);
            EXPECT_LT(zorvek.camera.position.z, scene::kCameraDistance);
            break;
    }
    PickEveryFreeTile();
    if (zorvek.view2D) zorvek.link.ProcessCommand(Cmd::VIEW2D);
}

std::string ViewName(const ::testing::TestParamInfo<View>& info) {
    static const char* const names[] = {"AtRest", "TiltedTowardACorner", "AfterARightDrag",
                                        "Flat",   "TurnedWithKeys",      "ZoomedWithTheWheel"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Views, Picking,
                         ::testing::Values(View::AtRest, View::TiltedTowardACorner, View::AfterARightDrag, View::Flat,
                                           View::TurnedWithKeys, View::ZoomedWithTheWheel),
                         ViewName);

// A click on a tile that is not free goes on along the ray; a free tile
// found there is the one selected. A click on no tile clears the selection
// with the beside sound.
TEST_F(Game3D, ClicksPassThroughTilesThatAreNotFreeAndEmptySpaceClearsTheSelection) {
    zorvek.moveBoard = false;
    // Turned so that rays through the upper tiles run on over the board.
    zorvek.ResetTilt();
    zorvek.TiltBoard(0.5f, 0.6f, 0.0f);
    Draw();
    const wxSize size = canvas->GetClientSize();
    int checked = 0;
    for (int n = 0; n < kTileCount && checked < 3; ++n) {
        const TileRecord& tile = zorvek.board.tiles[n];
        if (tile.face == EmptyCell || tile.free == 1) continue;
        const Vec3 p = zorvek.FaceCentreOnCanvas(n);
        if (p.x < 2 || p.y < 2 || p.x > size.x - 2 || p.y > size.y - 2) continue;
        // The free tiles whose drawn face also holds that point; the
        // highest number wins, as the upper levels come last.
        int expected = EmptyCell;
        for (int f : FreeTiles())
            if (DrawnFaceContains(f, p)) expected = f;
        if (expected == EmptyCell || expected < n) continue;
        zorvek.board.SelectedTile = EmptyCell;
        window.Click(window.TileOnScreen(n));
        EXPECT_EQ(zorvek.board.SelectedTile, expected) << "through tile " << n;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no tile that is not free lies in front of a free one";

    const int free = FreeTiles().front();
    zorvek.board.SelectedTile = EmptyCell;
    window.Click(window.TileOnScreen(free));
    ASSERT_EQ(zorvek.board.SelectedTile, free) << "paused " << zorvek.board.Paused;
    sound->waves.clear();
    window.Click(canvas->ClientToScreen(wxPoint(3, size.y - 3)));
    EXPECT_EQ(zorvek.board.SelectedTile, EmptyCell);
    ASSERT_EQ(sound->waves.size(), 1u);
    EXPECT_NE(sound->waves[0].find(zorvek.board.besideSound), std::string::npos) << sound->waves[0];
}

// The board leans toward the pointer all along (the default), and every
// pair is still taken off where it is drawn. A smaller window keeps the
// software renderer's frames, two or more per click, within the time limit.
class WholeGame3D : public Game3D {
protected:
    WholeGame3D() { windowSize = wxSize(760, 580); }
    void SetUp() override {
        Game3D::SetUp();
        // Every fade is drawn as fast as the idle loop runs; shorter fades
        // leave the processor to the clicks (the fade has a test of its own).
        zorvek.removeTileTime = 200;
    }

    // Clicks tile t where a player would: in the middle of its face, or,
    // where the board leaning toward the pointer takes that middle to the
    // canvas's edge or past it, at the point of the face nearest the middle
    // that is well inside the canvas and under no tile of a level above.
    // Like GameWindow::ClickTile, it lets the lean settle first.
    wxPoint ClickVisibleFace(int t) {
        const std::array<Vec3, 4> local = scene::UpperFace(zorvek.view2D);
        // The point at (u, v) across the face as drawn, corner 0 at (0, 0).
        const auto onFace = [&](float u, float v) {
            const float weight[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
            float x = 0, y = 0;
            for (int k = 0; k < 4; ++k) {
                const Vec3 corner = zorvek.TilePointOnCanvas(t, local[k]);
                x += weight[k] * corner.x;
                y += weight[k] * corner.y;
            }
            return wxPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        };
        const auto usable = [&](const wxPoint& p) {
            const wxSize size = canvas->GetClientSize();
            if (p.x < 4 || p.y < 4 || p.x > size.x - 4 || p.y > size.y - 4) return false;
            for (int o = t + 1; o < kTileCount; ++o)
                if (zorvek.board.tiles[o].face != EmptyCell && DrawnFaceContains(o, Vec3{float(p.x), float(p.y), 0}))
                    return false;
            return true;
        };
        float u = 0.5f, v = 0.5f;
        wxPoint at = onFace(u, v);
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!usable(at)) {
                // The nearest usable point, on a grid over the middle 80 %.
                float best = 2;
                for (float gu = 0.1f; gu < 0.95f; gu += 0.1f)
                    for (float gv = 0.1f; gv < 0.95f; gv += 0.1f) {
                        const float d = std::hypot(gu - 0.5f, gv - 0.5f);
                        if (d < best && usable(onFace(gu, gv))) {
                            best = d;
                            u = gu;
                            v = gv;
                        }
                    }
                at = onFace(u, v);
            }
            window.simulator.MouseMove(canvas->ClientToScreen(at));
            GameWindow::Pump(50);
            if (!canvas->RenderFrame()) break;
            const wxPoint next = onFace(u, v);
            if (std::abs(next.x - at.x) <= 1 && std::abs(next.y - at.y) <= 1 && usable(next)) break;
            at = next;
        }
        window.Click(canvas->ClientToScreen(at));
        return canvas->ClientToScreen(at);
    }
};

TEST_F(WholeGame3D, AWholeGameIsWonWithTheMouse) {
    ASSERT_TRUE(zorvek.board.EasyMode);
    ASSERT_TRUE(zorvek.moveBoard);
    std::uint8_t order[kTileCount];
    std::copy(std::begin(zorvek.board.dealOrder), std::end(zorvek.board.dealOrder), order);
    for (int k = 0; k < kTileCount / 2; ++k) {
        const int a = order[2 * k], b = order[2 * k + 1];
        const wxPoint at = ClickVisibleFace(a);
        ASSERT_EQ(zorvek.board.SelectedTile, a)
            << "pair " << k << " at " << at.x << "," << at.y << " canvas " << zorvek.canvasWidth << "x"
            << zorvek.canvasHeight << " paused " << zorvek.board.Paused << " free " << int(zorvek.board.tiles[a].free);
        if (k == 3 || k == 30) GameWindow::Screenshot("3d-" + std::to_string(k) + "-selected");
        const wxPoint second = ClickVisibleFace(b);
        ASSERT_TRUE(GameWindow::WaitFor(
            [a, b] { return zorvek.board.tiles[a].face == EmptyCell && zorvek.board.tiles[b].face == EmptyCell; }))
            << "pair " << k << ": clicked " << b << " at " << second.x << "," << second.y << ", selected "
            << zorvek.board.SelectedTile << ", now on screen at " << window.TileOnScreen(b).x << ","
            << window.TileOnScreen(b).y;
    }
    EXPECT_EQ(zorvek.board.TilesLeft, 0);
    EXPECT_TRUE(zorvek.board.GameOver);
    EXPECT_TRUE(GameWindow::WaitFor([&] {
        return window.StatusText().find(zorvek.MessageTexts[Message::MesStatusWin]) != std::string::npos;
    })) << window.StatusText();
    GameWindow::Screenshot("3d-99-won");
}

// The fade of a matched pair is driven by idle time alone and ends after
// RemoveTileTime, also when the game is paused meanwhile; a paused game
// ignores clicks and hides the faces until it is resumed.
TEST_F(Game3D, TheFadeEndsOnTimeAndPauseIgnoresClicks) {
    zorvek.moveBoard = false;
    zorvek.removeTileTime = 600;
    zorvek.board.FindPairs(false);
    ASSERT_GT(zorvek.board.pairCount, 1);
    const int a = zorvek.board.pairs[0].a, b = zorvek.board.pairs[0].b;
    Draw();
    window.Click(window.TileOnScreen(a));
    const wxPoint second = window.TileOnScreen(b);
    window.simulator.MouseMove(second);
    GameWindow::Pump(30);
    window.simulator.MouseClick();
    wxStopWatch watch;
    ASSERT_TRUE(GameWindow::WaitFor([] { return zorvek.effectRunning; }, 1000));
    zorvek.link.ProcessCommand(Cmd::PAUSE_CHRONO);
    EXPECT_TRUE(zorvek.board.Paused);
    ASSERT_TRUE(GameWindow::WaitFor([] { return !zorvek.effectRunning; }, 3000));
    const long took = watch.Time();
    EXPECT_GE(took, 540);
    EXPECT_LE(took, 600 + 400);
    EXPECT_EQ(zorvek.board.tiles[a].face, EmptyCell);

    GameWindow::Screenshot("3d-paused");
    const std::uint32_t seconds = zorvek.board.ElapsedSeconds;
    const int t = FreeTiles().back();
    Draw();
    window.Click(window.TileOnScreen(t));
    EXPECT_EQ(zorvek.board.SelectedTile, EmptyCell) << "a paused game takes no click";
    GameWindow::Pump(1200);
    EXPECT_EQ(zorvek.board.ElapsedSeconds, seconds) << "the chrono stands";

    zorvek.link.ProcessCommand(Cmd::PAUSE_CHRONO);
    EXPECT_FALSE(zorvek.board.Paused);
    window.Click(window.TileOnScreen(t));
    EXPECT_EQ(zorvek.board.SelectedTile, t);
}

TEST_F(Game3D, TheLayoutEditorPlacesOnTheFirstFreeLevelRemovesAndRefusesTheTileTooMany) {
    zorvek.moveBoard = false;
    zorvek.link.ProcessCommand(Cmd::EDIT_LAYOUT);
    ASSERT_TRUE(zorvek.editorMode);
    zorvek.link.ProcessCommand(Cmd::NEW_LAYOUT);
    ASSERT_EQ(zorvek.editor.count, 0);
    Draw();
    // Off the middle, which lies on the line between two columns.
    const wxPoint middle =
        canvas->ClientToScreen(wxPoint(canvas->GetClientSize().x / 2 + 9, canvas->GetClientSize().y / 2 + 7));

    auto levels = [] {
        std::vector<int> found;
        for (const TileRecord& t : zorvek.editor.tiles)
            if (t.face != EmptyCell) found.push_back(t.level);
        std::sort(found.begin(), found.end());
        return found;
    };
    window.Click(middle);
    EXPECT_EQ(levels(), (std::vector<int>{0}));
    Draw();
    window.Click(middle);
    EXPECT_EQ(levels(), (std::vector<int>{0, 1}));
    Draw();
    GameWindow::Screenshot("3d-editor-two-levels");
    window.Click(middle, wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(levels(), (std::vector<int>{0})) << "the upper tile goes first";
    Draw();
    GameWindow::Screenshot("3d-editor");

    // The right button does not turn the board in the editor.
    const scene::Tilt before = zorvek.tilt;
    RightDrag(wxPoint(300, 300), wxPoint(90, 70));
    EXPECT_EQ(zorvek.tilt.t1, before.t1);
    EXPECT_EQ(zorvek.tilt.t2, before.t2);
    EXPECT_EQ(levels(), (std::vector<int>{0})) << "a right click on empty space removes nothing";

    // 144 tiles on levels 0 and 1 away from the middle; the 145th is refused.
    zorvek.link.ProcessCommand(Cmd::NEW_LAYOUT);
    int placed = 0;
    for (int l = 0; l < 2 && placed < kTileCount; ++l)
        for (int r = 0; r + 1 < kRows && placed < kTileCount; r += 2)
            for (int c = 0; c + 1 < kColumns && placed < kTileCount; c += 2)
                if (zorvek.editor.PlaceAt(l, r, c)) ++placed;
    zorvek.PlaceTiles(zorvek.editor);
    ASSERT_EQ(zorvek.editor.count, kTileCount);
    Draw();
    window.Click(canvas->ClientToScreen(wxPoint(4, 4)));
    window.Click(middle);
    EXPECT_EQ(zorvek.editor.count, kTileCount);

    zorvek.link.ProcessCommand(Cmd::EDIT_LAYOUT);
    EXPECT_FALSE(zorvek.editorMode);
}

// One notch toward the player moves the camera as Page Down does, one away
// as Page Up.
TEST_F(Game3D, OneWheelNotchIsOnePageKey) {
    for (int rotation : {-120, -1, 120}) {
        SCOPED_TRACE(rotation);
        zorvek.link.ProcessCommand(Cmd::ZOOM_DEFAULT);
        scene::CameraState expected = zorvek.camera;
        scene::ApplyCameraKey(expected, rotation < 0 ? scene::CameraKey::PageDown : scene::CameraKey::PageUp,
                              zorvek.frameRate);
        SendWheel(rotation);
        EXPECT_FLOAT_EQ(zorvek.camera.position.z, expected.position.z);
        EXPECT_NE(zorvek.camera.position.z, scene::kCameraDistance);
    }
    const Vec3 before = zorvek.camera.position;
    SendWheel(0);
    EXPECT_FLOAT_EQ(zorvek.camera.position.z, before.z);
}

// In the flat view the pointer neither tilts the board nor repaints; in
// the 3D view every movement repaints.
TEST_F(Game3D, FlatViewPointerMotionNeitherTiltsNorRepaints) {
    int paints = 0;
    canvas->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    auto wander = [this] {
        for (const wxPoint& p : {wxPoint(100, 100), wxPoint(700, 200), wxPoint(300, 600), wxPoint(20, 30)}) {
            window.simulator.MouseMove(canvas->ClientToScreen(p));
            GameWindow::Pump(40);
        }
    };
    zorvek.link.ProcessCommand(Cmd::VIEW2D);
    ASSERT_TRUE(zorvek.view2D);
    GameWindow::Pump(200);
    const scene::Tilt tilt = zorvek.tilt;
    paints = 0;
    wander();
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(zorvek.tilt.t1, tilt.t1);
    EXPECT_EQ(zorvek.tilt.t2, tilt.t2);

    zorvek.link.ProcessCommand(Cmd::VIEW2D);
    GameWindow::Pump(200);
    paints = 0;
    wander();
    EXPECT_GE(paints, 3);
}

// The frame of the 3D edition: the title, the flat-view tool, the 3D entries
// of the Graphics menu, and the camera reset.
TEST_F(Game3D, FrameHasTheFlatViewToolAndTheThreeDEntries) {
    EXPECT_EQ(zorvek.title, "Zorvek " + zorvek.Zorvek::version + " GL");
    EXPECT_EQ(window.Frame()->GetTitle().Find(wxString::FromUTF8(zorvek.title.c_str())), 0);
    wxToolBar* tools = window.Frame()->GetToolBar();
    ASSERT_NE(tools, nullptr);
    int count = 0;
    for (size_t i = 0; i < tools->GetToolsCount(); ++i)
        if (!tools->GetToolByPos(static_cast<int>(i))->IsSeparator()) ++count;
    EXPECT_EQ(count, 13) << "the 2D edition's twelve and the flat view";
    EXPECT_NE(tools->FindById(Cmd::VIEW2D), nullptr);
    wxMenuBar* bar = window.Frame()->GetMenuBar();
    for (int id : {Cmd::ZOOM_DEFAULT, Cmd::VIEW2D, Cmd::TEXTURE_NONE}) EXPECT_NE(bar->FindItem(id), nullptr) << id;

    // The flat-view tool switches the view as the menu entry does.
    wxCommandEvent click(wxEVT_TOOL, Cmd::VIEW2D);
    click.SetEventObject(tools);
    window.Frame()->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(zorvek.view2D);
    window.Frame()->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(zorvek.view2D);

    PressKeys({WXK_LEFT, WXK_UP, WXK_END, WXK_PAGEUP});
    EXPECT_NE(zorvek.camera.a1, 0.0f);
    EXPECT_NE(zorvek.camera.a2, 0.0f);
    EXPECT_NE(zorvek.camera.a3, 0.0f);
    EXPECT_NE(zorvek.camera.position.z, scene::kCameraDistance);
    // The camera reset takes back the turns as well as the distance.
    zorvek.link.ProcessCommand(Cmd::ZOOM_DEFAULT);
    EXPECT_EQ(zorvek.camera.a1, 0.0f);
    EXPECT_EQ(zorvek.camera.a2, 0.0f);
    EXPECT_EQ(zorvek.camera.a3, 0.0f);
    EXPECT_EQ(zorvek.camera.position.z, scene::kCameraDistance);
}

// A picture in the player's folder wins over the shipped one of the same
// name: the player's one-colour side texture is the one drawn, and the
// player's damaged background is the one read, and reported.
TEST_F(Game3D, ThePlayersPicturesWinOverTheShippedOnes) {
    wxImage magenta(64, 64);
    magenta.SetRGB(wxRect(0, 0, 64, 64), 255, 0, 255);
    ASSERT_TRUE(magenta.SaveFile(zorvek.PlayerFolder(ZorvekFiles::kTextures) + "Side_Wood.png", wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(zorvek.LoadSideTexture());
    const PixelImage* strip = zorvek.tileImages.SideStrip(0);
    ASSERT_NE(strip, nullptr);
    const PixelRgba middle = strip->GetPixel(strip->Width() / 2, strip->Height() / 2);
    EXPECT_GE(middle.r, 250);
    EXPECT_LE(middle.g, 5);
    EXPECT_GE(middle.b, 250);

    WriteFile(zorvek.PlayerFolder(ZorvekFiles::kBackgrounds) + "Fujiyama.jpg", "not a picture");
    EXPECT_FALSE(zorvek.LoadBackground());
    ASSERT_EQ(window.dialogs.boxes.size(), 1u);
    EXPECT_EQ(window.dialogs.boxes[0].text.rfind("Fujiyama.jpg : ", 0), 0u) << window.dialogs.boxes[0].text;
    EXPECT_TRUE(canvas->RenderFrame());
}

// At exit the GL objects go with the canvas, and the settings file holds
// the 3D section with what changed.
TEST_F(Game3D, ExitReleasesTheGLObjectsAndWritesTheThreeDSection) {
    EXPECT_TRUE(zorvek.HoldsGLObjects());
    zorvek.link.ProcessCommand(Cmd::VIEW2D);
    zorvek.levelColors[3] = Colour{10, 20, 30, 255};
    ASSERT_TRUE(window.Close());
    EXPECT_FALSE(zorvek.HoldsGLObjects());
    const std::string text = ReadFile(window.SettingsPath());
    EXPECT_EQ(text.rfind("; " + zorvek.title, 0), 0u);
    const std::size_t section = text.find("; 3D values");
    ASSERT_NE(section, std::string::npos) << text;
    for (const char* line : {"view2D           = 1", "RGBLevel[3]Color = 10 20 30", "TextureSize      = ",
                             "MultiSample      = ", "NbSamples        = ", "ZPosition        = "})
        EXPECT_NE(text.find(line, section), std::string::npos) << line;
}

// A game saved by either edition loads in the other: the saved tile records
// carry the positions of the edition that wrote them, which the loading
// edition places anew. tests/commands/fixtures/saved_by_zorvek2d.zvv was
// written by zorvek2d after two pairs (the three words of each record that
// only this edition uses are 0 there); saved_by_zorvek3d.zvv, which the 2D
// edition's tests load, was written by this edition likewise.
class SavedGames3D : public Game3D {
protected:
    void Load(const std::string& path) {
        zorvek.link.PresetFileChoice(path);
        zorvek.link.ProcessCommand(Cmd::LOAD_GAME);
        ASSERT_TRUE(window.dialogs.boxes.empty()) << window.dialogs.boxes[0].text;
    }
    // Plays one pair with the mouse on whatever is loaded.
    void PlayOnePair() {
        zorvek.moveBoard = false;
        zorvek.board.FindPairs(false);
        ASSERT_GT(zorvek.board.pairCount, 0);
        const int a = zorvek.board.pairs[0].a, b = zorvek.board.pairs[0].b;
        const int left = zorvek.board.TilesLeft;
        Draw();
        window.Click(window.TileOnScreen(a));
        ASSERT_EQ(zorvek.board.SelectedTile, a);
        window.Click(window.TileOnScreen(b));
        EXPECT_EQ(zorvek.board.TilesLeft, left - 2);
    }
};

TEST_F(SavedGames3D, AGameSavedByZorvek2DLoadsAndPlays) {
    const std::string path = window.Home() + "/saved_by_zorvek2d.zvv";
    fs::copy_file(std::string(ZORVEK_FIXTURES_DIR) + "/saved_by_zorvek2d.zvv", path);
    Load(path);
    EXPECT_EQ(zorvek.board.TilesLeft, 140);
    EXPECT_EQ(zorvek.board.undoCount, 2);
    PlayOnePair();
}

TEST_F(SavedGames3D, AGameSavedHereLoadsBack) {
    PlayOnePair();
    PlayOnePair();
    const std::string path = window.Home() + "/saved_by_zorvek3d.zvv";
    zorvek.link.PresetFileChoice(path);
    zorvek.link.ProcessCommand(Cmd::SAVE_GAME);
    ASSERT_TRUE(fs::exists(path));
    zorvek.link.ProcessCommand(Cmd::NEW_GAME);
    Load(path);
    EXPECT_EQ(zorvek.board.TilesLeft, 140);
    EXPECT_EQ(zorvek.board.undoCount, 2);
    PlayOnePair();
}

// ---- The dialogs' 3D controls, over the running game ----

namespace {

std::vector<wxString> StaticTexts(wxWindow* window) {
    std::vector<wxString> texts;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel());
        for (const wxString& inner : StaticTexts(child)) texts.push_back(inner);
    }
    return texts;
}

}  // namespace

// Texture size, relief and multisampling; the multisampling controls can be
// changed only where the probe found multisampling, and still show the
// setting where it did not.
TEST_F(Game3D, OptionsDialogHasTheThreeDControlsAndOkReloadsTheTextures) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        zorvek.hasMultisample = available;
        zorvek.multiSample = true;
        zorvek.nbSamples = 2;
        ConfigDlg dialog(window.Frame(), wxEmptyString, zorvek);
        auto* sizes = dynamic_cast<wxComboBox*>(dialog.FindWindow(ConfigDlg::ID_TEXTURE_SIZE));
        auto* multisample = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ConfigDlg::ID_MULTISAMPLE));
        auto* samples = dynamic_cast<wxComboBox*>(dialog.FindWindow(ConfigDlg::ID_SAMPLES));
        ASSERT_TRUE(sizes && multisample && samples);
        EXPECT_EQ(sizes->GetCount(), 3u);
        EXPECT_EQ(sizes->GetValue(), "64x64 pixels");
        EXPECT_EQ(multisample->IsEnabled(), available);
        EXPECT_EQ(samples->IsEnabled(), available);
        EXPECT_TRUE(multisample->GetValue());
        EXPECT_EQ(samples->GetValue(), "x2");
        for (int id : {ConfigDlg::ID_MOVE_BOARD, ConfigDlg::ID_ROTATION, ConfigDlg::ID_BUMP_MAPPING,
                       ConfigDlg::ID_BUMP_OFFSET, ConfigDlg::ID_DELAY, ConfigDlg::ID_REMOVAL_EFFECT})
            EXPECT_NE(dialog.FindWindow(id), nullptr) << id;
        EXPECT_EQ(dialog.FindWindow(ConfigDlg::ID_BORDER), nullptr);
    }

    // OK with 128 x 128: the faces are made again at that size.
    ASSERT_EQ(zorvek.textureSize, 64);
    window.dialogs.answerFirst = [](wxDialog* dialog, int& answer) {
        if (!dynamic_cast<ConfigDlg*>(dialog)) return false;
        dialog->CallAfter([dialog] {
            dynamic_cast<wxComboBox*>(dialog->FindWindow(ConfigDlg::ID_TEXTURE_SIZE))->SetSelection(1);
            dynamic_cast<wxCheckBox*>(dialog->FindWindow(ConfigDlg::ID_BUMP_MAPPING))->SetValue(false);
            Click(dialog, wxID_OK);
        });
        answer = wxID_NONE;  // show it
        return true;
    };
    zorvek.link.ProcessCommand(Cmd::CONFIG);
    window.dialogs.answerFirst = nullptr;
    EXPECT_EQ(zorvek.textureSize, 128);
    EXPECT_FALSE(zorvek.bumpMapping);
    EXPECT_EQ(zorvek.tileImages.FaceWidth(), 128);
    Draw();
}

TEST_F(Game3D, ColoursDialogHasTheFiveLevelColoursAndAppliesThem) {
    zorvek.levelColors[2] = Colour{12, 34, 56, 255};
    PickingDialog dialog(window.Frame(), zorvek, wxColour(200, 10, 20));
    for (int level = 0; level < kLevels; ++level) {
        auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(ChangeColorsDlg::ID_LEVEL0 + level));
        ASSERT_NE(button, nullptr) << level;
        EXPECT_EQ(button->GetLabel().utf8_string(), zorvek.LabelTexts[Label::COLORS3DLEVEL0 + level]);
        const Colour& c = zorvek.levelColors[level];
        EXPECT_EQ(dialog.Swatch(2 + level)->GetBackgroundColour(), wxColour(c.r, c.g, c.b)) << level;
    }
    Click(&dialog, ChangeColorsDlg::ID_LEVEL0 + 2);
    EXPECT_EQ(zorvek.levelColors[2], (Colour{200, 10, 20, 255}));
    EXPECT_EQ(dialog.Swatch(4)->GetBackgroundColour(), wxColour(200, 10, 20));
    EXPECT_TRUE(canvas->RenderFrame()) << "the drawing state was made again";
}

TEST_F(Game3D, AboutBoxNamesTheOpenGLDriver) {
    ASSERT_FALSE(zorvek.Vendor().empty());
    AboutDlg dialog(window.Frame(), "About", zorvek);
    const std::vector<wxString> texts = StaticTexts(&dialog);
    const wxString driver = "OpenGL from " + wxString::FromUTF8(zorvek.Vendor().c_str()) + "\non " +
                            wxString::FromUTF8(zorvek.Renderer().c_str()) + "\nversion " +
                            wxString::FromUTF8(zorvek.Version().c_str());
    EXPECT_NE(std::find(texts.begin(), texts.end(), driver), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), wxString::FromUTF8(zorvek.title.c_str())), texts.end());
}
