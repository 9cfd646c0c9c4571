#pragma once

class QLineEdit;

namespace kv {

// Typing and pasting into the edit stop at characters Windows-1252 cannot
// hold, so what is stored from the form is what it showed; the user is told
// why the input was not taken.
void LimitInputToWin1252(QLineEdit* edit);

} // namespace kv
