/*
 * Turns a caught error into the text the user reads. FindMessage looks up the error's group and
 * key in the message table, and ErrorText fills that message's %1..%9 with the error's arguments.
 * When the group, the key or the text is missing, what() is used instead. ErrorSentence closes
 * "Files" clauses with a full stop, and ReportError uses the same lookup to choose between the
 * message box and the plain box.
 */
#include "core/ErrorText.h"

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/UserInterface.h"

namespace kv {

namespace {

// Where the error's message sits in the table; looked up without the "not
// found" box a plain fetch shows.
bool FindMessage(const EKorvaneError& e, const TGMA& gma, int& group, int& message)
{
    group = gma.GetMessageGroupIndexForName(e.Group());
    if (group < 0)
        return false;
    message = gma.Group(group).GetMessageIndexForName(e.Key());
    return message >= 0;
}

} // namespace

std::string FillArguments(const std::string& text, const std::vector<std::string>& args)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // At the last character next is '\0', so a trailing '%' is copied as it is.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Only one digit is read: with one argument "%2" stays as written, and "%10" becomes the
        // first argument followed by "0".
        if (text[i] == '%' && next >= '1' && next <= '9' && static_cast<size_t>(next - '1') < args.size()) {
            out += args[static_cast<size_t>(next - '1')];
            // Skips the digit just replaced.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ErrorText(const EKorvaneError& e, const TGMA& gma)
{
    int group = 0, message = 0;
    if (!FindMessage(e, gma, group, message))
        return e.what();
    const std::string text = gma.GetMessageForLanguageOrDefault(group, message, gma.CurrentLanguage());
    // An empty translation falls back to what(), which is the detail or "group/key".
    return text.empty() ? std::string(e.what()) : FillArguments(text, e.Args());
}

std::string ErrorText(const EKorvaneError& e)
{
    return ErrorText(e, GMA());
}

std::string ErrorText(const std::exception& e)
{
    if (const auto* ours = dynamic_cast<const EKorvaneError*>(&e))
        return ErrorText(*ours);
    return e.what();
}

std::string ErrorSentence(const EKorvaneError& e)
{
    std::string text = ErrorText(e);
    if (e.Group() == "Files" && !text.empty() && text.back() != '.')
        text += '.';
    return text;
}

std::string ErrorSentence(const std::exception& e)
{
    if (const auto* ours = dynamic_cast<const EKorvaneError*>(&e))
        return ErrorSentence(*ours);
    return e.what();
}

void ReportError(const EKorvaneError& e)
{
    int group = 0, message = 0;
    if (FindMessage(e, GMA(), group, message))
        ShowMessage(ErrorSentence(e), TMsgDlgType::Error, MsgButtons::OK);
    else
        MessageSink().ShowPlainError(e.what());
}

} // namespace kv
