/*
 * Lays out a form's button row, with an optional group of buttons on the left, a stretch, and the
 * main buttons on the right.
 */
#include "core/ui/ButtonRow.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kv {

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> right, QPushButton* defaultButton)
{
    return ButtonRow({}, right, defaultButton);
}

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right,
                       QPushButton* defaultButton)
{
    auto* row = new QHBoxLayout;
    for (QWidget* b : left)
        row->addWidget(b);
    // The stretch takes all spare width, pushing `right` to the edge; with no left widgets the row
    // starts with it.
    row->addStretch(1);
    for (QWidget* b : right)
        row->addWidget(b);
    // Only setDefault is called; the button is not added unless it is in one of the lists.
    if (defaultButton)
        defaultButton->setDefault(true);
    return row;
}

} // namespace kv
