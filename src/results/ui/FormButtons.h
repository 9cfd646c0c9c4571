#pragma once

class QWidget;

namespace kv {

class TmxFlatButton;

// The buttons of the results forms: named for tests and look-ups, and never
// the default button, so that Enter in a list or field does not press one.
TmxFlatButton* NamedButton(QWidget* parent, const char* name);

} // namespace kv
