#pragma once

#include <QDialog>

class QLabel;
class QVBoxLayout;

namespace kv {

class TmxFlatButton;

// The small questions of the result viewers: which records or events a
// delete or change is for. A question label above one button per choice,
// each closing the dialog with its modal result, then Cancel and Help.
// The caller shows it modally and acts on the result after asking.
class TScopeDialog : public QDialog {
    Q_OBJECT
public:
    virtual void TranslateCaptions() = 0;

    QLabel* Label1;
    TmxFlatButton* CancelBtn;
    TmxFlatButton* HelpBtn;

protected:
    TScopeDialog(QWidget* parent, int helpContext);

    // Room above the question for a dialog's own controls.
    QVBoxLayout* TopArea() const { return m_top; }
    // The next choice button, closing with `result`.
    TmxFlatButton* AddChoice(const char* name, int result);
    // Cancel and Help after the choices; call once the choices are made.
    void FinishChoices();
    // The captions of Cancel and Help, shared by every such dialog.
    void TranslateCommonCaptions();

    void showEvent(QShowEvent* e) override;

private:
    int m_helpContext;
    QVBoxLayout* m_top;
    QVBoxLayout* m_choices;
};

} // namespace kv
