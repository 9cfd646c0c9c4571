#include "core/ui/GlobalizationDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

#include "core/Errors.h"
#include "core/GMA.h"
#include "core/LanguageFiles.h"
#include "core/Preferences.h"
#include "core/UserInterface.h"
#include "core/ui/GuardedCall.h"

namespace kv {

TGlobalizationDialog::TGlobalizationDialog(std::string startupDirectory, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_startupDirectory(std::move(startupDirectory))
{
    setObjectName(QStringLiteral("GlobalizationDialog"));
    setWindowTitle(QStringLiteral("Choose Language / Sprachwahl"));

    LangLitLabel = new QLabel(QStringLiteral("Language / Sprache"), this);
    LangCombo = new QComboBox(this);
    LangCombo->setEditable(false);

    DefLangRadio = new QGroupBox(QStringLiteral("Default language / Standardsprache"), this);
    DefLangGerman = new QRadioButton(QStringLiteral("Deutsch"), DefLangRadio);
    DefLangEnglish = new QRadioButton(QStringLiteral("English"), DefLangRadio);
    m_defLang = new QButtonGroup(this);
    m_defLang->addButton(DefLangGerman, 0);
    m_defLang->addButton(DefLangEnglish, 1);
    auto* defLayout = new QHBoxLayout(DefLangRadio);   // two columns
    defLayout->addWidget(DefLangGerman);
    defLayout->addWidget(DefLangEnglish);

    UnitRadio = new QGroupBox(QString::fromUtf8("Unit system / Ma\xC3\x9F" "einheiten"), this);
    UnitMetric = new QRadioButton(QStringLiteral("Metric (mm, m, km/h ...)"), UnitRadio);
    UnitUS = new QRadioButton(QStringLiteral("U.S. (in., ft., mph ...)"), UnitRadio);
    m_unit = new QButtonGroup(this);
    m_unit->addButton(UnitMetric, 0);
    m_unit->addButton(UnitUS, 1);
    auto* unitLayout = new QVBoxLayout(UnitRadio);
    unitLayout->addWidget(UnitMetric);
    unitLayout->addWidget(UnitUS);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    Button1 = new QPushButton(QStringLiteral("Cancel/Abbrechen"), this);
    Button2 = new QPushButton(QStringLiteral("Help/Hilfe"), this);
    ExportBtn = new QPushButton(QStringLiteral("Export..."), this);
    OKBtn->setDefault(true);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    auto* grid = new QGridLayout(this);
    grid->addWidget(LangLitLabel, 0, 0);
    grid->addWidget(LangCombo, 0, 1);
    grid->addWidget(DefLangRadio, 1, 0, 1, 2);
    grid->addWidget(UnitRadio, 2, 0, 1, 2);
    grid->addWidget(Bevel1, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExportBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 4, 0, 1, 2);

    setTabOrder(LangCombo, DefLangGerman);
    setTabOrder(DefLangGerman, UnitMetric);
    setTabOrder(UnitMetric, OKBtn);
    setTabOrder(OKBtn, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, ExportBtn);

    connect(OKBtn, &QPushButton::clicked, this, [this] { GuardedCall([this] { OKBtnClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { reject(); });
    connect(Button2, &QPushButton::clicked, this, [this] { GuardedCall([this] { Button2Click(); }); });
    connect(ExportBtn, &QPushButton::clicked, this, [this] { GuardedCall([this] { ExportBtnClick(); }); });
}

void TGlobalizationDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    GuardedCall([this] { FillFromModel(); });
}

void TGlobalizationDialog::FillFromModel()
{
    const TGMA& gma = GMA();
    LangCombo->clear();
    for (int i = 0; i < gma.LanguageCount(); ++i)
        LangCombo->addItem(QString::fromStdString(gma.LanguageName(i)));
    LangCombo->setCurrentIndex(gma.CurrentLanguage());
    if (QAbstractButton* b = m_defLang->button(gma.DefaultLanguage()))
        b->setChecked(true);
    if (QAbstractButton* b = m_unit->button(gma.UnitSystem()))
        b->setChecked(true);
}

void TGlobalizationDialog::Store()
{
    TGMA& gma = GMA();
    const int language = LangCombo->currentIndex();
    if (language >= 0 && language < gma.LanguageCount())
        gma.SetCurrentLanguage(language);
    if (m_defLang->checkedId() >= 0)
        gma.SetDefaultLanguage(m_defLang->checkedId());
    if (m_unit->checkedId() >= 0)
        gma.SetUnitSystem(static_cast<uint8_t>(m_unit->checkedId()));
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
    if (language < 0 || language >= GMA().LanguageCount())
        return;
    try {
        ExportLanguageFile(GMA(), language, m_startupDirectory);
    } catch (const EKorvaneError& e) {
        ShowMessage(e.what(), TMsgDlgType::Error, MsgButtons::OK);
    }
}

} // namespace kv
