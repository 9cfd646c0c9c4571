#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kv {

class TTimingAllInputSetups;
class TmxFlatButton;
class TmxFlatRadioGroup;

// Lists the inputs of the current set-up that share one signal, for 2..8
// lanes. It changes nothing; the check runs when the dialog is shown and
// whenever another lane count is picked.
class TTimingInputSetupCheckDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTimingInputSetupCheckDlg(const TTimingAllInputSetups& setups, QWidget* parent = nullptr);

    void TranslateCaptions();
    // The lane count checked: the picked item + 2.
    int LaneCount() const;
    // Fills the memo with the lines of the check.
    void RunCheck();

    TmxFlatRadioGroup* RadioGroup1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TmxFlatButton* CloseBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    const TTimingAllInputSetups& m_setups;
};

} // namespace kv
