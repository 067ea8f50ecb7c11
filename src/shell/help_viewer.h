#pragma once

#include <string>

class wxHelpControllerBase;
class wxWindow;

// The help viewer lives in a module of its own, beside the sound modules:
// the toolkit's HTML library it needs takes most of a megabyte that a game
// whose player never opens the help does not load.

constexpr char kHelpModuleName[] = "libzorvek_help.so";
constexpr char kHelpModuleEntry[] = "ZorvekOpenHelpBook";

// Shows the help book at bookPath (a zip file), its contents panel open, in
// a help window of parent's, and returns the controller that owns that
// window; the caller deletes it. Null when the module cannot be loaded.
// The module is loaded at the first call, from the folder of the program's
// modules, and stays.
wxHelpControllerBase* OpenHelpBook(wxWindow* parent, const std::string& bookPath);
