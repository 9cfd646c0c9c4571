#pragma once

#include <QListWidget>

#include "controls/FlatFrame.h"

namespace kv {

// Flat list box. Its colour is the button face while it is flat and
// disabled, the window colour otherwise. Single selection by default;
// `currentRow()` -1 means none. `itemClicked`/`itemDoubleClicked` come
// from the user only; `currentRowChanged` also from setCurrentRow.
class TmxFlatListBox : public QListWidget, public TFlatControl {
    Q_OBJECT
public:
    explicit TmxFlatListBox(QWidget* parent = nullptr);

    // The colour the list is filled with now.
    QColor ListColor() const;

protected:
    bool event(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void FlatChanged() override;

private:
    void UpdateColor();
};

// Flat list with a check box per item. `itemChanged` reports a check change
// (also from code: use QSignalBlocker while filling); `CheckClicked` only the
// user's.
class TmxFlatCheckListBox : public TmxFlatListBox {
    Q_OBJECT
public:
    explicit TmxFlatCheckListBox(QWidget* parent = nullptr);

    QListWidgetItem* AddItem(const QString& text, bool checked = false);
    bool Checked(int row) const;
    void SetChecked(int row, bool checked);

signals:
    void CheckClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_userCheck = false;
    int m_pressedRow = -1;
};

} // namespace kv
