#pragma once

#include <string>

// Paths as the game spells them: '/'-separated, UTF-8.

// Folder and file joined with '/' unless the folder already ends with one.
std::string JoinPath(const std::string& folder, const std::string& file);

// The part after the last '/': the file's own name.
std::string FileNameOf(const std::string& path);
// The part before the last '/', or "" for a bare name.
std::string FolderOf(const std::string& path);

// The folder with a trailing '/', unless it is empty or has one already.
std::string WithSlash(std::string folder);

// Replaces the extension: cuts from the last '.' that is not the first character.
std::string ReplaceExtension(const std::string& name, const std::string& extension);

// A bare file name that stays inside the folder it is joined to.
bool IsPlainFileName(const std::string& name);
