#pragma once

#include "base/wx_utf8.h"
#include "core/zorvek.h"

// A label of the current language.
inline wxString LabelText(const Zorvek& game, int key) { return FromUtf8(game.LabelTexts[key]); }
