// The settings file: read once at start-up, written once at exit.

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include <wx/msgdlg.h>

#include "base/atomic_file.h"
#include "base/paths.h"
#include "base/text_file.h"
#include "core/zorvek.h"
#include "link/file_entry.h"

namespace {

constexpr char kNoLanguageMessage[] = "No language file found ! The game will stop. Please reinstall Zorvek";

// "r g b": three or more parts take the first three, truncated to a byte;
// fewer leave the colour as it was.
void ReadColour(const std::string& value, Colour& colour) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && IsSpace(value[i])) ++i;
        const std::size_t start = i;
        while (i < value.size() && !IsSpace(value[i])) ++i;
        if (i > start) parts.push_back(value.substr(start, i - start));
    }
    if (parts.size() < 3) return;
    colour.r = static_cast<std::uint8_t>(ReadInt(parts[0]));
    colour.g = static_cast<std::uint8_t>(ReadInt(parts[1]));
    colour.b = static_cast<std::uint8_t>(ReadInt(parts[2]));
    colour.a = 255;
}

// The text between the first and the last double quote, or the whole value.
std::string ReadName(const std::string& value) {
    const std::size_t first = value.find('"');
    if (first == std::string::npos) return value;
    const std::size_t last = value.rfind('"');
    if (last == first) return std::string();
    return value.substr(first + 1, last - first - 1);
}

// A file name from the settings is joined to a data folder: one that would
// reach outside it counts as missing, and the checks then pick the default.
std::string ReadFileName(const std::string& value, bool noneIsEmpty) {
    std::string name = ReadName(value);
    if (noneIsEmpty && name == "none") return std::string();
    return IsPlainFileName(name) ? name : std::string();
}

// A value written between quotes must stay on its line: a line break in a
// player's name would otherwise turn the rest of the name into a setting.
std::string Quoted(const std::string& name) {
    std::string clean;
    for (char c : name) clean += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    return "\"" + clean + "\"";
}

std::string QuotedOrNone(const std::string& name) { return name.empty() ? std::string("none") : Quoted(name); }

std::string Line(const char* key, const std::string& value) {
    std::string line = "\n";
    line += key;
    line.append(19 - std::string(key).size(), ' ');
    return line + "= " + value;
}

std::string Number(int value) { return std::to_string(value); }

std::string ColourText(const Colour& c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// A file of the shipped folder or of the player's counterpart.
bool FileIn(const Zorvek& z, const std::string& folder, const std::string& name) {
    return IsPlainFileName(name) && IsReadableFile(z.DataFile(folder, name));
}

}  // namespace

bool Zorvek::IsSettingsFileCurrent() const {
    std::string text;
    if (!ReadTextFile(settingsPath, text)) return false;
    const std::string head = "; " + title;
    return text.size() > head.size() && TrimRight(text.substr(0, head.size() + 1)) == head;
}

bool Zorvek::IsSettingsFileOurs(const std::string& text) const {
    // "; Zorvek 4.1c 2D INI File, do not edit": any version of this edition.
    const std::string firstLine = text.substr(0, text.find('\n'));
    const std::string edition = title.substr(title.rfind(' ')) + " INI File";
    return firstLine.rfind("; Zorvek ", 0) == 0 && firstLine.find(edition) != std::string::npos;
}

bool Zorvek::IsSettingsFileUnreadable() const {
    // There, but closed to us (no read permission): not a first start, and
    // not ours to overwrite.
    struct stat st;
    return ::stat(settingsPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !IsReadableFile(settingsPath);
}

void Zorvek::SetFileDefaults() {
    board.layoutFile = ZorvekFiles::kDefaultLayout;
    tileSetFile = ZorvekFiles::kDefaultTileSet;
    backgroundFile = ZorvekFiles::kDefaultBackground;
    sideTextureFile = ZorvekFiles::kDefaultSideTexture;
    board.selectSound = ZorvekFiles::kDefaultSound1;
    board.removeSound = ZorvekFiles::kDefaultSound2;
    board.besideSound = ZorvekFiles::kDefaultSound3;
    musicFile = ZorvekFiles::kNoMusic;
}

void Zorvek::ReadSettingLine(const std::string& line) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return;
    const std::string key = TrimRight(line.substr(0, space));
    const std::size_t equals = line.find('=');
    const std::string value = equals == std::string::npos ? line : Trim(line.substr(equals + 1));
    const int number = ReadInt(value);

    // A number the options dialog could not have given means the default.
    auto inRange = [number](int low, int high, int fallback) {
        return number >= low && number <= high ? number : fallback;
    };
    using namespace SettingDefaults;

    if (key == "BackgroundColor") ReadColour(value, backgroundColor);
    else if (key == "SidesColor") ReadColour(value, sidesColor);
    else if (key == "EasyMode") board.EasyMode = number != 0;
    else if (key == "RemoveTileTime") removeTileTime = inRange(0, kMaxRemoveTileTime, kRemoveTileTime);
    else if (key == "ShowChrono") showChrono = number != 0;
    else if (key == "Shadows") shadows = number != 0;
    else if (key == "RemovalEffect") removalEffect = number != 0;
    else if (key == "Language") languageFile = ReadFileName(value, false);
    else if (key == "Layout") board.layoutFile = ReadFileName(value, false);
    else if (key == "TileSet") tileSetFile = ReadFileName(value, false);
    else if (key == "Background") backgroundFile = ReadFileName(value, true);
    else if (key == "SideTexture") sideTextureFile = ReadFileName(value, true);
    else if (key == "SoundEffects") board.SoundEffects = number != 0;
    else if (key == "Sound1") board.selectSound = ReadFileName(value, true);
    else if (key == "Sound2") board.removeSound = ReadFileName(value, true);
    else if (key == "Sound3") board.besideSound = ReadFileName(value, true);
    else if (key == "Music") musicFile = ReadFileName(value, true);
    else if (key == "PlayerName") {
        playerName = ReadName(value);
        if (playerName == "none") playerName.clear();
    }
    else if (key == "WindowXSize") link.SetWidth(inRange(0, kMaxWindowSize, 0));
    else if (key == "WindowYSize") link.SetHeight(inRange(0, kMaxWindowSize, 0));
    else if (key == "MessageBoxWhenLose") messageBoxWhenLose = number != 0;
#if defined(ZORVEK_2D)
    else if (key == "BorderSize") borderSize = inRange(kMinBorderSize, kMaxBorderSize, kBorderSize);
    else if (key == "ShadowSize") shadowSize = inRange(kMinShadowSize, kMaxShadowSize, kShadowSize);
#endif
    ReadViewSetting(key, value);
}

bool Zorvek::LoadSettings() {
    bool result = true;

    backgroundColor = Colour{0, 160, 0, 255};
    sidesColor = Colour{184, 120, 24, 255};
    board.EasyMode = BoardDefaults::kEasyMode;
    board.SoundEffects = BoardDefaults::kSoundEffects;
    board.PairListLimit = BoardDefaults::kPairListLimit;
    removeTileTime = SettingDefaults::kRemoveTileTime;
    showChrono = shadows = messageBoxWhenLose = removalEffect = true;
    link.SetWidth(0);
    link.SetHeight(0);
    MaxMenuFiles = SettingDefaults::kMaxMenuFiles;
#if defined(ZORVEK_2D)
    borderSize = SettingDefaults::kBorderSize;
    shadowSize = SettingDefaults::kShadowSize;
#endif
    ResetViewSettings();
    preferencesUnreadable_ = !preferencesPath.empty() && !preferences.Load(preferencesPath);

    std::string text;
    settingsUnreadable_ = IsSettingsFileUnreadable();
    const bool current = IsSettingsFileCurrent();
    // A file of another version of the game is read too: a player who
    // updates keeps the settings this version knows. The language chosen at
    // this start stays.
    const bool ours = current || (ReadTextFile(settingsPath, text) && IsSettingsFileOurs(text));
    if (!ours) {
        SetFileDefaults();
    } else {
        const std::string chosenLanguage = languageFile;
        // A name the file does not give stays empty; the checks below fill it.
        board.layoutFile.clear();
        tileSetFile.clear();
        backgroundFile.clear();
        sideTextureFile.clear();
        board.selectSound.clear();
        board.removeSound.clear();
        board.besideSound.clear();
        musicFile.clear();
        languageFile.clear();
        playerName.clear();
        ReadTextFile(settingsPath, text);
        for (const std::string& line : SplitLines(text)) {
            if (line[0] == ';' || CharCount(line) <= 2) continue;
            ReadSettingLine(line);
        }
        if (!current && !chosenLanguage.empty()) languageFile = chosenLanguage;
        if (!FileIn(*this, languageFolder, languageFile))
            languageFile =
                FindDefaultDataFile(ZorvekFiles::kLanguageFilter, languageFolder, ZorvekFiles::kDefaultLanguage);
    }

    if ((link.Width() == 0 || link.Height() == 0) && link.HasFrame()) {
        link.MaximizeFrame();
        link.TakeFrameSize();
    }

    struct Check {
        std::string& name;
        bool always;
        const char* filter;
        const std::string& folder;
        const char* fallback;
    };
    const Check checks[] = {
        {board.layoutFile, true, ZorvekFiles::kLayoutFilter, board.layoutFolder, ZorvekFiles::kDefaultLayout},
        {tileSetFile, true, ZorvekFiles::kImageFilter, tileSetsFolder, ZorvekFiles::kDefaultTileSet},
        {backgroundFile, false, ZorvekFiles::kImageFilter, backgroundsFolder, ZorvekFiles::kDefaultBackground},
        {sideTextureFile, false, ZorvekFiles::kImageFilter, texturesFolder, ZorvekFiles::kDefaultSideTexture},
        {board.selectSound, false, ZorvekFiles::kSoundFilter, board.soundsFolder, ZorvekFiles::kDefaultSound1},
        {board.removeSound, false, ZorvekFiles::kSoundFilter, board.soundsFolder, ZorvekFiles::kDefaultSound2},
        {board.besideSound, false, ZorvekFiles::kSoundFilter, board.soundsFolder, ZorvekFiles::kDefaultSound3},
        {musicFile, false, ZorvekFiles::kMusicFilter, board.soundsFolder, ZorvekFiles::kNoMusic},
    };
    for (const Check& check : checks) {
        if (!check.always && check.name.empty()) continue;
        if (!FileIn(*this, check.folder, check.name))
            check.name = FindDefaultDataFile(check.filter, check.folder, check.fallback);
    }

    if (!LoadLanguage()) {
        // A damaged or empty translation must not stop the game for good:
        // English takes its place, and the player is told once.
        const bool english = !EqualsNoCase(languageFile, ZorvekFiles::kDefaultLanguage) &&
                             LoadLanguageFile(ZorvekFiles::kDefaultLanguage);
        if (english) {
            languageFile = ZorvekFiles::kDefaultLanguage;
            ShowMessage(ExtraTexts[Extra::LANGUAGEUNREADABLE], wxOK | wxICON_EXCLAMATION);
        } else {
            ShowMessage(kNoLanguageMessage, wxOK | wxICON_ERROR);
            result = false;
        }
    }
    if (result && settingsUnreadable_)
        ShowMessage(ExtraTexts[Extra::SETTINGSUNREADABLE], wxOK | wxICON_EXCLAMATION);
    UpdateStatusText();
    if (result) {
        if (board.layoutFile.empty()) {
            ShowMessage(MessageTexts[Message::MesNoLayout], wxOK | wxICON_ERROR);
            result = false;
        } else if (tileSetFile.empty()) {
            ShowMessage(MessageTexts[Message::MesNoTileSet], wxOK | wxICON_ERROR);
            result = false;
        }
    }
    return result;
}

std::string Zorvek::FindDefaultFile(const std::string& filters, const std::string& folder, const std::string& wanted) {
    std::vector<std::string> names;
    for (const std::string& mask : SplitPattern(filters)) {
        if (!ListPlainFiles(folder, mask, names)) return std::string();
        // The spelling of the folder is returned: on this platform a name
        // differing in case would not open.
        for (const std::string& name : names)
            if (EqualsNoCase(name, wanted)) return name;
    }
    return std::string();
}

std::string Zorvek::SettingsText() {
    std::string text = "; " + title + " INI File, do not edit\n";
    text += Line("BackgroundColor", ColourText(backgroundColor));
    text += Line("SidesColor", ColourText(sidesColor));
    text += Line("EasyMode", Number(board.EasyMode));
    text += Line("RemoveTileTime", Number(removeTileTime));
    text += Line("ShowChrono", Number(showChrono));
    text += Line("Shadows", Number(shadows));
    text += Line("RemovalEffect", Number(removalEffect));
    text += Line("Language", Quoted(languageFile));
    text += Line("Layout", Quoted(board.layoutFile));
    text += Line("TileSet", Quoted(tileSetFile));
    text += Line("Background", QuotedOrNone(backgroundFile));
    text += Line("SideTexture", QuotedOrNone(sideTextureFile));
    text += Line("SoundEffects", Number(board.SoundEffects));
    text += Line("Sound1", QuotedOrNone(board.selectSound));
    text += Line("Sound2", QuotedOrNone(board.removeSound));
    text += Line("Sound3", QuotedOrNone(board.besideSound));
    text += Line("Music", QuotedOrNone(musicFile));
    text += Line("PlayerName", QuotedOrNone(playerName));
    text += Line("WindowXSize", Number(link.Width()));
    text += Line("WindowYSize", Number(link.Height()));
    text += Line("MessageBoxWhenLose", Number(messageBoxWhenLose));
#if defined(ZORVEK_2D)
    text += Line("BorderSize", Number(borderSize));
    text += Line("ShadowSize", Number(shadowSize));
#endif
    WriteViewSettings(text);
    return text;
}

bool Zorvek::SaveSettings() {
    // A file that could not be read at start-up is left as the player has it.
    if (!preferencesUnreadable_ && !preferencesPath.empty() && !preferences.Save(preferencesPath))
        ShowMessage(preferencesPath + " : " + MessageTexts[Message::MesWriteError], wxOK | wxICON_EXCLAMATION);
    if (settingsUnreadable_) return true;
    // Written whole to a temporary file and renamed over the old one: a full
    // disk or a crash leaves the previous settings, never half a file.
    if (WriteFileAtomically(settingsPath, SettingsText())) return true;
    ShowMessage(settingsPath + " : " + MessageTexts[Message::MesWriteError], wxOK | wxICON_EXCLAMATION);
    return false;
}
