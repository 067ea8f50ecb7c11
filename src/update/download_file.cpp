/*
 * Runs DownloadToFile on a joinable thread and turns its callbacks into events queued to the
 * parent window. One event object is filled step by step and cloned at each send, so later events
 * still carry the URL, path and sizes set earlier. Wait keeps handling the GUI's events until the
 * thread has ended.
 */
#include "update/download_file.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "update/file_download.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxDownloadEvent, wxNotifyEvent);
wxDEFINE_EVENT(wxEVT_DOWNLOAD_NOTIFY, wxDownloadEvent);

wxDownloadEvent::wxDownloadEvent(wxEventType type, int id) : wxNotifyEvent(type, id) {}

wxDownloadFile::wxDownloadFile(wxWindow* parent_, const wxString& url_, const wxString& localPath_, bool notify_,
                               std::int64_t chunkSize_, const wxString& sha256)
    : wxThread(wxTHREAD_JOINABLE),
      parent(parent_),
      url(url_),
      localPath(localPath_),
      notify(notify_),
      chunkSize(chunkSize_ <= 0 ? 1 : chunkSize_),
      sha256_(sha256.utf8_str()) {}

wxDownloadFile::~wxDownloadFile() = default;

// With a null parent the events are dropped and the download goes on unseen.
void wxDownloadFile::Send(wxDownloadEvent& event) {
    // The GUI thread handles a copy while this one goes on.
    if (parent != nullptr) wxQueueEvent(parent->GetEventHandler(), event.Clone());
}

wxThread::ExitCode wxDownloadFile::Entry() {
    wxDownloadEvent event(wxEVT_DOWNLOAD_NOTIFY, int(GetId()));
    event.SetURL(url);
    event.SetLocalPath(localPath);
    event.SetDownloadStatus(DownloadStarted);
    Send(event);

    DownloadCallbacks callbacks;
    callbacks.opened = [&](std::int64_t announced) {
        // Without an announced length (-1) the total stays 0, which the progress window shows as a
        // bare count.
        if (fileSize == 0 && announced > 0) fileSize = announced;
        event.SetTotalSize(fileSize);
    };
    callbacks.progress = [&](std::int64_t written, std::int64_t) {
        // Turning notify off silences only the progress events; the start and the outcome are
        // still sent.
        if (!notify) return;
        event.SetDownloadStatus(DownloadProgress);
        event.SetBytesRead(written);
        Send(event);
    };
    const DownloadReport report =
        DownloadToFile(std::string(url.utf8_str()), std::string(localPath.utf8_str()), sha256_, chunkSize,
                       [this] { return !keepGoing || TestDestroy(); }, callbacks);
    // A transfer cut short by Cancel also ends as DownloadFailed, as there is no status of its own
    // for it.
    event.SetDownloadStatus(report.ok ? DownloadFinished : DownloadFailed);
    Send(event);
    return 0;
}

wxThread::ExitCode wxDownloadFile::Wait(wxThreadWait waitMode) {
    while (IsAlive()) {
        // Called from inside another yield, this one does nothing; the
        // events are then handled below, once the thread has ended.
        if (wxTheApp != nullptr) wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const ExitCode code = wxThread::Wait(waitMode);
    // Events the thread queued after the last yield.
    if (wxTheApp != nullptr) wxTheApp->ProcessPendingEvents();
    return code;
}
