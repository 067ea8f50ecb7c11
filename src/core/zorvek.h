#pragma once

// The game core: one object ties the board to the options, the texts of the
// current language, the data folders, the chrono, the status text and the
// view of the edition.
//
// For the engineer writing a view or the command layer
// ----------------------------------------------------
// Zorvek is abstract. Each edition derives its view from it (Zorvek2D in
// src/view2d; Zorvek3D and then ZorvekGL in src/view3d), and the command layer
// ZorvekUI (src/commands) derives from the edition's view without overriding
// anything. One object of the most derived class exists, with static storage
// duration; its constructor runs before the toolkit starts, so constructors
// must not touch wxWidgets (no windows, bitmaps or cursors).
//
// The core reaches the view only through the eight virtual slots below, in
// this order (Zorvek3D appends DrawFrame, ApplyCamera and TiltBoard after them):
//   0 InitView          once at start-up after the settings were read; false ends it
//   1 ReleaseView       once at exit, after the settings were written
//   2 RebuildScene      (must) the set of tiles or their places changed
//   3 Redraw            (must) anything visible changed
//   4 ResetViewSettings at the start of LoadSettings: set the edition's defaults
//   5 ReadViewSetting   every (key, value) line of the settings file
//   6 WriteViewSettings append the edition's lines to the settings text
//   7 OnViewResized     the canvas changed size (base: RebuildScene)
// A view's constructor appends its edition suffix to `title` (" 2D", " GL").
// The view stores the canvas size in canvasWidth/canvasHeight, draws the
// removal effect while effectRunning is set (removedTile, removedFace,
// stopwatch against removeTileTime) and clears effectRunning at its end.
// Its hit test calls OnTileClicked with the tile under the pointer, or
// EmptyCell. Everything the view reads is a public member: the board, the
// editor grid, the colours and options below.
//
// The main frame hands itself to `link` (WindowLink::SetFrame), gives the core
// its sound player (SetSoundPlayer) and installs the two hall of fame dialogs
// (askWinnerName, showHallOfFame), which live above the core.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/board.h"
#include "board/editor_grid.h"
#include "board/solver_worker.h"
#include "core/colour.h"
#include "core/language_keys.h"
#include "core/preferences.h"
#include "core/stopwatch.h"
#include "link/file_entry.h"
#include "link/window_link.h"
#include "sound/sound.h"

// Names shared by both editions: folders, default files, filters.
namespace ZorvekFiles {
constexpr char kTilesets[] = "Tilesets";
constexpr char kLanguage[] = "Language";
constexpr char kLayouts[] = "Layouts";
constexpr char kSounds[] = "Sounds";
constexpr char kBackgrounds[] = "Backgrounds";
constexpr char kTextures[] = "Textures";
constexpr char kScores[] = "Scores";
constexpr char kSavegame[] = "Savegame";
constexpr char kUserFolderName[] = "Zorvek";

constexpr char kDefaultLayout[] = "Default.zvl";
constexpr char kDefaultTileSet[] = "Numbers.png";
constexpr char kDefaultBackground[] = "Fujiyama.jpg";
constexpr char kDefaultSideTexture[] = "Side_Wood.png";
constexpr char kDefaultLanguage[] = "English.txt";
constexpr char kDefaultHelp[] = "English.zip";
constexpr char kDefaultSound1[] = "Select.wav";
constexpr char kDefaultSound2[] = "Remove.wav";
constexpr char kDefaultSound3[] = "Beside.wav";
constexpr char kNoMusic[] = "none";

constexpr char kLanguageFilter[] = "*.txt";
constexpr char kImageFilter[] = "*.bmp;*.jpg;*.png;*.gif;*.tga";
constexpr char kLayoutFilter[] = "*.zvl";
constexpr char kSoundFilter[] = "*.wav";
constexpr char kMusicFilter[] = "*.mid";
constexpr char kHelpFilter[] = "*.zip";
constexpr char kSaveFilter[] = "*.zvv";

constexpr char kHelpExtension[] = ".zip";
constexpr char kSaveExtension[] = ".zvv";

#if defined(ZORVEK_3D)
constexpr char kSettingsFile[] = "Zorvek3D.ini";
#else
constexpr char kSettingsFile[] = "Zorvek2D.ini";
#endif
}  // namespace ZorvekFiles

// The settings before any settings file is read, and the ranges the options
// dialog offers: a number outside its range in the file means the default.
namespace SettingDefaults {
constexpr std::int32_t kRemoveTileTime = 500;
constexpr std::int32_t kMaxRemoveTileTime = 10000;
constexpr std::int32_t kBorderSize = 5;
constexpr std::int32_t kMinBorderSize = 2, kMaxBorderSize = 10;
constexpr std::int32_t kShadowSize = 10;
constexpr std::int32_t kMinShadowSize = 2, kMaxShadowSize = 25;
constexpr std::int32_t kMaxMenuFiles = 25;
// A stored window larger than this is not ours to honour; the frame clamps
// it to the screen's work area as well.
constexpr std::int32_t kMaxWindowSize = 16384;
}  // namespace SettingDefaults

class Zorvek {
public:
    Zorvek();
    Zorvek(const Zorvek&) = delete;
    Zorvek& operator=(const Zorvek&) = delete;

    // The view slots, in slot order.
    virtual bool InitView();
    virtual void ReleaseView();
    virtual void RebuildScene() = 0;
    virtual void Redraw() = 0;
    virtual void ResetViewSettings();
    virtual void ReadViewSetting(const std::string& key, const std::string& value);
    virtual void WriteViewSettings(std::string& text);
    virtual void OnViewResized();

    virtual ~Zorvek();

    // Folders: the application folder holds the shipped data folders and is
    // never written; the user folder holds the settings; the player's folder
    // holds Scores, Savegame and the player's own data folders (Layouts,
    // Tilesets, ...), whose files are offered beside the shipped ones and win
    // over shipped files of the same name. The first form finds them itself
    // (see core/data_folders.h) and moves scores and saved games that an
    // older version kept in the user folder. Without a player's folder the
    // user folder serves as one. False when a folder could not be created.
    bool SetupPaths();
    bool SetupPaths(const std::string& applicationFolder, const std::string& userFolder,
                    const std::string& playerDataFolder = std::string());

    // The folder for the player's own files of a data folder such as
    // ZorvekFiles::kTilesets, with a trailing '/', created when missing.
    // Everything the player adds is written there.
    std::string PlayerFolder(const std::string& folderName) const;
    // The player's counterpart of a shipped data folder (tileSetsFolder,
    // board.layoutFolder, ...), or "" when there is none.
    std::string PlayerCounterpart(const std::string& sharedFolder) const;
    // The path a reader opens for a file of a shipped data folder: the
    // player's file when there is one, else the shipped one.
    std::string DataFile(const std::string& sharedFolder, const std::string& name) const;
    // The folder DataFile finds the file in, with a trailing '/'.
    std::string DataFolderOf(const std::string& sharedFolder, const std::string& name) const;
    // FindDefaultFile over the player's folder, then the shipped one.
    std::string FindDefaultDataFile(const std::string& filters, const std::string& sharedFolder,
                                    const std::string& wanted) const;

    // Play
    // Deals the game with that number, or with one drawn at random for 0.
    void StartNewGame(std::uint32_t number = 0);
    void RestartGame();
    bool OnTileClicked(int tile);  // tile 0-143, or EmptyCell when the click hit none
    void TryMatch(int a, int b);
    bool StartRemovalEffect(int a, int b);
    void OnTimerTick();
    void UpdateStatusText();
    std::string StatusText() const;  // the text UpdateStatusText shows
    void CheckWin();
    void UpdateTitle();
    void OnResize();
    bool LoadGameDialog();
    bool SaveGameDialog();

    // Sound: the core owns the player and shares it with the board.
    void SetSoundPlayer(std::unique_ptr<Sound> player);
    // The player may come later (AdoptSoundPlayer): until then nothing
    // plays, and the menus offer what a sound device offers.
    bool soundPending = false;
    // Waits for the player: no player yet, and the board's effects are
    // noted meanwhile.
    void AwaitSoundPlayer();
    // Takes the player that was pending, plays the effect asked for just
    // before it came, makes the menus again if it cannot play what they
    // offered, and starts the music of a game under way.
    void AdoptSoundPlayer(std::unique_ptr<Sound> player);
    Sound* SoundPlayer() const { return soundPlayer_.get(); }
    bool InitSound();
    void PlayMusic();
    void Shutdown();

    // Settings file
    bool IsSettingsFileCurrent() const;
    // text is a settings file of any version of this edition.
    bool IsSettingsFileOurs(const std::string& text) const;
    // The settings file exists but cannot be read.
    bool IsSettingsFileUnreadable() const;
    bool LoadSettings();
    bool SaveSettings();
    // wanted, spelt as in the folder, when a file of that name (case ignored)
    // matching one of the ';'-separated patterns is in folder; else "".
    static std::string FindDefaultFile(const std::string& filters, const std::string& folder,
                                       const std::string& wanted);

    // Language
    bool LoadLanguage();
    bool LoadLanguageFile(const std::string& name);

    // Menus
    void BuildMenus();
    // Set before the menus are first built: the files of the menus' lists
    // (over a hundred entries, which nobody opens in the first moment of a
    // start) are then listed by ListFilesNow, once the window shows. Any
    // later BuildMenus lists them at once again.
    bool listFilesLater = false;
    // Lists the files the menus left for later; nothing when none were.
    void ListFilesNow();
    // Gives the frame the layout editor's bar, made the first time it is
    // needed after BuildMenus (few players open the editor at all).
    void AttachEditorBar();
    void UpdateMenuChecks();
    void ListFilesInMenu(const std::string& pattern, const std::string& folder, const std::string& current,
                         int slot, int firstId, FileList& list);
    // The entry with this id becomes the current choice and the only checked
    // one of its list; false when no entry has the id (all are unchecked).
    bool SelectFileInMenu(int id, std::string& current, int firstId, const FileList& list);
    // Checks the first entry named name (case ignored), unchecking the others.
    bool CheckFileInMenu(const std::string& name, int firstId, const FileList& list);

    // A message box with the title as caption.
    int ShowMessage(const std::string& text, long style);

    // Can the position still be won (zorvek_solver.cpp)? Every change of the
    // tiles calls PositionChanged: the lost notice goes, and a copy of the new
    // position is solved on a worker thread. The verdict comes back through
    // the toolkit's event queue; a newer position makes an older verdict
    // stale, and nothing waits for one. A removal along the known winning line
    // (removedA, removedB) keeps the rest of that line instead.
    void PositionChanged(int removedA = -1, int removedB = -1);
    // Cancels the search and forgets the verdict, as in the layout editor.
    // Shutdown also ends the worker's thread.
    void StopSolver();
    // The verdict on the board as it stands; Unknown while SolverBusy().
    const SolverReport& PositionVerdict() const { return verdict_; }
    bool SolverBusy() const { return verdictPending_; }
    // Shows or hides the lost notice as the preference and the verdict say.
    void UpdateLostNotice();
    static constexpr std::chrono::milliseconds kSolverBudget{2000};

    // ---- State, read and written by the views, commands and dialogs ----
    std::string title;
    std::string version;
    WindowLink link;
    std::int32_t MaxMenuFiles = SettingDefaults::kMaxMenuFiles;
    std::int32_t frameRate = 0;
    std::string applicationFolder;
    std::string tileSetsFolder, languageFolder, backgroundsFolder, texturesFolder;
    std::string tileSetFile, languageFile, languageHelpFile, musicFile, backgroundFile, sideTextureFile;
    std::string languageCode;  // the chosen language file's LANGUAGECODE line, for the toolkit's texts
    FileList languageFiles, tileSetFiles, backgroundFiles, textureFiles, layoutFiles;
    FileList sound1Files, sound2Files, sound3Files, musicFiles;
    std::string MenuTexts[kMenuTextCount];
    std::string ToolTexts[kToolTextCount];
    std::string MessageTexts[kMessageTextCount];
    std::string LabelTexts[kLabelTextCount];
    std::string ExtraTexts[kExtraTextCount];
    std::string settingsPath;
    // The preferences file beside the settings, read and written with them.
    Preferences preferences;
    std::string preferencesPath;
    // Held for the tile set images until they are built from them.
    Colour sidesColor;
    std::int32_t borderSize = SettingDefaults::kBorderSize;
    std::int32_t shadowSize = SettingDefaults::kShadowSize;
    Board board;
    std::string playerName;
    Colour backgroundColor;
    bool editorMode = false;
    bool removalEffect = true;
    bool effectRunning = false;
    std::int32_t removeTileTime = SettingDefaults::kRemoveTileTime;
    std::int32_t canvasWidth = 0, canvasHeight = 0;
    Stopwatch stopwatch;
    EditorGrid editor;
    bool ready = false;
    bool shadows = true, showChrono = true, messageBoxWhenLose = true;
    std::int32_t removedTile[2] = {EmptyCell, EmptyCell};
    std::uint8_t removedFace[2] = {EmptyCell, EmptyCell};

    std::string userFolder;
    std::string playerFolder;  // $XDG_DATA_HOME/Zorvek, see SetupPaths

    // The hall of fame dialogs: asking the winner's name (may change
    // playerName) and showing the hall of fame, both modal. Installed by the
    // shell; while empty, nothing is asked or shown.
    std::function<void()> askWinnerName;
    std::function<void()> showHallOfFame;
    // The first start's language choice (may change languageFile), modal.
    // Installed by the shell before start-up; while empty, English stays.
    std::function<void()> askLanguage;

    // Filled by the command layer, which sits above the core and the views.
    // shuffleRequested: the player accepted the offer to shuffle a lost game.
    // editorChanged: the view placed or removed a tile in the layout editor.
    std::function<void()> shuffleRequested;
    std::function<void()> editorChanged;
    // tileSetUnreadable: the view could not read the tile set it was to show.
    std::function<void()> tileSetUnreadable;
    // The notice that the position can no longer be won, installed by the
    // frame: shown with the number of moves back to a winnable position
    // (0: none is known), and hidden.
    std::function<void(int undoMoves)> showLostNotice;
    std::function<void()> hideLostNotice;

private:
    // A menu of the bar whose files BuildMenus left for later.
    struct LaterList {
        int files;    // which list (the menu table's kind)
        int firstId;  // of its entries
        int kept;     // the menu, as WindowLink::KeepMenu gave it
    };
    std::vector<LaterList> laterLists_;
    bool editorBarMade_ = false;

    void SetFileDefaults();
    void ReadSettingLine(const std::string& line);
    std::string SettingsText();

    void OnSolverReport(std::uint64_t generation, const SolverReport& report);

    std::unique_ptr<Sound> soundPlayer_;
    AwaitedEffect awaitedEffect_;
    std::unique_ptr<SolverWorker> solver_;
    std::shared_ptr<Zorvek*> alive_;  // verdicts still queued find out whether this object is gone
    std::uint64_t solverGeneration_ = 0;  // one per worker: its position numbers start again
    std::uint64_t solverPosition_ = 0;    // the position the verdict must be for
    SolverReport verdict_;
    bool verdictPending_ = false;
    bool lostNoticeShown_ = false;
    std::string easyNoticeLayout_;  // the layout the player was told easy mode cannot help
    bool settingsUnreadable_ = false;     // read at start-up: then never written
    bool preferencesUnreadable_ = false;  // likewise for the preferences file
};
