#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kv {

// A form's row of buttons: `right` at the right edge in the given order,
// `left` (when given) at the left edge. `defaultButton`, one of the row or
// nullptr for none, is the one Enter presses.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> right, QPushButton* defaultButton);
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right,
                       QPushButton* defaultButton);

} // namespace kv
