#pragma once

class QWidget;

namespace kv {

// Puts the Tab key's path through a form in the order its layouts draw the
// controls: each box layout in its order, a grid row by row, a container's
// own layout where it stands. A control's own parts (a spin edit's arrows)
// follow it. Run once the form's controls are all made.
void SetTabOrderFromLayout(QWidget* form);

// The first control of a container (a form's fields) that takes the focus
// by Tab, in the same order; nullptr when there is none.
QWidget* FirstTabStop(QWidget* container);

} // namespace kv
