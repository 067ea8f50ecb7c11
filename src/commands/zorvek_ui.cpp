#include "commands/zorvek_ui.h"

#include <strings.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>

#include "base/paths.h"
#include "link/command_ids.h"

namespace {

constexpr long kInfo = wxOK | wxICON_INFORMATION;
constexpr long kWarning = wxOK | wxICON_EXCLAMATION;

}  // namespace

ZorvekUI::ZorvekUI() {
    shuffleRequested = [this] { Shuffle(); };
    editorChanged = [this] { OnEditorChanged(); };
    tileSetUnreadable = [this] {
        if (ReplaceUnreadableTileSet(ZorvekFiles::kDefaultTileSet)) Redraw();
    };
}

bool ZorvekUI::StartUp() {
    SetupPaths();
    ListFilesInMenu(ZorvekFiles::kLanguageFilter, languageFolder, languageFile, -1, Cmd::LANGUAGE_FIRST,
                    languageFiles);
    const bool firstRun = !IsSettingsFileCurrent() && !IsSettingsFileUnreadable();
    if (firstRun) {
        languageFile = ZorvekFiles::kDefaultLanguage;
        if (askLanguage) askLanguage();
    }
    if (!LoadSettings()) return false;
    if (!InitView()) return false;
    BuildMenus();
    link.CreateCursor(WindowLink::kArrowCursor, wxCURSOR_ARROW);
    link.CreateCursor(WindowLink::kBusyCursor, wxCURSOR_ARROWWAIT);
    link.SetCursor(WindowLink::kArrowCursor);
    if (firstRun) ShowMessage(MessageTexts[Message::MesInternetUpdate], kInfo);
    return true;
}

bool ZorvekUI::ChooseStartLayout(const std::string& name) {
    std::string found = FindDefaultDataFile(ZorvekFiles::kLayoutFilter, board.layoutFolder, name);
    if (found.empty())
        found = FindDefaultDataFile(ZorvekFiles::kLayoutFilter, board.layoutFolder,
                                    name + (ZorvekFiles::kLayoutFilter + 1));
    if (found.empty()) {
        std::fprintf(stderr, "There is no layout named %s; the game starts on %s.\n", name.c_str(),
                     board.layoutFile.c_str());
        return false;
    }
    board.layoutFile = found;
    CheckFileInMenu(board.layoutFile, Cmd::LAYOUT_FIRST, layoutFiles);
    return true;
}

void ZorvekUI::StartFirstGame(std::uint32_t number) {
    LoadLayoutAndDeal(number);
    PlayMusic();
    ready = true;
    // Without this the status bar stays empty until the first tick of the chrono.
    UpdateStatusText();
}

void ZorvekUI::OnActivate(bool active) {
    Sound* player = SoundPlayer();
    if (active) {
        board.Paused = false;
#if defined(ZORVEK_3D)
        ResetTilt();
#endif
        Redraw();
        if (player) player->ResumeMusic();
    } else {
        board.Paused = true;
        // The outcome of a finished game stays in the status bar while a
        // dialog that follows it has the focus.
        if (board.pairCount > 0) board.HintShown = false;
        Redraw();
        if (player) player->PauseMusic();
    }
}

void ZorvekUI::OnLeftClick(int x, int y) {
    if (!editorMode && board.Paused) return;
    link.SetCursor(WindowLink::kBusyCursor);
    board.HintShown = false;
    const bool wasOver = board.GameOver;
    ClickAt(x, y, false);
    Redraw();
    if (!editorMode) UpdateStatusText();
    link.SetCursor(WindowLink::kArrowCursor);
    if (!editorMode && !wasOver && board.GameOver && board.TilesLeft == 0 &&
        ShowMessage(ExtraTexts[Extra::WINNEWGAME], wxYES_NO | wxICON_INFORMATION) == wxID_YES)
        NewGame();
}

void ZorvekUI::OnRightClick(int x, int y) {
    if (!editorMode) {
        // The 3D board is turned by dragging with the right button; its
        // release must not take a move back.
#if !defined(ZORVEK_3D)
        Undo();
#endif
        return;
    }
    link.SetCursor(WindowLink::kBusyCursor);
    board.HintShown = false;
    ClickAt(x, y, true);
    Redraw();
    link.SetCursor(WindowLink::kArrowCursor);
}

// ---- GAME ----

void ZorvekUI::NewGame() {
    // A deal needs every tile back in its cells.
    while (board.undoCount > 0)
        if (!board.Undo()) break;
    StartNewGame();
}

void ZorvekUI::Restart() { RestartGame(); }

void ZorvekUI::PauseChrono() {
    board.HintShown = false;
    board.Paused = !board.Paused;
#if defined(ZORVEK_3D)
    if (!board.Paused) ResetTilt();
#endif
    Redraw();
    UpdateStatusText();
}

void ZorvekUI::Hint() {
    board.StepHint();
    Redraw();
    UpdateStatusText();
}

void ZorvekUI::Undo() {
    if (!TakeBack(1)) ShowMessage(MessageTexts[Message::MesUndo], kInfo);
}

bool ZorvekUI::TakeBack(int moves) {
    int taken = 0;
    while (taken < moves && board.Undo()) ++taken;
    board.ComputeFreeTiles();
    board.ComputeShadows();
    RebuildScene();
    Redraw();
    UpdateStatusText();
    if (taken > 0) PositionChanged();
    return taken > 0;
}

void ZorvekUI::Redo() {
    if (!board.Redo()) return;
    RebuildScene();
    Redraw();
    UpdateStatusText();
    PositionChanged();
    CheckWin();
}

void ZorvekUI::UndoToWinnable() {
    const SolverReport& verdict = PositionVerdict();
    if (editorMode || verdict.verdict != SolverVerdict::Lost || verdict.undoToWinnable <= 0) return;
    TakeBack(verdict.undoToWinnable);
}

void ZorvekUI::ShowWinningMove() {
    if (editorMode || board.Paused || board.TilesLeft == 0) return;
    const SolverReport& verdict = PositionVerdict();
    if (SolverBusy()) {
        ShowMessage(ExtraTexts[Extra::MesSolverBusy], kInfo);
        return;
    }
    if (verdict.verdict == SolverVerdict::Lost) {
        ShowMessage(ExtraTexts[Extra::MesSolverLost], kInfo);
        return;
    }
    // The hint highlight shows the pair: it points at an entry of the pair list.
    if (verdict.verdict == SolverVerdict::Winnable && !verdict.moves.empty()) {
        const SolverMove move = verdict.moves.front();
        board.FindPairs(false);
        for (int i = 0; i < board.pairCount; ++i) {
            const TilePair& pair = board.pairs[i];
            if ((pair.a == move.a && pair.b == move.b) || (pair.a == move.b && pair.b == move.a)) {
                if (board.HintsUsed < kMaxGameCounter) board.HintsUsed += 1;
                board.HintIndex = i;
                board.HintShown = true;
                Redraw();
                UpdateStatusText();
                return;
            }
        }
    }
    ShowMessage(ExtraTexts[Extra::MesSolverUnknown], kInfo);
}

void ZorvekUI::PlayGameNumber() {
    const long number = wxGetNumberFromUser(ExtraTexts[Extra::MesGameNumber], wxString(), title,
                                            board.GameNumber != 0 ? board.GameNumber : 1, 1, kLargestGameNumber,
                                            link.Frame());
    if (number < 1) return;  // cancelled
    while (board.undoCount > 0)
        if (!board.Undo()) break;
    StartNewGame(static_cast<std::uint32_t>(number));
}

void ZorvekUI::Shuffle() {
    if (board.Shuffle(board.TilesLeft)) {
        board.SelectedTile = board.SecondTile = EmptyCell;
        board.FindPairs(false);
        board.SelectedTile = board.SecondTile = EmptyCell;
        PositionChanged();
    } else {
        ShowMessage(MessageTexts[Message::MesNoShuffle], kInfo);
    }
    Redraw();
    UpdateStatusText();
}

void ZorvekUI::SaveGame() { SaveGameDialog(); }

void ZorvekUI::LoadGame() { LoadGameDialog(); }

// ---- OPTIONS ----
// A check entry has toggled itself when it was chosen from the menu; setting
// the mark again keeps it right when the command came from elsewhere (the
// toolbar's sound button).

void ZorvekUI::ToggleShowChrono() {
    showChrono = !showChrono;
    link.Check(Cmd::SHOW_CHRONO, showChrono);
    UpdateStatusText();
}

void ZorvekUI::ToggleShadows() {
    shadows = !shadows;
    link.Check(Cmd::SHADOWS, shadows);
    Redraw();
}

void ZorvekUI::ToggleMessageWhenLose() {
    messageBoxWhenLose = !messageBoxWhenLose;
    link.Check(Cmd::MSG_WHEN_LOSE, messageBoxWhenLose);
}

void ZorvekUI::ToggleLostNotice() {
    preferences.lostNotice = !preferences.lostNotice;
    link.Check(Cmd::LOST_NOTICE, preferences.lostNotice);
    UpdateLostNotice();
}

void ZorvekUI::ChooseLanguage(int id) {
    if (!SelectFileInMenu(id, languageFile, Cmd::LANGUAGE_FIRST, languageFiles)) return;
    LoadLanguage();
    BuildMenus();
}

// ---- SOUNDS ----

void ZorvekUI::ToggleSoundEffects() {
    board.SoundEffects = !board.SoundEffects;
    link.Check(Cmd::USE_SOUNDS, board.SoundEffects);
}

void ZorvekUI::AddSound() {
    if (link.AddFileByCopy(ZorvekFiles::kSoundFilter, LabelTexts[Label::FilterSound],
                           PlayerFolder(ZorvekFiles::kSounds), title))
        BuildMenus();
}

void ZorvekUI::AddMusic() {
    if (link.AddFileByCopy(ZorvekFiles::kMusicFilter, LabelTexts[Label::FilterMusic],
                           PlayerFolder(ZorvekFiles::kSounds), title))
        BuildMenus();
}

void ZorvekUI::ChooseSound(int id) {
    // Each list owns a block of a thousand ids: ADD at the block's start
    // (handled elsewhere), NONE one above, the files from two above. The
    // block's last id belongs to it too (24000 is sound 1's, for example),
    // although ADD of the next list has taken it before it gets here.
    const int block = (id - 1) / 1000 * 1000;
    std::string* current = nullptr;
    const FileList* list = nullptr;
    switch (block) {
    case Cmd::SOUND1_ADD: current = &board.selectSound; list = &sound1Files; break;
    case Cmd::SOUND2_ADD: current = &board.removeSound; list = &sound2Files; break;
    case Cmd::SOUND3_ADD: current = &board.besideSound; list = &sound3Files; break;
    case Cmd::MUSIC_ADD: current = &musicFile; list = &musicFiles; break;
    default: return;
    }
    const int noneId = block + 1;
    link.Check(noneId, false);
    if (id == noneId) {
        current->clear();
        link.Check(noneId, true);
    }
    SelectFileInMenu(id, *current, block + 2, *list);
    if (block == Cmd::MUSIC_ADD) PlayMusic();
}

// ---- GRAPHICS ----

void ZorvekUI::ChooseTileSet(int id) {
    const std::string previous = tileSetFile;
    if (!SelectFileInMenu(id, tileSetFile, Cmd::TILESET_FIRST, tileSetFiles)) return;
    // A damaged picture is refused here, or it would be kept in the
    // settings and the next start would show a board without tiles.
    if (!LoadTileSet()) ReplaceUnreadableTileSet(previous);
    Redraw();
}

bool ZorvekUI::ReplaceUnreadableTileSet(const std::string& fallback) {
    ShowMessage(tileSetFile + " : " + MessageTexts[Message::MesReadError], kWarning);
    if (fallback.empty() || fallback == tileSetFile) return false;
    tileSetFile = fallback;
    CheckFileInMenu(tileSetFile, Cmd::TILESET_FIRST, tileSetFiles);
    return LoadTileSet();
}

#if !defined(ZORVEK_3D)
void ZorvekUI::TakePictures(ImagePreload& images, bool painting) {
    picturesPending = false;
    if (!images.Pending()) return;
    const bool tiles = images.HandTo(*this);
    if (!painting) {
        Redraw();
        if (!tiles) tileSetUnreadable();
    } else if (!tiles) {
        // A modal box inside a paint handler would paint again underneath.
        wxTheApp->CallAfter([this] { tileSetUnreadable(); });
    }
}
#endif

void ZorvekUI::AddBackground() {
    if (link.AddFileByCopy(ZorvekFiles::kImageFilter, LabelTexts[Label::FilterBitmap],
                           PlayerFolder(ZorvekFiles::kBackgrounds), title))
        BuildMenus();
}

void ZorvekUI::ChooseBackground(int id) {
    if (id == Cmd::BACKGROUND_NONE) {
        link.Check(Cmd::BACKGROUND_NONE, true);
        backgroundFile.clear();
        SelectFileInMenu(-1, backgroundFile, Cmd::BACKGROUND_FIRST, backgroundFiles);
    } else {
        link.Check(Cmd::BACKGROUND_NONE, false);
        if (SelectFileInMenu(id, backgroundFile, Cmd::BACKGROUND_FIRST, backgroundFiles)) LoadBackground();
    }
    Redraw();
}

void ZorvekUI::ChooseSideTexture(int id) {
#if defined(ZORVEK_3D)
    if (id == Cmd::TEXTURE_NONE) {
        link.Check(Cmd::TEXTURE_NONE, true);
        sideTextureFile.clear();
        SelectFileInMenu(-1, sideTextureFile, Cmd::TEXTURE_FIRST, textureFiles);
    } else {
        link.Check(Cmd::TEXTURE_NONE, false);
        if (SelectFileInMenu(id, sideTextureFile, Cmd::TEXTURE_FIRST, textureFiles)) LoadSideTexture();
    }
    Redraw();
#else
    (void)id;
#endif
}

#if defined(ZORVEK_3D)
void ZorvekUI::ZoomDefault() {
    // The next paint shows the new view; no redraw is asked for. The turns
    // of the arrow, Home and End keys go too: this is the way back from them.
    ResetCamera();
    camera.a1 = camera.a2 = camera.a3 = 0.0f;
    ApplyCamera();
}

void ZorvekUI::ToggleView2D() {
    view2D = !view2D;
    if (editorMode)
        PlaceTiles(editor);
    else
        RebuildScene();
    ResetDrawingState();
    Redraw();
}
#endif

// ---- LAYOUT ----

void ZorvekUI::LoadLayoutFile() {
    std::string chosen;
    if (!link.ChooseFile(board.layoutFolder, chosen, ZorvekFiles::kLayoutFilter, LabelTexts[Label::FilterLayout],
                         WindowLink::FileMode::Open, title))
        return;
    chosen = FileNameOf(chosen);
    // Only the name counts: a file picked in another folder means the layout
    // of that name in the layout folder, spelt as it is there (the file
    // system tells "turtle.zvl" from "Turtle.zvl").
    for (const FileEntry& entry : layoutFiles) {
        if (strcasecmp(entry.name.c_str(), chosen.c_str()) == 0) {
            chosen = entry.name;
            break;
        }
    }
    board.layoutFile = chosen;
    CheckFileInMenu(board.layoutFile, Cmd::LAYOUT_FIRST, layoutFiles);
    LoadLayoutAndDeal();
}

void ZorvekUI::ChooseLayout(int id) {
    if (!SelectFileInMenu(id, board.layoutFile, Cmd::LAYOUT_FIRST, layoutFiles)) return;
    LoadLayoutAndDeal();
}

void ZorvekUI::LoadLayoutAndDeal(std::uint32_t number) {
    if (!board.LoadLayout()) ShowMessage(MessageTexts[Message::MesNo144Tiles], kWarning);
    StartNewGame(number);
}
