#pragma once

#include <initializer_list>

class QHBoxLayout;
class QWidget;

namespace kv {

class TmxFlatButton;

// The buttons of the results forms: named for tests and look-ups, and never
// the default button, so that Enter in a list or field does not press one.
TmxFlatButton* NamedButton(QWidget* parent, const char* name);
// A row of buttons at the right.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons);

} // namespace kv
