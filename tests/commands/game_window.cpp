#include "game_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "shell/my_app.h"
#include "shots/screen_shot.h"
#if defined(ZORVEK_3D)
#include "view3d/my_gl_canvas.h"
#endif

int DialogAnswers::Enter(wxDialog* dialog) {
    if (int first = wxID_NONE; answerFirst && answerFirst(dialog, first)) return first;
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        const wxFrame* frame = zorvek.link.Frame();
        boxes.push_back({std::string(box->GetMessage().utf8_str()), std::string(box->GetCaption().utf8_str()),
                         box->GetMessageDialogStyle(), frame != nullptr && frame->IsShown()});
        order.push_back("message");
        return answer;
    }
    ++otherDialogs;
    order.push_back(wxString(dialog->GetClassInfo()->GetClassName()).ToStdString());
    if (auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog); choice && !language.empty()) {
        for (wxWindow* child : choice->GetChildren()) {
            if (auto* list = dynamic_cast<wxListBox*>(child)) {
                const int index = list->FindString(wxString::FromUTF8(language.c_str()));
                if (index == wxNOT_FOUND) return wxID_CANCEL;
                choice->SetSelection(index);
                return wxID_OK;
            }
        }
    }
    return wxID_CANCEL;
}

GameWindow::GameWindow() {
    char pattern[] = "/tmp/zorvek-gui-XXXXXX";
    home_ = mkdtemp(pattern) ? pattern : "";
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home_ + "/.cache").c_str(), 1);
}

GameWindow::~GameWindow() {
    if (frame_ != nullptr && !shutDown_) Close();
    if (!home_.empty()) std::filesystem::remove_all(home_);
}

std::string GameWindow::SettingsPath() const { return home_ + "/.config/Zorvek/" + ZorvekFiles::kSettingsFile; }

void GameWindow::WriteSettings(int width, int height, const std::string& moreLines) {
    std::filesystem::create_directories(home_ + "/.config/Zorvek");
    std::ofstream file(SettingsPath(), std::ios::binary);
    file << "; " << zorvek.title << " INI File, do not edit\n"
         << "\nWindowXSize        = " << width << "\nWindowYSize        = " << height << "\n"
         << moreLines;
}

bool GameWindow::Start() {
    // The game object outlives every start; each must find it as the
    // program finds it at its one start.
    zorvek.ready = false;
    zorvek.effectRunning = false;
    // A test that ended in the layout editor must not start the next in it.
    zorvek.editorMode = false;
    zorvek.canvasWidth = zorvek.canvasHeight = 0;
    shutDown_ = false;
    if (!wxTheApp->OnInit()) return false;
    frame_ = wxDynamicCast(wxTheApp->GetTopWindow(), MyFrame);
    if (frame_ == nullptr) return false;
    if (soundAtOnce) frame_->WantSound();
#if defined(ZORVEK_3D)
    // Drawn at least once: the tile matrices are those on the screen. The
    // view counts window units.
    auto drawn = [this] {
        auto* canvas = dynamic_cast<MyGLCanvas*>(Canvas());
        return canvas != nullptr && canvas->IsInitialised();
    };
    auto width = [this] { return Canvas()->GetClientSize().x; };
#else
    // The view counts the screen's pixels.
    auto drawn = [] { return zorvek.CanCompose(); };
    auto width = [this] { return static_cast<int>(Canvas()->GetClientSize().x * Canvas()->GetContentScaleFactor()); };
#endif
    const bool shown = WaitFor([this, drawn, width] {
        return frame_->IsShownOnScreen() && zorvek.ready && drawn() && zorvek.canvasWidth == width() &&
               zorvek.tileImages.FaceWidth() > 0 && (!soundAtOnce || !zorvek.soundPending);
    });
    Pump(100);
    if (!shown)
        std::fprintf(stderr, "window not ready: shown %d ready %d drawn %d canvas %d/%d faces %d sound pending %d\n",
                     frame_->IsShownOnScreen(), zorvek.ready, drawn(), zorvek.canvasWidth,
                     Canvas()->GetClientSize().x, zorvek.tileImages.FaceWidth(), zorvek.soundPending);
    return shown;
}

bool GameWindow::Close() {
    if (frame_ == nullptr) return false;
    MyFrame* frame = frame_;
    // A test may have closed it already, as the Exit command does.
    if (wxTopLevelWindows.IndexOf(frame) != wxNOT_FOUND) frame->Close(true);
    const bool gone = WaitFor([frame] { return wxTopLevelWindows.IndexOf(frame) == wxNOT_FOUND; });
    MyApp::ShutDownGame();
    shutDown_ = true;
    frame_ = nullptr;
    return gone;
}

#if defined(ZORVEK_3D)
wxWindow* GameWindow::Canvas() const { return wxWindow::FindWindowByName("GLCanvas", frame_); }
#else
wxWindow* GameWindow::Canvas() const { return wxWindow::FindWindowByName("panel", frame_); }
#endif

std::string GameWindow::StatusText() const {
    wxStatusBar* bar = frame_->GetStatusBar();
    return bar ? std::string(bar->GetStatusText(0).utf8_str()) : std::string();
}

bool GameWindow::WaitFor(const std::function<bool()>& done, int milliseconds) {
    wxStopWatch watch;
    while (!done()) {
        if (watch.Time() > milliseconds) return false;
        Pump(10);
    }
    return true;
}

void GameWindow::Pump(int milliseconds) {
    wxStopWatch watch;
    do {
        wxTheApp->Yield(true);
        // Idle time: the fading of a removed pair and the deletion of closed
        // windows both happen there.
        while (wxTheApp->ProcessIdle() && watch.Time() < milliseconds) {
        }
        wxMilliSleep(2);
    } while (watch.Time() < milliseconds);
}

bool GameWindow::Screenshot(const std::string& name) {
    const char* folder = std::getenv("ZORVEK_TEST_SHOTS");
    if (folder == nullptr) return true;
    Pump(50);
    return shots::SaveScreen(std::string(folder) + "/" + name + ".png");
}

wxPoint GameWindow::TileOnScreen(int tile) const {
#if defined(ZORVEK_3D)
    // Where the last frame drew the middle of the tile's upper face; the
    // view counts window units, as the pointer does.
    const double scale = 1.0;
    const gl_math::Vec3 p = zorvek.FaceCentreOnCanvas(tile);
    const double x = p.x, y = p.y;
#else
    // The picture counts physical pixels, the window and the pointer
    // window units.
    const double scale = Canvas()->GetContentScaleFactor();
    const int x = zorvek.TileX(tile) + zorvek.tileImages.borderSize + zorvek.tileImages.FaceWidth() / 2;
    const int y = zorvek.TileY(tile) + zorvek.tileImages.FaceHeight() / 2;
#endif
    return Canvas()->ClientToScreen(
        wxPoint(static_cast<int>(std::lround(x / scale)), static_cast<int>(std::lround(y / scale))));
}

void GameWindow::Click(const wxPoint& screen, int button) {
    simulator.MouseMove(screen);
    Pump(30);
    simulator.MouseClick(button);
    Pump(30);
}

wxPoint GameWindow::ClickTile(int tile) {
    wxPoint at = TileOnScreen(tile);
#if defined(ZORVEK_3D)
    auto* canvas = dynamic_cast<MyGLCanvas*>(Canvas());
    // The board leans towards the pointer and settles over a few frames,
    // slower on the first frames a fresh GL driver draws.
    for (int attempt = 0; canvas != nullptr && attempt < 20; ++attempt) {
        simulator.MouseMove(at);
        Pump(50);
        if (!canvas->RenderFrame()) break;
        const wxPoint next = TileOnScreen(tile);
        if (std::abs(next.x - at.x) <= 1 && std::abs(next.y - at.y) <= 1) break;
        at = next;
    }
#endif
    Click(at);
    return at;
}

bool GameWindow::RemovePair(int a, int b) {
    ClickTile(a);
    ClickTile(b);
    return WaitFor([a, b] {
        return zorvek.board.tiles[a].face == EmptyCell && zorvek.board.tiles[b].face == EmptyCell;
    });
}
