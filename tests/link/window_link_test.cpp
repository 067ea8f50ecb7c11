/*
 * Drives a WindowLink first with no frame attached, then against a real wxFrame, and checks what
 * reaches the frame, the menu bars, the dialogs and the disk. Tests that need a window call
 * AddFrame, which also records the frame's menu events in a list the command test compares. Dialog
 * answers are set up in advance, through a MessageHook or PresetFileChoice, before the call that
 * asks for them. TearDown undoes the link, the frame and the temporary folder in that order.
 */
#include <wx/frame.h>
#include <wx/menu.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "link/window_link.h"
#include "test_files.h"
#include "message_hook.h"

namespace {

class WindowLinkTest : public ::testing::Test {
protected:
    // The link is shut down while the frame still exists, and the frame is deleted after it. Tests
    // that never called AddFrame delete a null pointer, which does nothing, and an empty root
    // means TempFolder was not used.
    void TearDown() override {
        link.Shutdown(false);
        delete frame;
        if (!root.empty()) std::filesystem::remove_all(root);
    }
    // The handler is bound on the frame itself, so it also catches ids that have no menu item.
    void AddFrame() {
        frame = new wxFrame(nullptr, wxID_ANY, "link", wxDefaultPosition, wxSize(400, 300));
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { events.push_back({e.GetId(), e.IsChecked()}); });
        link.SetFrame(frame);
    }
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array, not a string
    // literal. Storing the result in root is what makes TearDown remove the folder.
    std::filesystem::path TempFolder() {
        char pattern[] = "/tmp/zorvek-link-XXXXXX";
        root = mkdtemp(pattern);
        return root;
    }

    WindowLink link;
    wxFrame* frame = nullptr;
    std::filesystem::path root;
    // Command id and checked state of each menu event, in order of arrival.
    std::vector<std::pair<int, bool>> events;
};

// The size set here is kept by the link itself: Size() gives 640 x 480 while the client size,
// which needs a frame, is 0 x 0.
TEST_F(WindowLinkTest, WithoutAFrameNothingHappens) {
    link.SetWidth(640);
    link.SetHeight(480);
    link.SetTitle("t");
    link.SetStatusText("s");
    link.RefreshFrame(true);
    link.UpdateFrame();
    link.MaximizeFrame();
    link.TakeFrameSize();
    link.CreateCursor(1, wxCURSOR_ARROWWAIT);
    link.SetCursor(1);
    link.ProcessCommand(30007);
    link.NewMainBar();
    link.NewMenu(0);
    link.AppendItem(0, 1, "x", true);
    link.Check(1, true);
    link.AttachMainBar();
    EXPECT_FALSE(link.HasFrame());
    EXPECT_EQ(link.MainBar(), nullptr);
    EXPECT_EQ(link.MenuSlot(0), nullptr);
    EXPECT_EQ(link.FrameClientSize(), wxSize(0, 0));
    EXPECT_EQ(link.Size(), std::make_pair(640, 480));
}

TEST_F(WindowLinkTest, FrameOperations) {
    AddFrame();
    link.SetTitle("Zorvek - Default.zvl");
    EXPECT_EQ(frame->GetTitle(), "Zorvek - Default.zvl");
    link.SetStatusText("no status bar yet");  // must not trip the toolkit
    frame->CreateStatusBar(1);
    link.SetStatusText("144 Tiles");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "144 Tiles");
    link.TakeFrameSize();
    EXPECT_EQ(link.Size(), std::make_pair(frame->GetSize().x, frame->GetSize().y));
    // Slot 0 gets the arrow and the others the busy cursor. The loop ends on busy slots, so the
    // frame shows a busy cursor before slot 0 is chosen again below.
    for (int k : {0, 1, 2, -1}) {
        link.CreateCursor(k, k == 0 ? wxCURSOR_ARROW : wxCURSOR_ARROWWAIT);
        link.SetCursor(k);
    }
    EXPECT_TRUE(frame->GetCursor().IsOk());
    // The arrow comes back after the busy cursor.
    const wxCursor busy = frame->GetCursor();
    link.SetCursor(0);
    EXPECT_TRUE(frame->GetCursor().IsOk());
    // IsSameAs compares the shared cursor data, not the shape; the copy in busy shares its data
    // with the cursor the frame had.
    EXPECT_FALSE(frame->GetCursor().IsSameAs(busy));
}

TEST_F(WindowLinkTest, CommandsActAsMenuChoices) {
    AddFrame();
    link.NewMainBar();
    link.NewMenu(0);
    link.AppendItem(0, 30010, "Shadows", true);
    link.AppendMenuToBar(0, "Options");
    link.AttachMainBar();
    link.ProcessCommand(30010);  // a check entry toggles, then its command runs
    link.ProcessCommand(30010);
    link.ProcessCommand(30007);  // not in the shown bar: still reaches the frame
    // The entry starts unchecked, so two commands give true, then false. 30007 has no entry to
    // toggle and arrives unchecked.
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{30010, true}, {30010, false}, {30007, false}}));

    link.Check(30010, true);
    EXPECT_TRUE(link.MainBar()->IsChecked(30010));
    link.Check(12345, true);  // unknown ids are ignored
    link.NewEditorBar();
    link.NewEditorMenu();
    link.AppendEditorItem(30015, "Save");
    link.AppendEditorMenuToBar("Edit");
    link.EnableInEditorBar(30015, false);
    EXPECT_FALSE(link.EditorBar()->IsEnabled(30015));
    link.EnableInEditorBar(12345, false);
}

TEST_F(WindowLinkTest, MessageBoxAnswers) {
    AddFrame();
    MessageHook hook(wxID_YES);
    EXPECT_EQ(link.MessageBox("Shuffle?", "Zorvek 4.1d 2D", wxYES_NO | wxICON_INFORMATION), wxID_YES);
    ASSERT_EQ(hook.boxes.size(), 1u);
    EXPECT_EQ(hook.boxes[0].text, "Shuffle?");
    EXPECT_EQ(hook.boxes[0].caption, "Zorvek 4.1d 2D");
    EXPECT_EQ(hook.boxes[0].style, wxYES_NO | wxICON_INFORMATION);
    // Detaching leaves the frame alive for TearDown. The hook still answers wxID_YES to a box that
    // has just an OK button, so the answer is passed on as it comes.
    link.SetFrame(nullptr);
    EXPECT_EQ(link.MessageBox("without parent", "c", wxOK | wxICON_ERROR), wxID_YES);
}

TEST_F(WindowLinkTest, FileChoiceGivesTheFullPath) {
    EXPECT_EQ(WindowLink::Wildcard("Layouts", "*.zvl"), "Layouts (*.zvl)|*.zvl");
    std::string result = "old.zvv";
    // No value stands for a cancelled dialog: ChooseFile returns false and leaves the earlier
    // result alone.
    link.PresetFileChoice(std::nullopt);
    EXPECT_FALSE(link.ChooseFile("/tmp", result, "*.zvv", "Saved games", WindowLink::FileMode::Open, "t"));
    EXPECT_EQ(result, "old.zvv");
    link.PresetFileChoice("/home/someone/elsewhere/Turtle.zvl");
    EXPECT_TRUE(link.ChooseFile("/tmp", result, "*.zvl", "Layouts", WindowLink::FileMode::Save, "t"));
    EXPECT_EQ(result, "/home/someone/elsewhere/Turtle.zvl");
}

TEST_F(WindowLinkTest, AddingAFileByCopy) {
    const auto base = TempFolder();
    const auto dest = base / "Sounds";
    WriteFile(base / "pick/New.wav", "new sound");
    WriteFile(base / "pick/Old.wav", "replacement");
    WriteFile(dest / "Old.wav", "original");
    // A folder whose name matches *.wav, so its name alone cannot rule it out.
    std::filesystem::create_directories(base / "pick/Folder.wav");
    struct Case {
        std::optional<std::string> chosen;
        // The expected return value tells whether a file was chosen, not whether it was copied:
        // Old.wav gives true although the file already there stays.
        bool confirmed;
    };
    const Case cases[] = {
        {(base / "pick/New.wav").string(), true},      // copied
        {(base / "pick/Old.wav").string(), true},      // a file of that name is there: kept
        {(base / "pick/Missing.wav").string(), true},  // unreadable: nothing appears
        {(base / "pick/Folder.wav").string(), true},   // not a file
        {(base / "pick/..").string(), true},           // would leave the folder
        {std::nullopt, false},                         // cancelled
    };
    for (const Case& c : cases) {
        link.PresetFileChoice(c.chosen);
        EXPECT_EQ(link.AddFileByCopy("*.wav", "Sounds", dest.string(), "t"), c.confirmed);
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dest)) names.push_back(e.path().filename().string());
    // directory_iterator gives entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"New.wav", "Old.wav"})) << "no temporary file is left behind";
    EXPECT_EQ(ReadFile(dest / "New.wav"), "new sound");
    EXPECT_EQ(ReadFile(dest / "Old.wav"), "original");
}

}  // namespace
