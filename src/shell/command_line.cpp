/*
 * Parses the arguments with wxCmdLineParser and turns them into StartOptions or an exit status.
 * The kValueOptions table is walked twice: first to declare its options to the parser, then to
 * hand each value found to that row's apply function. During parsing, a FileOutput sends the
 * parser's messages to err.
 */
#include "shell/command_line.h"

#include <clocale>
#include <memory>

#include <wx/cmdline.h>
#include <wx/msgout.h>

namespace {

// The options that take a value. A new option is one line here (and its
// field in StartOptions).
struct ValueOption {
    const char* name;
    const char* help;
    // False when the value is not one the option takes.
    bool (*apply)(StartOptions& options, const std::string& value);
    const char* expected;  // what it takes, for the message
};

const ValueOption kValueOptions[] = {
    {"layout", "start on this layout, a file of the Layouts folder (\".zvl\" may be left out)",
     [](StartOptions& o, const std::string& value) {
         // Any text is accepted here; whether such a layout exists is not checked at this point.
         o.layout = value;
         return true;
     },
     "a layout name"},
    {"game", "deal game number N (1 to 2147483647): the same number gives the same deal",
     [](StartOptions& o, const std::string& value) {
         // Digits only, and ten at most, so stoull cannot throw: "9999999999" still converts and
         // then fails the range test. Signs and spaces, which stoull would let through, are
         // refused, while "0000000007" passes as 7.
         if (value.empty() || value.size() > 10 || value.find_first_not_of("0123456789") != std::string::npos)
             return false;
         const unsigned long long number = std::stoull(value);
         if (number < 1 || number > 2147483647ULL) return false;
         o.game = static_cast<std::uint32_t>(number);
         return true;
     },
     "a number from 1 to 2147483647"},
};

constexpr int kUsageError = 2;

// Where wxCmdLineParser tells its errors while this runs.
class FileOutput : public wxMessageOutput {
public:
    // The file is borrowed and stays open when this object goes.
    explicit FileOutput(std::FILE* file) : file_(file) {}
    void Output(const wxString& text) override {
        std::fputs(text.utf8_str(), file_);
        if (!text.EndsWith("\n")) std::fputc('\n', file_);
    }

private:
    std::FILE* file_;
};

}  // namespace

int ParseCommandLine(int argc, char** argv, const std::string& program, const std::string& version,
                     StartOptions& options, std::FILE* out, std::FILE* err) {
    // The arguments are in the user's encoding; the toolkit has not set the
    // locale yet.
    std::setlocale(LC_CTYPE, "");
    wxCmdLineParser parser(argc, argv);
    parser.SetSwitchChars("-");
    parser.SetLogo(wxString::FromUTF8((program + " " + version + ": Mahjong solitaire").c_str()));
    parser.AddSwitch("h", "help", "show this help and exit", wxCMD_LINE_OPTION_HELP);
    parser.AddSwitch("", "version", "show the version and exit");
    for (const ValueOption& option : kValueOptions)
        parser.AddOption("", option.name, option.help, wxCMD_LINE_VAL_STRING, wxCMD_LINE_NEEDS_SEPARATOR);

    auto* tell = new FileOutput(err);
    std::unique_ptr<wxMessageOutput> previous(wxMessageOutput::Set(tell));
    // False keeps the parser from showing the usage itself, so that help can go to out below. It
    // returns -1 for help, 0 for success and a positive number for a syntax error.
    const int result = parser.Parse(false);
    // Setting the earlier target again returns the FileOutput, which is deleted here. release()
    // must give up the old target first, or the unique_ptr would delete it while it is in use.
    delete wxMessageOutput::Set(previous.release());

    if (result == -1) {
        std::fputs(parser.GetUsageString().utf8_str(), out);
        return 0;
    }
    if (result != 0) {
        std::fprintf(err, "Try '%s --help' for the options.\n", program.c_str());
        return kUsageError;
    }
    // Tested before the values are applied, so --version wins even beside a bad game number.
    if (parser.Found("version")) {
        std::fprintf(out, "%s %s\n", program.c_str(), version.c_str());
        return 0;
    }
    for (const ValueOption& option : kValueOptions) {
        wxString value;
        // Options not given keep their defaults. Rows are applied in table order, so a bad game
        // number can leave the layout already set.
        if (parser.Found(option.name, &value) && !option.apply(options, std::string(value.utf8_str()))) {
            std::fprintf(err, "%s: --%s takes %s, not \"%s\".\nTry '%s --help' for the options.\n", program.c_str(),
                         option.name, option.expected, static_cast<const char*>(value.utf8_str()), program.c_str());
            return kUsageError;
        }
    }
    return -1;
}
