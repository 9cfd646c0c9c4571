#include "core/UserInterface.h"

#include <cstdio>

namespace kv {

namespace {

class StderrSink final : public IMessageSink {
public:
    int ShowMessage(const MessageRequest& r) override
    {
        std::fprintf(stderr, "%s\n", r.text.c_str());
        // Cancel is tested first, so an OK|Cancel box answers Cancel, a YesNo box answers No, and
        // a Yes-only box falls through to Cancel.
        if (r.buttons & MsgButtons::Cancel)
            return ModalResult::Cancel;
        if (r.buttons & MsgButtons::OK)
            return ModalResult::OK;
        if (r.buttons & MsgButtons::No)
            return ModalResult::No;
        return ModalResult::Cancel;
    }
    void ShowPlainError(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

class NoChooser final : public IChooser {
public:
    int Choose(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&, int) override
    {
        return -1;
    }
};

class NoHelp final : public IHelp {
public:
    void ShowHelp(int) override {}
};

// The setters store the pointer only; passing nullptr returns to these fallbacks, and an installed
// object must stay alive while it is in force.
StderrSink gStderrSink;
NoChooser gNoChooser;
NoHelp gNoHelp;
IMessageSink* gSink = nullptr;
IChooser* gChooser = nullptr;
IHelp* gHelp = nullptr;

} // namespace

IMessageSink& MessageSink() { return gSink ? *gSink : gStderrSink; }
void SetMessageSink(IMessageSink* sink) { gSink = sink; }
IChooser& Chooser() { return gChooser ? *gChooser : gNoChooser; }
void SetChooser(IChooser* chooser) { gChooser = chooser; }
IHelp& Help() { return gHelp ? *gHelp : gNoHelp; }
void SetHelp(IHelp* help) { gHelp = help; }

int ShowMessage(const std::string& text, TMsgDlgType kind, uint32_t buttons, int helpContext, bool showDontShow)
{
    MessageRequest r;
    r.text = text;
    r.kind = kind;
    r.buttons = buttons;
    r.helpContext = helpContext;
    r.showDontShow = showDontShow;
    return MessageSink().ShowMessage(r);
}

} // namespace kv
