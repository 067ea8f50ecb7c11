#pragma once

// One offered file fetched on a worker thread, reporting to a window through
// wxDownloadEvent: DownloadStarted first, then DownloadProgress each time the
// bytes stored reach a multiple of the chunk size, then DownloadFinished once
// the file is complete and in place, or DownloadFailed (at any point after
// the start) when it could not be fetched or stored.
//
// The owner calls Create, Run and then Wait on the GUI thread. Wait keeps the
// GUI alive and hands every event to the window, in order, before it
// returns; Cancel may be called meanwhile.

#include <atomic>
#include <cstdint>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

class wxWindow;

enum DownloadStatus : std::int32_t {
    DownloadIdle = -2,
    DownloadFailed = -1,
    DownloadStarted = 0,
    DownloadFinished = 1,
    DownloadProgress = 2,
};

class wxDownloadEvent : public wxNotifyEvent {
public:
    wxDownloadEvent(wxEventType type = wxEVT_NULL, int id = 0);
    wxDownloadEvent(const wxDownloadEvent& other) = default;

    std::int32_t GetDownloadStatus() const { return status_; }
    void SetDownloadStatus(std::int32_t status) { status_ = status; }
    const wxString& GetURL() const { return url_; }
    void SetURL(const wxString& url) { url_ = url; }
    const wxString& GetLocalPath() const { return localPath_; }
    void SetLocalPath(const wxString& path) { localPath_ = path; }
    std::int64_t GetBytesRead() const { return bytesRead_; }
    void SetBytesRead(std::int64_t bytes) { bytesRead_ = bytes; }
    std::int64_t GetTotalSize() const { return totalSize_; }
    void SetTotalSize(std::int64_t size) { totalSize_ = size; }

    wxEvent* Clone() const override { return new wxDownloadEvent(*this); }

private:
    std::int32_t status_ = DownloadIdle;
    wxString url_;
    wxString localPath_;
    std::int64_t bytesRead_ = 0;
    std::int64_t totalSize_ = 0;

    wxDECLARE_DYNAMIC_CLASS(wxDownloadEvent);
};

wxDECLARE_EVENT(wxEVT_DOWNLOAD_NOTIFY, wxDownloadEvent);

typedef void (wxEvtHandler::*wxDownloadEventFunction)(wxDownloadEvent&);
#define wxDownloadEventHandler(func) wxEVENT_HANDLER_CAST(wxDownloadEventFunction, func)
#define EVT_DOWNLOAD_NOTIFY(id, fn) wx__DECLARE_EVT1(wxEVT_DOWNLOAD_NOTIFY, id, wxDownloadEventHandler(fn))

class wxDownloadFile : public wxThread {
public:
    // A chunk size of 0 or less becomes 1. sha256, when not empty, is the
    // digest the file must have.
    wxDownloadFile(wxWindow* parent, const wxString& url, const wxString& localPath, bool notify,
                   std::int64_t chunkSize, const wxString& sha256 = wxString());
    ~wxDownloadFile() override;

    // Waits for the thread while handling the GUI's events and the thread's
    // own; when it returns, every event sent has been handled.
    ExitCode Wait(wxThreadWait waitMode = wxTHREAD_WAIT_BLOCK);
    // Ends the transfer, also one that has not begun yet; the file is not
    // stored.
    void Cancel() { keepGoing = false; }

    std::int64_t ChunkSize() const { return chunkSize; }

protected:
    ExitCode Entry() override;

private:
    void Send(wxDownloadEvent& event);

    wxWindow* parent;
    wxString url;
    wxString localPath;
    std::atomic<bool> keepGoing{true};
    std::int64_t fileSize = 0;
    bool notify;
    std::int64_t chunkSize;
    std::string sha256_;
};
