/*
 * Gets the update reply over the network and flattens its XML into lists of UTF-8 strings.
 * CheckForUpdate blocks in HttpGet until the body is complete, then hands it to ParseUpdateReply,
 * which appends to the caller's lists, so these should start empty. PlatformDescription stands
 * apart; its result is passed in by the caller as part of a header.
 */
#include "update/update_check.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/platinfo.h>
#include <wx/xml/xml.h>

#include "update/http_transfer.h"
#include "update/update_rules.h"

namespace {

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// The content of an element's first text or character-data child.
std::string TextOf(const wxXmlNode* element) {
    // Comments and nested elements are passed over, and text after the first match is not joined
    // on.
    for (const wxXmlNode* c = element->GetChildren(); c != nullptr; c = c->GetNext())
        if (c->GetType() == wxXML_TEXT_NODE || c->GetType() == wxXML_CDATA_SECTION_NODE) return Utf8(c->GetContent());
    return "";
}

}  // namespace

bool ParseUpdateReply(const std::string& bytes, std::string& version, std::vector<std::string>& texts,
                      std::vector<std::string>& digests) {
    // A broken reply is an answer like any other: no log window about it.
    wxLogNull quiet;
    // Reads straight from bytes without copying, so bytes must outlive the stream.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxXmlDocument doc;
    if (!doc.Load(stream) || doc.GetRoot() == nullptr) return false;
    const wxXmlNode* root = doc.GetRoot();
    if (root->GetName() != "zorvek-update") return false;

    version = Utf8(root->GetAttribute("version", wxString()));
    for (const wxXmlNode* file = root->GetChildren(); file != nullptr; file = file->GetNext()) {
        if (file->GetType() != wxXML_ELEMENT_NODE || file->GetName() != "file") continue;
        // Pushed even when empty, so that a digest's position stays the number of its file.
        digests.push_back(Utf8(file->GetAttribute("sha256", wxString())));
        for (const wxXmlNode* c = file->GetChildren(); c != nullptr; c = c->GetNext()) {
            if (c->GetType() != wxXML_ELEMENT_NODE) continue;
            if (c->GetName() == "from") {
                texts.push_back(Utf8(c->GetAttribute("site", wxString())));
                texts.push_back(TextOf(c));
            } else if (c->GetName() == "to" || c->GetName() == "copyright") {
                texts.push_back(TextOf(c));
            }
        }
    }
    return true;
}

std::string PlatformDescription() {
    const wxPlatformInfo& info = wxPlatformInfo::Get();
    return Utf8(wxString::Format("%s %d.%d %s %s", info.GetOperatingSystemIdName(), info.GetOSMajorVersion(),
                                 info.GetOSMinorVersion(), info.GetBitnessName(), info.GetEndiannessName()));
}

bool CheckForUpdate(const std::string& url, std::vector<std::string>& fileList, std::vector<std::string>& digests,
                    const std::string& title, const std::string& platform, const std::string& languageName,
                    std::string& version, const std::atomic<bool>* cancel) {
    HttpOptions options;
    options.headers = UpdateRequestHeaders(title, platform, languageName);
    options.http10 = true;
    options.maxBytes = kMaxReplyBytes;
    options.stallSeconds = 120;
    // The flag is atomic because another thread can set it while this one blocks in HttpGet.
    options.stop = [cancel] { return cancel != nullptr && cancel->load(); };
    std::string body;
    if (!HttpGet(url, options, body).ok) return false;
    return ParseUpdateReply(body, version, fileList, digests);
}
