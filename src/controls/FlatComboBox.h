#pragma once

#include <QComboBox>

#include "controls/FlatFrame.h"

namespace kv {

// Flat combo box with a self-drawn drop-down button. `activated` and
// `textActivated` fire only for the user's choice; `currentIndexChanged`
// also for setCurrentIndex from code (block it with QSignalBlocker when
// filling). currentIndex() -1 means no item. In an editable box the user's
// typing is lineEdit()->textEdited; editTextChanged also fires from code.
class TmxFlatComboBox : public QComboBox, public TFlatControl {
    Q_OBJECT
public:
    explicit TmxFlatComboBox(QWidget* parent = nullptr);

    bool DroppedDown() const { return m_dropped; }
    // The drop-down button, in widget coordinates.
    QRect ButtonRect() const;
    int ButtonWidth() const { return m_buttonWidth; }

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void PlaceLineEdit();

    int m_buttonWidth;
    bool m_dropped = false;
};

} // namespace kv
