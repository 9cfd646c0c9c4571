#include "support/ScriptedResponder.h"

namespace kv::test {

ScriptedResponder::ScriptedResponder()
    : prevSink_(&MessageSink()), prevChooser_(&Chooser()), prevHelp_(&Help())
{
    SetMessageSink(this);
    SetChooser(this);
    SetHelp(this);
}

ScriptedResponder::~ScriptedResponder()
{
    SetMessageSink(nullptr);
    SetChooser(nullptr);
    SetHelp(nullptr);
}

int ScriptedResponder::ShowMessage(const MessageRequest& request)
{
    messages.push_back(request);
    if (answers_.empty())
        return defaultAnswer;
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

void ScriptedResponder::ShowPlainError(const std::string& text)
{
    plainErrors.push_back(text);
}

int ScriptedResponder::Choose(const std::string&, const std::vector<std::string>&,
                              const std::vector<std::string>& lines, int)
{
    choicesOffered.push_back(lines);
    if (choices_.empty())
        return -1;
    const int c = choices_.front();
    choices_.pop_front();
    return c;
}

std::vector<std::string> ScriptedResponder::Texts() const
{
    std::vector<std::string> t;
    for (const auto& m : messages)
        t.push_back(m.text);
    return t;
}

void ScriptedResponder::Clear()
{
    messages.clear();
    plainErrors.clear();
    choicesOffered.clear();
    helpShown.clear();
}

} // namespace kv::test
