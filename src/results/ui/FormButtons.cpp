/*
 * Creates a flat button under a parent, with a Latin-1 object name and auto-default switched off.
 */
#include "results/ui/FormButtons.h"

#include "controls/FlatButton.h"

namespace kv {

TmxFlatButton* NamedButton(QWidget* parent, const char* name)
{
    auto* b = new TmxFlatButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace kv
