/*
 * Creates named flat controls for forms: buttons that carry a modal result, and number edits sized
 * to their digits.
 */
#include "core/ui/FormControls.h"

#include "controls/FlatButton.h"
#include "controls/FlatEdit.h"
#include "core/ui/Named.h"

namespace kv {

TmxFlatButton* Button(QWidget* parent, const QString& name, int modalResult)
{
    auto* b = Named(new TmxFlatButton(parent), name);
    b->setAutoDefault(false);
    b->SetModalResult(modalResult);
    return b;
}

TmxFlatEdit* NumberEdit(QWidget* parent, const QString& name, int chars, Qt::Alignment alignment)
{
    auto* e = Named(new TmxFlatEdit(parent), name);
    // The width is `chars` plus two widths of "0", e.g. 4 digits get six zero widths.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (chars + 2));
    // An empty alignment leaves the edit's own alignment unchanged.
    if (alignment)
        e->setAlignment(alignment);
    return e;
}

} // namespace kv
