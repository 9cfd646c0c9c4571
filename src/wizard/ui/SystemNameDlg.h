#pragma once

#include <QDialog>

class QLabel;

namespace kv {

class TmxFlatButton;
class TmxFlatEdit;

// Asks for another name for a track system whose name the catalogue
// already holds, so that no list or chooser shows two systems alike.
class TSystemNameDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TSystemNameDlg(QWidget* parent = nullptr);

    void TranslateCaptions();

    QLabel* Label1 = nullptr;
    TmxFlatEdit* Edit1 = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
};

} // namespace kv
