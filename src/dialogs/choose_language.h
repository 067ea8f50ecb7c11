#pragma once

class wxWindow;
class Zorvek;

// The first-start choice of the language, before any text is loaded: offers
// the labels of game.languageFiles with the current Language setting
// preselected. OK stores the chosen label + ".txt" as the Language setting;
// any other ending keeps it.
void ChooseLanguage(wxWindow* parent, Zorvek& game);

// The entry of game.languageFiles to preselect: the last one whose label
// equals the Language setting without its extension (case counts), else 0.
int PreselectedLanguage(const Zorvek& game);
