/*
 * Provides a flat-framed list box and a variant with a check box on each item. The list box paints
 * its own two-pixel frame after the base class paints. The frame uses the colour set by
 * UpdateColor, which runs again whenever the enabled or flat state changes. The check variant
 * installs a delegate that draws the boxes and declines editor events. The boxes are toggled only
 * by the mouse release and Space key handlers, which also emit CheckClicked.
 */
#include "controls/FlatListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kv {

namespace {

// Paints the item check boxes flat: a one-pixel box and a tick.
class FlatCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the item with the check indicator turned off and its rect shifted right by kBox + 6
    // (19 px), then paints the box and tick itself at the left of the original rect.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const bool checkable = opt.features & QStyleOptionViewItem::HasCheckIndicator;
        const Qt::CheckState state = opt.checkState;
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.rect.adjust(checkable ? kBox + 6 : 0, 0, 0, 0);
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        if (!checkable)
            return;
        const QPalette& pal = option.palette;
        // The box sits 2 px in from the item's left edge and is centred vertically; e.g. a 21 px
        // row gives a top offset of (21 - 13) / 2 = 4.
        const QRect box(option.rect.left() + 2, option.rect.top() + (option.rect.height() - kBox) / 2, kBox, kBox);
        const bool enabled = option.state & QStyle::State_Enabled;
        p->fillRect(box, enabled ? WindowColor(pal) : BtnFace(pal));
        DrawOutline(*p, box, BtnShadow(pal));
        if (state == Qt::Checked) {
            const QColor mark = enabled ? pal.color(QPalette::Text) : BtnShadow(pal);
            const int x = box.left() + 3, y = box.top() + 5;
            // The tick is seven 3-px-high columns whose offsets run 0, 1, 2, 1, 0, -1, -2: down
            // for three columns, then up.
            for (int i = 0; i < 7; ++i) {
                const int dy = i < 3 ? i : 4 - i;
                p->fillRect(QRect(x + i, y + dy, 1, 3), mark);
            }
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // Adds the same 19 px that paint shifts by, and keeps rows at least kBox + 2 = 15 px tall
        // so the box fits.
        return QSize(s.width() + kBox + 6, std::max(s.height(), kBox + 2));
    }

    // The list toggles the boxes itself, where they are painted.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        return false;
    }

    static constexpr int kBox = 13;
};

} // namespace

TmxFlatListBox::TmxFlatListBox(QWidget* parent)
    : QListWidget(parent)
    , TFlatControl(this)
{
    // A plain two-pixel frame keeps room for ours; we paint over it.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAttribute(Qt::WA_Hover);
    UpdateColor();
}

QColor TmxFlatListBox::ListColor() const
{
    return viewport()->palette().color(viewport()->backgroundRole());
}

void TmxFlatListBox::UpdateColor()
{
    viewport()->setBackgroundRole(Flat() && !isEnabled() ? QPalette::Button : QPalette::Base);
    // Both the viewport and the frame are repainted, because event() draws the frame in ListColor.
    viewport()->update();
    update();
}

bool TmxFlatListBox::event(QEvent* e)
{
    // The base class paints first, so the outlines drawn below land on top of its frame.
    const bool r = QListWidget::event(e);
    if (e->type() == QEvent::Paint) {
        QPainter p(this);
        const QColor ctrl = ListColor();
        // Two outlines in the list colour cover the plain two-pixel frame set in the constructor
        // before DrawFlatFrame draws over it.
        DrawOutline(p, rect(), ctrl);
        DrawOutline(p, rect().adjusted(1, 1, -1, -1), ctrl);
        DrawFlatFrame(p, palette(), ctrl, BorderColor(), FrameStyle(), rect());
    }
    return r;
}

void TmxFlatListBox::enterEvent(QEnterEvent* e)
{
    QListWidget::enterEvent(e);
    OnMouseEnter();
}

void TmxFlatListBox::leaveEvent(QEvent* e)
{
    QListWidget::leaveEvent(e);
    OnMouseLeave();
}

void TmxFlatListBox::focusInEvent(QFocusEvent* e)
{
    QListWidget::focusInEvent(e);
    // Repaints the whole widget, not just the viewport, so the frame drawn in event() is redrawn
    // too.
    update();
}

void TmxFlatListBox::focusOutEvent(QFocusEvent* e)
{
    QListWidget::focusOutEvent(e);
    update();
}

void TmxFlatListBox::changeEvent(QEvent* e)
{
    QListWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        UpdateColor();
}

void TmxFlatListBox::FlatChanged()
{
    UpdateColor();
}

TmxFlatCheckListBox::TmxFlatCheckListBox(QWidget* parent)
    : TmxFlatListBox(parent)
{
    setItemDelegate(new FlatCheckDelegate(this));
}

QListWidgetItem* TmxFlatCheckListBox::AddItem(const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool TmxFlatCheckListBox::Checked(int row) const
{
    // item() returns null for an out-of-range row, so this gives false there and SetChecked
    // ignores that row.
    const QListWidgetItem* it = item(row);
    return it && it->checkState() == Qt::Checked;
}

void TmxFlatCheckListBox::SetChecked(int row, bool checked)
{
    if (QListWidgetItem* it = item(row))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TmxFlatCheckListBox::mousePressEvent(QMouseEvent* e)
{
    // Records the row under the press (-1 over empty space), so a release toggles only when it
    // lands on the same item.
    m_pressedRow = row(itemAt(e->position().toPoint()));
    TmxFlatListBox::mousePressEvent(e);
}

void TmxFlatCheckListBox::mouseReleaseEvent(QMouseEvent* e)
{
    // A click on an item's box toggles it.
    const QPoint pos = e->position().toPoint();
    QListWidgetItem* it = itemAt(pos);
    // The base release runs first, so selection is handled before the check toggles.
    TmxFlatListBox::mouseReleaseEvent(e);
    if (!it || row(it) != m_pressedRow || e->button() != Qt::LeftButton || !isEnabled()
        || !(it->flags() & Qt::ItemIsUserCheckable))
        return;
    const QRect r = visualItemRect(it);
    // The hit zone is the first kBox + 4 = 17 px of the item, which covers the box drawn from 2 to
    // 15 px.
    if (pos.x() - r.left() < FlatCheckDelegate::kBox + 4) {
        SetChecked(row(it), !Checked(row(it)));
        emit CheckClicked(row(it));
    }
}

void TmxFlatCheckListBox::keyPressEvent(QKeyEvent* e)
{
    // Space toggles the current checkable item and is consumed, so the base class never sees it;
    // other keys pass through.
    if (e->key() == Qt::Key_Space && currentItem() && (currentItem()->flags() & Qt::ItemIsUserCheckable)) {
        const int r = currentRow();
        SetChecked(r, !Checked(r));
        emit CheckClicked(r);
        e->accept();
        return;
    }
    TmxFlatListBox::keyPressEvent(e);
}

} // namespace kv
