/*
 * Lets the user choose the interface language, the default language and the unit system, all held
 * in the GMA table. Its captions are fixed text in both languages rather than entries from the
 * message table. FillFromModel refills the controls on every show. OK writes the choices back with
 * Store, saves the preferences and closes. Cancel closes without storing. Export writes the
 * selected language's file into the startup directory and reports errors in a message box.
 */
#include "core/ui/GlobalizationDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <utility>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/GMA.h"
#include "core/LanguageFiles.h"
#include "core/Preferences.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/TabOrder.h"

namespace kv {

// The startup directory is kept only for Export.
TGlobalizationDialog::TGlobalizationDialog(std::string startupDirectory, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_startupDirectory(std::move(startupDirectory))
{
    setObjectName(QStringLiteral("GlobalizationDialog"));
    setWindowTitle(QStringLiteral("Choose Language / Sprachwahl"));

    LangLitLabel = new QLabel(QStringLiteral("Language / Sprache"), this);
    LangCombo = new TmxFlatComboBox(this);
    // Not editable, so only the languages in the table can be chosen.
    LangCombo->setEditable(false);

    DefLangRadio = new TmxFlatRadioGroup(QStringLiteral("Default language / Standardsprache"), this);
    DefLangRadio->SetColumns(2);
    DefLangRadio->SetItems({QStringLiteral("Deutsch"), QStringLiteral("English")});
    UnitRadio = new TmxFlatRadioGroup(QString::fromUtf8("Unit system / Ma\xC3\x9F" "einheiten"), this);
    UnitRadio->SetItems({QStringLiteral("Metric (mm, m, km/h ...)"), QStringLiteral("U.S. (in., ft., mph ...)")});

    OKBtn = new TmxFlatButton(QStringLiteral("OK"), this);
    Button1 = new TmxFlatButton(QStringLiteral("Cancel/Abbrechen"), this);
    Button2 = new TmxFlatButton(QStringLiteral("Help/Hilfe"), this);
    ExportBtn = new TmxFlatButton(QStringLiteral("Export..."), this);
    Bevel1 = new TmxFlatBevel(this);
    Bevel1->SetShape(bsTopLine);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LangLitLabel, 0, 0);
    grid->addWidget(LangCombo, 0, 1);
    grid->addWidget(DefLangRadio, 1, 0, 1, 2);
    grid->addWidget(UnitRadio, 2, 0, 1, 2);
    grid->addWidget(Bevel1, 3, 0, 1, 2);
    auto* buttons = ButtonRow({ExportBtn}, {OKBtn, Button1, Button2}, OKBtn);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // Tab order is taken from the layout, so it must run after every widget has been added.
    SetTabOrderFromLayout(this);

    ConnectGuarded(OKBtn, &TmxFlatButton::clicked, this, &TGlobalizationDialog::OKBtnClick);
    // Cancel takes the same path as the close box.
    ConnectGuarded(Button1, &TmxFlatButton::clicked, this, &TGlobalizationDialog::reject);
    ConnectGuarded(Button2, &TmxFlatButton::clicked, this, &TGlobalizationDialog::Button2Click);
    ConnectGuarded(ExportBtn, &TmxFlatButton::clicked, this, &TGlobalizationDialog::ExportBtnClick);
}

void TGlobalizationDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs on every show, so the controls reflect the table as it is now.
    GuardedCall([this] { FillFromModel(); });
}

void TGlobalizationDialog::FillFromModel()
{
    const TGMA& gma = GMA();
    // Cleared first so that showing the dialog again does not append the languages a second time.
    LangCombo->clear();
    for (int i = 0; i < gma.LanguageCount(); ++i)
        LangCombo->addItem(QString::fromStdString(gma.LanguageName(i)));
    // Items were added in table order, so the combo index equals the language index.
    LangCombo->setCurrentIndex(gma.CurrentLanguage());
    DefLangRadio->SetItemIndex(gma.DefaultLanguage());
    UnitRadio->SetItemIndex(gma.UnitSystem());
}

void TGlobalizationDialog::Store()
{
    TGMA& gma = GMA();
    const int language = LangCombo->currentIndex();
    // currentIndex is -1 when the combo is empty; out-of-range values leave the current language
    // unchanged.
    if (language >= 0 && language < gma.LanguageCount())
        gma.SetCurrentLanguage(language);
    // A negative ItemIndex means nothing is selected; the stored value is then kept.
    if (DefLangRadio->ItemIndex() >= 0)
        gma.SetDefaultLanguage(DefLangRadio->ItemIndex());
    if (UnitRadio->ItemIndex() >= 0)
        gma.SetUnitSystem(static_cast<uint8_t>(UnitRadio->ItemIndex()));
    // Saved immediately, so the choice persists even if the program does not exit normally.
    SaveSettings(gma);
}

void TGlobalizationDialog::OKBtnClick()
{
    Store();
    done(ModalResult::OK);
}

// Cancel and the close box leave the table and the preferences as they were.
void TGlobalizationDialog::reject() { done(ModalResult::Cancel); }

void TGlobalizationDialog::Button2Click() { Help().ShowHelp(kHelpContext); }

void TGlobalizationDialog::ExportBtnClick()
{
    const int language = LangCombo->currentIndex();
    // With no language selected there is nothing to export.
    if (language < 0 || language >= GMA().LanguageCount())
        return;
    try {
        ExportLanguageFile(GMA(), language, m_startupDirectory);
    } catch (const EKorvaneError& e) {
        ShowMessage(ErrorSentence(e), TMsgDlgType::Error, MsgButtons::OK);
    }
}

} // namespace kv
