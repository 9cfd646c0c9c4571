#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

class QToolBar;

namespace kv {

// Lays its widgets out left to right at their preferred sizes and starts a
// new row where the next one would not fit, so a narrow window shows every
// button on more rows instead of hiding some.
class TFlowLayout final : public QLayout {
public:
    explicit TFlowLayout(QWidget* parent, int spacing);
    ~TFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (or only measures); returns the height used.
    int Arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
};

// The editor's control bar: its tool bars in rows across the window.
class TToolbarControl final : public QWidget {
    Q_OBJECT
public:
    explicit TToolbarControl(QWidget* parent = nullptr);
    void AddToolbar(QToolBar* bar);
};

} // namespace kv
