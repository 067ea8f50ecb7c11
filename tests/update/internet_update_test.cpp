// The whole update over a window of its own: check, choice, downloads and
// the closing message, against servers on 127.0.0.1. Dialogs are answered
// by a hook; the progress window is real.

#include <gtest/gtest.h>

#include <chrono>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choicdlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "core_fixture.h"
#include "test_server.h"
#include "update/busy_check_dlg.h"
#include "update/download_progress_dlg.h"
#include "update/http_transfer.h"
#include "update/internet_update.h"
#include "update/sha256.h"

namespace {

// Stands in for the user at modal dialogs: wxWidgets calls Enter before such a dialog is shown,
// and a result other than wxID_NONE becomes the dialog's answer without a window appearing. What
// the dialogs would have shown is collected in the public fields for the tests to compare.
class UpdateDialogs : public wxModalDialogHook {
public:
    UpdateDialogs() { Register(); }
    ~UpdateDialogs() override { Unregister(); }

    // Keep presses OK on the boxes as the update ticked them, None and All press OK after clearing
    // or ticking every box, and Cancel dismisses the list of files.
    enum class Choice { Keep, None, All, Cancel };
    Choice choice = Choice::Keep;
    // The check's window is shown and its Cancel pressed after this many
    // milliseconds; 0 lets it run to its end unseen.
    int cancelCheckAfter = 0;

    // These lists grow with each dialog and are not cleared here, so a test that runs the update
    // several times has to clear messages between the runs.
    std::vector<std::string> messages;  // texts in order
    std::vector<std::string> labels;
    std::vector<int> preselected;
    int choiceWidth = 0;
    std::string choiceCaption;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(std::string(box->GetMessage().utf8_str()));
            return wxID_OK;
        }
        if (auto* busy = dynamic_cast<BusyCheckDlg*>(dialog)) {
            // Answering at once skips the modal window, so the outcome of the check decides the
            // rest of the run.
            if (cancelCheckAfter == 0) return wxID_OK;
            // Shown for real; its Cancel pressed a little later.
            auto* timer = new wxTimer();
            // The timer lives on the heap because Enter returns long before it fires; the modal
            // loop of the busy window then delivers the event. The click carries the real Cancel
            // button as its object, as a press by hand would.
            timer->Bind(wxEVT_TIMER, [busy, timer](wxTimerEvent&) {
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                click.SetEventObject(busy->FindWindow(wxID_CANCEL));
                busy->GetEventHandler()->ProcessEvent(click);
                timer->Stop();
                // Deleting the timer here directly would destroy the handler that is still
                // running, so the deletion waits for a later turn of the event loop.
                wxTheApp->CallAfter([timer] { delete timer; });
            });
            timer->StartOnce(cancelCheckAfter);
            // wxID_NONE tells wxWidgets to go on and show the dialog, which the timer above needs
            // in order to find it open.
            return wxID_NONE;
        }
        if (auto* multi = dynamic_cast<wxMultiChoiceDialog*>(dialog)) {
            choiceCaption = std::string(multi->GetTitle().utf8_str());
            choiceWidth = multi->GetSize().x;
            for (wxWindow* child : multi->GetChildren())
                if (auto* list = dynamic_cast<wxCheckListBox*>(child))
                    for (unsigned i = 0; i < list->GetCount(); ++i) {
                        labels.push_back(std::string(list->GetString(i).utf8_str()));
                        // The ticks are read before the selection is changed further down, so
                        // preselected holds the update's own proposal and not the answer given
                        // here.
                        if (list->IsChecked(i)) preselected.push_back(int(i));
                    }
            if (choice == Choice::Cancel) return wxID_CANCEL;
            wxArrayInt chosen;
            if (choice == Choice::All)
                for (std::size_t i = 0; i < labels.size(); ++i) chosen.Add(int(i));
            // For None the array is still empty, and setting an empty selection unticks every row.
            // Keep skips the call and leaves the proposal in place.
            if (choice != Choice::Keep) multi->SetSelections(chosen);
            // What pressing OK does before the dialog ends.
            multi->TransferDataFromWindow();
            return wxID_OK;
        }
        // A dialog of another kind is cancelled at once, so it cannot stop the test run waiting
        // for a person.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

std::string Digest(const std::string& bytes) {
    Sha256 sha;
    sha.Add(bytes.data(), bytes.size());
    return sha.HexDigest();
}

// One file element of the reply. The order of the members matters, since tests fill them by
// position; an empty site or sha256 means the attribute is left out altogether.
struct Offered {
    std::string site, from, to, copyright, sha256;
};

// Builds the XML by plain joining without escaping, so the texts must not contain markup
// characters such as & or <. An empty version drops the attribute instead of writing version="",
// which lets a test offer a reply that names no version.
std::string Reply(const std::vector<Offered>& files, const std::string& version = "4.1d",
                  const std::string& root = "zorvek-update") {
    std::string xml = "<?xml version=\"1.0\"?>\n<" + root + (version.empty() ? "" : " version=\"" + version + "\"") + ">\n";
    for (const Offered& f : files) {
        xml += " <file" + (f.sha256.empty() ? std::string() : " sha256=\"" + f.sha256 + "\"") + "><from" +
               (f.site.empty() ? std::string() : " site=\"" + f.site + "\"") + ">" + f.from + "</from><to>" + f.to +
               "</to><copyright>" + f.copyright + "</copyright></file>\n";
    }
    return xml + "</" + root + ">\n";
}

}  // namespace

// Gives each test its own server, game folders and parent window. A test writes a reply with
// Offer, sets how the dialogs are answered, calls Run, then compares the recorded messages and the
// files on disk.
class InternetUpdateTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        const char* source = getenv("ZORVEK_SOURCE_DIR");
        ASSERT_NE(nullptr, source);
        // The language file has to be in place before LoadLanguage below, because the tests
        // compare messages and labels with the texts loaded from it.
        std::filesystem::copy_file(std::filesystem::path(source) / "data/Language/English.txt",
                                   app / "Language/English.txt");
        core->languageFile = "English.txt";
        ASSERT_TRUE(core->LoadLanguage());
        // This equals the default version in Offer, so a test that doesn't name a version gets no
        // message about a newer one.
        core->version = "4.1d";
        ASSERT_TRUE(server.Running());
        // Points the update at the test server. TearDown removes the variable again, so that it
        // does not reach tests that run later in the same process.
        setenv("ZORVEK_UPDATE_URL", (server.Base() + "/update/zorvek.php").c_str(), 1);
        frame = new wxFrame(nullptr, wxID_ANY, "game");
        frame->Show();
    }
    void TearDown() override {
        unsetenv("ZORVEK_UPDATE_URL");
        frame->Destroy();
        CoreFixture::TearDown();
    }
    void Offer(const std::vector<Offered>& files, const std::string& version = "4.1d",
               const std::string& root = "zorvek-update") {
        // The reply is an ordinary file in the served folder, so calling Offer again before
        // another Run replaces what the server hands out.
        WriteBytes(site.Path() / "update/zorvek.php", Reply(files, version, root));
    }
    // Serves bytes at files/<name> and offers them for target.
    Offered Served(const std::string& name, const std::string& bytes, const std::string& target) {
        WriteBytes(site.Path() / "files" / name, bytes);
        // The empty site makes the file come from the host of the update address, and the digest
        // matches the bytes. Tests that need another site or a wrong digest change the returned
        // value before offering it.
        return {"", "files/" + name, target, "Zorvek team", Digest(bytes)};
    }
    bool Run() { return RunInternetUpdate(frame, *core); }
    // In Label(Label::DOWNFINISH) the outer name is this method, while the one before the :: is
    // the scope of the keys, because C++ ignores functions when it looks up a name in front of ::.
    std::string Label(int key) const { return core->LabelTexts[key]; }

    // Must stay declared before server, whose initializer uses its path. Members are destroyed in
    // reverse, so the server is stopped before its folder is removed.
    TempFolder site;
    TestServer server{site.Path()};
    wxFrame* frame = nullptr;
    UpdateDialogs dialogs;
};

TEST_F(InternetUpdateTest, OfferListsEveryFilePreselectsAbsentOnesAndMarksRefusedTargets) {
    // Placed in the app folder, not the user folder: a file found there already counts as present,
    // so its row is listed but not ticked.
    WriteFile(app / "Backgrounds/Sea.jpg", "present");
    std::vector<Offered> files = {Served("Tower.zvl", "layout", "Layouts/Tower.zvl"),
                                  Served("Ink.png", "tiles", "Tilesets/Ink.png"),
                                  Served("Sea.jpg", "sea", "Backgrounds/Sea.jpg")};
    for (const char* hostile : {"../x.zvl", "/etc/x", "Layouts/../../x", "Tilesets/.hidden.png", "Unknown/x.png"})
        files.push_back(Served("x", "x", hostile));
    Offer(files);
    dialogs.choice = UpdateDialogs::Choice::Cancel;
    EXPECT_FALSE(Run());
    // Three ordinary files and five refused targets make eight rows; a refused file is shown with
    // a mark, not hidden. The assertion also guards the indexing below.
    ASSERT_EQ(8u, dialogs.labels.size());
    EXPECT_EQ("Layouts/Tower.zvl (Zorvek team)", dialogs.labels[0]);
    // Rows 0 and 1 are absent from the disk. Row 2 is present and rows 3 to 7 are refused, so none
    // of those is ticked.
    EXPECT_EQ((std::vector<int>{0, 1}), dialogs.preselected);
    for (std::size_t i = 3; i < 8; ++i)
        EXPECT_EQ(files[i].to + " (Zorvek team) " + core->ExtraTexts[Extra::DOWNREFUSED], dialogs.labels[i]);
    EXPECT_EQ(500, dialogs.choiceWidth);
    EXPECT_EQ(core->title, dialogs.choiceCaption);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(InternetUpdateTest, ChosenFilesArriveWholeAndTheUpdateReportsIt) {
    // An older copy in the user folder shows that a chosen file replaces what is there.
    WriteFile(user / "Layouts/Tower.zvl", "old layout");
    Offer({Served("Tower.zvl", "new layout", "Layouts/Tower.zvl"), Served("Ink.png", "tiles", "Tilesets/Ink.png"),
           Served("Gong.wav", std::string(10240, 'g'), "Sounds/Gong.wav")});
    dialogs.choice = UpdateDialogs::Choice::All;
    EXPECT_TRUE(Run());
    EXPECT_EQ((std::vector<std::string>{Label(Label::DOWNFINISH)}), dialogs.messages);
    EXPECT_EQ("new layout", ReadFile(user / "Layouts/Tower.zvl"));
    EXPECT_EQ("tiles", ReadFile(user / "Tilesets/Ink.png"));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two texts of 10240 characters.
    EXPECT_TRUE(std::string(10240, 'g') == ReadFile(user / "Sounds/Gong.wav"));
}

TEST_F(InternetUpdateTest, RefusedAndBrokenFilesFailWithoutLeavingAByteAnywhere) {
    WriteFile(user / "Layouts/Tower.zvl", "old layout");
    // Taken after the old layout is written, so the comparison at the end catches leftovers such
    // as partial or temporary files. It holds names only, which is why the content of Tower.zvl is
    // checked separately.
    const std::vector<std::string> before = FilesBelow(root);
    std::vector<Offered> files = {Served("Tower.zvl", "new layout", "Layouts/Tower.zvl")};
    // The download itself succeeds here, and only the comparison of digests can reject it.
    files[0].sha256 = Digest("something else");
    Offered cut = Served("Cut.zvl", std::string(5000, 'c'), "Layouts/Cut.zvl");
    // Only the address changes. The digest still describes all 5000 bytes, so a shorter body could
    // not match it.
    cut.from = "cut/files/Cut.zvl";
    files.push_back(cut);
    for (const char* hostile : {"../x.zvl", "/etc/x", "Layouts/../../x", "Tilesets/.hidden.png", "Unknown/x.png"})
        files.push_back(Served("x.zvl", "x", hostile));
    Offer(files);
    dialogs.choice = UpdateDialogs::Choice::All;
    EXPECT_FALSE(Run());
    // Seven files fail, yet a single closing message is expected for the whole update.
    EXPECT_EQ((std::vector<std::string>{Label(Label::DOWNERROR1)}), dialogs.messages);
    EXPECT_EQ(before, FilesBelow(root));
    EXPECT_EQ("old layout", ReadFile(user / "Layouts/Tower.zvl"));
    // Only the two good-looking targets were asked for.
    EXPECT_EQ(3u, server.Requests().size());
}

TEST_F(InternetUpdateTest, OneUnreachableSiteFailsTheUpdateButTheOtherFileArrives) {
    Offered unreachable = Served("Ink.png", "tiles", "Tilesets/Ink.png");
    // Nothing is expected to listen on port 1, so the connection fails at once. This file comes
    // first in the list, which shows that the update carries on after a failure.
    unreachable.site = "127.0.0.1:1";
    Offered fromMirror = Served("Tower.zvl", "layout", "Layouts/Tower.zvl");
    fromMirror.site = server.Site();  // a site given explicitly is fetched with the update's scheme
    Offer({unreachable, fromMirror});
    // The choice stays at Keep; both targets are absent and so preselected, which means both are
    // attempted.
    EXPECT_FALSE(Run());
    EXPECT_EQ((std::vector<std::string>{Label(Label::DOWNERROR1)}), dialogs.messages);
    EXPECT_EQ("layout", ReadFile(user / "Layouts/Tower.zvl"));
    EXPECT_FALSE(std::filesystem::exists(user / "Tilesets/Ink.png"));
}

TEST_F(InternetUpdateTest, CheckOutcomesAndTheirMessages) {
    // Nothing is served under this address. That does no harm, because the list is cancelled in
    // every case and no download begins.
    const Offered file{"", "files/a.zvl", "Layouts/a.zvl", "us", ""};
    // Messages are listed in the order they must appear. Version 4.2 without files gives
    // NEWVERSION first and DOWNERROR2 after it, while 4.1D equals the game's 4.1d when case is
    // ignored and so gives none.
    const struct {
        const char* name;
        std::vector<Offered> files;
        std::string version, root;
        std::vector<int> messages;
    } cases[] = {
        {"root differing in case", {file}, "4.1d", "Zorvek-update", {Label::DOWNERROR3}},
        {"no files", {}, "4.1d", "zorvek-update", {Label::DOWNERROR2}},
        {"newer version, no files", {}, "4.2", "zorvek-update", {Label::NEWVERSION, Label::DOWNERROR2}},
        {"no version", {}, "", "zorvek-update", {Label::DOWNERROR2}},
        {"newer version with files", {file}, "4.1e", "zorvek-update", {Label::NEWVERSION}},
        {"same version in capitals", {file}, "4.1D", "zorvek-update", {}},
    };
    dialogs.choice = UpdateDialogs::Choice::Cancel;
    for (const auto& c : cases) {
        dialogs.messages.clear();
        Offer(c.files, c.version, c.root);
        EXPECT_FALSE(Run()) << c.name;
        std::vector<std::string> expected;
        for (int key : c.messages) expected.push_back(Label(key));
        EXPECT_EQ(expected, dialogs.messages) << c.name;
    }
    dialogs.messages.clear();
    setenv("ZORVEK_UPDATE_URL", "http://127.0.0.1:1/update/zorvek.php", 1);
    EXPECT_FALSE(Run());
    // A server that can't be reached ends in the same message as a reply with the wrong root
    // element.
    EXPECT_EQ((std::vector<std::string>{Label(Label::DOWNERROR3)}), dialogs.messages);
}

TEST_F(InternetUpdateTest, CancelOnTheBusyWindowEndsACheckTheServerNeverAnswers) {
    setenv("ZORVEK_UPDATE_URL", (server.Base() + "/hang").c_str(), 1);
    dialogs.cancelCheckAfter = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Run());
    // The click comes after 300 ms, so ending within 5 seconds leaves room for a slow machine
    // while still showing that the check did not sit waiting for the server.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // A check the user cancelled ends silently, without an error message.
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(InternetUpdateTest, CancelDuringADownloadLeavesNothing) {
    // With the choice left at Keep both absent files are taken, the slow one first, so Cancel also
    // has to prevent the second download.
    Offer({{"", "slow", "Layouts/Slow.zvl", "us", ""}, Served("Tower.zvl", "layout", "Layouts/Tower.zvl")});
    const std::vector<std::string> before = FilesBelow(root);
    // Presses Cancel on the progress window once the first file is under way.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        // The hook only meets modal dialogs, so the progress window is looked up among the open
        // top-level windows. The timer event arrives while Run is still working.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* progress = dynamic_cast<DownloadProgressDialog*>(w)) {
                ScreenshotIfAsked("update-progress");
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                click.SetEventObject(progress->FindWindow(wxID_CANCEL));
                progress->GetEventHandler()->ProcessEvent(click);
            }
    });
    timer.StartOnce(1500);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Run());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(dialogs.messages.empty());
    // Neither a part of Slow.zvl nor a complete Tower.zvl may remain.
    EXPECT_EQ(before, FilesBelow(root));
}

TEST_F(InternetUpdateTest, HttpsIsRefusedUnlessItsCertificateIsTrusted) {
    std::string cert, key;
    ASSERT_TRUE(MakeCertificate(site.Path(), cert, key));
    // Serves the same folder as the fixture's own server, so Offer and Served work unchanged; only
    // the address set below leads to this one.
    TestServer secure(site.Path(), cert, key);
    ASSERT_TRUE(secure.Running());
    setenv("ZORVEK_UPDATE_URL", (secure.Base() + "/update/zorvek.php").c_str(), 1);
    Offer({Served("Tower.zvl", "layout", "Layouts/Tower.zvl")});
    dialogs.choice = UpdateDialogs::Choice::All;
    EXPECT_FALSE(Run());
    // The untrusted certificate stops the check itself, so no list of files is offered and the
    // message is that of a failed check.
    EXPECT_EQ((std::vector<std::string>{Label(Label::DOWNERROR3)}), dialogs.messages);

    dialogs.messages.clear();
    // The certificate is self-signed, so it serves as its own authority. The setting lasts beyond
    // this call and is changed back right after Run, before the results are compared.
    SetTrustedCaFile(cert);
    const bool done = Run();
    SetTrustedCaFile("");
    EXPECT_TRUE(done);
    EXPECT_EQ((std::vector<std::string>{Label(Label::DOWNFINISH)}), dialogs.messages);
    EXPECT_EQ("layout", ReadFile(user / "Layouts/Tower.zvl"));
}
