#pragma once

#include <QCheckBox>
#include <QRadioButton>

#include "controls/FlatFrame.h"

namespace kv {

enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Look and placement shared by the flat check box and radio button.
struct TFlatToggleLook {
    TAlignment Alignment = taLeftJustify; // caption within its space
    int ButtonAlignment = 0;              // 0: box left of the caption, 1: right of it
    bool ButtonStyle = false;             // push-like
};

// Flat check box: a one-pixel box instead of the 3-D one; a click anywhere on
// the control toggles it. `clicked` fires only for the user; `toggled` and
// `stateChanged` also for setChecked from code.
class TmxFlatCheckBox : public QCheckBox, public TFlatControl {
    Q_OBJECT
public:
    explicit TmxFlatCheckBox(QWidget* parent = nullptr);
    explicit TmxFlatCheckBox(const QString& caption, QWidget* parent = nullptr);

    TAlignment Alignment() const { return m_look.Alignment; }
    void SetAlignment(TAlignment a);
    int ButtonAlignment() const { return m_look.ButtonAlignment; }
    void SetButtonAlignment(int a);
    bool ButtonStyle() const { return m_look.ButtonStyle; }
    void SetButtonStyle(bool v);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    TFlatToggleLook m_look;
};

// Flat radio button; as the check box, with a round indicator.
class TmxFlatRadioButton : public QRadioButton, public TFlatControl {
    Q_OBJECT
public:
    explicit TmxFlatRadioButton(QWidget* parent = nullptr);
    explicit TmxFlatRadioButton(const QString& caption, QWidget* parent = nullptr);

    TAlignment Alignment() const { return m_look.Alignment; }
    void SetAlignment(TAlignment a);
    int ButtonAlignment() const { return m_look.ButtonAlignment; }
    void SetButtonAlignment(int a);
    bool ButtonStyle() const { return m_look.ButtonStyle; }
    void SetButtonStyle(bool v);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    TFlatToggleLook m_look;
};

// The indicator box of `button` for the current look (for tests and painting).
QRect FlatToggleIndicatorRect(const QAbstractButton* button, const TFlatToggleLook& look);

} // namespace kv
