#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "core/UserInterface.h"

class QLabel;

namespace kv {

class TmxFlatButton;
class TmxFlatCheckBox;

// The width a title bar's caption takes.
int CaptionWidth(const QString& caption);

// The program-wide message box: every warning, error, notice and question
// of the domain, with caption and buttons in the user's language. One
// instance lives for the whole run and is installed as the message sink:
//     TGlobalMessageDialog box;  SetMessageSink(&box);
// The close box and Esc answer Cancel.
class TGlobalMessageDialog : public QDialog, public IMessageSink {
    Q_OBJECT
public:
    explicit TGlobalMessageDialog(QWidget* parent = nullptr);
    ~TGlobalMessageDialog() override;

    // Fills and lays out the box for one message; kinds 0..3 (Warning,
    // Error, Information, Confirmation) set the caption, others keep it.
    void Setup(const std::string& text, int kind, uint32_t buttons, int helpContext, bool showDontShow);
    void TranslateCaptions();

    // IMessageSink: Setup, then modal; returns the modal result.
    int ShowMessage(const MessageRequest& request) override;
    // The platform's plain error box, for when the message table failed.
    void ShowPlainError(const std::string& text) override;

    // Shows the box without waiting; result() reads 0 until a button (or the
    // close box) ends it.
    void ShowNonModal(const MessageRequest& request);

    void reject() override;

    QLabel* MsgLabel;
    TmxFlatButton* YesBtn;
    TmxFlatButton* NoBtn;
    TmxFlatButton* OKBtn;
    TmxFlatButton* CancelBtn;
    TmxFlatButton* HelpBtn;
    TmxFlatCheckBox* DontShowCheck;
    int MessageHelpContext = 0;

private:
    void YesBtnClick();
    void NoBtnClick();
    void OKBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();
};

} // namespace kv
