#pragma once

#include <QLineEdit>

#include "controls/FlatFrame.h"

namespace kv {

// Flat one-line edit. `textEdited` fires only for the user's typing;
// `textChanged` also for setText from code.
class TmxFlatEdit : public QLineEdit, public TFlatControl {
    Q_OBJECT
public:
    explicit TmxFlatEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

} // namespace kv
