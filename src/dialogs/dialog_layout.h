#pragma once

#include <wx/sizer.h>

// A control of the dialogs centred in its row within a border of this many
// pixels, so that the dialogs space their controls alike.
inline wxSizerFlags Item(int border) { return wxSizerFlags(0).Border(wxALL, border).Center(); }
