#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

#include "core/UserInterface.h"

class QWidget;

namespace kv {

class TmxFlatButton;
class TmxFlatEdit;

// A flat button of a form, named for look-ups and tests. Enter never presses
// it unless the form makes it the default; a `modalResult` other than None
// closes the form with that result.
TmxFlatButton* Button(QWidget* parent, const QString& name, int modalResult = ModalResult::None);

// A flat edit for a number, named, at least wide enough for `chars` digits;
// `alignment`, when given, places the text.
TmxFlatEdit* NumberEdit(QWidget* parent, const QString& name, int chars, Qt::Alignment alignment = {});

} // namespace kv
