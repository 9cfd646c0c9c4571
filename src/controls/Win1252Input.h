#pragma once

class QLineEdit;

namespace kv {

// Typing and pasting into the edit stop at characters Windows-1252 cannot
// hold, so what is stored from the form is what it showed; the user is told
// why the input was not taken. Only what the user adds is judged: a text the
// program put there (a path a file dialog chose) stays editable.
void LimitInputToWin1252(QLineEdit* edit);

// Lifts that limit from an edit whose text is never stored (a file name or a
// path on this computer), which takes any character.
void LetInputBeAnyText(QLineEdit* edit);

} // namespace kv
