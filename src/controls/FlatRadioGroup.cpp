/*
 * Shows a string list as radio buttons inside a group box and tracks which one is chosen. Every
 * change to the items goes through ItemsChanged, which clamps the index. UpdateButtons then grows
 * or shrinks the button list, relabels and rechecks the buttons, and lays them out again. A
 * QButtonGroup keeps the buttons exclusive and reports clicks by button id, which equals the item
 * index. ButtonClicked turns those clicks into userChanged, and CanModify gates user changes both
 * at the button and at the group.
 */
#include "controls/FlatRadioGroup.h"

#include <QButtonGroup>
#include <QEvent>

namespace kv {

TmxFlatGroupButton::TmxFlatGroupButton(TmxFlatRadioGroup* group)
    : TmxFlatRadioButton(group)
    , m_group(group)
{
    // Exclusivity comes from the group's QButtonGroup instead of auto-exclusion among sibling
    // buttons.
    setAutoExclusive(false);
}

void TmxFlatGroupButton::nextCheckState()
{
    // When modification is refused, a click leaves the button's check state as it was.
    if (m_group->CanModify())
        TmxFlatRadioButton::nextCheckState();
}

TmxFlatRadioGroup::TmxFlatRadioGroup(QWidget* parent)
    : TmxFlatRadioGroup(QString(), parent)
{
}

TmxFlatRadioGroup::TmxFlatRadioGroup(const QString& caption, QWidget* parent)
    : TmxFlatGroupBox(caption, parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &TmxFlatRadioGroup::ButtonClicked);
}

void TmxFlatRadioGroup::SetItems(const QStringList& items)
{
    m_items = items;
    ItemsChanged();
}

void TmxFlatRadioGroup::AddItem(const QString& text)
{
    m_items.append(text);
    ItemsChanged();
}

void TmxFlatRadioGroup::DeleteItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    ItemsChanged();
}

void TmxFlatRadioGroup::ClearItems()
{
    m_items.clear();
    ItemsChanged();
}

void TmxFlatRadioGroup::ItemsChanged()
{
    // E.g. index 4 with the list cut to 3 items becomes 2; an emptied list gives -1.
    if (m_itemIndex >= m_items.size())
        m_itemIndex = static_cast<int>(m_items.size()) - 1;
    UpdateButtons();
}

TmxFlatGroupButton* TmxFlatRadioGroup::Button(int index) const
{
    return (index >= 0 && index < m_buttons.size()) ? m_buttons[index] : nullptr;
}

void TmxFlatRadioGroup::UpdateButtons()
{
    while (m_buttons.size() < m_items.size()) {
        auto* b = new TmxFlatGroupButton(this);
        // New buttons stay hidden until ArrangeButtons places them.
        b->setVisible(false);
        // Each id is the button's position, and removal below takes from the end, so ids stay
        // equal to item indices.
        m_group->addButton(b, static_cast<int>(m_buttons.size()));
        m_buttons.append(b);
    }
    while (m_buttons.size() > m_items.size()) {
        TmxFlatGroupButton* b = m_buttons.takeLast();
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setText(m_items[i]);
        m_buttons[i]->SetFlat(Flat());
    }
    SetChecks();
    ArrangeButtons();
    updateGeometry();
    update();
}

void TmxFlatRadioGroup::SetChecks()
{
    // An exclusive group refuses to uncheck its last button; -1 needs none.
    m_updating = true;
    m_group->setExclusive(false);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == m_itemIndex);
    m_group->setExclusive(true);
    m_updating = false;
}

void TmxFlatRadioGroup::SetItemIndex(int index)
{
    // E.g. 7 with 3 items gives 2, and -5 gives -1; with no items the range collapses to -1.
    index = std::clamp(index, -1, static_cast<int>(m_items.size()) - 1);
    if (index == m_itemIndex)
        return;
    m_itemIndex = index;
    SetChecks();
}

void TmxFlatRadioGroup::SetColumns(int columns)
{
    columns = std::clamp(columns, 1, kMaxColumns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    ArrangeButtons();
    update();
}

void TmxFlatRadioGroup::ButtonClicked(int index)
{
    if (m_updating || !CanModify())
        return;
    // The index is stored even when it is unchanged; the signal fires only for a different choice.
    const bool changed = index != m_itemIndex;
    m_itemIndex = index;
    if (changed)
        emit userChanged(index);
}

void TmxFlatRadioGroup::ArrangeButtons()
{
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0)
        return;
    const int th = fontMetrics().height();
    // Buttons fill column by column. E.g. 5 buttons in 2 columns at 210 x 101 px with text height
    // 16: perColumn 3, bw 100, i 80, bh 26, topMargin 17 + (80 % 3) / 2 = 18; button 4 goes to
    // column 1 at left 108, top 44.
    const int perColumn = (count + m_columns - 1) / m_columns;
    const int bw = (width() - 10) / m_columns;
    const int i = height() - th - 5;
    const int bh = i / perColumn;
    const int topMargin = th + 1 + (i % perColumn) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int k = 0; k < count; ++k) {
        int left = (k / perColumn) * bw + 8;
        // Right-to-left mirrors each column about the control's width.
        if (rtl)
            left = width() - left - bw;
        const int top = (k % perColumn) * bh + topMargin;
        m_buttons[k]->setGeometry(left, top, std::max(bw, 0), std::max(bh, 0));
        m_buttons[k]->setVisible(true);
    }
}

QSize TmxFlatRadioGroup::sizeHint() const
{
    // An empty group still reserves one row.
    const int count = std::max(1, static_cast<int>(m_items.size()));
    const int perColumn = (count + m_columns - 1) / m_columns;
    int textWidth = fontMetrics().horizontalAdvance(title()) + 16;
    int widest = 0;
    for (const QString& s : m_items)
        widest = std::max(widest, fontMetrics().horizontalAdvance(s));
    const int bw = 13 + 4 + widest + 6;
    const int th = fontMetrics().height();
    // Each row is at least 17 px, or text height + 4 if that is larger; e.g. text height 16 and 3
    // rows give 16 + 5 + 60 + 2 = 83.
    return QSize(std::max(textWidth, bw * m_columns + 10), th + 5 + perColumn * std::max(th + 4, 17) + 2);
}

void TmxFlatRadioGroup::resizeEvent(QResizeEvent* e)
{
    TmxFlatGroupBox::resizeEvent(e);
    // Button geometry depends on width and height, so every resize lays the buttons out again.
    ArrangeButtons();
}

void TmxFlatRadioGroup::changeEvent(QEvent* e)
{
    TmxFlatGroupBox::changeEvent(e);
    // Font height and layout direction also feed the layout.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::LayoutDirectionChange)
        ArrangeButtons();
}

void TmxFlatRadioGroup::FlatChanged()
{
    for (TmxFlatGroupButton* b : m_buttons)
        b->SetFlat(Flat());
}

} // namespace kv
