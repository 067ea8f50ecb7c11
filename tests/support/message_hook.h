#pragma once

// Answers every modal dialog without showing it and records the message
// boxes: a shown GTK message box would wait for a click that never comes.

#include <string>
#include <vector>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

class MessageHook : public wxModalDialogHook {
public:
    struct Box {
        std::string text, caption;
        long style;
    };

    explicit MessageHook(int answer = wxID_OK) : answer_(answer) { Register(); }
    ~MessageHook() override { Unregister(); }

    void SetAnswer(int answer) { answer_ = answer; }
    std::vector<Box> boxes;
    int others = 0;  // dialogs that were not message boxes

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Box& b : boxes) texts.push_back(b.text);
        return texts;
    }

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            boxes.push_back({std::string(box->GetMessage().utf8_str()), std::string(box->GetCaption().utf8_str()),
                             box->GetMessageDialogStyle()});
            return answer_;
        }
        ++others;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    int answer_;
};
