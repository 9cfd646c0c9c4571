/*
 * Builds a form's Tab order by walking its layouts depth-first: box layouts in item order, grids
 * row by row, and each widget in one of three ways. A widget taking Tab focus goes in together
 * with its descendants already behind it in the focus chain. Otherwise its own layout is walked,
 * or failing that its direct children. SetTabOrderFromLayout chains the collected widgets
 * pairwise, and FirstTabStop picks the first enabled, visible one.
 */
#include "core/ui/TabOrder.h"

#include <QGridLayout>
#include <QLayout>
#include <QWidget>

#include <set>
#include <vector>

namespace kv {

namespace {

void FromLayout(QLayout* layout, std::vector<QWidget*>& out);

bool TakesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

void FromWidget(QWidget* w, std::vector<QWidget*>& out)
{
    // Separate windows, such as child dialogs, stay out of the form's order.
    if (!w || w->isWindow())
        return;
    if (TakesTab(w)) {
        out.push_back(w);
        // Its own parts, in the order they already have behind it.
        for (QWidget* n = w->nextInFocusChain(); n != w && w->isAncestorOf(n); n = n->nextInFocusChain())
            if (TakesTab(n))
                out.push_back(n);
        return;
    }
    if (QLayout* inner = w->layout()) {
        FromLayout(inner, out);
        return;
    }
    // A widget with neither Tab focus nor a layout is searched through its direct children in
    // creation order.
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        FromWidget(child, out);
}

void FromItem(QLayoutItem* item, std::vector<QWidget*>& out)
{
    if (!item)
        return;
    if (QWidget* w = item->widget())
        FromWidget(w, out);
    else if (QLayout* l = item->layout())
        FromLayout(l, out);
}

void FromLayout(QLayout* layout, std::vector<QWidget*>& out)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        // Row by row; an item spanning cells counts once, where it starts.
        std::set<QLayoutItem*> seen;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) {
                QLayoutItem* item = grid->itemAtPosition(r, c);
                if (item && seen.insert(item).second)
                    FromItem(item, out);
            }
        return;
    }
    for (int i = 0; i < layout->count(); ++i)
        FromItem(layout->itemAt(i), out);
}

std::vector<QWidget*> TabStops(QWidget* container)
{
    std::vector<QWidget*> stops;
    if (QLayout* l = container->layout())
        FromLayout(l, stops);
    return stops;
}

} // namespace

void SetTabOrderFromLayout(QWidget* form)
{
    const std::vector<QWidget*> stops = TabStops(form);
    // Each stop is linked to the one before it; with zero or one stop nothing changes.
    for (size_t k = 1; k < stops.size(); ++k)
        QWidget::setTabOrder(stops[k - 1], stops[k]);
}

QWidget* FirstTabStop(QWidget* container)
{
    // Visibility counts relative to the container, so a form not yet shown still finds its first
    // field.
    for (QWidget* w : TabStops(container))
        if (w->isEnabled() && w->isVisibleTo(container))
            return w;
    return nullptr;
}

} // namespace kv
