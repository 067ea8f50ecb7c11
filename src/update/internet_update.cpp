/*
 * Leads the player through an update in one blocking call, from the check to the closing message.
 * The reply arrives as flat texts and digests, GroupOfferedFiles turns them into files, and each
 * target is judged once, before the choice is shown. From then on a position in `offers`
 * identifies a file: labels, preselection and the player's choice share that numbering. FetchOne
 * takes the chosen files singly, and the progress dialog's counters decide which message ends the
 * run.
 */
#include "update/internet_update.h"

#include <algorithm>
#include <memory>

#include <wx/choicdlg.h>
#include <wx/msgdlg.h>

#include "base/paths.h"
#include "base/text_file.h"
#include "core/zorvek.h"
#include "dialogs/dialog_text.h"
#include "update/busy_check_dlg.h"
#include "update/download_progress_dlg.h"
#include "update/update_check.h"
#include "update/update_rules.h"

namespace {

constexpr std::int64_t kChunkSize = 1024;

int ShowUpdateMessage(wxWindow* parent, const Zorvek& game, int key, long style) {
    wxMessageDialog box(parent, LabelText(game, key), FromUtf8(game.title), style);
    return box.ShowModal();
}

// localPath is filled only when allowed is true, so allowed has to be tested before localPath is
// used.
struct Offer {
    OfferedFile file;
    bool allowed = false;  // the target names a file of a data folder
    std::string localPath;
};

// Fetches one file through the progress dialog; false when the player
// cancelled.
bool FetchOne(DownloadProgressDialog& dialog, const Zorvek& game, const Offer& offer) {
    dialog.label = LabelText(game, Label::DOWNLOADING) + FromUtf8(offer.file.targetPath) + "        ";
    dialog.Update(0, dialog.label + "\n");
    dialog.Fit();
    dialog.CentreOnParent();
    // Counting the refusal as a failure keeps filesDone below the number attempted, so the run
    // ends with DOWNERROR1, yet the files after it still get their turn.
    if (!offer.allowed) {
        // Refused before a byte is written.
        ++dialog.filesFailed;
        return !dialog.Cancelled();
    }
    auto* thread = new wxDownloadFile(&dialog, FromUtf8(OfferedFileUrl(UpdateUrl(), offer.file)),
                                      FromUtf8(offer.localPath), true, kChunkSize, FromUtf8(offer.file.sha256));
    // Wait returns only once the thread has ended, which the delete below needs. dialog.current is
    // set before Run and cleared before the delete, so it is not left pointing at a freed thread.
    if (thread->Create() == wxTHREAD_NO_ERROR) {
        dialog.current = thread;
        if (thread->Run() == wxTHREAD_NO_ERROR) thread->Wait();
        dialog.current = nullptr;
    }
    delete thread;
    return !dialog.Cancelled();
}

}  // namespace

std::string AddOnFolder(const Zorvek& game, const std::string& folder) { return game.PlayerFolder(folder); }

bool RunInternetUpdate(wxWindow* parent, Zorvek& game) {
    const wxString title = FromUtf8(game.title);

    // The check, on a worker while a small window offers Cancel.
    std::vector<std::string> texts, digests;
    std::string version;
    const std::string url = UpdateUrl(), platform = PlatformDescription();
    const std::string language = LanguageName(game.languageFile), userAgentTitle = game.title;
    bool cancelled = false, checked = false;
    {
        BusyCheckDlg busy(parent, title, FromUtf8(game.ExtraTexts[Extra::DOWNCHECKING]), LabelText(game, Label::CANCEL));
        // The worker fills texts, digests and version through references, so they are declared
        // outside this block and read only after Run.
        checked = busy.Run(
            [&](const std::atomic<bool>& cancel) {
                return CheckForUpdate(url, texts, digests, userAgentTitle, platform, language, version, &cancel);
            },
            cancelled);
    }
    // Tested before checked, because a cancelled check also returns false and would otherwise be
    // reported as DOWNERROR3.
    if (cancelled) return false;
    if (!checked) {
        ShowUpdateMessage(parent, game, Label::DOWNERROR3, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    if (IsVersionLower(game.version, version)) ShowUpdateMessage(parent, game, Label::NEWVERSION, wxOK | wxICON_INFORMATION);
    // Four texts describe one file, so fewer leave nothing to offer; past this point the list has
    // at least one entry.
    if (texts.size() < 4) {
        ShowUpdateMessage(parent, game, Label::DOWNERROR2, wxOK | wxICON_EXCLAMATION);
        return false;
    }

    // The choice: absent files preselected, refused targets marked.
    std::vector<Offer> offers;
    wxArrayString labels;
    wxArrayInt preselected;
    for (const OfferedFile& file : GroupOfferedFiles(texts, digests)) {
        Offer offer{file, false, ""};
        std::string folder, name;
        offer.allowed = SplitTargetPath(file.targetPath, folder, name);
        wxString label = FromUtf8(file.targetPath + " (" + file.copyright + ")");
        if (offer.allowed) {
            offer.localPath = AddOnFolder(game, folder) + name;
            // Present when either the game or the player has it.
            const std::string shipped = WithSlash(JoinPath(game.applicationFolder, folder));
            // The offer is appended further down, so the current size is the index it will get: 0
            // for the first, 2 for the third.
            if (!IsReadableFile(game.DataFile(shipped, name))) preselected.Add(int(offers.size()));
        } else {
            label += " " + FromUtf8(game.ExtraTexts[Extra::DOWNREFUSED]);
        }
        labels.Add(label);
        offers.push_back(offer);
    }
    wxMultiChoiceDialog choice(parent, LabelText(game, Label::DOWNSELECT), title, labels);
    if (!preselected.IsEmpty()) choice.SetSelections(preselected);
    // 500 pixels wide even when long labels asked for more: the list scrolls.
    choice.SetMinSize(wxSize(500, choice.GetMinSize().y));
    choice.SetSize(wxSize(500, choice.GetSize().y));
    choice.CentreOnScreen();
    if (choice.ShowModal() != wxID_OK) return false;
    wxArrayInt chosen = choice.GetSelections();
    if (chosen.IsEmpty()) return false;
    // Puts the downloads in list order. The indices are not negative, so the subtraction cannot
    // overflow.
    chosen.Sort([](int* a, int* b) { return *a - *b; });

    // The downloads, one after another.
    bool result = false;
    {
        DownloadProgressDialog progress(title, wxEmptyString, 100, parent,
                                        wxPD_APP_MODAL | wxPD_ELAPSED_TIME | wxPD_SMOOTH | wxPD_CAN_ABORT);
        int attempted = 0;
        for (int index : chosen) {
            const bool goOn = FetchOne(progress, game, offers[std::size_t(index)]);
            ++attempted;
            if (!goOn) break;
        }
        // Cancelling leaves result false even if some files arrived. Otherwise attempted equals
        // the number chosen: with three chosen and one refused, filesDone reaches 2 at most and
        // the run counts as failed.
        if (progress.Cancelled()) {
            // The player stopped it: nothing to report.
        } else if (progress.filesDone == attempted) {
            ShowUpdateMessage(parent, game, Label::DOWNFINISH, wxOK | wxICON_INFORMATION);
            result = true;
        } else {
            ShowUpdateMessage(parent, game, Label::DOWNERROR1, wxOK | wxICON_EXCLAMATION);
        }
    }
    return result;
}
