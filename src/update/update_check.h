#pragma once

// The update check: one GET of the update reply, an XML document whose root
// `zorvek-update` carries the current version and lists the offered files.

#include <atomic>
#include <string>
#include <vector>

// Reads a reply. False unless it is XML with the root element named exactly
// `zorvek-update`; then version and texts are left as they were. Otherwise
// version is the root's version attribute (empty when absent) and texts
// receives, for each `file` child in order, for each of its children in
// order: site and text of a `from`, the text of a `to`, the text of a
// `copyright`. digests receives one entry per `file`: its sha256 attribute
// or "".
bool ParseUpdateReply(const std::string& bytes, std::string& version, std::vector<std::string>& texts,
                      std::vector<std::string>& digests);

// "<system> <major>.<minor> <bitness> <byte order>" from the toolkit's
// platform information.
std::string PlatformDescription();

// Fetches the reply from url with the check's headers and reads it. Blocks
// for as long as the server takes (a stalled transfer fails after 120 s);
// cancel, when set, ends it early with false.
bool CheckForUpdate(const std::string& url, std::vector<std::string>& fileList, std::vector<std::string>& digests,
                    const std::string& title, const std::string& platform, const std::string& languageName,
                    std::string& version, const std::atomic<bool>* cancel);
