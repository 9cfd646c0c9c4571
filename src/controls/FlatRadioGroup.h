#pragma once

#include <QList>
#include <QStringList>

#include "controls/FlatCheckBox.h"
#include "controls/FlatGroupBox.h"

class QButtonGroup;

namespace kv {

class TmxFlatRadioGroup;

// A radio button owned and placed by its TmxFlatRadioGroup.
class TmxFlatGroupButton : public TmxFlatRadioButton {
    Q_OBJECT
public:
    explicit TmxFlatGroupButton(TmxFlatRadioGroup* group);

protected:
    void nextCheckState() override;

private:
    TmxFlatRadioGroup* m_group;
};

// A group box showing Items as radio buttons in Columns, filled column by
// column, with ItemIndex the chosen one (-1 = none).
//
// SetItemIndex from code changes the check marks without any signal;
// `userChanged(index)` fires only when the user picks a button.
class TmxFlatRadioGroup : public TmxFlatGroupBox {
    Q_OBJECT
public:
    explicit TmxFlatRadioGroup(QWidget* parent = nullptr);
    explicit TmxFlatRadioGroup(const QString& caption, QWidget* parent = nullptr);

    static constexpr int kMaxColumns = 16;

    const QStringList& Items() const { return m_items; }
    void SetItems(const QStringList& items);
    void AddItem(const QString& text);
    void DeleteItem(int index);
    void ClearItems();

    int ItemIndex() const { return m_itemIndex; }
    // Clamps to -1..count-1; checks exactly that button (none for -1).
    void SetItemIndex(int index);

    int Columns() const { return m_columns; }
    void SetColumns(int columns);

    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    TmxFlatGroupButton* Button(int index) const;

    // Whether the user may change the choice.
    virtual bool CanModify() const { return true; }

    QSize sizeHint() const override;

signals:
    void userChanged(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void FlatChanged() override;

private:
    void ItemsChanged();
    void UpdateButtons();
    void ArrangeButtons();
    void SetChecks();
    void ButtonClicked(int index);

    QStringList m_items;
    int m_itemIndex = -1;
    int m_columns = 1;
    QList<TmxFlatGroupButton*> m_buttons;
    QButtonGroup* m_group;
    bool m_updating = false;
};

} // namespace kv
