#include "results/ui/FormButtons.h"

#include <QHBoxLayout>

#include "controls/FlatButton.h"

namespace kv {

TmxFlatButton* NamedButton(QWidget* parent, const char* name)
{
    auto* b = new TmxFlatButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace kv
