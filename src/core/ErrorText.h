#pragma once

#include <exception>
#include <string>
#include <vector>

namespace kv {

class EKorvaneError;
class TGMA;

// Puts the arguments in place of %1..%9; a mark without its argument stays.
std::string FillArguments(const std::string& text, const std::vector<std::string>& args);

// What the user reads for an error: its message (group and key) in the
// current language with its arguments filled in; the detail text only when
// the message table has no such message.
std::string ErrorText(const EKorvaneError& e, const TGMA& gma);
std::string ErrorText(const EKorvaneError& e);
// The same for any error; one that is not ours shows its own text.
std::string ErrorText(const std::exception& e);

// The same as a message of its own. A file's refusal (group "Files") is
// written as a clause, so that other messages can hold it ("could not be
// saved (%1)"); shown alone it is closed with a full stop.
std::string ErrorSentence(const EKorvaneError& e);
std::string ErrorSentence(const std::exception& e);

// Shows an error that stopped an operation: a keyed one in the program's
// message box as an error with OK (as ErrorSentence), one the message table
// doesn't know in the plain error box with its detail text.
void ReportError(const EKorvaneError& e);

} // namespace kv
