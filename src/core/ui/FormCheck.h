#pragma once

#include <string>

#include "core/UserInterface.h"

class QWidget;

namespace kv {

// What a form's Check() found: the first control it refuses and the message
// that says why. A form's Check() looks at the controls only and changes
// nothing; its Store() runs after a passed check.
struct TFormCheck {
    QWidget* Control = nullptr;
    std::string Group;
    std::string Key;
    // The finished text where the message needs the typed value or a range
    // put in; otherwise the message table's text for Group and Key is shown.
    std::string Text;
    TMsgDlgType Kind = TMsgDlgType::Error;

    bool Passed() const { return Control == nullptr && Key.empty() && Text.empty(); }
};

// A refusal of `control` with the message Group/Key.
TFormCheck RefuseControl(QWidget* control, std::string group, std::string key);

// Tells the user why a check failed (a message box of the check's kind) and
// puts the focus on the refused control; true when the check passed and
// nothing was shown.
bool AcceptFormCheck(const TFormCheck& check);

} // namespace kv
