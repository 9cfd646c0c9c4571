#pragma once

#include <functional>

class QDialog;

namespace kv {

// How the master-data forms show their child dialogs (list picker, report
// output, car types): modally, or driven by a test that put its own runner
// in place. Returns the child's modal result.
using TModalRunner = std::function<int(QDialog&)>;
int RunModal(QDialog& dialog);
// Returns the runner it replaces; an empty function restores exec().
TModalRunner SetModalRunner(TModalRunner runner);

} // namespace kv
