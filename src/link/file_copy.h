#pragma once

#include <string>

// Copies source to destination unless destination exists. The bytes go to a
// temporary file in the destination's folder first and are linked into place
// only when complete, so a failed copy (unreadable source, full disk, a file
// of that name already there) leaves the folder exactly as it was.
bool CopyFileNoReplace(const std::string& source, const std::string& destination);
