#pragma once

// The parts of the internet update that need no toolkit: comparing versions,
// the request's header values, reading the offer in groups of four texts,
// and deciding where an offered file may be stored.

#include <string>
#include <vector>

// One offered file of the update reply.
struct OfferedFile {
    std::string site;        // host of the download site; empty: the update server's
    std::string sourcePath;  // path on that site
    std::string targetPath;  // "<folder>/<name>" below the data folders
    std::string copyright;
    std::string sha256;      // expected digest in hex, or empty when the reply gives none
};

// True when version a is lower than b: compared character by character with
// ASCII letters in lower case; a text that is the beginning of the other is
// the lower one.
bool IsVersionLower(const std::string& a, const std::string& b);

// The language setting without its extension: "Deutsch.txt" -> "Deutsch".
// A name whose only "." is its first character, or that has none, stays whole.
std::string LanguageName(const std::string& languageFile);

// "<title>;<platform>" as the update check's User-Agent.
std::string UpdateUserAgent(const std::string& title, const std::string& platform);

// The headers of the update check besides Host, which the transport adds.
std::vector<std::string> UpdateRequestHeaders(const std::string& title, const std::string& platform,
                                              const std::string& languageName);

// The reply's flat list of texts read in groups of four (site, source,
// target, copyright); a trailing incomplete group is dropped. digests holds
// one entry per file element of the reply, possibly empty, and is matched to
// the groups by position.
std::vector<OfferedFile> GroupOfferedFiles(const std::vector<std::string>& texts,
                                           const std::vector<std::string>& digests);

// The data folders an update may store files in, and whether a target path
// names a file of one of them: exactly "<folder>/<name>", the folder one of
// Layouts, Tilesets, Backgrounds, Textures, Sounds or Language, the name a
// plain visible file name with an extension that folder's readers take.
// On success folder and name receive the two parts.
bool SplitTargetPath(const std::string& target, std::string& folder, std::string& name);

// The address of the update reply: the built-in one unless the environment
// variable ZORVEK_UPDATE_URL gives another.
std::string UpdateUrl();

// The address of an offered file: the update address's scheme, the site (or
// the update address's host when the site is empty), "/" and the path.
std::string OfferedFileUrl(const std::string& updateUrl, const OfferedFile& file);
