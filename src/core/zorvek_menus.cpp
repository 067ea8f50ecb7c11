// The menu bars of the game, built through the window link.

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "base/text_file.h"
#include "core/zorvek.h"
#include "link/command_ids.h"

namespace {

// A menu text: from the language file's menu table, or from the table of
// this version's own texts.
struct Text {
    // Chooses the table that key indexes, ExtraTexts when true and MenuTexts when false. The two
    // tables number their entries separately, so the same key means a different text in each.
    bool extra;
    int key;
};
// Takes Menu:: keys, while X takes Extra:: keys. Both are plain ints, so the compiler does not
// notice a key passed to the wrong one, and the entry would show another text.
constexpr Text M(int key) { return {false, key}; }
constexpr Text X(int key) { return {true, key}; }

// The lists of files the menus offer.
enum class Files { Languages, TileSets, Backgrounds, Textures, Layouts, Sound1, Sound2, Sound3, Music };

// Menus nest by position in the table: what stands between an opening line and its matching End
// belongs to that menu.
enum class Kind {
    Menu,       // a menu of the bar, titled text, up to its End
    Submenu,    // a submenu of the open menu, titled text, up to its End
    End,
    Item,
    Check,
    Separator,
    None,       // the NONE entry of a file list: checked while nothing is chosen
    FileList,   // the files of a list, ids from id
};

// Menus that need the sound player's abilities.
enum class Needs { Nothing, Sounds, Music };

// One line of a menu table. Fields that a kind does not use hold fillers: files counts only for
// None and FileList, where Files::Languages elsewhere means nothing, and needs is read only for
// Menu and Submenu.
struct MenuLine {
    Kind kind;
    int id;
    Text text;
    Files files;
    Needs needs;
};

constexpr MenuLine Open(Kind kind, Text title, Needs needs = Needs::Nothing) {
    return {kind, 0, title, Files::Languages, needs};
}
constexpr MenuLine Item(int id, Text text) { return {Kind::Item, id, text, Files::Languages, Needs::Nothing}; }
constexpr MenuLine Check(int id, Text text) { return {Kind::Check, id, text, Files::Languages, Needs::Nothing}; }
constexpr MenuLine None(int id, Files files) { return {Kind::None, id, M(Menu::NONE), files, Needs::Nothing}; }
// The list's entries take consecutive ids from firstId on, so the ids after it must be free for as
// many files as the folders may hold.
constexpr MenuLine List(int firstId, Files files) { return {Kind::FileList, firstId, {}, files, Needs::Nothing}; }
constexpr MenuLine kEnd{Kind::End, 0, {}, Files::Languages, Needs::Nothing};
constexpr MenuLine kSeparator{Kind::Separator, 0, {}, Files::Languages, Needs::Nothing};

// BuildMenus walks this table once from top to bottom, so its order is the order on screen. Each
// Open needs its kEnd, and each other line must lie inside an open menu, because BuildMenus takes
// the innermost one without checking that there is one. A List stands last in its menu: when its
// files are listed later they are appended, and would otherwise land below the entries that follow
// it here.
constexpr MenuLine kMainMenus[] = {
    Open(Kind::Menu, M(Menu::GAME)),
        Item(Cmd::NEW_GAME, M(Menu::NEW_GAME)),
        Item(Cmd::RESTART_GAME, M(Menu::RESTART_GAME)),
        Item(Cmd::PLAY_NUMBER, X(Extra::PLAY_NUMBER)),
        Check(Cmd::EASYMODE, M(Menu::EASYMODE)),
        kSeparator,
        Item(Cmd::PAUSE_CHRONO, M(Menu::PAUSE_CHRONO)),
        Item(Cmd::HINT, M(Menu::HINT)),
        Item(Cmd::SHOW_WINNING_MOVE, X(Extra::SHOW_WINNING_MOVE)),
        Item(Cmd::UNDO, M(Menu::UNDO)),
        Item(Cmd::REDO, X(Extra::REDO)),
        Item(Cmd::SHUFFLE, M(Menu::SHUFFLE)),
        kSeparator,
        Item(Cmd::SAVE_GAME, M(Menu::SAVE_GAME)),
        Item(Cmd::LOAD_GAME, M(Menu::LOAD_GAME)),
        kSeparator,
        Item(Cmd::EXIT, M(Menu::EXIT)),
    kEnd,
    Open(Kind::Menu, M(Menu::OPTIONS)),
        Check(Cmd::SHOW_CHRONO, M(Menu::SHOW_CHRONO)),
        Check(Cmd::SHADOWS, M(Menu::SHADOWS)),
        Check(Cmd::MSG_WHEN_LOSE, M(Menu::MSG_WHEN_LOSE)),
        Check(Cmd::LOST_NOTICE, X(Extra::LOST_NOTICE)),
        kSeparator,
        Open(Kind::Submenu, M(Menu::LANGUAGE)),
            List(Cmd::LANGUAGE_FIRST, Files::Languages),
        kEnd,
        Item(Cmd::CONFIG, M(Menu::CONFIG)),
        kSeparator,
        Item(Cmd::DOWNLOAD, M(Menu::DOWNLOAD)),
    kEnd,
    Open(Kind::Menu, M(Menu::SOUNDS), Needs::Sounds),
        Open(Kind::Submenu, M(Menu::CHANGE_MUSIC), Needs::Music),
            Item(Cmd::MUSIC_ADD, M(Menu::ADD)), None(Cmd::MUSIC_NONE, Files::Music), kSeparator,
            List(Cmd::MUSIC_FIRST, Files::Music),
        kEnd,
        Open(Kind::Submenu, M(Menu::CHANGE_SOUND1)),
            Item(Cmd::SOUND1_ADD, M(Menu::ADD)), None(Cmd::SOUND1_NONE, Files::Sound1), kSeparator,
            List(Cmd::SOUND1_FIRST, Files::Sound1),
        kEnd,
        Open(Kind::Submenu, M(Menu::CHANGE_SOUND2)),
            Item(Cmd::SOUND2_ADD, M(Menu::ADD)), None(Cmd::SOUND2_NONE, Files::Sound2), kSeparator,
            List(Cmd::SOUND2_FIRST, Files::Sound2),
        kEnd,
        Open(Kind::Submenu, M(Menu::CHANGE_SOUND3)),
            Item(Cmd::SOUND3_ADD, M(Menu::ADD)), None(Cmd::SOUND3_NONE, Files::Sound3), kSeparator,
            List(Cmd::SOUND3_FIRST, Files::Sound3),
        kEnd,
        Check(Cmd::USE_SOUNDS, M(Menu::USE_SOUNDS)),
    kEnd,
    Open(Kind::Menu, M(Menu::GRAPHICS)),
        Open(Kind::Submenu, M(Menu::TILESET)),
            List(Cmd::TILESET_FIRST, Files::TileSets),
        kEnd,
        Open(Kind::Submenu, M(Menu::BACKGROUND)),
            Item(Cmd::BACKGROUND_ADD, M(Menu::ADD)), None(Cmd::BACKGROUND_NONE, Files::Backgrounds), kSeparator,
            List(Cmd::BACKGROUND_FIRST, Files::Backgrounds),
        kEnd,
#if defined(ZORVEK_3D)
        Open(Kind::Submenu, M(Menu::SIDE_TEXTURE)),
            None(Cmd::TEXTURE_NONE, Files::Textures), kSeparator,
            List(Cmd::TEXTURE_FIRST, Files::Textures),
        kEnd,
#endif
        Item(Cmd::CHANGE_COLORS, M(Menu::CHANGE_COLORS)),
#if defined(ZORVEK_3D)
        kSeparator,
        Item(Cmd::ZOOM_DEFAULT, M(Menu::ZOOM_DEFAULT)),
        Item(Cmd::VIEW2D, M(Menu::VIEW2D)),
#endif
    kEnd,
    Open(Kind::Menu, M(Menu::LAYOUT)),
        Item(Cmd::EDIT_LAYOUT, M(Menu::EDIT_LAYOUT)),
        Item(Cmd::LOAD_LAYOUT, M(Menu::LOAD_LAYOUT)),
        Item(Cmd::SAVE_LAYOUT, M(Menu::SAVE_LAYOUT)),
        Item(Cmd::HALL_OF_FAME, M(Menu::HALL_OF_FAME)),
        kSeparator,
        List(Cmd::LAYOUT_FIRST, Files::Layouts),
    kEnd,
    Open(Kind::Menu, M(Menu::HELP)),
        Item(Cmd::HELP_FILE, M(Menu::HELP_FILE)),
        Item(Cmd::HELP_ABOUT, M(Menu::HELP_ABOUT)),
    kEnd,
};

// The layout editor's one menu, titled EDIT_LAYOUT. Quitting the game stays
// possible while editing, with its shortcut.
constexpr MenuLine kEditorMenu[] = {
    Item(Cmd::NEW_LAYOUT, M(Menu::NEW_LAYOUT)),
    Item(Cmd::SAVE_LAYOUT, M(Menu::SAVE_LAYOUT)),
    kSeparator,
    Item(Cmd::EDIT_LAYOUT, M(Menu::EXIT_EDIT_LAYOUT)),
    kSeparator,
    Item(Cmd::EXIT, M(Menu::EXIT)),
};

// Every menu and submenu takes a slot of its own; the link keeps its last
// slot for the "more" submenus of long file lists.
constexpr int MenusIn(const MenuLine* lines, std::size_t count) {
    // Counts at compile time, including menus that may be left out at run time, so it is an upper
    // bound for the slots BuildMenus hands out. The main table has 13 menus, and 14 with
    // ZORVEK_3D.
    int menus = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (lines[i].kind == Kind::Menu || lines[i].kind == Kind::Submenu) ++menus;
    return menus;
}
// The slots run from 0 to one less than the count, so a count equal to kOverflowSlot still leaves
// that slot free.
static_assert(MenusIn(kMainMenus, std::size(kMainMenus)) <= WindowLink::kOverflowSlot);

// What the menus of a file list are made from.
struct FileMenu {
    // Apart from the pattern, the fields refer to members of the game and its board, so a FileMenu
    // shows their present values and fills the game's own list. It must not outlive the game.
    const char* pattern;
    const std::string& folder;
    const std::string& current;
    FileList& list;
};

const std::string& TextOf(const Zorvek& game, Text text) {
    return text.extra ? game.ExtraTexts[text.key] : game.MenuTexts[text.key];
}

// The three sound effects and the music share one folder; the pattern alone separates music files
// from effects. Music leaves the switch for the return below it, which gives the function a result
// on every path.
FileMenu FileMenuOf(Zorvek& game, Files files) {
    Board& board = game.board;
    switch (files) {
    case Files::Languages:
        return {ZorvekFiles::kLanguageFilter, game.languageFolder, game.languageFile, game.languageFiles};
    case Files::TileSets:
        return {ZorvekFiles::kImageFilter, game.tileSetsFolder, game.tileSetFile, game.tileSetFiles};
    case Files::Backgrounds:
        return {ZorvekFiles::kImageFilter, game.backgroundsFolder, game.backgroundFile, game.backgroundFiles};
    case Files::Textures:
        return {ZorvekFiles::kImageFilter, game.texturesFolder, game.sideTextureFile, game.textureFiles};
    case Files::Layouts:
        return {ZorvekFiles::kLayoutFilter, board.layoutFolder, board.layoutFile, game.layoutFiles};
    case Files::Sound1:
        return {ZorvekFiles::kSoundFilter, board.soundsFolder, board.selectSound, game.sound1Files};
    case Files::Sound2:
        return {ZorvekFiles::kSoundFilter, board.soundsFolder, board.removeSound, game.sound2Files};
    case Files::Sound3:
        return {ZorvekFiles::kSoundFilter, board.soundsFolder, board.besideSound, game.sound3Files};
    case Files::Music:
        break;
    }
    return {ZorvekFiles::kMusicFilter, board.soundsFolder, game.musicFile, game.musicFiles};
}

}  // namespace

// Walks kMainMenus with a stack of open menus. An opening line starts a menu in a fresh slot, the
// lines after it fill that slot, and its End hangs the finished menu on the bar or on its parent.
void Zorvek::BuildMenus() {
    // The flag counts for one build and is cleared at once, so a rebuild, for instance after a
    // change of language, lists the files directly.
    const bool later = listFilesLater;
    listFilesLater = false;
    // The entries belong to the menus of the previous bar. Left here, ListFilesNow would try to
    // fill those as well.
    laterLists_.clear();
    // All lists are emptied here because the walk refills only the lists it reaches. Those of a
    // menu that is left out or postponed would otherwise keep files that no entry shows.
    for (FileList* list : {&languageFiles, &tileSetFiles, &backgroundFiles, &textureFiles, &layoutFiles, &sound1Files,
                           &sound2Files, &sound3Files, &musicFiles})
        list->Clear();
    // The editor's bar is made anew, in these texts, when the editor next opens.
    editorBarMade_ = false;

    Sound* player = SoundPlayer();
    // While the player is pending both abilities are assumed. Otherwise a null player makes sounds
    // false, and the test for music then stops before it uses the pointer.
    const bool sounds = soundPending || (player && player->CanPlaySounds());
    const bool music = soundPending || (sounds && player->CanPlayMusic());
    auto wanted = [&](Needs needs) {
        return needs == Needs::Nothing || (needs == Needs::Sounds && sounds) || (needs == Needs::Music && music);
    };

    link.NewMainBar();
    struct OpenMenu {
        int slot;
        const MenuLine* line;
    };
    // The innermost open menu is at the back. The line pointers lead into the constant table, so
    // they stay valid when an element is popped.
    std::vector<OpenMenu> open;
    int nextSlot = 0;
    int skipped = 0;  // depth of a menu left out, with everything in it
    for (const MenuLine& line : kMainMenus) {
        const bool opens = line.kind == Kind::Menu || line.kind == Kind::Submenu;
        // Skipped lines only count depth. Without sounds, the Sounds menu sets skipped to 1, its
        // music submenu raises it to 2 and that submenu's End lowers it to 1; the last End brings
        // it to 0, and Graphics is built as usual. Those Ends must not reach the switch, since
        // their menus were never pushed and they would close a menu that is still open.
        if (skipped > 0 || (opens && !wanted(line.needs))) {
            skipped += opens ? 1 : line.kind == Kind::End ? -1 : 0;
            continue;
        }
        if (opens) {
            link.NewMenu(nextSlot);
            open.push_back({nextSlot++, &line});
            continue;
        }
        // Read before the End case pops the stack, so there it is still the slot of the menu being
        // closed.
        const int slot = open.back().slot;
        switch (line.kind) {
        case Kind::End: {
            // Refers to the table line and not to the stack element, so it can be used after the
            // pop. Once popped, the back of the stack is the parent, which a submenu always has.
            // The submenu is appended only now, yet lands in its place, because the parent's later
            // lines have not been read.
            const MenuLine& opener = *open.back().line;
            open.pop_back();
            if (opener.kind == Kind::Menu)
                link.AppendMenuToBar(slot, TextOf(*this, opener.text));
            else
                link.AppendSubMenu(open.back().slot, slot, TextOf(*this, opener.text));
            break;
        }
        case Kind::Item:
        case Kind::Check:
            link.AppendItem(slot, line.id, TextOf(*this, line.text), line.kind == Kind::Check);
            break;
        case Kind::Separator:
            link.AppendSeparator(slot);
            break;
        case Kind::None:
            link.AppendItem(slot, line.id, TextOf(*this, line.text), true);
            link.CheckInMenu(slot, line.id, FileMenuOf(*this, line.files).current.empty());
            break;
        case Kind::FileList: {
            // The slot number serves only during this build, so the menu is kept under the handle
            // KeepMenu returns, together with what ListFilesNow needs to fill it.
            if (later) {
                laterLists_.push_back({static_cast<int>(line.files), line.id, link.KeepMenu(slot)});
                break;
            }
            const FileMenu files = FileMenuOf(*this, line.files);
            ListFilesInMenu(files.pattern, files.folder, files.current, slot, line.id, files.list);
            break;
        }
        case Kind::Menu:
        case Kind::Submenu:
            break;
        }
    }
    // Must come before UpdateMenuChecks, which reads SoundEffects. A pending player counts as
    // having sounds, so the player's choices survive until it arrives. A device that lacks only
    // music keeps musicFile.
    if (!sounds) {
        board.SoundEffects = false;
        musicFile.clear();
    }

    link.AttachMainBar();
    UpdateMenuChecks();
}

// The bar is built on the first call after BuildMenus and attached on every call, so returning to
// the editor reuses it.
void Zorvek::AttachEditorBar() {
    if (!editorBarMade_) {
        link.NewEditorBar();
        link.NewEditorMenu();
        for (const MenuLine& line : kEditorMenu) {
            // The editor's table may hold only items and separators: any other kind would be
            // appended as a plain item.
            if (line.kind == Kind::Separator)
                link.AppendEditorSeparator();
            else
                link.AppendEditorItem(line.id, TextOf(*this, line.text));
        }
        link.AppendEditorMenuToBar(MenuTexts[Menu::EDIT_LAYOUT]);
        editorBarMade_ = true;
    }
    link.AttachEditorBar();
}

// Fills each kept menu through the same slot, one after the other. A menu that cannot be reopened
// is passed over and its list stays empty.
void Zorvek::ListFilesNow() {
    // Any slot will do: every menu of the bar is attached by now.
    constexpr int kSlot = 0;
    for (const LaterList& later : laterLists_) {
        if (!link.ReopenMenu(later.kept, kSlot)) continue;
        // Looked up now and not stored by BuildMenus, so the check mark follows a choice made
        // since then, and the first id is the one the menu was planned with.
        const FileMenu files = FileMenuOf(*this, static_cast<Files>(later.files));
        ListFilesInMenu(files.pattern, files.folder, files.current, kSlot, later.firstId, files.list);
        // Gives the slot back before the next menu is opened in it.
        link.CloseMenu(kSlot);
    }
    laterLists_.clear();
}

// Sets every one of these marks on or off from the current state, so it can be called after any
// change and needs no knowledge of what changed.
void Zorvek::UpdateMenuChecks() {
    const std::pair<int, bool> checks[] = {
        {Cmd::SHOW_CHRONO, showChrono},        {Cmd::EASYMODE, board.EasyMode},
        {Cmd::USE_SOUNDS, board.SoundEffects}, {Cmd::SHADOWS, shadows},
        {Cmd::MSG_WHEN_LOSE, messageBoxWhenLose}, {Cmd::LOST_NOTICE, preferences.lostNotice},
    };
    for (const auto& [id, on] : checks) link.Check(id, on);
}

// Fills list from the shipped and the player's folder, then appends one entry per file to the menu
// in slot. The entry at index i gets the id firstId + i, also inside a submenu; SelectFileInMenu
// and CheckFileInMenu count the same way and depend on it.
void Zorvek::ListFilesInMenu(const std::string& pattern, const std::string& folder, const std::string& current,
                             int slot, int firstId, FileList& list) {
    list.Clear();
    // The player's files join the shipped ones as if they lay in one folder:
    // a name in both is listed once, and opens the player's file.
    const std::string own = PlayerCounterpart(folder);
    std::vector<std::string> names, ownNames;
    for (const std::string& mask : SplitPattern(pattern)) {
        const bool shipped = ListPlainFiles(folder, mask, names);
        const bool mine = !own.empty() && ListPlainFiles(own, mask, ownNames);
        // A folder that yields nothing for one pattern does not end the search: the other folder
        // and the remaining patterns still count.
        if (!shipped && !mine) continue;
        for (const std::string& name : ownNames)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        // Sorted after the merge, so the player's files are passed on among the shipped ones and
        // not behind them.
        std::sort(names.begin(), names.end(), FileNameOrder);
        for (const std::string& name : names) list.Insert(name);
    }
    // A negative slot asks for the list alone, without any menu entries.
    if (slot < 0 || list.Empty()) return;

    // At least 1, because the loop below lowers remaining by max and would never end with 0.
    const int max = MaxMenuFiles > 0 ? MaxMenuFiles : 1;
    int remaining = static_cast<int>(list.Size());
    int id = firstId;
    std::size_t at = 0;
    // Moves at and id on together, which keeps ids and list positions in step whichever menu
    // receives the entry.
    auto appendEntry = [&](int target) {
        const FileEntry& entry = list[at++];
        link.AppendItem(target, id, entry.label, true);
        link.CheckInMenu(target, id, EqualsNoCase(entry.name, current));
        ++id;
    };
    while (at < list.Size()) {
        // The first files go into "more" submenus so that the menu itself
        // keeps the last max of them.
        while (remaining > max && at < list.Size()) {
            // The overflow slot can be used again for each submenu, since the one before has been
            // appended by then. With 60 files and max 25, the first submenu takes 25 and leaves
            // remaining at 35; the second has start 15 and takes 10; the last 25 go into the menu
            // itself. A list of exactly max files gets no submenu.
            link.NewMenu(WindowLink::kOverflowSlot);
            const int start = remaining > 2 * max ? 0 : 2 * max - remaining;
            for (int k = 0; k < max - start && at < list.Size(); ++k) appendEntry(WindowLink::kOverflowSlot);
            link.AppendSubMenu(slot, WindowLink::kOverflowSlot, MenuTexts[Menu::MORE]);
            // After the last submenu this is no longer the number of files left: in the example it
            // is 10 while 25 are still to come. The outer loop therefore goes by at.
            remaining -= max;
        }
        if (at < list.Size()) appendEntry(slot);
    }
}

// Finds the entry by counting ids from firstId, so id firstId + 2 means the third file. When no
// entry matches, current keeps its value although the marks are gone.
bool Zorvek::SelectFileInMenu(int id, std::string& current, int firstId, const FileList& list) {
    bool found = false;
    int entryId = firstId;
    for (const FileEntry& entry : list) {
        link.Check(entryId, false);
        if (entryId == id && !found) {
            current = entry.name;
            link.Check(entryId, true);
            found = true;
        }
        ++entryId;
    }
    return found;
}

// Changes only the marks; the stored choice is left to the caller. Once a match is found, later
// names that differ only in case stay unchecked.
bool Zorvek::CheckFileInMenu(const std::string& name, int firstId, const FileList& list) {
    bool found = false;
    int entryId = firstId;
    for (const FileEntry& entry : list) {
        link.Check(entryId, false);
        if (!found && EqualsNoCase(entry.name, name)) {
            link.Check(entryId, true);
            found = true;
        }
        ++entryId;
    }
    return found;
}
