// The menu bars built by the game core through the window link.

#include <functional>

#include <wx/frame.h>
#include <wx/menu.h>

#include "core_fixture.h"
#include "link/command_ids.h"

namespace {

// "LABEL id", "LABEL id [x]" / "[ ]" for check items, "-" for a separator,
// "LABEL > ..." for the entries of a submenu (indented by two spaces).
void Describe(const wxMenu* menu, std::vector<std::string>& out, const std::string& indent = "") {
    // Depth first: a submenu's lines follow straight after its parent's line, two spaces deeper,
    // so one flat vector holds the whole tree in menu order and two menus can be compared with ==.
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            out.push_back(indent + "-");
            continue;
        }
        std::string line = indent + std::string(item->GetItemLabel().utf8_str()) + " " + std::to_string(item->GetId());
        if (item->IsCheckable()) line += item->IsChecked() ? " [x]" : " [ ]";
        if (item->GetSubMenu()) line += " >";
        out.push_back(line);
        if (item->GetSubMenu()) Describe(item->GetSubMenu(), out, indent + "  ");
    }
}

// Picks the three-argument overload through the out vector, starting without an indent.
std::vector<std::string> Describe(const wxMenu* menu) {
    std::vector<std::string> out;
    Describe(menu, out);
    return out;
}

// Gives each test a core linked to a real but hidden wxFrame, a folder with a few files for every
// list, and settings that choose some of them. The tests then build the bars themselves, so they
// can first change the sound player, a text or a setting.
class MenusTest : public CoreFixture {
protected:
    void SetUp() override {
        // The base comes first: the lines below already use the core and the app folder.
        CoreFixture::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "menus");
        core->link.SetFrame(frame);
        // Every text is set to its own key, so the tests find menus and entries by names such as
        // "GAME" or "MORE" and depend on no language file.
        for (int i = 0; i < kMenuTextCount; ++i) core->MenuTexts[i] = kMenuKeys[i];
        for (int i = 0; i < kExtraTextCount; ++i) core->ExtraTexts[i] = kExtraKeys[i];
        for (const char* file : {"Language/English.txt", "Language/Deutsch.txt", "Language/English.zip",
                                 "Sounds/a.wav", "Sounds/b.wav", "Sounds/Song.mid", "Tilesets/Numbers.png",
                                 "Backgrounds/Fujiyama.jpg", "Textures/Side_Wood.png", "Layouts/Default.zvl"})
            WriteFile(app / file, "x");
        // The choices cover the cases of a list: a name spelled as on disk, an empty one for which
        // NONE must be checked, and side_wood.PNG, which differs from the file Side_Wood.png in
        // case only.
        core->languageFile = "English.txt";
        core->tileSetFile = "Numbers.png";
        core->backgroundFile = "";
        core->sideTextureFile = "side_wood.PNG";
        core->board.layoutFile = "Default.zvl";
        core->board.selectSound = "a.wav";
        core->board.removeSound = "";
        core->board.besideSound = "b.wav";
        core->musicFile = "Song.mid";
        core->board.EasyMode = true;
        core->board.SoundEffects = true;
        core->shadows = false;
        core->showChrono = true;
        core->messageBoxWhenLose = false;
    }
    void TearDown() override {
        // Shutdown must come while the frame still exists. It destroys the main bars that are not
        // attached and lets go of the frame; deleting the frame then takes the attached bar with
        // it. The other way round, the link would be left with pointers to a dead frame and bar.
        core->Shutdown();
        delete frame;
        CoreFixture::TearDown();
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        wxMenuBar* bar = core->link.MainBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles.push_back(std::string(bar->GetMenuLabel(i).utf8_str()));
        return titles;
    }
    // Null when the bar has no menu of that title, which is how a test can tell that a menu was
    // left out. It needs a built main bar.
    const wxMenu* MenuNamed(const std::string& title) const {
        wxMenuBar* bar = core->link.MainBar();
        const int i = bar->FindMenu(title);
        return i == wxNOT_FOUND ? nullptr : bar->GetMenu(i);
    }
    // Files named 00.zvl, 01.zvl ... in the layout folder.
    void Layouts(int count) {
        // Clears Default.zvl and the files of an earlier call, so that exactly count files remain.
        // With a count of 0 the folder itself stays missing, and listing it must give an empty
        // list.
        std::filesystem::remove_all(app / "Layouts");
        for (int i = 0; i < count; ++i) {
            char name[16];
            // Two digits make the order by name the order by number up to 99: 02 sorts before 10,
            // while a plain 2 would sort after it.
            std::snprintf(name, sizeof name, "%02d.zvl", i);
            WriteFile(app / "Layouts" / name, "x");
        }
    }

    // Held by a plain pointer and deleted in TearDown once the core has let go of it.
    wxFrame* frame = nullptr;
};

// What each entry does is checked on the real window (menu_commands_test);
// here, what the bar shows of the settings and of the edition.
TEST_F(MenusTest, MainBarOfTheEdition) {
    // With both flags true the bar has its SOUNDS menu and the music entries.
    // SoundsMenuOnlyWithASoundDevice turns first the second flag off and then both.
    core->SetSoundPlayer(std::make_unique<RecordingSound>(true, true));
    core->BuildMenus();
    ASSERT_NE(core->link.MainBar(), nullptr);
    EXPECT_EQ(frame->GetMenuBar(), core->link.MainBar());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GAME", "OPTIONS", "SOUNDS", "GRAPHICS", "LAYOUT", "HELP"}));
    wxMenuBar* bar = core->link.MainBar();
    // An entry missing from the bar counts as unchecked instead of crashing. So a true result also
    // proves that the entry exists, while a false one does not.
    auto checked = [bar](int id) { return bar->FindItem(id) && bar->FindItem(id)->IsChecked(); };

    // The flat view, the camera and the side textures are the 3D edition's.
    for (const int id : {Cmd::ZOOM_DEFAULT, Cmd::VIEW2D, Cmd::TEXTURE_NONE}) {
        SCOPED_TRACE(id);
#if defined(ZORVEK_3D)
        EXPECT_NE(bar->FindItem(id), nullptr);
#else
        EXPECT_EQ(bar->FindItem(id), nullptr);
#endif
    }
    // A list's NONE is checked while nothing is chosen, and the current file
    // otherwise (its name compared without regard to case).
    EXPECT_TRUE(checked(Cmd::SOUND2_NONE));
    EXPECT_FALSE(checked(Cmd::SOUND1_NONE));
    // The list is sorted, so a.wav has the first id and b.wav the next. An entry's id is the
    // list's first id plus its index.
    EXPECT_TRUE(checked(Cmd::SOUND1_FIRST));
    EXPECT_TRUE(checked(Cmd::BACKGROUND_NONE));
    EXPECT_FALSE(checked(Cmd::MUSIC_NONE));
    EXPECT_TRUE(checked(Cmd::LANGUAGE_FIRST + 1)) << "English, after Deutsch";
#if defined(ZORVEK_3D)
    EXPECT_TRUE(checked(Cmd::TEXTURE_FIRST));
#endif
    // Every entry has a text: none shows an empty label.
    std::function<void(const wxMenu*)> labelled = [&](const wxMenu* menu) {
        // The lambda calls itself for submenus, which is why it is held in a std::function and
        // captures by reference.
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator()) continue;
            EXPECT_FALSE(item->GetItemLabelText().empty()) << item->GetId();
            if (item->GetSubMenu()) labelled(item->GetSubMenu());
        }
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) labelled(bar->GetMenu(i));

    // The editor's bar is made when the editor first opens.
    EXPECT_EQ(core->link.EditorBar(), nullptr);
    core->AttachEditorBar();
    wxMenuBar* editor = core->link.EditorBar();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetMenuCount(), 1u);
    EXPECT_EQ(std::string(editor->GetMenuLabel(0).utf8_str()), "EDIT_LAYOUT");
    for (const int id : {Cmd::NEW_LAYOUT, Cmd::SAVE_LAYOUT, Cmd::EDIT_LAYOUT, Cmd::EXIT})
        EXPECT_NE(editor->FindItem(id), nullptr) << id;
    // The command that opens the editor also leaves it: in the editor's bar the same id carries
    // the other text.
    EXPECT_EQ(std::string(editor->FindItem(Cmd::EDIT_LAYOUT)->GetItemLabel().utf8_str()), "EXIT_EDIT_LAYOUT");
}

// Each check entry shows its setting, whatever changed the setting.
TEST_F(MenusTest, CheckMarksFollowTheSettings) {
    core->SetSoundPlayer(std::make_unique<RecordingSound>(true, true));
    // Each id is paired with a pointer to the setting itself, so the loops below change the core's
    // own values and not copies.
    const std::pair<int, bool*> settings[] = {
        {Cmd::SHOW_CHRONO, &core->showChrono},   {Cmd::EASYMODE, &core->board.EasyMode},
        {Cmd::USE_SOUNDS, &core->board.SoundEffects}, {Cmd::SHADOWS, &core->shadows},
        {Cmd::MSG_WHEN_LOSE, &core->messageBoxWhenLose}, {Cmd::LOST_NOTICE, &core->preferences.lostNotice},
    };
    // Both values are tried, since a mark that never changes would pass with one of them.
    for (const bool on : {true, false}) {
        for (const auto& [id, setting] : settings) *setting = on;
        core->BuildMenus();
        // Fetched again in each round, because BuildMenus has just put a new bar in place of the
        // last one.
        wxMenuBar* bar = core->link.MainBar();
        for (const auto& [id, setting] : settings) {
            ASSERT_NE(bar->FindItem(id), nullptr) << id;
            EXPECT_TRUE(bar->FindItem(id)->IsCheckable()) << id;
            EXPECT_EQ(bar->FindItem(id)->IsChecked(), on) << id << " when built";
        }
        // Now the settings change behind the back of a finished bar. UpdateMenuChecks has to bring
        // the marks of this same bar into line without a rebuild.
        for (const auto& [id, setting] : settings) *setting = !on;
        core->UpdateMenuChecks();
        for (const auto& [id, setting] : settings) EXPECT_EQ(bar->FindItem(id)->IsChecked(), !on) << id;
    }
}

TEST_F(MenusTest, SoundsMenuOnlyWithASoundDevice) {
    core->SetSoundPlayer(std::make_unique<RecordingSound>(true, false));
    core->BuildMenus();
    ASSERT_NE(MenuNamed("SOUNDS"), nullptr);
    // The first line pins three things at once: the label, the id, and by its ">" that the entry
    // opens a submenu.
    EXPECT_EQ(Describe(MenuNamed("SOUNDS"))[0], "CHANGE_SOUND1 30000 >") << "no music submenu without music";

    core->SetSoundPlayer(std::make_unique<RecordingSound>(false, false));
    core->BuildMenus();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"GAME", "OPTIONS", "GRAPHICS", "LAYOUT", "HELP"}));
    // SetUp turned the effects on and chose Song.mid. Without a device neither choice may survive,
    // as the bar no longer has an entry to show or change it.
    EXPECT_FALSE(core->board.SoundEffects);
    EXPECT_EQ(core->musicFile, "");
    // Turned on again by hand, so that UpdateMenuChecks has a mark to set on an entry this bar
    // does not have.
    core->board.SoundEffects = true;
    core->UpdateMenuChecks();  // 30016 is missing: ignored
    EXPECT_EQ(frame->GetMenuBar(), core->link.MainBar());
}

// A menu shows at most 25 files directly, and the rest go into "more" submenus of up to 25 each.
// With 60 files, 35 are left over and make submenus of 25 and 10; with 26, one submenu holds a
// single file. Exactly 25 need no submenu.
TEST_F(MenusTest, OverflowIntoMoreSubmenus) {
    struct Case {
        int files;
        std::vector<int> moreSizes;
    };
    const Case cases[] = {{25, {}}, {26, {1}}, {60, {25, 10}}, {0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        Layouts(c.files);
        // A fresh bar and menu for every case, so no entries of the case before are counted. Slot
        // 3 must hold a menu before its pointer is fetched and the files are listed into it.
        core->link.NewMainBar();
        core->link.NewMenu(3);
        wxMenu* menu = core->link.MenuSlot(3);
        FileList list;
        core->ListFilesInMenu("*.zvl", (app / "Layouts").string(), "05.ZVL", 3, Cmd::LAYOUT_FIRST, list);
        ASSERT_EQ(list.Size(), std::size_t(c.files));

        // Walk the menu: "more" submenus first, then the direct entries; the
        // files come in sorted order with ids rising by one.
        int next = 0;
        std::vector<int> moreSizes;
        int direct = 0;
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            // A submenu is flattened into its entries and a direct entry stands alone, so one loop
            // checks both. As the submenus come first they hold the first files: with 60, files 00
            // to 24 and 25 to 34 are in submenus and 35 to 59 are direct.
            std::vector<const wxMenuItem*> entries;
            if (item->GetSubMenu()) {
                EXPECT_EQ(item->GetItemLabel(), "MORE");
                EXPECT_EQ(direct, 0) << "more submenus come first";
                for (const wxMenuItem* sub : item->GetSubMenu()->GetMenuItems()) entries.push_back(sub);
                moreSizes.push_back(static_cast<int>(entries.size()));
            } else {
                entries.push_back(item);
                ++direct;
            }
            for (const wxMenuItem* e : entries) {
                char label[8];
                std::snprintf(label, sizeof label, "%02d", next);
                EXPECT_EQ(std::string(e->GetItemLabel().utf8_str()), label);
                // The ids run on across the submenus without a gap. SelectFileInMenu is given just
                // an id and the first id of the list, so the difference has to be the index of the
                // file.
                EXPECT_EQ(e->GetId(), Cmd::LAYOUT_FIRST + next);
                EXPECT_TRUE(e->IsCheckable());
                // The choice was passed as "05.ZVL". In the case of 60 files it lies inside the
                // first submenu, in the other non-empty cases among the direct entries, so both
                // places are checked.
                EXPECT_EQ(e->IsChecked(), next == 5) << "the current choice, case ignored";
                ++next;
            }
        }
        EXPECT_EQ(next, c.files);
        EXPECT_EQ(moreSizes, c.moreSizes);
        EXPECT_EQ(direct, std::min(c.files, 25));
        core->link.AppendMenuToBar(3, "LAYOUT");
    }
}

TEST_F(MenusTest, PicturesWithOneLabelKeepTheInsertionOrder) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> order;
    };
    // Labels sort without regard to case, so alps comes before Fuji and A before b. Two files with
    // one label do not have a fixed order: alone, Fuji.jpg comes first, but with alps.png in the
    // folder Fuji.png does. The last case leaves out a hidden file and a text file and accepts an
    // upper-case extension.
    const Case cases[] = {
        {{"Fuji.png", "Fuji.jpg"}, {"Fuji.jpg", "Fuji.png"}},
        {{"Fuji.png", "Fuji.jpg", "alps.png"}, {"alps.png", "Fuji.png", "Fuji.jpg"}},
        {{"b.gif", "A.tga", "c.bmp"}, {"A.tga", "b.gif", "c.bmp"}},
        {{".hidden.png", "x.PNG", "notes.txt"}, {"x.PNG"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(app / "Backgrounds");
        for (const std::string& f : c.files) WriteFile(app / "Backgrounds" / f, "x");
        FileList list;
        // Slot -1 stands for no menu: only the list is wanted here, and no menu was made for it.
        core->ListFilesInMenu(ZorvekFiles::kImageFilter, (app / "Backgrounds").string(), "", -1, 0, list);
        std::vector<std::string> names;
        for (const FileEntry& e : list) names.push_back(e.name);
        EXPECT_EQ(names, c.order);
    }
    FileList list;
    for (const char* name : {"Fuji.jpg", "Fuji.png"}) list.Insert(name);
    EXPECT_EQ(list[0].label, "Fuji");
    EXPECT_EQ(list[1].label, "Fuji");
    // The label ends before the last dot, so a.b.c keeps a.b. A dot at the very start does not
    // begin an extension, and a name without a dot stays whole.
    EXPECT_EQ(FileEntry::LabelOf(".zorvek"), ".zorvek");
    EXPECT_EQ(FileEntry::LabelOf("a.b.c"), "a.b");
    EXPECT_EQ(FileEntry::LabelOf("README"), "README");
}

TEST_F(MenusTest, ChoosingNoneAndFilesMovesTheCheckMark) {
    core->SetSoundPlayer(std::make_unique<RecordingSound>(true, true));
    core->BuildMenus();
    wxMenuBar* bar = core->link.MainBar();
    // Unlike the lambda of the first test this one does not allow for a missing entry, so it may
    // be asked about ids of this bar only.
    auto checked = [bar](int id) { return bar->FindItem(id)->IsChecked(); };

    // A file entry of sound 1, as the command does it.
    std::string& sound1 = core->board.selectSound;
    core->link.Check(Cmd::SOUND1_NONE, false);
    // The id lies one past the first, so the call takes file 1 of the sorted list, stores its name
    // through the reference and moves the mark. NONE is outside the range of files, so the caller
    // unchecks it beforehand.
    EXPECT_TRUE(core->SelectFileInMenu(Cmd::SOUND1_FIRST + 1, sound1, Cmd::SOUND1_FIRST, core->sound1Files));
    EXPECT_EQ(sound1, "b.wav");
    EXPECT_FALSE(checked(Cmd::SOUND1_FIRST));
    EXPECT_TRUE(checked(Cmd::SOUND1_FIRST + 1));

    // NONE: the choice is emptied, NONE checked, no file entry checked.
    core->link.Check(Cmd::SOUND1_NONE, false);
    sound1.clear();
    core->link.Check(Cmd::SOUND1_NONE, true);
    // NONE is no file of the list, so the result is false, yet the call is still needed: it
    // removes the mark that b.wav had until now.
    EXPECT_FALSE(core->SelectFileInMenu(Cmd::SOUND1_NONE, sound1, Cmd::SOUND1_FIRST, core->sound1Files));
    EXPECT_EQ(sound1, "");
    EXPECT_TRUE(checked(Cmd::SOUND1_NONE));
    EXPECT_FALSE(checked(Cmd::SOUND1_FIRST));
    EXPECT_FALSE(checked(Cmd::SOUND1_FIRST + 1));

    // By name, case ignored: only that entry is checked.
    EXPECT_TRUE(core->CheckFileInMenu("DEUTSCH.txt", Cmd::LANGUAGE_FIRST, core->languageFiles));
    EXPECT_TRUE(checked(Cmd::LANGUAGE_FIRST));
    EXPECT_FALSE(checked(Cmd::LANGUAGE_FIRST + 1));
    // A name that is not in the list gives false and also takes the mark off Deutsch, which leaves
    // the whole list unchecked.
    EXPECT_FALSE(core->CheckFileInMenu("Gone.txt", Cmd::LANGUAGE_FIRST, core->languageFiles));
    EXPECT_FALSE(checked(Cmd::LANGUAGE_FIRST));

    core->showChrono = false;
    core->board.EasyMode = false;
    core->shadows = true;
    core->UpdateMenuChecks();
    EXPECT_FALSE(checked(Cmd::SHOW_CHRONO));
    EXPECT_FALSE(checked(Cmd::EASYMODE));
    EXPECT_TRUE(checked(Cmd::SHADOWS));
}

TEST_F(MenusTest, RebuildRetiresTheOldBars) {
    core->BuildMenus();
    wxMenuBar* first = core->link.MainBar();
    core->MenuTexts[Menu::GAME] = "Spiel";
    core->BuildMenus();
    // Only the addresses are compared; the old bar must not be used after a rebuild.
    EXPECT_NE(core->link.MainBar(), first);
    EXPECT_EQ(frame->GetMenuBar(), core->link.MainBar());
    EXPECT_EQ(Titles()[0], "Spiel");
    // In the editor the frame shows the editor bar; shutdown then destroys
    // the main bars and leaves the attached one to the frame.
    core->AttachEditorBar();
    // Set after the editor bar is attached. It tells the rebuild below to leave the frame's bar
    // alone.
    core->editorMode = true;
    EXPECT_EQ(frame->GetMenuBar(), core->link.EditorBar());
    // A rebuild while the editor shows leaves its bar; the next opening
    // makes it again in the new texts.
    wxMenuBar* editorBar = core->link.EditorBar();
    core->MenuTexts[Menu::EDIT_LAYOUT] = "Bearbeiten";
    core->BuildMenus();
    EXPECT_EQ(core->link.EditorBar(), editorBar);
    core->AttachEditorBar();
    EXPECT_NE(core->link.EditorBar(), editorBar);
    EXPECT_EQ(frame->GetMenuBar(), core->link.EditorBar());
    EXPECT_EQ(std::string(core->link.EditorBar()->GetMenuLabel(0).utf8_str()), "Bearbeiten");
    // TearDown calls Shutdown once more after this, so a second call has to be harmless.
    core->Shutdown();
    EXPECT_FALSE(core->link.HasFrame());
    EXPECT_NE(frame->GetMenuBar(), nullptr);
}

// At start-up the files of the lists come once the window shows: the bar
// first has every menu but no file, and then exactly what a bar built at
// once has, "more" submenus and check marks included. A rebuild in between
// lists them at once and leaves nothing for later.
TEST_F(MenusTest, FileListsLeftForLaterEndAsABarBuiltAtOnce) {
    // Thirty files are more than the 25 shown directly, so the lists that come later must make a
    // "more" submenu as well.
    Layouts(30);
    // Asks the link for the bar on each call, so it can be used again after a rebuild.
    auto whole = [this] {
        std::vector<std::string> lines;
        wxMenuBar* bar = core->link.MainBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
            lines.push_back(std::string(bar->GetMenuLabel(i).utf8_str()));
            for (const std::string& line : Describe(bar->GetMenu(i))) lines.push_back("  " + line);
        }
        return lines;
    };
    core->BuildMenus();
    const std::vector<std::string> atOnce = whole();

    core->listFilesLater = true;
    core->BuildMenus();
    EXPECT_FALSE(core->listFilesLater) << "only the next build lists later";
    const std::vector<std::string> before = whole();
    // At least 31 lines must be missing: the 30 layouts and one more, such as the line of their
    // "more" submenu or a file of another list.
    EXPECT_LT(before.size() + 30, atOnce.size());
    EXPECT_EQ(core->layoutFiles.Size(), 0u);
    for (const std::string& line : before)
        EXPECT_EQ(line.find(std::to_string(Cmd::LAYOUT_FIRST)), std::string::npos) << line;
    core->ListFilesNow();
    EXPECT_EQ(whole(), atOnce);
    core->ListFilesNow();
    EXPECT_EQ(whole(), atOnce) << "listed twice";

    // The first build leaves its lists for later and the second fills them at once. If the second
    // did not also cancel what was pending, ListFilesNow would add every file again and the list
    // would hold 60.
    core->listFilesLater = true;
    core->BuildMenus();
    core->BuildMenus();
    core->ListFilesNow();
    EXPECT_EQ(whole(), atOnce);
    EXPECT_EQ(core->layoutFiles.Size(), 30u);
}

TEST_F(MenusTest, WithoutAFrameNothingIsBuilt) {
    // The frame still exists and TearDown deletes it; only the link no longer knows it.
    core->link.SetFrame(nullptr);
    Layouts(3);
    core->BuildMenus();
    EXPECT_EQ(core->link.MainBar(), nullptr);
    EXPECT_EQ(core->link.EditorBar(), nullptr);
    EXPECT_EQ(core->layoutFiles.Size(), 3u) << "the lists are still filled";
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
}

}  // namespace
