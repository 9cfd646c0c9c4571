/*
 * Stands in for the program's message, choice and help ports during a test. The constructor
 * installs this object for all three. Each call is recorded in a public list, and replies come
 * from queues filled beforehand through Answer and Choose.
 */
#include "support/ScriptedResponder.h"

namespace kv::test {

ScriptedResponder::ScriptedResponder()
    : m_prevSink(&MessageSink()), m_prevChooser(&Chooser()), m_prevHelp(&Help())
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
    // With no scripted answer left, defaultAnswer is returned, so every unscripted dialog gets the
    // same reply.
    if (m_answers.empty())
        return defaultAnswer;
    const int a = m_answers.front();
    m_answers.pop_front();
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
    // With no line scripted, the result is -1.
    if (m_choices.empty())
        return -1;
    const int c = m_choices.front();
    m_choices.pop_front();
    return c;
}

std::vector<std::string> ScriptedResponder::Texts() const
{
    std::vector<std::string> t;
    for (const auto& m : messages)
        t.push_back(m.text);
    return t;
}

// Clears only the records; answers and choices still queued stay for later calls.
void ScriptedResponder::Clear()
{
    messages.clear();
    plainErrors.clear();
    choicesOffered.clear();
    helpShown.clear();
}

} // namespace kv::test
