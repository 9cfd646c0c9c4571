#pragma once

#include <QFrame>
#include <QGroupBox>

#include "controls/FlatFrame.h"

namespace kv {

// Group box with a one-pixel frame; etched while the mouse is over it (or
// over one of its children) and always when not flat.
class TmxFlatGroupBox : public QGroupBox, public TFlatControl {
    Q_OBJECT
public:
    explicit TmxFlatGroupBox(QWidget* parent = nullptr);
    explicit TmxFlatGroupBox(const QString& caption, QWidget* parent = nullptr);

    static constexpr int kDefaultWidth = 185;
    static constexpr int kDefaultHeight = 105;

    // The rectangle the frame is drawn on.
    QRect FrameRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// A framed area or a line that groups controls; no behaviour of its own.
class TmxFlatBevel : public QFrame, public TFlatControl {
    Q_OBJECT
public:
    explicit TmxFlatBevel(QWidget* parent = nullptr);

    TBevelShape Shape() const { return m_shape; }
    void SetShape(TBevelShape s);
    TBevelStyle Style() const { return m_style; }
    void SetStyle(TBevelStyle s);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TBevelShape m_shape = bsBox;
    TBevelStyle m_style = bsLowered;
};

} // namespace kv
