#pragma once

#include <QDialog>

#include <string>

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

// Tells the user that a system of `name` exists and asks for another
// name, offering `name`, until one that can be stored is typed; false when
// cancelled. Whether the typed name is free is the caller's to check.
bool AskOtherSystemName(QWidget* parent, std::string& name);

} // namespace kv
