/*
 * Shows download events as text and gauge, and passes a press of Cancel to the running transfer.
 * The two paths are separate: events change the counts and the message, while a timer polls the
 * toolkit's cancel state. The owner supplies label and current.
 */
#include "update/download_progress_dlg.h"

#include <algorithm>

wxBEGIN_EVENT_TABLE(DownloadProgressDialog, wxProgressDialog)
    EVT_DOWNLOAD_NOTIFY(wxID_ANY, DownloadProgressDialog::OnDownloadNotify)
    EVT_TIMER(wxID_ANY, DownloadProgressDialog::OnCancelTimer)
wxEND_EVENT_TABLE()

DownloadProgressDialog::DownloadProgressDialog(const wxString& title, const wxString& message, int maximum,
                                               wxWindow* parent, int style)
    : wxProgressDialog(title, message, maximum, parent, style), cancelTimer_(this) {
    // The toolkit's dialog only notes the Cancel button; the running
    // transfer is told from here.
    cancelTimer_.Start(100);
}

void DownloadProgressDialog::OnCancelTimer(wxTimerEvent&) {
    // Acts on the first tick that sees the press; later ticks return early.
    if (cancelled_ || !WasCancelled()) return;
    cancelled_ = true;
    if (current != nullptr) current->Cancel();
}

void DownloadProgressDialog::OnDownloadNotify(wxDownloadEvent& event) {
    switch (event.GetDownloadStatus()) {
    case DownloadFailed:
        ++filesFailed;
        break;
    case DownloadStarted:
        Update(0, label + "\n...");
        break;
    case DownloadFinished:
        ++filesDone;
        break;
    case DownloadProgress: {
        const long long read = event.GetBytesRead() / 1024;
        const long long total = event.GetTotalSize() / 1024;
        if (total == 0) {
            // Also a size under 1K: the count grows, the gauge cannot.
            Update(0, label + wxString::Format("\n%lldK", read));
        } else {
            // 500K of 2000K gives 25. The gauge is held at 99 even when the text says 100, because
            // a wxProgressDialog that reaches its maximum, if that is 100, counts as finished.
            const long long percent = read * 100 / total;
            Update(int(std::min<long long>(percent, 99)),
                   label + wxString::Format("\n%lld %% (%lldK / %lldK)", percent, read, total));
        }
        break;
    }
    default:
        break;
    }
}
