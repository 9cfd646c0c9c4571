#pragma once

#include <QString>

class QTableWidget;
class QWidget;

namespace kv::test {

// Input as a user gives it: a mouse click sent to the top-level window at
// the control's place, so that Qt's hit testing decides who gets it; keys
// to the widget that has the focus. The window must be shown.
void Click(QWidget* control);
// Clicks the centre of a table cell.
void ClickCell(QTableWidget* table, int row, int column);
// Clicks into the edit, selects its text and types over it.
void TypeInto(QWidget* edit, const QString& text);
// Sends one key to the focused widget.
void PressKey(int key);

} // namespace kv::test
