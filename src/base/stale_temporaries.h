#pragma once

#include <string>
#include <vector>

// A program killed in the middle of an atomic write leaves its temporary
// behind: the target's name followed by "." and six letters or digits, as
// mkstemp makes it. This removes such files from one folder.
//
// A name is taken only when the part before the six characters is one of
// `targets` exactly, or ends with one of them that starts with "." (an
// ending such as ".zvv"). Only regular files are removed (a link is left
// alone), and only those last changed at least minAgeSeconds ago, so that a
// write in progress in another instance of the game is never disturbed.
// Returns the number of files removed.
int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string>& targets,
                           int minAgeSeconds = 60);
