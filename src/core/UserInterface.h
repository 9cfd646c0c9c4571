#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// How the domain talks to the user. Forms install the real dialogs; tests
// install scripted responders that record what was shown.

enum class TMsgDlgType { Warning, Error, Information, Confirmation };

// Button bits of the program-wide message box.
namespace MsgButtons {
constexpr uint32_t Yes = 0x1;
constexpr uint32_t No = 0x2;
constexpr uint32_t OK = 0x4;
constexpr uint32_t Cancel = 0x8;
constexpr uint32_t Help = 0x400;
constexpr uint32_t YesNo = Yes | No;
constexpr uint32_t YesNoCancel = Yes | No | Cancel;
constexpr uint32_t OKCancel = OK | Cancel;
} // namespace MsgButtons

// Modal results.
namespace ModalResult {
constexpr int None = 0;
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace ModalResult

struct MessageRequest {
    std::string text;
    TMsgDlgType kind = TMsgDlgType::Information;
    uint32_t buttons = MsgButtons::OK;
    int helpContext = 0;
    bool showDontShow = false;
};

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    // The program-wide message box; returns the modal result. Closing the
    // box without a button answers Cancel.
    virtual int ShowMessage(const MessageRequest& request) = 0;
    // The platform's plain error box (used where the message table itself
    // failed, so no keyed text can be shown).
    virtual void ShowPlainError(const std::string& text) = 0;
};

// Asks the user to pick one of several lines; returns the 0-based line or
// -1 when cancelled.
class IChooser {
public:
    virtual ~IChooser() = default;
    virtual int Choose(const std::string& caption, const std::vector<std::string>& labels,
                       const std::vector<std::string>& lines, int helpContext) = 0;
};

// Context help by number.
class IHelp {
public:
    virtual ~IHelp() = default;
    virtual void ShowHelp(int context) = 0;
};

// The interfaces in force. Without an installed sink, messages are written
// to stderr and questions answer Cancel; the installer keeps ownership.
IMessageSink& MessageSink();
void SetMessageSink(IMessageSink* sink);
IChooser& Chooser();
void SetChooser(IChooser* chooser);
IHelp& Help();
void SetHelp(IHelp* help);

// Shorthand for the common call.
int ShowMessage(const std::string& text, TMsgDlgType kind, uint32_t buttons, int helpContext = 0,
                bool showDontShow = false);

} // namespace kv
