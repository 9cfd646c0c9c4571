#pragma once

#include <QDialog>

class QLabel;

namespace kv {

class TmxFlatButton;
class TmxFlatEdit;

// The random test input's one setting: a running lane passes the line in
// one poll with probability 1 / the number typed. Shown with the stored
// value; Close (or Esc) stores a number of at least 1 and leaves the
// setting as it was for anything else.
class TTimingRNDSetupDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 21033;

    explicit TTimingRNDSetupDlg(QWidget* parent = nullptr);

    void TranslateCaptions();
    // ProbEdit := the stored hit range.
    void FillFromModel();
    // Stores ProbEdit's number when it is one of at least 1.
    void Store();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TmxFlatEdit* ProbEdit = nullptr;
    TmxFlatButton* CloseBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace kv
