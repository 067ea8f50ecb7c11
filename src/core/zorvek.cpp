/*
 * Runs the game around the board: it lays out the data folders, turns clicks into selections and
 * removals, and keeps the title, status text, scores, saved games and sound in step with the
 * board. The paths must be set up before anything looks for a file. A second click goes through
 * TryMatch, and when no pair is left the status update that follows also runs CheckWin, so
 * refreshing the status is what ends a won game. Windows and dialogs are reached through the link
 * and through callbacks that are tested before use.
 */
#include "core/zorvek.h"
#include "base/wx_utf8.h"
#include "base/paths.h"

#include <chrono>
#include <cstdio>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "board/data_file.h"
#include "core/data_folders.h"
#include "zorvek_config.h"
#include "base/stale_temporaries.h"

static_assert(Label::HALLFAMEHINT == 20 && Label::HALLFAMESHUFFLE == 21, "the status text uses these entries");

namespace {

// Meant for short number pairs: the result is cut at 63 characters.
std::string Format(const char* format, int a, int b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

const std::string kTwentySpaces(20, ' ');

}  // namespace

Zorvek::Zorvek() : version(ZORVEK_VERSION) { title = "Zorvek " + version; }

Zorvek::~Zorvek() = default;

// These bodies are neutral: starting the view succeeds and its settings are ignored. Resizing
// alone has an effect, since the scene depends on the size.
bool Zorvek::InitView() { return true; }
void Zorvek::ReleaseView() {}
void Zorvek::ResetViewSettings() {}
void Zorvek::ReadViewSetting(const std::string&, const std::string&) {}
void Zorvek::WriteViewSettings(std::string&) {}
void Zorvek::OnViewResized() { RebuildScene(); }

bool Zorvek::SetupPaths() {
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // The executable path is read from the system, symbolic links resolved,
    // so a link to the program elsewhere still finds the data beside it, and
    // an installed tree moved elsewhere as a whole still finds its share/.
    const wxString program = wxFileName(paths.GetExecutablePath()).GetPath();
    // Has to follow SetFileLayout: under the XDG layout this is the configuration folder,
    // otherwise it would be the home folder itself.
    const wxString user = paths.GetUserConfigDir();
    return SetupPaths(DataFolders::SharedDataFolder(ToUtf8(program), ZORVEK_DATA_FROM_PROGRAM),
                      WithSlash(ToUtf8(user)) + ZorvekFiles::kUserFolderName, DataFolders::PlayerDataFolder());
}

// Fills in every path before touching the disk. A failed step does not stop the later ones; the
// result is true only when all the folder and move steps succeeded.
bool Zorvek::SetupPaths(const std::string& applicationFolder_, const std::string& userFolder_,
                        const std::string& playerDataFolder) {
    applicationFolder = applicationFolder_;
    userFolder = userFolder_;
    // Without a known data folder the player's files stay beside the settings, and the move
    // further down is skipped because both folders are then the same.
    playerFolder = playerDataFolder.empty() ? userFolder : playerDataFolder;
    const std::string app = WithSlash(applicationFolder);
    tileSetsFolder = app + ZorvekFiles::kTilesets + "/";
    languageFolder = app + ZorvekFiles::kLanguage + "/";
    board.layoutFolder = app + ZorvekFiles::kLayouts + "/";
    editor.layoutFolder = board.layoutFolder;
    board.soundsFolder = app + ZorvekFiles::kSounds + "/";
    backgroundsFolder = app + ZorvekFiles::kBackgrounds + "/";
    texturesFolder = app + ZorvekFiles::kTextures + "/";
    // PlayerCounterpart reads applicationFolder and playerFolder, so both must be set by now.
    board.playerLayoutFolder = editor.playerLayoutFolder = PlayerCounterpart(board.layoutFolder);
    board.playerSoundsFolder = PlayerCounterpart(board.soundsFolder);
    const std::string player = WithSlash(playerFolder);
    board.scoresFolder = player + ZorvekFiles::kScores + "/";
    board.saveFolder = player + ZorvekFiles::kSavegame + "/";
    bool ok = DataFolders::MakeFolder(userFolder);
    // The call stands left of && so that it runs even after an earlier failure, which ok still
    // remembers.
    ok = DataFolders::MakeFolder(playerFolder) && ok;
    // Versions before this one kept the scores and saved games beside the
    // settings.
    if (playerFolder != userFolder)
        ok = DataFolders::MoveUserFiles(userFolder, playerFolder, {ZorvekFiles::kScores, ZorvekFiles::kSavegame}) && ok;
    ok = DataFolders::MakeFolder(player + ZorvekFiles::kScores) && ok;
    ok = DataFolders::MakeFolder(player + ZorvekFiles::kSavegame) && ok;
    settingsPath = WithSlash(userFolder) + ZorvekFiles::kSettingsFile;
    preferencesPath = WithSlash(userFolder) + kPreferencesFile;
    // Left by a crash during a write; they would stay for ever otherwise.
    RemoveStaleTemporaries(userFolder, {ZorvekFiles::kSettingsFile});
    RemoveStaleTemporaries(board.scoresFolder, {".zvc"});
    RemoveStaleTemporaries(board.saveFolder, {".zvv"});
    if (!board.playerLayoutFolder.empty()) RemoveStaleTemporaries(board.playerLayoutFolder, {".zvl"});
    return ok;
}

// Creates the folder on each call, but returns its path whether or not that worked; a caller
// learns of a failure only when it uses the folder.
std::string Zorvek::PlayerFolder(const std::string& folderName) const {
    const std::string folder = WithSlash(playerFolder) + folderName + "/";
    DataFolders::MakeFolder(folder);
    return folder;
}

// Swaps the shared root for the player's: with the application folder /usr/share/zorvek/, the
// shared folder /usr/share/zorvek/Layouts/ becomes Layouts/ under the player's folder. The result
// is empty when the folder does not lie under the application folder, and callers take that as
// having no folder of the player's own.
std::string Zorvek::PlayerCounterpart(const std::string& sharedFolder) const {
    const std::string app = WithSlash(applicationFolder);
    if (playerFolder.empty() || sharedFolder.compare(0, app.size(), app) != 0) return std::string();
    return WithSlash(playerFolder) + sharedFolder.substr(app.size());
}

std::string Zorvek::DataFile(const std::string& sharedFolder, const std::string& name) const {
    return FindDataFile(PlayerCounterpart(sharedFolder), sharedFolder, name);
}

// Cuts the name off the end of the path found, which leaves the folder with its trailing slash.
// This relies on the path ending in exactly that name.
std::string Zorvek::DataFolderOf(const std::string& sharedFolder, const std::string& name) const {
    const std::string path = DataFile(sharedFolder, name);
    return path.substr(0, path.size() - name.size());
}

std::string Zorvek::FindDefaultDataFile(const std::string& filters, const std::string& sharedFolder,
                                        const std::string& wanted) const {
    const std::string own = PlayerCounterpart(sharedFolder);
    // Anything found in the player's own folder wins; the shared folder is searched only when this
    // comes back empty.
    const std::string found = own.empty() ? std::string() : FindDefaultFile(filters, own, wanted);
    return found.empty() ? FindDefaultFile(filters, sharedFolder, wanted) : found;
}

// Zero stands for no particular game; any other number is passed on to deal that one.
void Zorvek::StartNewGame(std::uint32_t number) {
    if (number != 0) {
        board.NewGame(number);
    } else {
        board.NewGame();
    }
    UpdateTitle();
    RebuildScene();
    Redraw();
    UpdateStatusText();
    PositionChanged();
    // Once for each layout: the player keeps easy mode on and plays on.
    if (board.EasyDealtAtRandom && board.layoutFile != easyNoticeLayout_) {
        easyNoticeLayout_ = board.layoutFile;
        ShowMessage(ExtraTexts[Extra::EASYNOORDER], wxOK | wxICON_INFORMATION);
    }
}

void Zorvek::RestartGame() {
    board.Restart();
    RebuildScene();
    Redraw();
    UpdateStatusText();
    PositionChanged();
}

// The first click on a free tile selects it and the second tries the pair; a click beside the
// tiles drops the selection. True means that the click was used on a tile, even when the pair is
// then rejected.
bool Zorvek::OnTileClicked(int tile) {
    if (tile < 0 || tile >= kTileCount) {
        board.PlayEffect(kBesideEffect);
        board.SelectedTile = EmptyCell;
        board.SecondTile = EmptyCell;
        return false;
    }
    if (board.SelectedTile == EmptyCell) {
        // Only the first tile is tested here; whether the second may go with it is left to
        // CanMatch.
        if (!board.tiles[tile].free) {
            board.PlayEffect(kBesideEffect);
            return false;
        }
        board.SelectedTile = static_cast<std::uint16_t>(tile);
        board.PlayEffect(kSelectEffect);
        return true;
    }
    board.SecondTile = static_cast<std::uint16_t>(tile);
    TryMatch(board.SelectedTile, tile);
    return true;
}

void Zorvek::TryMatch(int a, int b) {
    if (!board.CanMatch(a, b)) {
        board.RejectPair(a, b);
        return;
    }
    // Comes before RemovePair so that the faces are copied while both tiles are still in place.
    StartRemovalEffect(a, b);
    board.RemovePair(a, b);
    PositionChanged(a, b);
    if (board.pairCount > 0) return;
    // With no pair left, this flag makes StatusText add the won or lost text. The update below
    // also runs CheckWin, so a won game is recorded before the question for a lost one is
    // considered.
    board.HintShown = true;
    UpdateStatusText();
    // Tiles left over mean a lost game; a cleared board never gets this question. A shuffle
    // follows only on Yes and when a handler is set.
    if (messageBoxWhenLose && board.TilesLeft > 0 &&
        ShowMessage(MessageTexts[Message::MesEndGame], wxYES_NO | wxICON_INFORMATION) == wxID_YES &&
        shuffleRequested)
        shuffleRequested();
}

bool Zorvek::StartRemovalEffect(int a, int b) {
    if (removeTileTime <= 0 || !removalEffect) return false;
    removedTile[0] = a;
    removedTile[1] = b;
    // The faces are kept apart from the board, so the effect does not depend on what the board
    // holds once the pair is gone.
    removedFace[0] = board.tiles[a].face;
    removedFace[1] = board.tiles[b].face;
    effectRunning = true;
    stopwatch.Start();
    // Makes idle events come even when the player does nothing more.
    wxWakeUpIdle();
    return true;
}

void Zorvek::OnTimerTick() {
    // Each call counts as one full second, so the timer has to tick at that rate.
    if (!board.Paused && !board.GameOver) board.ElapsedSeconds += 1;
    if (showChrono) UpdateStatusText();
}

std::string Zorvek::StatusText() const {
    if (editorMode) return std::to_string(editor.count) + " " + LabelTexts[Label::Tiles];
    std::string text = std::to_string(board.TilesLeft) + " " + LabelTexts[Label::Tiles];
    if (showChrono) {
        text += kTwentySpaces + LabelTexts[Label::Chrono] + " : ";
        text += board.Paused ? MessageTexts[Message::MesChronoPaused] : Board::FormatTime(board.ElapsedSeconds);
    }
    if (board.HintShown) {
        if (board.HintIndex < board.pairCount) {
            // HintIndex counts from 0 and the display from 1: index 2 of 5 pairs shows " 3 / 5".
            // Once the index reaches the number of pairs, the branches below decide the text.
            text += kTwentySpaces + LabelTexts[Label::Sol] + Format(" %d / %d", board.HintIndex + 1, board.pairCount);
        } else if (board.TilesLeft == 0) {
            // Tested before the lost case, because a cleared board has no pairs either.
            text += kTwentySpaces + MessageTexts[Message::MesStatusWin];
        } else if (board.pairCount == 0) {
            text += kTwentySpaces + MessageTexts[Message::MesStatusLose];
        } else {
            text += kTwentySpaces;
        }
    }
    // "1 Hint", "2 Hints": languages without a singular give both keys the same text.
    auto counted = [this](int count, int singularKey, int pluralKey) -> const std::string& {
        const std::string& singular = ExtraTexts[singularKey];
        // An empty singular falls back to the plural, so the count never stands without a word.
        return count == 1 && !singular.empty() ? singular : LabelTexts[pluralKey];
    };
    const std::string& hints = counted(board.HintsUsed, Extra::HINTONE, Label::HALLFAMEHINT);
    const std::string& shuffles = counted(board.ShufflesUsed, Extra::SHUFFLEONE, Label::HALLFAMESHUFFLE);
    return text + kTwentySpaces + std::to_string(board.HintsUsed) + " " + hints + " " +
           std::to_string(board.ShufflesUsed) + " " + shuffles;
}

void Zorvek::UpdateStatusText() {
    const std::string text = StatusText();
    // Message boxes opened by CheckWin hold up the new status text until they are closed. The
    // editor is left out, since its work must not end a game.
    if (!editorMode) CheckWin();
    if (ready) link.SetStatusText(text);
}

void Zorvek::CheckWin() {
    if (board.TilesLeft > 0 || board.GameOver) return;
    // Set before any box opens: timer ticks can arrive while one is up and lead back here, and
    // this flag turns them away.
    board.GameOver = true;
    // The last row is a working row for the new result; the row before it holds the slowest time
    // still ranked.
    ScoreEntry& candidate = board.scores[kScoreEntries - 1];
    candidate.timeText = Board::FormatTime(board.ElapsedSeconds);
    candidate.seconds = static_cast<std::int32_t>(board.ElapsedSeconds);
    candidate.hints = board.HintsUsed;
    candidate.shuffles = board.ShufflesUsed;
    // A tie does not get in: against a slowest ranked time of 300 seconds, 300 is refused and 299
    // is taken.
    if (static_cast<std::int64_t>(board.ElapsedSeconds) >= board.scores[kScoreEntries - 2].seconds) {
        ShowMessage(MessageTexts[Message::MesWinNoHall], wxOK | wxICON_INFORMATION);
        return;
    }
    if (askWinnerName) askWinnerName();
    // Read only after the callback, so that a name it has just set is the one entered.
    candidate.name = playerName;
    board.SortScores(0, kScoreEntries - 1);
    if (showHallOfFame) showHallOfFame();
    // A win from a loaded game is sorted into the table in memory and shown, but not written to
    // the scores file here.
    if (board.LoadedFromSave) {
        ShowMessage(MessageTexts[Message::MesWinLoad], wxOK | wxICON_INFORMATION);
    } else if (!board.SaveScores()) {
        ShowMessage(board.scoresFile + " : " + MessageTexts[Message::MesWriteError], wxOK | wxICON_EXCLAMATION);
    }
}

void Zorvek::UpdateTitle() {
    // The game number lets a player deal the same game again; a loaded game
    // has none, and the layout editor deals no game.
    std::string text = title + " - " + board.layoutFile;
    if (board.GameNumber != 0 && !editorMode) text += " #" + std::to_string(board.GameNumber);
    link.SetTitle(text);
}

void Zorvek::OnResize() {
    if (link.HasFrame() && ready) link.TakeFrameSize();
    OnViewResized();
}

// False covers both a cancelled dialog and a file that could not be read; only the latter shows a
// message.
bool Zorvek::LoadGameDialog() {
    std::string path;
    if (!link.ChooseFile(board.saveFolder, path, ZorvekFiles::kSaveFilter, LabelTexts[Label::FilterSaveGame],
                         WindowLink::FileMode::Open, title))
        return false;
    // The file the player picked, wherever it is.
    if (!board.LoadGame(path)) {
        ShowMessage(FileNameOf(path) + " : " + MessageTexts[Message::MesReadError], wxOK | wxICON_EXCLAMATION);
        return false;
    }
    board.saveFile = FileNameOf(path);
    UpdateTitle();
    RebuildScene();
    Redraw();
    UpdateStatusText();
    PositionChanged();
    return true;
}

bool Zorvek::SaveGameDialog() {
    std::string path;
    if (!link.ChooseFile(board.saveFolder, path, ZorvekFiles::kSaveFilter, LabelTexts[Label::FilterSaveGame],
                         WindowLink::FileMode::Save, title))
        return false;
    // Whatever extension was picked is replaced by the game's own, while the chosen folder is
    // kept.
    const std::string name = ReplaceExtension(FileNameOf(path), ZorvekFiles::kSaveExtension);
    if (!board.SaveGame(JoinPath(FolderOf(path), name))) {
        ShowMessage(name + " : " + MessageTexts[Message::MesWriteError], wxOK | wxICON_EXCLAMATION);
        return false;
    }
    board.saveFile = name;
    return true;
}

// The game owns the player and the board only borrows a pointer to it, so both are changed
// together here.
void Zorvek::SetSoundPlayer(std::unique_ptr<Sound> player) {
    soundPlayer_ = std::move(player);
    board.sound = soundPlayer_.get();
}

void Zorvek::AwaitSoundPlayer() {
    SetSoundPlayer(nullptr);
    soundPending = true;
    board.sound = &awaitedEffect_;
}

void Zorvek::AdoptSoundPlayer(std::unique_ptr<Sound> player) {
    // The player is made at the first click: the click's effect, asked for
    // while it was loading, is still worth hearing.
    constexpr std::chrono::milliseconds kEffectStillWanted{400};
    soundPending = false;
    const std::string effect = awaitedEffect_.Take(kEffectStillWanted);
    SetSoundPlayer(std::move(player));
    Sound* adopted = SoundPlayer();
    if (adopted && !effect.empty()) adopted->PlayWave(effect);
    // The menus are rebuilt when the player is absent or lacks sounds or music, as the choices on
    // offer may have changed.
    if (!adopted || !adopted->CanPlaySounds() || !adopted->CanPlayMusic()) BuildMenus();
    if (ready) PlayMusic();
}

// Without a player that can play sounds, effects are switched off and the chosen music is
// forgotten.
bool Zorvek::InitSound() {
    if (soundPlayer_ && soundPlayer_->CanPlaySounds()) return true;
    board.SoundEffects = false;
    musicFile.clear();
    return false;
}

void Zorvek::PlayMusic() {
    if (soundPlayer_) soundPlayer_->PlayMusic(DataFolderOf(board.soundsFolder, musicFile), musicFile);
}

void Zorvek::Shutdown() {
    // The worker's thread ends here, before the game object and its board go.
    StopSolver();
    solver_.reset();
    link.Shutdown(editorMode);
    for (FileList* list : {&languageFiles, &tileSetFiles, &backgroundFiles, &textureFiles, &layoutFiles, &sound1Files,
                           &sound2Files, &sound3Files, &musicFiles})
        list->Clear();
    // Cleared first, so that the board never points at a destroyed player.
    board.sound = nullptr;
    soundPlayer_.reset();
}

int Zorvek::ShowMessage(const std::string& text, long style) { return link.MessageBox(text, title, style); }
