// Settings files: any body after the header loads without harm, and the
// settings taken from it are written back in a form that reads back to the
// same file.
#include <wx/init.h>
#include <wx/modalhook.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "base/text_file.h"
#include "core/zorvek.h"
#include "fuzz_file.h"

namespace {

class FuzzView : public Zorvek {
public:
    FuzzView() { title += " 2D"; }
    void RebuildScene() override {}
    void Redraw() override {}
};

// The reader may say that a file was not found; the box is answered
// without being shown (there is no display).
class AnswerMessages : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Get(const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text)) std::abort();
    return text;
}

// One file of each kind the settings name, so that every check finds a
// default and no message box is ever reached.
FuzzView* MakeCore() {
    static wxInitializer wx;
    static AnswerMessages answers;
    answers.Register();
    const std::string app = fuzz::Folder() + "app/";
    const char* folders[] = {"", "Language", "Layouts", "Tilesets", "Backgrounds", "Textures", "Sounds"};
    for (const char* f : folders) mkdir((app + f).c_str(), 0700);
    using namespace ZorvekFiles;
    const std::string files[] = {
        std::string(kLanguage) + "/" + kDefaultLanguage, std::string(kLanguage) + "/" + kDefaultHelp,
        std::string(kLayouts) + "/" + kDefaultLayout, std::string(kTilesets) + "/" + kDefaultTileSet,
        std::string(kBackgrounds) + "/" + kDefaultBackground, std::string(kTextures) + "/" + kDefaultSideTexture,
        std::string(kSounds) + "/" + kDefaultSound1, std::string(kSounds) + "/" + kDefaultSound2,
        std::string(kSounds) + "/" + kDefaultSound3,
        // Other names the seeds choose.
        "Backgrounds/Felt.jpg", "Textures/Wood.bmp", "Sounds/Tune.mid", "Tilesets/Default.png"};
    for (const std::string& f : files) Put(app + f, "NEW_GAME \"New game\"\n");
    auto* core = new FuzzView();
    if (!core->SetupPaths(app, fuzz::Folder() + "user")) std::abort();
    return core;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static FuzzView* core = MakeCore();
    const std::string header = "; " + core->title + " INI File, do not edit\n";
    Put(core->settingsPath, header + std::string(reinterpret_cast<const char*>(data), size));
    core->LoadSettings();
    if (!core->SaveSettings()) std::abort();
    const std::string written = Get(core->settingsPath);
    core->LoadSettings();
    if (!core->SaveSettings() || Get(core->settingsPath) != written) std::abort();
    return 0;
}
