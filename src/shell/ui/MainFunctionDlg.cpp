/*
 * Runs the dialog that configures the home screen's main-function buttons, working directly on the
 * shared definitions that MainFunctionDefs() returns by reference. The constructor builds the
 * widgets and layouts, connects each button through ConnectGuarded, and loads the current state
 * with FillFromModel. Adding, removing and moving entries change the definitions at once and then
 * rebuild both lists through FillLists, which reselects the edited entry and recomputes button
 * states in UpdateControls. An entry's colour is also written at once. Only the font, sizes,
 * styles and highlight colour wait for OK, which hands them to SetLook through Store.
 */
#include "shell/ui/MainFunctionDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/GMA.h"
#include "core/MyMath.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "shell/MainFunctionDefs.h"

namespace kv {

namespace {

// Builds an opaque QColor from the packed value through TColor's red, green and blue accessors.
QColor ToQColor(int32_t c)
{
    const auto v = static_cast<TColor>(c);
    return QColor(RedOfColor(v), GreenOfColor(v), BlueOfColor(v));
}

// Packs red into the low byte, green into the next and blue into bits 16 to 23, dropping alpha.
// For example, red 0x12, green 0x34 and blue 0x56 give 0x563412.
int32_t FromQColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

TMainFunctionDlg::TMainFunctionDlg(QWidget* parent)
    : QDialog(parent), m_color(kMainFunctionDefaultColor), m_highlight(MainFunctionDefs().HighlightColor)
{
    setObjectName(QStringLiteral("MainFunctionDlg"));
    AvailFunctionsLitLabel = new QLabel(this);
    UsedFunctionsLitLabel = new QLabel(this);
    AvailFunctionsList = new QListWidget(this);
    AvailFunctionsList->setObjectName(QStringLiteral("AvailFunctionsList"));
    UsedFunctionsList = new QListWidget(this);
    UsedFunctionsList->setObjectName(QStringLiteral("UsedFunctionsList"));
    AddOneBtn = new QPushButton(QStringLiteral(">"), this);
    RemoveOneBtn = new QPushButton(QStringLiteral("<"), this);
    UpBtn = new QPushButton(QString::fromUtf8("\u25B2"), this);
    DownBtn = new QPushButton(QString::fromUtf8("\u25BC"), this);

    ButtonsGroup = new QGroupBox(this);
    ButtonsSizeLitLabel = new QLabel(ButtonsGroup);
    ButtonsSizeEdit = new QLineEdit(ButtonsGroup);
    ButtonsHLColorLitLabel = new QLabel(ButtonsGroup);
    ButtonsHLColorBtn = new QPushButton(ButtonsGroup);
    FontGroup = new QGroupBox(this);
    FontLitLabel = new QLabel(FontGroup);
    FontCombo = new QComboBox(FontGroup);
    FontHeightLitLabel = new QLabel(FontGroup);
    FontHeightEdit = new QLineEdit(FontGroup);
    UseBoldCheck = new QCheckBox(FontGroup);
    UseItalicCheck = new QCheckBox(FontGroup);
    UseUnderlineCheck = new QCheckBox(FontGroup);
    ColorGroup = new QGroupBox(this);
    ColorLitLabel = new QLabel(ColorGroup);
    ColorBtn = new QPushButton(ColorGroup);
    HelpBtn = new QPushButton(this);
    OKBtn = new QPushButton(this);
    for (QLineEdit* e : {ButtonsSizeEdit, FontHeightEdit})
        e->setMaximumWidth(60);
    for (QPushButton* b : {ButtonsHLColorBtn, ColorBtn})
        b->setFixedSize(40, 22);

    auto* lists = new QGridLayout;
    lists->addWidget(AvailFunctionsLitLabel, 0, 0);
    lists->addWidget(UsedFunctionsLitLabel, 0, 2);
    lists->addWidget(AvailFunctionsList, 1, 0);
    auto* moveButtons = new QVBoxLayout;
    moveButtons->addStretch(1);
    for (QPushButton* b : {AddOneBtn, RemoveOneBtn, UpBtn, DownBtn})
        moveButtons->addWidget(b);
    moveButtons->addStretch(1);
    lists->addLayout(moveButtons, 1, 1);
    lists->addWidget(UsedFunctionsList, 1, 2);

    auto* buttonsLayout = new QGridLayout(ButtonsGroup);
    buttonsLayout->addWidget(ButtonsSizeLitLabel, 0, 0);
    buttonsLayout->addWidget(ButtonsSizeEdit, 0, 1);
    buttonsLayout->addWidget(ButtonsHLColorLitLabel, 1, 0);
    buttonsLayout->addWidget(ButtonsHLColorBtn, 1, 1);

    auto* fontLayout = new QGridLayout(FontGroup);
    fontLayout->addWidget(FontLitLabel, 0, 0);
    fontLayout->addWidget(FontCombo, 0, 1, 1, 3);
    fontLayout->addWidget(FontHeightLitLabel, 1, 0);
    fontLayout->addWidget(FontHeightEdit, 1, 1);
    fontLayout->addWidget(UseBoldCheck, 2, 0);
    fontLayout->addWidget(UseItalicCheck, 2, 1);
    fontLayout->addWidget(UseUnderlineCheck, 2, 2);

    auto* colorLayout = new QHBoxLayout(ColorGroup);
    colorLayout->addWidget(ColorLitLabel);
    colorLayout->addWidget(ColorBtn);
    colorLayout->addStretch(1);

    auto* groups = new QHBoxLayout;
    groups->addWidget(ButtonsGroup);
    groups->addWidget(FontGroup, 1);
    groups->addWidget(ColorGroup);

    auto* bottom = ButtonRow({HelpBtn, OKBtn}, OKBtn);

    auto* all = new QVBoxLayout(this);
    all->addLayout(lists, 1);
    all->addLayout(groups);
    all->addLayout(bottom);

    ConnectGuarded(AddOneBtn, &QPushButton::clicked, this, &TMainFunctionDlg::AddOneBtnClick);
    ConnectGuarded(RemoveOneBtn, &QPushButton::clicked, this, &TMainFunctionDlg::RemoveOneBtnClick);
    ConnectGuarded(UpBtn, &QPushButton::clicked, this, &TMainFunctionDlg::UpBtnClick);
    ConnectGuarded(DownBtn, &QPushButton::clicked, this, &TMainFunctionDlg::DownBtnClick);
    ConnectGuarded(ColorBtn, &QPushButton::clicked, this, &TMainFunctionDlg::ColorBtnClick);
    ConnectGuarded(ButtonsHLColorBtn, &QPushButton::clicked, this, &TMainFunctionDlg::ButtonsHLColorBtnClick);
    ConnectGuarded(AvailFunctionsList, &QListWidget::currentRowChanged, this, &TMainFunctionDlg::UpdateControls);
    ConnectGuarded(UsedFunctionsList, &QListWidget::currentRowChanged, this, &TMainFunctionDlg::UpdateControls);
    ConnectGuarded(HelpBtn, &QPushButton::clicked, this, [] { Help().ShowHelp(kHelpContextMainFunctions); });
    // Store runs inside GuardedCall, and accept follows it, so OK closes the dialog after the look
    // has been handed on.
    ConnectGuarded(OKBtn, &QPushButton::clicked, this, [this] {
        GuardedCall([this] { Store(); });
        accept();
    });

    // This is the default picker. QColorDialog::getColor returns an invalid colour when the user
    // cancels, which becomes nullopt so callers leave their colour unchanged.
    PickColor = [this](int32_t current) -> std::optional<int32_t> {
        const QColor c = QColorDialog::getColor(ToQColor(current), this);
        if (!c.isValid())
            return std::nullopt;
        return FromQColor(c);
    };

    TranslateCaptions();
    FillFromModel();
}

void TMainFunctionDlg::TranslateCaptions()
{
    setWindowTitle(Msg("MainFunctionDialog", "MainMenuConfiguration"));
    AvailFunctionsLitLabel->setText(Msg("MainFunctionDialog", "AvailableFunctions"));
    UsedFunctionsLitLabel->setText(Msg("MainFunctionDialog", "UsedFunctions"));
    ButtonsGroup->setTitle(Msg("MainFunctionDialog", "Buttons"));
    ButtonsSizeLitLabel->setText(Msg("GenericReportDlg", "Size"));
    FontHeightLitLabel->setText(Msg("GenericReportDlg", "Size"));
    FontGroup->setTitle(Msg("GenericReportDlg", "Font"));
    FontLitLabel->setText(Msg("GenericReportDlg", "Font"));
    ButtonsHLColorLitLabel->setText(Msg("ManageGlobalStylesDlg", "Color"));
    ColorGroup->setTitle(Msg("ManageGlobalStylesDlg", "Color"));
    ColorLitLabel->setText(Msg("ManageGlobalStylesDlg", "Color"));
    UseBoldCheck->setText(Msg("StyleDialog", "Bold"));
    UseItalicCheck->setText(Msg("StyleDialog", "Italic"));
    UseUnderlineCheck->setText(Msg("StyleDialog", "Underlined"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
}

void TMainFunctionDlg::FillFromModel()
{
    const TMainFunctionDefs& defs = MainFunctionDefs();
    const QString configured = QString::fromStdString(defs.FontName);
    // A configured font that is not installed is still added to the choices, so findText finds it
    // and the combo shows the stored name rather than no selection.
    QStringList fonts = QFontDatabase::families();
    if (!fonts.contains(configured))
        fonts.append(configured);
    FontCombo->clear();
    FontCombo->addItems(fonts);
    FontCombo->setCurrentIndex(FontCombo->findText(configured));
    ButtonsSizeEdit->setText(QString::number(defs.ButtonSize));
    FontHeightEdit->setText(QString::number(defs.FontSize));
    UseBoldCheck->setChecked(defs.HighlightBold);
    UseItalicCheck->setChecked(defs.HighlightItalic);
    UseUnderlineCheck->setChecked(defs.HighlightUnderline);
    m_highlight = defs.HighlightColor;
    ShowColor(ButtonsHLColorBtn, m_highlight);
    m_color = kMainFunctionDefaultColor;
    ShowColor(ColorBtn, m_color);
    // Passing 0 leaves no used entry selected.
    FillLists(0);
}

void TMainFunctionDlg::FillLists(int selectUsed)
{
    const TMainFunctionDefs& defs = MainFunctionDefs();
    // Signals stay blocked while both lists are rebuilt, so currentRowChanged cannot run
    // UpdateControls (and reload m_color) on half-filled lists. UpdateControls runs once at the
    // end instead.
    const QSignalBlocker blockUsed(UsedFunctionsList);
    const QSignalBlocker blockAvail(AvailFunctionsList);
    UsedFunctionsList->clear();
    // Only entries 1 to Count()-2 are listed; the last two entries are left out.
    for (int32_t i = 1; i <= defs.Count() - 2; ++i)
        UsedFunctionsList->addItem(QString::fromStdString(defs.NameOfEntry(i)));
    AvailFunctionsList->clear();
    // The separator is always offered, so it can be added any number of times. Every other
    // function is offered only while unused. Each item keeps its function number under
    // Qt::UserRole for AddOneBtnClick.
    for (uint8_t n = kMainFunctionSeparator; n <= kMainFunctionCount; ++n) {
        if (n != kMainFunctionSeparator && defs.IsUsed(n))
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(defs.NameOfFunction(n)), AvailFunctionsList);
        item->setData(Qt::UserRole, n);
    }
    // selectUsed is 1-based: entry 3 becomes row 2, and 0 becomes row -1, which clears the
    // selection.
    UsedFunctionsList->setCurrentRow(selectUsed - 1);
    UpdateControls();
}

int TMainFunctionDlg::SelectedUsedEntry() const
{
    const int row = UsedFunctionsList->currentRow();
    // Row 0 maps to entry 1, and no selection (row -1) maps to 0.
    return row >= 0 ? row + 1 : 0;
}

void TMainFunctionDlg::UpdateControls()
{
    const TMainFunctionDefs& defs = MainFunctionDefs();
    const int used = SelectedUsedEntry();
    const int lastEditable = defs.Count() - 2;
    AddOneBtn->setEnabled(AvailFunctionsList->currentRow() >= 0);
    RemoveOneBtn->setEnabled(used > 0);
    ColorBtn->setEnabled(used > 0);
    UpBtn->setEnabled(used > 1);
    // Down stops at the last editable entry, so an entry never swaps into the two fixed ones. Up
    // stops at entry 1.
    DownBtn->setEnabled(used > 0 && used < lastEditable);
    // Selecting an entry loads its colour into m_color, so the next added function takes whichever
    // colour the colour button last showed.
    if (used > 0) {
        m_color = defs.ColorOf(used);
        ShowColor(ColorBtn, m_color);
    }
}

void TMainFunctionDlg::ShowColor(QPushButton* button, int32_t color)
{
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(ToQColor(color).name()));
}

void TMainFunctionDlg::AddOneBtnClick()
{
    QListWidgetItem* item = AvailFunctionsList->currentItem();
    if (!item)
        return;
    TMainFunctionDefs& defs = MainFunctionDefs();
    const auto function = static_cast<uint8_t>(item->data(Qt::UserRole).toInt());
    if (!defs.InsertBeforeFixed(function, m_color))
        return;  // all entries taken
    // When a non-separator is added it leaves the available list, so the old row is clamped. Row 3
    // of four items becomes row 2 of three, and an emptied list gives -1, meaning no selection.
    const int availRow = AvailFunctionsList->currentRow();
    FillLists(SelectedUsedEntry());
    AvailFunctionsList->setCurrentRow(std::min(availRow, AvailFunctionsList->count() - 1));
}

void TMainFunctionDlg::RemoveOneBtnClick()
{
    const int used = SelectedUsedEntry();
    if (used == 0)
        return;
    TMainFunctionDefs& defs = MainFunctionDefs();
    defs.RemoveEntry(used);
    // Keeps the selection at the same position, clamped to the new last editable entry. Removing
    // entry 5 of five selects entry 4; when no editable entry is left, 0 clears the selection.
    FillLists(std::min(used, defs.Count() - 2));
}

void TMainFunctionDlg::UpBtnClick()
{
    const int used = SelectedUsedEntry();
    if (used < 2)
        return;
    // The selection follows the moved entry.
    MainFunctionDefs().ExchangeEntries(used, used - 1);
    FillLists(used - 1);
}

void TMainFunctionDlg::DownBtnClick()
{
    const int used = SelectedUsedEntry();
    TMainFunctionDefs& defs = MainFunctionDefs();
    if (used < 1 || used >= defs.Count() - 2)
        return;
    defs.ExchangeEntries(used, used + 1);
    // The selection follows the entry down one place.
    FillLists(used + 1);
}

void TMainFunctionDlg::ColorBtnClick()
{
    const int used = SelectedUsedEntry();
    // Nothing happens without a selected entry or with no picker set.
    if (used == 0 || !PickColor)
        return;
    if (const auto c = PickColor(m_color)) {
        // The entry's colour goes into the definitions immediately instead of waiting for OK.
        MainFunctionDefs().SetColorOf(used, *c);
        m_color = *c;
        ShowColor(ColorBtn, m_color);
    }
}

void TMainFunctionDlg::ButtonsHLColorBtnClick()
{
    if (!PickColor)
        return;
    if (const auto c = PickColor(m_highlight)) {
        // The highlight colour is only held here until Store passes it on with the rest of the
        // look.
        m_highlight = *c;
        ShowColor(ButtonsHLColorBtn, m_highlight);
    }
}

void TMainFunctionDlg::Store()
{
    TMainFunctionLook look;
    // The font name is cut to kMainFunctionFontNameSize characters. Both sizes go on as trimmed
    // text, and turning them into numbers is left to SetLook.
    look.FontName = FontCombo->currentText().left(static_cast<int>(kMainFunctionFontNameSize)).toStdString();
    look.ButtonSizeText = ButtonsSizeEdit->text().trimmed().toStdString();
    look.FontSizeText = FontHeightEdit->text().trimmed().toStdString();
    look.Bold = UseBoldCheck->isChecked();
    look.Italic = UseItalicCheck->isChecked();
    look.Underline = UseUnderlineCheck->isChecked();
    look.HighlightColor = m_highlight;
    MainFunctionDefs().SetLook(look);
}

} // namespace kv
