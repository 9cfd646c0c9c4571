/*
 * Lays out the editor's tool bars in rows that wrap to the window width. TFlowLayout keeps its
 * items in one list, and both setGeometry and heightForWidth run the same Arrange pass: the first
 * places the items, the second only measures, so the height Qt reserves always matches where the
 * items land. TToolbarControl installs the layout with a spacing of 2 and asks for
 * height-for-width sizing. AddToolbar pins each bar and appends it to the flow.
 */
#include "planner/ui/ToolbarControl.h"

#include <QToolBar>

#include <algorithm>

namespace kv {

TFlowLayout::TFlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout()
{
    // The layout owns its items, so each one is taken from the front and deleted until takeAt
    // returns null on the empty list.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* TFlowLayout::itemAt(int index) const
{
    // An out-of-range index gives null, which is how Qt's loops over itemAt find the end of the
    // list.
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int TFlowLayout::heightForWidth(int width) const
{
    // Measures only; Arrange ignores the rect's height, so 0 is enough.
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
    // The widest single item; everything else can go onto further rows.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    return size;
}

QSize TFlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty()) {
            // Spacing goes only between items, so widths 40 and 60 with spacing 2 give 102.
            width += item->sizeHint().width() + (width > 0 ? m_spacing : 0);
            height = std::max(height, item->sizeHint().height());
        }
    return {width, height};
}

void TFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int TFlowLayout::Arrange(const QRect& rect, bool place) const
{
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // An item wraps only if it is not first in its row, so one wider than the rect still gets
        // a row of its own. QRect::right is x + width - 1, hence the + 1: with x 0 and width 100,
        // an item at x 60 that is 41 wide reaches 101 and wraps, while one 40 wide fits.
        if (x > rect.x() && x + size.width() > rect.right() + 1) {
            x = rect.x();
            y += rowHeight + m_spacing;
            rowHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    // The bottom of the last row relative to the top; no visible items give 0.
    return y + rowHeight - rect.y();
}

TToolbarControl::TToolbarControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolbarControl"));
    // Passing this as parent makes the flow layout the widget's layout, which AddToolbar reaches
    // through layout().
    new TFlowLayout(this, 2);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes the parent layout ask heightForWidth, so extra rows get room when the window narrows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TToolbarControl::AddToolbar(QToolBar* bar)
{
    bar->setMovable(false);
    bar->setFloatable(false);
    layout()->addWidget(bar);
}

} // namespace kv
