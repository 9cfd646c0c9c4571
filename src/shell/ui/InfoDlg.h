#pragma once

#include <QDialog>

#include "core/ui/LinkLabel.h"

class QLabel;
class QPushButton;
class QFrame;

namespace kv {

// The program's name and version as shown in the main caption and the about box.
constexpr const char* kProductCaption = "Brevanta V11.3.1a";
constexpr int kHelpContextContents = 10010;

// The about box. At start-up it first serves as the splash (status line,
// no buttons) and then becomes the about box; later it is opened from the
// Help menu.
class TInfoDlgDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInfoDlgDlg(QWidget* parent = nullptr);

    // Activation texts: version and the port-driver line.
    void TranslateCaptions();
    // The lines filled at run time (start-up and after a change of language).
    void FillRunTimeLines();

    // Splash look: no buttons, the status line shown, the port line hidden.
    void ShowAsSplash();
    void SetStatus(const QString& text);
    // The splash turns into the about box with its OK button.
    void EndSplash();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* PELICORLoadedLabel = nullptr;
    QLabel* StatusLabel = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OKBtnClick();
    void HelpBtnClick();
    QLabel* MakeLink(const char* address);
};

} // namespace kv
