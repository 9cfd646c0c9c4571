/*
 * Lets the user send a generic report to a text file or a printer, choosing columns, graphics,
 * font, size, border and printer, with a scaled preview. The constructor builds the widgets and
 * preselects the remembered output kind. Each show runs FillFromModel, which loads the report
 * given by SetReport into the controls under signal blockers. The user's handlers then write their
 * changes straight into the report and hide or redraw the preview. OK runs Store: it copies the
 * checks, validates, confirms the target and calls OutputReport. The printer choice, the border
 * and the output kind are shared program settings, which is how they carry over from one report to
 * the next.
 */
#include "core/ui/GenericReportDialog.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "controls/FlatButton.h"
#include "controls/FlatComboBox.h"
#include "controls/FlatEdit.h"
#include "controls/Win1252Input.h"
#include "controls/FlatGroupBox.h"
#include "controls/FlatListBox.h"
#include "controls/FlatRadioGroup.h"
#include "core/CoreLists.h"
#include "core/ErrorText.h"
#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/GenericReport.h"
#include "core/KVGlobals.h"
#include "core/Numbers.h"
#include "core/TextLists.h"
#include "core/UserInterface.h"
#include "core/ui/ButtonRow.h"
#include "core/ui/FontNames.h"
#include "core/ui/FormTexts.h"
#include "core/ui/GuardedCall.h"
#include "core/ui/PrintTarget.h"
#include "core/ui/ReportPrinting.h"

namespace kv {

namespace {

// A report prints on the printer or into the file, in the orientation and on
// the paper chosen for the one before.
void ApplyChoice(const TReportPrinterChoice& choice, QPrinter& printer)
{
    // Without an earlier choice the printer keeps its own defaults.
    if (!choice.Chosen)
        return;
    // An output file takes precedence over a printer name and makes the output PDF.
    if (!choice.OutputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(choice.OutputFile));
    } else if (!choice.PrinterName.empty()) {
        printer.setPrinterName(QString::fromStdString(choice.PrinterName));
    }
    printer.setPageOrientation(choice.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A custom size is stored as -1 and skipped here; the range check keeps the cast to a valid
    // page size id.
    if (choice.PageSizeId >= 0 && choice.PageSizeId < QPageSize::LastPageSize)
        printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(choice.PageSizeId)));
}

// Records the printer's state after the print dialog, in the form ApplyChoice reads back. A
// non-native output without a file name records neither target.
TReportPrinterChoice ChoiceOf(const QPrinter& printer)
{
    TReportPrinterChoice choice;
    choice.Chosen = true;
    if (!printer.outputFileName().isEmpty())
        choice.OutputFile = printer.outputFileName().toStdString();
    else if (printer.outputFormat() == QPrinter::NativeFormat)
        choice.PrinterName = printer.printerName().toStdString();
    choice.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    const QPageSize::PageSizeId id = printer.pageLayout().pageSize().id();
    choice.PageSizeId = id == QPageSize::Custom ? -1 : static_cast<int>(id);
    return choice;
}

constexpr int kHelpContext = 27010;
constexpr int kMinBorderPercent = 1;
constexpr int kMaxBorderPercent = 10;
// Room beside the text of an edit: its frame and margins.
constexpr int kEditPadding = 16;

// The border of every print and the output kind chosen last are program
// settings, stored with the data file.
float& PrintBorderSetting() { return KVGlobals().PrintBorder; }
// These return references, so an assignment through them changes the global setting.
uint8_t& RememberedOutputKind() { return KVGlobals().ReportOutputKind; }
const std::string& TextFileFilterSetting() { return KVGlobals().TextFileFilter; }

// "Text files |*.TXT;*.CSV" to Qt's "Text files (*.TXT *.CSV)".
QString QtFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    // Parts come in description/pattern pairs; a trailing description without a pattern is
    // dropped, and several pairs are joined with ";;" as Qt expects.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i].trimmed() + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QStringLiteral(")");
    return out.join(QStringLiteral(";;"));
}

} // namespace

int NearestBorderPercent(float border)
{
    // A fraction of the page becomes a percentage, e.g. 0.034 gives 3.4 and the bar shows 3; 0.25
    // gives 25, which is clamped to 10.
    const double percent = static_cast<double>(border) * 100.0;
    if (!(percent > kMinBorderPercent))   // also a value that is not a number
        return kMinBorderPercent;
    if (percent > kMaxBorderPercent)
        return kMaxBorderPercent;
    return RoundHalfEven(percent);
}

TGenericReportDialog::TGenericReportDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ownPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("GenericReportDialog"));
    // m_printer starts on the dialog's own printer; SetPrinter can point it elsewhere.
    m_printer = m_ownPrinter.get();
    // The own printer starts with the choice made for the previous report.
    ApplyChoice(ReportPrinterChoice(), *m_printer);

    // Output kind and file.
    TypeGroup = new TmxFlatRadioGroup(this);
    // Two columns put the File and Printer choices side by side.
    TypeGroup->SetColumns(2);

    FileNameGroup = new TmxFlatGroupBox(this);
    FileNameEdit = new TmxFlatEdit(FileNameGroup);
    LetInputBeAnyText(FileNameEdit);
    SetFileNameBtn = new TmxFlatButton(FileNameGroup);
    auto* fileLayout = new QHBoxLayout(FileNameGroup);
    fileLayout->addWidget(FileNameEdit, 1);
    fileLayout->addWidget(SetFileNameBtn);

    ColsGroup = new TmxFlatGroupBox(this);
    ColsList = new TmxFlatCheckListBox(ColsGroup);
    (new QVBoxLayout(ColsGroup))->addWidget(ColsList);
    GFXGroup = new TmxFlatGroupBox(this);
    GFXList = new TmxFlatCheckListBox(GFXGroup);
    (new QVBoxLayout(GFXGroup))->addWidget(GFXList);

    // Print options and preview.
    PrinterGroup = new TmxFlatGroupBox(this);
    FontLabel = new QLabel(PrinterGroup);
    FontCombo = new TmxFlatComboBox(PrinterGroup);
    FontHeightLabel = new QLabel(PrinterGroup);
    FontHeightEdit = new TmxFlatEdit(PrinterGroup);
    BorderPercentLitLabel = new QLabel(PrinterGroup);
    BorderPercentLabel = new QLabel(PrinterGroup);
    BorderBar = new QSlider(Qt::Horizontal, PrinterGroup);
    // The range matches NearestBorderPercent, so every value it returns is a position of the bar.
    BorderBar->setRange(kMinBorderPercent, kMaxBorderPercent);
    BorderBar->setSingleStep(1);
    BorderBar->setPageStep(1);
    PrinterOrientLabel = new QLabel(PrinterGroup);
    PrinterBtn = new TmxFlatButton(PrinterGroup);
    PrintFileLabel = new QLabel(PrinterGroup);
    PrintPreviewBtn = new TmxFlatButton(PrinterGroup);
    NumPagesLitLabel = new QLabel(PrinterGroup);
    NumPagesLabel = new QLabel(PrinterGroup);
    auto* previewArea = new QWidget(PrinterGroup);
    // The area has a fixed square size; DrawPreview places the image inside it by hand, without a
    // layout.
    previewArea->setFixedSize(kPreviewBox, kPreviewBox);
    PreviewImage = new QLabel(previewArea);
    PreviewImage->setFrameShape(QFrame::Box);
    // Room for four digits plus the edit's frame.
    FontHeightEdit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + kEditPadding);
    // The value stands at the bar's end, as wide as its widest value, so
    // that the bar keeps its length whatever it shows.
    BorderPercentLabel->setText(QString::number(kMaxBorderPercent));
    BorderPercentLabel->setFixedWidth(BorderPercentLabel->sizeHint().width());
    BorderPercentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The page count and the preview keep their room while hidden, so that
    // nothing moves when the preview is drawn or hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{NumPagesLitLabel, NumPagesLabel}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }

    auto* border = new QHBoxLayout;
    border->addWidget(BorderBar, 1);
    border->addWidget(BorderPercentLabel);
    auto* pg = new QGridLayout(PrinterGroup);
    pg->setColumnStretch(1, 1);
    pg->addWidget(FontLabel, 0, 0);
    pg->addWidget(FontCombo, 0, 1);
    pg->addWidget(FontHeightLabel, 1, 0);
    pg->addWidget(FontHeightEdit, 1, 1, Qt::AlignLeft);
    pg->addWidget(BorderPercentLitLabel, 2, 0);
    pg->addLayout(border, 2, 1);
    pg->addWidget(PrinterOrientLabel, 3, 0);
    pg->addWidget(PrinterBtn, 3, 1, Qt::AlignLeft);
    pg->addWidget(PrintFileLabel, 4, 0, 1, 2);
    pg->addWidget(PrintPreviewBtn, 5, 1, Qt::AlignLeft);
    pg->addWidget(NumPagesLitLabel, 6, 0);
    pg->addWidget(NumPagesLabel, 6, 1);
    pg->addWidget(previewArea, 7, 0, 1, 2, Qt::AlignHCenter | Qt::AlignTop);
    // Room the group gets beyond its rows goes below the preview.
    pg->setRowStretch(7, 1);

    OKBtn = new TmxFlatButton(this);
    CancelBtn = new TmxFlatButton(this);
    HelpBtn = new TmxFlatButton(this);

    auto* left = new QVBoxLayout;
    left->addWidget(TypeGroup);
    left->addWidget(FileNameGroup);
    left->addWidget(ColsGroup, 1);
    left->addWidget(GFXGroup, 1);
    // OK is the button Enter presses.
    auto* buttons = ButtonRow({OKBtn, CancelBtn, HelpBtn}, OKBtn);
    auto* main = new QGridLayout(this);
    main->addLayout(left, 0, 0);
    main->addWidget(PrinterGroup, 0, 1);
    main->addLayout(buttons, 1, 0, 1, 2);

    // Only the user's actions reach the handlers.
    ConnectGuarded(TypeGroup, &TmxFlatRadioGroup::userChanged, this, &TGenericReportDialog::TypeGroupClick);
    ConnectGuarded(SetFileNameBtn, &TmxFlatButton::clicked, this, &TGenericReportDialog::SetFileNameBtnClick);
    ConnectGuarded(PrinterBtn, &TmxFlatButton::clicked, this, &TGenericReportDialog::PrinterBtnClick);
    ConnectGuarded(FontCombo, &TmxFlatComboBox::activated, this, &TGenericReportDialog::FontComboChange);
    ConnectGuarded(FontHeightEdit, &TmxFlatEdit::textEdited, this, &TGenericReportDialog::FontHeightEditChange);
    ConnectGuarded(BorderBar, &QSlider::valueChanged, this, &TGenericReportDialog::BorderBarChange);
    ConnectGuarded(PrintPreviewBtn, &TmxFlatButton::clicked, this, &TGenericReportDialog::PrintPreviewBtnClick);
    ConnectGuarded(OKBtn, &TmxFlatButton::clicked, this, &TGenericReportDialog::OKBtnClick);
    ConnectGuarded(CancelBtn, &TmxFlatButton::clicked, this, &TGenericReportDialog::reject);
    ConnectGuarded(HelpBtn, &TmxFlatButton::clicked, this, &TGenericReportDialog::HelpBtnClick);
    // Every way the dialog is rejected leaves Cancel as its result.
    ConnectGuarded(this, &QDialog::rejected, this, [this] { setResult(ModalResult::Cancel); });

    TranslateCaptions();
    // The flag keeps TypeGroupClick away from the report while the remembered kind is preselected.
    m_suppressTypeClick = true;
    SelectType(RememberedOutputKind());
    m_suppressTypeClick = false;
    // The preview stays hidden until the user asks for one.
    HidePreview();
}

TGenericReportDialog::~TGenericReportDialog()
{
    // Only a valid selection is remembered; with no item selected the setting stays as it was.
    const int kind = TypeIndex();
    if (kind == ReportOutput::File || kind == ReportOutput::Printer)
        RememberedOutputKind() = static_cast<uint8_t>(kind);
}

void TGenericReportDialog::SetReport(TGenericReport* report) { m_report = report; }

// nullptr returns to the own printer; the dialog never deletes a printer handed in.
void TGenericReportDialog::SetPrinter(QPrinter* printer) { m_printer = printer ? printer : m_ownPrinter.get(); }

void TGenericReportDialog::TranslateCaptions()
{
    setWindowTitle(Msg("ChampionshipResultDlg", "Report"));
    TypeGroup->setTitle(Msg("GenericReportDlg", "Output"));
    {
        // Rebuilding the items keeps the choice.
        const int kind = TypeGroup->ItemIndex();
        TypeGroup->SetItems({Msg("GenericReportDlg", "File"), Msg("GenericReportDlg", "Printer")});
        TypeGroup->SetItemIndex(kind);
    }
    FileNameGroup->setTitle(Msg("GenericReportDlg", "Filename"));
    SetFileNameBtn->setText(Msg("GenericReportDlg", "Browse") + QStringLiteral("..."));
    PrinterGroup->setTitle(Msg("GenericReportDlg", "Print"));
    PrinterBtn->setText(Msg("GenericReportDlg", "SetupPrinter") + QStringLiteral("..."));
    PrintPreviewBtn->setText(Msg("EditTrackDlg", "Preview"));
    FontLabel->setText(Msg("GenericReportDlg", "Font"));
    FontHeightLabel->setText(Msg("GenericReportDlg", "Size"));
    BorderPercentLitLabel->setText(Msg("GenericReportDlg", "NonPrintableAreaPercent"));
    NumPagesLitLabel->setText(Msg("GenericReportDlg", "NumPages"));
    ColsGroup->setTitle(Msg("GenericReportDlg", "Columns"));
    GFXGroup->setTitle(Msg("GenericReportDlg", "Graphics"));
    OKBtn->setText(Msg("ChampionshipResultDlg", "OK"));
    CancelBtn->setText(Msg("DeleteEventsDlg", "Cancel"));
    HelpBtn->setText(Msg("ChampionshipsDlg", "Help"));
    // The orientation and the print target are texts too, so they follow the language.
    UpdateOrientLabel();
    ShowPrintFile();
}

void TGenericReportDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Every show reloads the controls from the report, guarded so that an exception is not left to
    // escape the event handler.
    GuardedCall([this] { FillFromModel(); });
}

void TGenericReportDialog::FillFromModel()
{
    // A preview from an earlier show would no longer match.
    HidePreview();
    if (!m_report)
        return;

    std::vector<std::string> fonts;
    FillFontNames(fonts, m_report->Font.name);
    {
        // The blockers keep the handlers, which write into the report, from running while the
        // controls are loaded.
        const QSignalBlocker block(FontCombo);
        FontCombo->clear();
        for (const std::string& f : fonts)
            FontCombo->addItem(QString::fromStdString(f));
        // The report's font is always in the list, so it is selected; IndexOfText's 0 would
        // otherwise pick the first family.
        FontCombo->setCurrentIndex(IndexOfText(fonts, m_report->Font.name));
    }
    FontHeightEdit->setText(QString::number(m_report->Font.size));

    // The bar offers 1 to 10 %. It shows the choice nearest to the stored
    // border, and this report is laid out with what it shows; the setting,
    // shared with layout printing, changes only when the user moves the bar.
    const int percent = NearestBorderPercent(PrintBorderSetting());
    // The report is laid out with the shown percent, not the raw setting, e.g. a setting of 0.034
    // gives m_border 0.03.
    m_border = static_cast<double>(percent) / 100.0;
    {
        const QSignalBlocker block(BorderBar);
        BorderBar->setValue(percent);
    }
    BorderPercentLabel->setText(QString::number(percent));
    UpdateOrientLabel();
    ShowPrintFile();

    // The kind chosen last preselects the output of this report.
    const int kind = TypeIndex();
    // A valid selection left from an earlier show is written into the report; otherwise the
    // report's own kind picks the selection.
    if (kind == ReportOutput::File || kind == ReportOutput::Printer)
        m_report->OutputKind = static_cast<uint8_t>(kind);
    else
        SelectType(m_report->OutputKind);
    EnableByType(m_report->OutputKind);
    // A name already in the edit survives a reshow; only an empty edit takes the report's file
    // name.
    if (FileNameEdit->text().isEmpty())
        FileNameEdit->setText(QString::fromStdString(m_report->FileName));

    {
        const QSignalBlocker block(ColsList);
        ColsList->clear();
        // The report counts columns from 1 and the list from 0; every item starts checked.
        for (int i = 1; i <= m_report->ColumnCount(); ++i)
            ColsList->AddItem(QString::fromStdString(m_report->Column(i).Title), true);
    }
    {
        const QSignalBlocker block(GFXList);
        GFXList->clear();
        for (int i = 1; i <= m_report->GraphicCount(); ++i)
            GFXList->AddItem(QString::fromStdString(m_report->GraphicCaptions[static_cast<size_t>(i - 1)]), true);
    }
}

int TGenericReportDialog::TypeIndex() const { return TypeGroup->ItemIndex(); }

void TGenericReportDialog::SelectType(int index)
{
    // Any other value is ignored and leaves the current selection.
    if (index == ReportOutput::File || index == ReportOutput::Printer)
        TypeGroup->SetItemIndex(index);
}

void TGenericReportDialog::EnableByType(int kind)
{
    // File output enables the file name controls and disables the print options and graphics;
    // printer output does the reverse. The columns list stays enabled for both.
    const bool file = kind == ReportOutput::File;
    FileNameGroup->setEnabled(file);
    FileNameEdit->setEnabled(file);
    SetFileNameBtn->setEnabled(file);
    for (QWidget* w : std::initializer_list<QWidget*>{PrinterGroup, FontLabel, FontHeightLabel, BorderPercentLitLabel,
                                                      BorderPercentLabel, PrinterOrientLabel, PrintFileLabel, FontCombo,
                                                      FontHeightEdit, BorderBar, PrinterBtn, PrintPreviewBtn, GFXGroup,
                                                      GFXList})
        w->setEnabled(!file);
}

void TGenericReportDialog::TypeGroupClick(int index)
{
    // Nothing is written during construction or before a report is set.
    if (m_suppressTypeClick || !m_report)
        return;
    // The item index is taken as the output kind, the same equivalence SelectType relies on.
    m_report->OutputKind = static_cast<uint8_t>(index);
    EnableByType(index);
}

void TGenericReportDialog::SetFileNameBtnClick()
{
    const QString chosen =
        QFileDialog::getSaveFileName(this, SetFileNameBtn->text(), FileNameEdit->text(), QtFilter(TextFileFilterSetting()));
    // An empty result means the user cancelled, so the edit keeps its text.
    if (chosen.isEmpty())
        return;
    // The extension is forced to .txt, e.g. "list.csv" becomes "list.txt" and clears
    // m_confirmedFile, so the question is asked at OK.
    const std::string name = ChangeFileExt(chosen.toStdString(), ".txt");
    // The save dialog has asked about this very file; a changed extension
    // names another one, which OK asks about.
    m_confirmedFile = name == chosen.toStdString() ? name : std::string();
    FileNameEdit->setText(QString::fromStdString(name));
}

void TGenericReportDialog::UpdateOrientLabel()
{
    // Without a printer the label shows Portrait.
    const bool landscape = m_printer && m_printer->pageLayout().orientation() == QPageLayout::Landscape;
    PrinterOrientLabel->setText(Msg("GenericReportDlg", landscape ? "Landscape" : "Portrait"));
}

void TGenericReportDialog::ShowPrintFile()
{
    // As wide as the preview at most, so that a long path never widens the dialog.
    if (m_printer)
        ShowPrintTarget(*PrintFileLabel, *m_printer, kPreviewBox);
}

void TGenericReportDialog::PrinterBtnClick()
{
    // The print dialog edits m_printer itself.
    QPrintDialog dialog(m_printer, this);
    if (RunModal(dialog) == QDialog::Accepted) {
        // An accepted choice becomes the setting the next report starts from, and the file chosen
        // here is what MayPrintTo gets at OK.
        ReportPrinterChoice() = ChoiceOf(*m_printer);
        m_chosenPrintFile = m_printer->outputFileName();
    }
    // The labels are refreshed whether or not the dialog was accepted.
    UpdateOrientLabel();
    ShowPrintFile();
    if (PreviewShowing())
        DrawPreview();
}

void TGenericReportDialog::FontComboChange()
{
    if (!m_report)
        return;
    // A new font changes the layout, so the old preview is hidden rather than redrawn.
    m_report->Font.name = FontCombo->currentText().toStdString();
    HidePreview();
}

void TGenericReportDialog::FontHeightEditChange()
{
    if (!m_report)
        return;
    const auto size = ParseInt(FontHeightEdit->text().trimmed().toStdString());
    if (!size || *size < kMinReportFontSize || *size > kMaxReportFontSize)
        return;   // not a size a page can hold; the last good one stays
    // A valid size redraws a shown preview at once.
    m_report->SetFontSize(static_cast<int>(*size));
    if (PreviewShowing())
        DrawPreview();
}

void TGenericReportDialog::BorderBarChange()
{
    // Unlike FillFromModel, moving the bar also changes the shared setting; the load sets the bar
    // under a blocker, so only the user reaches this.
    m_border = static_cast<double>(BorderBar->value()) / 100.0;
    PrintBorderSetting() = static_cast<float>(BorderBar->value()) / 100.0f;
    BorderPercentLabel->setText(QString::number(BorderBar->value()));
    HidePreview();
}

void TGenericReportDialog::CopyChecksIntoReport()
{
    // Both counts bound the loop; list item i is report entry i+1.
    for (int i = 0; i < ColsList->count() && i < m_report->ColumnCount(); ++i)
        m_report->SetColumnInclude(i + 1, ColsList->Checked(i));
    for (int i = 0; i < GFXList->count() && i < m_report->GraphicCount(); ++i)
        m_report->SetGraphicInclude(i + 1, GFXList->Checked(i));
}

// The image's visibility stands for the whole preview, page count included.
bool TGenericReportDialog::PreviewShowing() const { return !PreviewImage->isHidden(); }

void TGenericReportDialog::HidePreview()
{
    PreviewImage->hide();
    NumPagesLitLabel->hide();
    NumPagesLabel->hide();
}

void TGenericReportDialog::DrawPreview()
{
    if (!m_report)
        return;
    // A printer with no page size leaves the preview as it was.
    const int pageW = m_printer->width();
    const int pageH = m_printer->height();
    if (pageW <= 0 || pageH <= 0)
        return;
    int w;
    int h;
    // The longer side of the page fills the box and the other is scaled to keep the shape, e.g. a
    // page 3 wide and 4 high gets the box's height and three quarters of it as width, at least 1.
    if (pageW > pageH) {
        w = kPreviewBox;
        h = std::max(1, RoundHalfEven(static_cast<double>(pageH) * w / pageW));
    } else {
        h = kPreviewBox;
        w = std::max(1, RoundHalfEven(static_cast<double>(pageW) * h / pageH));
    }
    QImage image(w, h, QImage::Format_RGB32);
    // RenderReportPreview draws into the image and gives the page count shown beside it.
    const int pages = RenderReportPreview(*m_report, *m_printer, m_border, image);
    NumPagesLabel->setText(QString::number(pages));
    PreviewImage->setPixmap(QPixmap::fromImage(image));
    // The image is centred in the fixed square.
    PreviewImage->setGeometry((kPreviewBox - w) / 2, (kPreviewBox - h) / 2, w, h);
    PreviewImage->show();
    NumPagesLitLabel->show();
    NumPagesLabel->show();
}

void TGenericReportDialog::PrintPreviewBtnClick()
{
    if (!m_report)
        return;
    // The checks go in first, so the preview shows the chosen columns and graphics.
    CopyChecksIntoReport();
    DrawPreview();
}

TGenericReportDialog::TCheck TGenericReportDialog::Check() const
{
    // Only file output needs a name; a name of spaces alone counts as none.
    if (m_report && m_report->OutputKind == ReportOutput::File && FileNameEdit->text().trimmed().isEmpty())
        return RefuseControl(FileNameEdit, "ManageTEStylesDlg", "PleaseEnterName");
    return {};
}

bool TGenericReportDialog::Store()
{
    if (!m_report)
        return false;
    CopyChecksIntoReport();
    if (!AcceptFormCheck(Check()))
        return false;
    if (m_report->OutputKind == ReportOutput::File) {
        // The name gets the same .txt forcing as browsing, so a name confirmed there compares
        // equal to m_confirmedFile.
        const std::string name = ChangeFileExt(FileNameEdit->text().trimmed().toStdString(), ".txt");
        if (!MayReplaceFile(name, m_confirmedFile))
            return false;
        m_report->FileName = name;
    } else if (m_report->OutputKind == ReportOutput::Printer && !MayPrintTo(*m_printer, m_chosenPrintFile)) {
        return false;
    }
    try {
        // The report is printed or written with the border the bar shows; only EKorvaneError is
        // caught here, and anything else leaves Store.
        OutputReport(*m_report, *m_printer, m_border);
    } catch (const EKorvaneError& e) {
        ShowMessage(ErrorSentence(e), TMsgDlgType::Error, MsgButtons::OK);
        return false;
    }
    return true;
}

void TGenericReportDialog::OKBtnClick()
{
    // Only a successful Store closes the dialog, with OK.
    if (Store())
        done(ModalResult::OK);
}

// Cancel, Esc and the close box end the dialog without output.
void TGenericReportDialog::reject() { done(ModalResult::Cancel); }

// F1 topic of the report dialog.
void TGenericReportDialog::HelpBtnClick() { Help().ShowHelp(kHelpContext); }

} // namespace kv
