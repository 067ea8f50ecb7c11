/*
 * Turns texts into decisions and addresses by plain string work. Before the check it supplies the
 * address and the headers; afterwards it orders versions and groups the reply. For an offered
 * file, SplitTargetPath settles the local side and OfferedFileUrl the remote one, independently of
 * each other.
 */
#include "update/update_rules.h"

#include <cstdlib>

#ifndef ZORVEK_UPDATE_URL
#define ZORVEK_UPDATE_URL "http://update.invalid/update/zorvek.php"
#endif

namespace {

// ASCII only and independent of the locale; the bytes of other UTF-8 characters pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (Lower(text[text.size() - end.size() + i]) != Lower(end[i])) return false;
    return true;
}

struct DataFolder {
    const char* name;
    std::vector<std::string> extensions;
};

// Folder names must match exactly, extensions in either case. An entry added here is what lets an
// update store such files.
const std::vector<DataFolder>& DataFolders() {
    static const std::vector<std::string> kImages = {".bmp", ".jpg", ".png", ".gif", ".tga"};
    static const std::vector<DataFolder> kFolders = {
        {"Layouts", {".zvl"}},        {"Tilesets", kImages}, {"Backgrounds", kImages},
        {"Textures", kImages},        {"Sounds", {".wav", ".mid"}},
        {"Language", {".txt", ".zip"}},
    };
    return kFolders;
}

// Scheme with "://", and the host part, of an address.
void SplitUrl(const std::string& url, std::string& scheme, std::string& host) {
    const std::size_t colon = url.find("://");
    scheme = colon == std::string::npos ? "http://" : url.substr(0, colon + 3);
    const std::size_t start = colon == std::string::npos ? 0 : colon + 3;
    // Searching from start skips the two slashes of the scheme.
    const std::size_t end = url.find('/', start);
    host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

bool IsVersionLower(const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Unsigned, so that bytes above 0x7f sort after ASCII. Digits count as characters: 1.2 is
        // lower than 1.3 by its third one.
        const unsigned char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

std::string LanguageName(const std::string& languageFile) {
    const std::size_t dot = languageFile.rfind('.');
    if (dot == std::string::npos || dot == 0) return languageFile;
    return languageFile.substr(0, dot);
}

std::string UpdateUserAgent(const std::string& title, const std::string& platform) { return title + ";" + platform; }

std::vector<std::string> UpdateRequestHeaders(const std::string& title, const std::string& platform,
                                              const std::string& languageName) {
    return {"Accept: text/*", "Accept-Language: " + languageName,
            "User-Agent: " + UpdateUserAgent(title, platform)};
}

std::vector<OfferedFile> GroupOfferedFiles(const std::vector<std::string>& texts,
                                           const std::vector<std::string>& digests) {
    std::vector<OfferedFile> files;
    // Nine texts give groups at 0 and 4, and the ninth is dropped. Adding to i instead of
    // subtracting from the size avoids wrapping around on lists shorter than four.
    for (std::size_t i = 0; i + 4 <= texts.size(); i += 4) {
        OfferedFile f{texts[i], texts[i + 1], texts[i + 2], texts[i + 3], ""};
        // Before the push, files.size() is this group's own index.
        if (files.size() < digests.size()) f.sha256 = digests[files.size()];
        files.push_back(f);
    }
    return files;
}

bool SplitTargetPath(const std::string& target, std::string& folder, std::string& name) {
    // Only the first slash divides: Sounds/a/b.wav leaves a/b.wav as the name, which the loop
    // below refuses for its slash.
    const std::size_t slash = target.find('/');
    if (slash == std::string::npos) return false;
    const std::string f = target.substr(0, slash), n = target.substr(slash + 1);
    // A plain visible name: no separator of either kind, no control
    // character, not "." or ".." or any other name starting with a dot.
    if (n.empty() || n.size() > 255 || n[0] == '.') return false;
    // Unsigned matters: as negative chars, UTF-8 bytes from 0x80 up would fall below 0x20 and be
    // refused.
    for (unsigned char c : n)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    for (const DataFolder& known : DataFolders()) {
        if (f != known.name) continue;
        for (const std::string& ext : known.extensions) {
            if (n.size() > ext.size() && EndsWithNoCase(n, ext)) {
                folder = f;
                name = n;
                return true;
            }
        }
        return false;
    }
    return false;
}

std::string UpdateUrl() {
    const char* env = std::getenv("ZORVEK_UPDATE_URL");
    // A variable set to nothing counts as unset.
    return env != nullptr && *env != '\0' ? env : ZORVEK_UPDATE_URL;
}

std::string OfferedFileUrl(const std::string& updateUrl, const OfferedFile& file) {
    std::string scheme, host;
    SplitUrl(updateUrl, scheme, host);
    // The update address lends its scheme even to a file on another site, but its own path is left
    // out.
    return scheme + (file.site.empty() ? host : file.site) + "/" + file.sourcePath;
}
