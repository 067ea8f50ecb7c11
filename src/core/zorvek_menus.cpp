// The menu bars of the game, built through the window link.

#include <vector>

#include "base/text_file.h"
#include "core/zorvek.h"
#include "link/command_ids.h"

namespace {

// Menu slots used while building; 24 is the link's overflow slot.
enum Slot : int {
    kGameSlot = 0,
    kOptionsSlot,
    kLanguageSlot,
    kSoundsSlot,
    kMusicSlot,
    kSound1Slot,
    kSound2Slot,
    kSound3Slot,
    kGraphicsSlot,
    kTileSetSlot,
    kBackgroundSlot,
    kTextureSlot,
    kLayoutSlot,
    kHelpSlot,
};

}  // namespace

void Zorvek::BuildMenus() {
    for (FileList* list : {&languageFiles, &tileSetFiles, &backgroundFiles, &textureFiles, &layoutFiles, &sound1Files,
                           &sound2Files, &sound3Files, &musicFiles})
        list->Clear();
    const std::string* M = MenuTexts;

    link.NewEditorBar();
    link.NewEditorMenu();
    link.AppendEditorItem(Cmd::NEW_LAYOUT, M[Menu::NEW_LAYOUT]);
    link.AppendEditorItem(Cmd::SAVE_LAYOUT, M[Menu::SAVE_LAYOUT]);
    link.AppendEditorSeparator();
    link.AppendEditorItem(Cmd::EDIT_LAYOUT, M[Menu::EXIT_EDIT_LAYOUT]);
    // Quitting the game stays possible while editing, with its shortcut.
    link.AppendEditorSeparator();
    link.AppendEditorItem(Cmd::EXIT, M[Menu::EXIT]);
    link.AppendEditorMenuToBar(M[Menu::EDIT_LAYOUT]);

    link.NewMainBar();

    link.NewMenu(kGameSlot);
    link.AppendItem(kGameSlot, Cmd::NEW_GAME, M[Menu::NEW_GAME], false);
    link.AppendItem(kGameSlot, Cmd::RESTART_GAME, M[Menu::RESTART_GAME], false);
    link.AppendItem(kGameSlot, Cmd::EASYMODE, M[Menu::EASYMODE], true);
    link.AppendSeparator(kGameSlot);
    link.AppendItem(kGameSlot, Cmd::PAUSE_CHRONO, M[Menu::PAUSE_CHRONO], false);
    link.AppendItem(kGameSlot, Cmd::HINT, M[Menu::HINT], false);
    link.AppendItem(kGameSlot, Cmd::UNDO, M[Menu::UNDO], false);
    link.AppendItem(kGameSlot, Cmd::SHUFFLE, M[Menu::SHUFFLE], false);
    link.AppendSeparator(kGameSlot);
    link.AppendItem(kGameSlot, Cmd::SAVE_GAME, M[Menu::SAVE_GAME], false);
    link.AppendItem(kGameSlot, Cmd::LOAD_GAME, M[Menu::LOAD_GAME], false);
    link.AppendSeparator(kGameSlot);
    link.AppendItem(kGameSlot, Cmd::EXIT, M[Menu::EXIT], false);
    link.AppendMenuToBar(kGameSlot, M[Menu::GAME]);

    link.NewMenu(kOptionsSlot);
    link.AppendItem(kOptionsSlot, Cmd::SHOW_CHRONO, M[Menu::SHOW_CHRONO], true);
    link.AppendItem(kOptionsSlot, Cmd::SHADOWS, M[Menu::SHADOWS], true);
    link.AppendItem(kOptionsSlot, Cmd::MSG_WHEN_LOSE, M[Menu::MSG_WHEN_LOSE], true);
    link.AppendSeparator(kOptionsSlot);
    link.NewMenu(kLanguageSlot);
    ListFilesInMenu(ZorvekFiles::kLanguageFilter, languageFolder, languageFile, kLanguageSlot, Cmd::LANGUAGE_FIRST,
                    languageFiles);
    link.AppendSubMenu(kOptionsSlot, kLanguageSlot, M[Menu::LANGUAGE]);
    link.AppendItem(kOptionsSlot, Cmd::CONFIG, M[Menu::CONFIG], false);
    link.AppendSeparator(kOptionsSlot);
    link.AppendItem(kOptionsSlot, Cmd::DOWNLOAD, M[Menu::DOWNLOAD], false);
    link.AppendMenuToBar(kOptionsSlot, M[Menu::OPTIONS]);

    Sound* player = SoundPlayer();
    if (player && player->CanPlaySounds()) {
        link.NewMenu(kSoundsSlot);
        // A submenu with ADD, a checked NONE when nothing is chosen, and the files.
        auto soundMenu = [&](int slot, int addId, const char* filter, std::string& current, FileList& list,
                             int titleKey) {
            link.NewMenu(slot);
            link.AppendItem(slot, addId, M[Menu::ADD], false);
            link.AppendItem(slot, addId + 1, M[Menu::NONE], true);
            link.AppendSeparator(slot);
            ListFilesInMenu(filter, board.soundsFolder, current, slot, addId + 2, list);
            link.CheckInMenu(slot, addId + 1, current.empty());
            link.AppendSubMenu(kSoundsSlot, slot, M[titleKey]);
        };
        if (player->CanPlayMusic())
            soundMenu(kMusicSlot, Cmd::MUSIC_ADD, ZorvekFiles::kMusicFilter, musicFile, musicFiles, Menu::CHANGE_MUSIC);
        soundMenu(kSound1Slot, Cmd::SOUND1_ADD, ZorvekFiles::kSoundFilter, board.selectSound, sound1Files,
                  Menu::CHANGE_SOUND1);
        soundMenu(kSound2Slot, Cmd::SOUND2_ADD, ZorvekFiles::kSoundFilter, board.removeSound, sound2Files,
                  Menu::CHANGE_SOUND2);
        soundMenu(kSound3Slot, Cmd::SOUND3_ADD, ZorvekFiles::kSoundFilter, board.besideSound, sound3Files,
                  Menu::CHANGE_SOUND3);
        link.AppendItem(kSoundsSlot, Cmd::USE_SOUNDS, M[Menu::USE_SOUNDS], true);
        link.AppendMenuToBar(kSoundsSlot, M[Menu::SOUNDS]);
    } else {
        board.SoundEffects = false;
        musicFile.clear();
    }

    link.NewMenu(kGraphicsSlot);
    link.NewMenu(kTileSetSlot);
    ListFilesInMenu(ZorvekFiles::kImageFilter, tileSetsFolder, tileSetFile, kTileSetSlot, Cmd::TILESET_FIRST,
                    tileSetFiles);
    link.AppendSubMenu(kGraphicsSlot, kTileSetSlot, M[Menu::TILESET]);
    link.NewMenu(kBackgroundSlot);
    link.AppendItem(kBackgroundSlot, Cmd::BACKGROUND_ADD, M[Menu::ADD], false);
    link.AppendItem(kBackgroundSlot, Cmd::BACKGROUND_NONE, M[Menu::NONE], true);
    link.AppendSeparator(kBackgroundSlot);
    ListFilesInMenu(ZorvekFiles::kImageFilter, backgroundsFolder, backgroundFile, kBackgroundSlot,
                    Cmd::BACKGROUND_FIRST, backgroundFiles);
    link.CheckInMenu(kBackgroundSlot, Cmd::BACKGROUND_NONE, backgroundFile.empty());
    link.AppendSubMenu(kGraphicsSlot, kBackgroundSlot, M[Menu::BACKGROUND]);
#if defined(ZORVEK_3D)
    link.NewMenu(kTextureSlot);
    link.AppendItem(kTextureSlot, Cmd::TEXTURE_NONE, M[Menu::NONE], true);
    link.AppendSeparator(kTextureSlot);
    ListFilesInMenu(ZorvekFiles::kImageFilter, texturesFolder, sideTextureFile, kTextureSlot, Cmd::TEXTURE_FIRST,
                    textureFiles);
    link.CheckInMenu(kTextureSlot, Cmd::TEXTURE_NONE, sideTextureFile.empty());
    link.AppendSubMenu(kGraphicsSlot, kTextureSlot, M[Menu::SIDE_TEXTURE]);
#endif
    link.AppendItem(kGraphicsSlot, Cmd::CHANGE_COLORS, M[Menu::CHANGE_COLORS], false);
#if defined(ZORVEK_3D)
    link.AppendSeparator(kGraphicsSlot);
    link.AppendItem(kGraphicsSlot, Cmd::ZOOM_DEFAULT, M[Menu::ZOOM_DEFAULT], false);
    link.AppendItem(kGraphicsSlot, Cmd::VIEW2D, M[Menu::VIEW2D], false);
#endif
    link.AppendMenuToBar(kGraphicsSlot, M[Menu::GRAPHICS]);

    link.NewMenu(kLayoutSlot);
    link.AppendItem(kLayoutSlot, Cmd::EDIT_LAYOUT, M[Menu::EDIT_LAYOUT], false);
    link.AppendItem(kLayoutSlot, Cmd::LOAD_LAYOUT, M[Menu::LOAD_LAYOUT], false);
    link.AppendItem(kLayoutSlot, Cmd::SAVE_LAYOUT, M[Menu::SAVE_LAYOUT], false);
    link.AppendItem(kLayoutSlot, Cmd::HALL_OF_FAME, M[Menu::HALL_OF_FAME], false);
    link.AppendSeparator(kLayoutSlot);
    ListFilesInMenu(ZorvekFiles::kLayoutFilter, board.layoutFolder, board.layoutFile, kLayoutSlot, Cmd::LAYOUT_FIRST,
                    layoutFiles);
    link.AppendMenuToBar(kLayoutSlot, M[Menu::LAYOUT]);

    link.NewMenu(kHelpSlot);
    link.AppendItem(kHelpSlot, Cmd::HELP_FILE, M[Menu::HELP_FILE], false);
    link.AppendItem(kHelpSlot, Cmd::HELP_ABOUT, M[Menu::HELP_ABOUT], false);
    link.AppendMenuToBar(kHelpSlot, M[Menu::HELP]);

    link.AttachMainBar();
    UpdateMenuChecks();
}

void Zorvek::UpdateMenuChecks() {
    link.Check(Cmd::SHOW_CHRONO, showChrono);
    link.Check(Cmd::EASYMODE, board.EasyMode);
    link.Check(Cmd::USE_SOUNDS, board.SoundEffects);
    link.Check(Cmd::SHADOWS, shadows);
    link.Check(Cmd::MSG_WHEN_LOSE, messageBoxWhenLose);
}

void Zorvek::ListFilesInMenu(const std::string& pattern, const std::string& folder, const std::string& current,
                             int slot, int firstId, FileList& list) {
    list.Clear();
    std::vector<std::string> names;
    for (const std::string& mask : SplitPattern(pattern)) {
        if (!ListPlainFiles(folder, mask, names)) continue;
        for (const std::string& name : names) list.Insert(name);
    }
    if (slot < 0 || list.Empty()) return;

    const int max = MaxMenuFiles > 0 ? MaxMenuFiles : 1;
    int remaining = static_cast<int>(list.Size());
    int id = firstId;
    std::size_t at = 0;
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
            link.NewMenu(WindowLink::kOverflowSlot);
            const int start = remaining > 2 * max ? 0 : 2 * max - remaining;
            for (int k = 0; k < max - start && at < list.Size(); ++k) appendEntry(WindowLink::kOverflowSlot);
            link.AppendSubMenu(slot, WindowLink::kOverflowSlot, MenuTexts[Menu::MORE]);
            remaining -= max;
        }
        if (at < list.Size()) appendEntry(slot);
    }
}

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
