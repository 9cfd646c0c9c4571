#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/UserInterface.h"

namespace kv::test {

// Records every message the domain shows and answers from a script.
// Installs itself for its lifetime.
class ScriptedResponder final : public IMessageSink, public IChooser, public IHelp {
public:
    ScriptedResponder();
    ~ScriptedResponder() override;

    // Answers given in order; when they run out, the default answer.
    void Answer(int modalResult) { m_answers.push_back(modalResult); }
    void Choose(int line) { m_choices.push_back(line); }
    int defaultAnswer = ModalResult::OK;

    int ShowMessage(const MessageRequest& request) override;
    void ShowPlainError(const std::string& text) override;
    int Choose(const std::string& caption, const std::vector<std::string>& labels,
               const std::vector<std::string>& lines, int helpContext) override;
    void ShowHelp(int context) override { helpShown.push_back(context); }

    std::vector<MessageRequest> messages;
    std::vector<std::string> plainErrors;
    std::vector<std::vector<std::string>> choicesOffered;
    std::vector<int> helpShown;

    // Texts of every message shown so far.
    std::vector<std::string> Texts() const;
    void Clear();

private:
    std::deque<int> m_answers;
    std::deque<int> m_choices;
    IMessageSink* m_prevSink;
    IChooser* m_prevChooser;
    IHelp* m_prevHelp;
};

} // namespace kv::test
