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

// Shows an error that stopped an operation: a keyed one in the program's
// message box as an error with OK, one the message table doesn't know in
// the plain error box with its detail text.
void ReportError(const EKorvaneError& e);

} // namespace kv
