#pragma once

#include <QDialog>

#include <string>

class QLabel;

namespace kv {

class TmxFlatBevel;
class TmxFlatButton;
class TmxFlatComboBox;
class TmxFlatRadioGroup;

// Choice of the current language, the default (fallback) language and the
// unit system, and the export of a language for translation. Its captions
// are fixed in both built-in languages, so the way back is found from any
// language. OK applies the choices and stores them with the preferences;
// the caller then re-captions its forms. Export writes into the folder the
// program started in.
class TGlobalizationDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGlobalizationDialog(std::string startupDirectory, QWidget* parent = nullptr);

    void FillFromModel();
    // Applies the choices to the message table and saves the preferences.
    void Store();

    void reject() override;

    QLabel* LangLitLabel;
    TmxFlatComboBox* LangCombo;
    TmxFlatRadioGroup* DefLangRadio;   // 0 Deutsch, 1 English
    TmxFlatRadioGroup* UnitRadio;      // 0 metric, 1 U.S.
    TmxFlatButton* OKBtn;
    TmxFlatButton* Button1;
    TmxFlatButton* Button2;
    TmxFlatButton* ExportBtn;
    TmxFlatBevel* Bevel1;

    static constexpr int kHelpContext = 10040;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void OKBtnClick();
    void Button2Click();
    void ExportBtnClick();

    std::string m_startupDirectory;
};

} // namespace kv
